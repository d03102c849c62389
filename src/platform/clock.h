#pragma once
// The local date and time, behind an interface so that tests can set and move
// time (tests/support/scoped_platform.h has the test clock). Code that waits
// or compares times reads platform::clock().

#include <chrono>

namespace platform {

struct LocalDateTime {
    std::chrono::year_month_day date{std::chrono::year{2000}, std::chrono::month{1}, std::chrono::day{1}};
    double seconds = 0;  // since local midnight, fraction included: 0 <= seconds < 86400

    int year() const { return int(date.year()); }
    int month() const { return int(unsigned(date.month())); }
    int day() const { return int(unsigned(date.day())); }
    int hour() const { return int(seconds) / 3600; }
    int minute() const { return int(seconds) / 60 % 60; }
    int second() const { return int(seconds) % 60; }
    std::chrono::weekday weekday() const { return std::chrono::weekday{std::chrono::sys_days{date}}; }

    // Conversions to and from a local time point (microsecond precision).
    static LocalDateTime from(std::chrono::local_time<std::chrono::microseconds> t);
    std::chrono::local_time<std::chrono::microseconds> time_point() const;

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime now() = 0;
};

// The clock in use: the system's local time unless a test replaced it.
Clock& clock();

// Replaces the clock in use (nullptr: back to the system's); returns the
// previous replacement. Tests use tests/support/scoped_platform.h.
Clock* replace_clock(Clock* replacement);

}  // namespace platform
