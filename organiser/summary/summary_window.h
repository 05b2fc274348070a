// The monthly summary window (class "KSTMonth"): the month the calendar
// shows as 42 day strips of time bars, ten hours at a time under a scroll
// bar, a blinking current-time mark in today's strip and, minimised, a live
// two-hour slice of today's strip as its icon. A click on a day opens that
// day's diary page.
#pragma once

#include "platform/win/types.h"

namespace organiser {

// Opens the summary of the calendar's month (letter 'F' normally, 'f'
// minimised with its icon at the saved icon position), or, when it is
// open, takes the calendar's month again, rebuilds and brings it forward.
void openMonthlySummary(char letter);

// After a change of the diary or of today: the strips are drawn again from
// the index at the next painting (the month shown stays).
void refreshMonthlySummary();

platform::Hwnd monthlySummaryFrame();
platform::Hwnd monthlySummaryClient();
// The first hour shown (0-14).
int monthlySummaryFirstHour();

// The command the F3 key of accelerator table 408 gives.
inline constexpr int kSummaryAccelTable = 408;
inline constexpr int kCmdSummaryExit = 426;
inline constexpr int kSummaryTimer = 14;

}  // namespace organiser
