/*
 * Hashes text and turns calendar dates into text keys and back, with no state kept between calls.
 */
#include "utilities/stable_hash.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace velloran {

std::uint32_t stable_hash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        // Through uint8_t a byte such as 0xC3 enters as 195 everywhere; where char is signed,
        // converting it directly would set the upper 24 bits too and change the hash.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

std::string date_key(int year, int month, int day) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

std::optional<DateParts> parse_date_key(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dash = text.find('-', start);
        parts.push_back(text.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start));
        if (dash == std::string_view::npos) {
            break;
        }
        start = dash + 1;
    }
    // A negative year is refused here: "-5-01-02" splits into four parts, the first one empty.
    if (parts.size() != 3) {
        return std::nullopt;
    }
    int values[3] = {0, 0, 0};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string_view part = parts[i];
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), values[i]);
        // from_chars stops at the first character that is no digit, so "12x" gives 12 without an
        // error and only the end check refuses it.
        if (part.empty() || error != std::errc{} || end != part.data() + part.size()) {
            return std::nullopt;
        }
    }
    const DateParts date{values[0], values[1], values[2]};
    if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) {
        return std::nullopt;
    }
    return date;
}

}  // namespace velloran
