/*
 * Turns Unix times into calendar dates and back, and supplies the running time. The base Clock
 * works in UTC by pure day arithmetic, while SystemClock asks the system for local dates and falls
 * back on that arithmetic when date_at's conversion fails. Ticks come from the steady clock, so
 * changes to the wall clock do not move them.
 */
#include "platform/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace velloran {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2 ? 1 : 0;
    // Subtracting 399 makes the division round down for negative years: -1 gives era -1 and yoe
    // 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The proleptic Gregorian date of a day count since 1970-01-01 (the inverse of the above).
LocalDate civil_from_days(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // The divisions take out leap days. On an era's last day, 146096, the final term keeps the
    // result at 399 instead of 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0);
    // Adding 7 before the last remainder keeps days before 1970 from going negative: day -1 gives
    // 3, with Sunday as 0.
    const std::int64_t weekday = ((z - 719468) % 7 + 7 + 4) % 7;  // 1970-01-01 was a Thursday
    return LocalDate{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d), static_cast<int>(weekday)};
}

std::int64_t steady_msec() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

double Clock::date_noon_to_unix(int year, int month, int day) {
    const auto days = days_from_civil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return static_cast<double>(days) * 86400.0 + 12.0 * 3600.0;
}

LocalDate Clock::date_at(double unix_seconds) const {
    // Written as a negation so that NaN is refused too; the bounds keep the integer cast in range.
    if (!(unix_seconds > -1e15 && unix_seconds < 1e15)) {
        return LocalDate{};
    }
    // floor puts -1 second on day -1, 1969-12-31, where truncation would give day 0.
    return civil_from_days(static_cast<std::int64_t>(std::floor(unix_seconds / 86400.0)));
}

SystemClock::SystemClock() : start_msec_(steady_msec()) {}

double SystemClock::unix_time() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

LocalDate SystemClock::local_date() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        return LocalDate{};
    }
    return LocalDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
}

LocalDate SystemClock::date_at(double unix_seconds) const {
    if (!(unix_seconds > -1e15 && unix_seconds < 1e15)) {
        return LocalDate{};
    }
    const auto moment = static_cast<std::time_t>(unix_seconds);
    std::tm local{};
    if (localtime_r(&moment, &local) == nullptr) {
        return Clock::date_at(unix_seconds);
    }
    return LocalDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
}

std::int64_t SystemClock::ticks_msec() const { return steady_msec() - start_msec_; }

}  // namespace velloran
