#pragma once
// Parsing distrusted JSON text (the save, shipped data) with bounded depth and linear time.

#include <cstddef>
#include <optional>
#include <string_view>

#include "utilities/json_rules.h"

namespace velloran {

// Deeper nesting than this is refused: the game's own files nest a handful of levels, and
// everything that walks a value (copying, writing, comparing) recurses once per level.
inline constexpr std::size_t kMaxJsonDepth = 64;

// The text parsed as one JSON value, or nothing when it is not JSON (a NUL byte anywhere
// makes it none) or nests deeper than `max_depth`. A key repeated in one object keeps its
// first place and its last value. A number too large for a real, or a text with a lone
// surrogate escape or malformed UTF-8, reads as null (as a key: the text with U+FFFD for
// each bad part), so one bad value leaves the rest readable. Time grows linearly with the
// text, however many keys an object holds.
std::optional<Json> parse_json(std::string_view text, std::size_t max_depth = kMaxJsonDepth);

}  // namespace velloran
