#pragma once
// The blank record of a newly owned creature, as stored in the save document.

#include <string>

#include "utilities/json_rules.h"

namespace velloran {

// Fields in their stored order; `born_at` is `now`.
Json blank_instance(const std::string& creature_id, double now);

}  // namespace velloran
