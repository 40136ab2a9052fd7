#pragma once
// The shortest decimal text that reads back as the same double, as std::to_chars writes it
// (fixed or scientific, whichever is shorter; fixed on a tie).

#include <string>

namespace velloran {

// The standard library's own where it has one.
std::string shortest_real(double value);
// Built from printf's digits, for standard libraries without a floating-point to_chars
// (emscripten's); finite values only.
std::string shortest_real_by_printf(double value);

}  // namespace velloran
