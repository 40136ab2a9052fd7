#pragma once
// Writes JSON the way the save file is kept: object keys sorted by name, one tab per
// level of indentation, reals always with a decimal point so they read back as reals.

#include <string>

#include "utilities/json_rules.h"

namespace velloran {

std::string write_sorted_json(const Json& value);

}  // namespace velloran
