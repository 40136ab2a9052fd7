#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velloran::tk::utf8 {

// Number of code points (invalid bytes count as one each).
std::size_t length(std::string_view text);
// Byte offset of the code point after / before `offset`.
std::size_t next(std::string_view text, std::size_t offset);
std::size_t prev(std::string_view text, std::size_t offset);
// Keeps only well-formed UTF-8 and drops control characters (newlines, tabs) a single line cannot show.
std::string sanitize_single_line(std::string_view text);
// The longest prefix holding at most `count` code points.
std::string_view prefix(std::string_view text, std::size_t count);

}  // namespace velloran::tk::utf8
