#pragma once
// The system clock the game reads: Unix time, the local calendar date, and a
// millisecond counter for animation.

#include <cstdint>

namespace velloran {

// A local calendar date; weekday 0 is Sunday.
struct LocalDate {
    int year = 1970;
    int month = 1;
    int day = 1;
    int weekday = 4;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Unix time in fractional seconds.
    virtual double unix_time() const = 0;
    // Today's date in the local time zone.
    virtual LocalDate local_date() const = 0;
    // Milliseconds since the program started.
    virtual std::int64_t ticks_msec() const = 0;
    // The calendar date of a moment given in Unix seconds; UTC unless a clock knows its
    // time zone (the system clock gives the local date).
    virtual LocalDate date_at(double unix_seconds) const;

    // A calendar date at 12:00, as Unix seconds, without any time-zone shift.
    static double date_noon_to_unix(int year, int month, int day);
};

// The real clock: std::chrono for time, localtime_r for the date.
class SystemClock final : public Clock {
public:
    SystemClock();
    double unix_time() const override;
    LocalDate local_date() const override;
    std::int64_t ticks_msec() const override;
    LocalDate date_at(double unix_seconds) const override;

private:
    std::int64_t start_msec_;
};

}  // namespace velloran
