// The layer's clock: the system's local date and time and its monotonic
// count, or a source the test driver installs in their place.
#include "platform/os/clock.h"

#include <ctime>
#include <mutex>

namespace platform {
namespace {

class SystemClock final : public ClockSource {
public:
    DateTime now() override
    {
        timespec ts{};
        ::clock_gettime(CLOCK_REALTIME, &ts);
        std::tm tm{};
        // The zone is looked up afresh each time (a cheap check when
        // nothing changed), so a clock running for days follows the user
        // into a new time zone.
        ::tzset();
        ::localtime_r(&ts.tv_sec, &tm);
        DateTime d;
        d.year = tm.tm_year + 1900;
        d.month = tm.tm_mon + 1;
        d.day = tm.tm_mday;
        d.hour = tm.tm_hour;
        d.minute = tm.tm_min;
        d.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second shows as :59
        d.hundredths = static_cast<int>(ts.tv_nsec / 10'000'000);
        d.weekday = tm.tm_wday;
        return d;
    }

    std::int64_t milliseconds() override
    {
        timespec ts{};
        ::clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
    }
};

std::mutex& sourceMutex()
{
    static std::mutex m;
    return m;
}

std::shared_ptr<ClockSource>& sourceSlot()
{
    static std::shared_ptr<ClockSource> source = std::make_shared<SystemClock>();
    return source;
}

std::shared_ptr<ClockSource> currentSource()
{
    std::lock_guard<std::mutex> guard(sourceMutex());
    return sourceSlot();
}

}  // namespace

DateTime currentDateTime() { return currentSource()->now(); }

std::int64_t monotonicMilliseconds() { return currentSource()->milliseconds(); }

std::shared_ptr<ClockSource> setClockSource(std::shared_ptr<ClockSource> source)
{
    // Installing nothing puts the system clock back.
    if (!source)
        source = std::make_shared<SystemClock>();
    std::lock_guard<std::mutex> guard(sourceMutex());
    std::swap(sourceSlot(), source);
    return source;
}

}  // namespace platform
