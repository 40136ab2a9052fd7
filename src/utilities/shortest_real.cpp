/*
 * Turns a double into short decimal text that reads back exactly. Where the library lacks a
 * floating-point to_chars, the digits and exponent are taken from printf's scientific form,
 * spelled out both ways, and the shorter spelling is returned.
 */
#include "utilities/shortest_real.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace velloran {

std::string shortest_real_by_printf(double value) {
    // The fewest significant digits that read back exactly.
    char buffer[40];
    // 17 significant digits are enough for any double, so a finite value matches by the last pass;
    // 0.1 already matches on the first.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    // buffer: [-]d[.ddd]e(+|-)XX
    const std::string_view text(buffer);
    const bool negative = text.front() == '-';
    const std::size_t e = text.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.') digits += text[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int exponent = std::atoi(buffer + e + 1);

    std::string fixed = negative ? "-" : "";
    if (exponent >= 0) {
        // 1234.5 has digits 12345 and exponent 3, so four digits go before the point.
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            // A whole number in full: its exact digits, as to_chars writes them, not zeros.
            char exact[400];
            std::snprintf(exact, sizeof exact, "%.0f", negative ? -value : value);
            fixed += exact;
        } else {
            fixed += digits.substr(0, whole) + "." + digits.substr(whole);
        }
    } else {
        fixed += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    std::string scientific = negative ? "-" : "";
    scientific += digits.substr(0, 1);
    if (digits.size() > 1) scientific += "." + digits.substr(1);
    char power[8];
    std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    scientific += power;
    // 0.00012 and 1.2e-04 both take seven characters, so the fixed form wins.
    return scientific.size() < fixed.size() ? scientific : fixed;
}

std::string shortest_real(double value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    // The longest shortest form of a double takes 24 characters, so the buffer suffices.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, static_cast<std::size_t>(result.ptr - buffer));
#else
    return shortest_real_by_printf(value);
#endif
}

}  // namespace velloran
