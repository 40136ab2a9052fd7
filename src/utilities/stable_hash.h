#pragma once
// A string hash that gives the same value on every run and machine, and the date key that
// everything daily is keyed by.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velloran {

// FNV-1a, 32 bits, over the bytes of the text.
std::uint32_t stable_hash(std::string_view text);

// A calendar date as "%04d-%02d-%02d".
std::string date_key(int year, int month, int day);

struct DateParts {
    int year = 0;
    int month = 0;
    int day = 0;
};

// The three numbers of a "year-month-day" text; nothing unless it has exactly three
// whole-number parts with a month of 1..12 and a day of 1..31.
std::optional<DateParts> parse_date_key(std::string_view text);

}  // namespace velloran
