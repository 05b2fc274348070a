// Timers per window and id, running from the layer clock
// (platform::monotonicMilliseconds), so a fake clock drives them in tests.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/win/types.h"

namespace platform {

// Starts (or restarts with a new period) timer `id` of the window: a Timer
// message (id; 0) becomes due every `milliseconds` (at least 1). A timer
// that is late fires once, not once per missed period.
bool startTimer(Hwnd hwnd, int id, int milliseconds);

// Stops it; false (with an error) when no such timer runs.
bool stopTimer(Hwnd hwnd, int id);

bool timerRunning(Hwnd hwnd, int id);

// The layer-clock time at which the next timer falls due, if any runs.
std::optional<std::int64_t> nextTimerDue();

}  // namespace platform
