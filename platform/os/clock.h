// The layer's date and time source and its monotonic millisecond count,
// which timers run from. The test driver replaces both with a fake clock.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

struct DateTime {
    int year = 1989;  // full year
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int hour = 0;     // 0..23
    int minute = 0;
    int second = 0;
    int hundredths = 0;
    int weekday = 0;  // 0 Sunday .. 6 Saturday
};

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual DateTime now() = 0;
    virtual std::int64_t milliseconds() = 0;  // monotonic, from any origin
};

DateTime currentDateTime();
std::int64_t monotonicMilliseconds();

// Installs `source` and returns the one it replaces; installing a null
// source puts the system clock back.
std::shared_ptr<ClockSource> setClockSource(std::shared_ptr<ClockSource> source);

}  // namespace platform
