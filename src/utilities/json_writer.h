#pragma once
// Writes JSON the way the save file is kept: object keys sorted by name, one tab per
// level of indentation, reals always with a decimal point so they read back as reals.

#include <string>

#include "utilities/json_rules.h"

namespace velloran {

enum class JsonLayout { indented, compact };

// Compact leaves out every line break and indent: a save too large for the reader's limit
// when indented is written that way.
std::string write_sorted_json(const Json& value, JsonLayout layout = JsonLayout::indented);

}  // namespace velloran
