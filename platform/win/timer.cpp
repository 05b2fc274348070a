// Timers per window and id, due by the layer clock; the queue asks for the
// due one when it has nothing posted.
#include "platform/win/timer.h"

#include <algorithm>
#include <vector>

#include "platform/core/error.h"
#include "platform/os/clock.h"
#include "platform/win/win_internal.h"

namespace platform {
namespace win {
namespace {

// Keeps the running timers in one list, at most one for each window and id, and turns them into
// Timer messages on request. Nothing is queued ahead: takeDueTimer builds the message for the
// longest overdue timer, and nextTimerDue tells when the next one is due. Starting, stopping and
// dropping edit the same list, so a stopped timer leaves no message behind here. Times are
// milliseconds of the layer clock.
struct Timer {
    Hwnd hwnd;
    int id = 0;
    int period = 1;
    std::int64_t due = 0;
};

std::vector<Timer>& timers()
{
    static std::vector<Timer> t;
    return t;
}

}  // namespace

namespace {

// Null to Null means no limit on messages; otherwise Timer must lie inside the range. A filter
// from Paint to Size shuts timers out.
bool timersPass(const MessageFilter& filter)
{
    return (filter.first == Msg::Null && filter.last == Msg::Null) ||
           (Msg::Timer >= filter.first && Msg::Timer <= filter.last);
}

bool passes(const Timer& t, const MessageFilter& filter) { return !filter.hwnd || isChildOf(t.hwnd, filter.hwnd); }

}  // namespace

// With take false this only looks: the message is filled in but the timer stays due, so the next
// call finds it again. When the result is false, out is left untouched.
bool takeDueTimer(const MessageFilter& filter, bool take, Message& out)
{
    if (!timersPass(filter))
        return false;
    auto& list = timers();
    if (list.empty())
        return false;
    const std::int64_t now = monotonicMilliseconds();
    Timer* best = nullptr;
    for (Timer& t : list) {
        if (t.due > now)
            continue;
        if (!passes(t, filter))
            continue;
        // The strict comparison lets the timer earlier in the list win when two are due at the
        // same time.
        if (!best || t.due < best->due)
            best = &t;
    }
    if (!best)
        return false;
    out = Message{best->hwnd, Msg::Timer, MParam(best->id), 0, now};
    if (take) {
        // A late timer fires once and then keeps its rhythm from now.
        best->due += best->period;
        // With period 100 and due 1000, taking it at 1030 gives 1100 and keeps the beat; at 1350
        // the 1100 is already past, so the next is 1450.
        if (best->due <= now)
            best->due = now + best->period;
    }
    return true;
}

// The time may lie in the past when a timer is overdue, so a caller working out a wait must allow
// for a negative difference.
std::optional<std::int64_t> nextTimerDue(const MessageFilter& filter)
{
    std::optional<std::int64_t> next;
    if (!timersPass(filter))
        return next;
    for (const Timer& t : timers())
        if (passes(t, filter) && (!next || t.due < *next))
            next = t.due;
    return next;
}

void dropTimersFor(Hwnd hwnd)
{
    auto& list = timers();
    list.erase(std::remove_if(list.begin(), list.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }), list.end());
}

void resetTimers() { timers().clear(); }

}  // namespace win

using namespace win;

bool startTimer(Hwnd hwnd, int id, int milliseconds)
{
    if (!findOrError(hwnd, "startTimer"))
        return false;
    // Zero and negative periods become 1. With a period of 0 the due time could never move past
    // now, and the timer would stay due for ever.
    const int period = std::max(1, milliseconds);
    const std::int64_t due = monotonicMilliseconds() + period;
    for (Timer& t : timers()) {
        // A running timer is restarted in place, counting from now, so a pair of window and id
        // never appears twice.
        if (t.hwnd == hwnd && t.id == id) {
            t.period = period;
            t.due = due;
            return true;
        }
    }
    timers().push_back(Timer{hwnd, id, period, due});
    return true;
}

bool stopTimer(Hwnd hwnd, int id)
{
    auto& list = timers();
    auto it = std::find_if(list.begin(), list.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == list.end()) {
        setLastError("stopTimer: no timer " + std::to_string(id) + " runs on that window");
        return false;
    }
    list.erase(it);
    return true;
}

bool timerRunning(Hwnd hwnd, int id)
{
    for (const Timer& t : timers())
        if (t.hwnd == hwnd && t.id == id)
            return true;
    return false;
}

std::optional<std::int64_t> nextTimerDue()
{
    std::optional<std::int64_t> next;
    for (const Timer& t : timers())
        if (!next || t.due < *next)
            next = t.due;
    return next;
}

}  // namespace platform
