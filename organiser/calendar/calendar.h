// The calendar window: one month of day buttons over the main diary, the
// choice of the diary file, and the way into the diary page. Also what the
// duplication of diary entries plugs into it.
#pragma once

#include <functional>

#include "platform/win/types.h"

namespace organiser {

// Commands of menu and accelerator table 400.
namespace calendar_cmd {
inline constexpr int kHelp = 429;
inline constexpr int kFirstMonth = 463;  // 463 January .. 474 December
inline constexpr int kLastMonth = 474;
inline constexpr int kYearPlus = 475;
inline constexpr int kYearMinus = 476;
inline constexpr int kOpenFile = 488;
inline constexpr int kNewFile = 489;
inline constexpr int kFirstDay = 505;  // 505 "Day 1" .. 535 "Day 31"
inline constexpr int kLastDay = 535;
inline constexpr int kMonthlySummary = 549;
inline constexpr int kReturnToToday = 562;
}  // namespace calendar_cmd

inline constexpr int kCalendarResource = 400;

// Opens the calendar with the command line's letter: "D" normally, "d"
// minimised, "E" normally with today's page, "e" with today's page when
// today has entries and minimised when it has none. An open calendar is
// restored and activated.
void openCalendar(char letter);
bool calendarOpen();
platform::Hwnd calendarFrame();
platform::Hwnd calendarWindow();
// Repaints the day buttons (after diary saves, marks, the day change).
void repaintCalendar();
// Shows the month of d/m/y and chooses that day, as a click on it does
// (the diary page's changes are settled first; false when cancelled).
bool calendarChooseDate(int day, int month, int year);

// What the duplication of entries needs of the calendar: while
// `duplicationActive` says so, each chosen day is handed to
// `duplicateOnDay` after the diary page shows it.
struct CalendarHooks {
    std::function<bool()> duplicationActive;
    std::function<void(int day, int month, int year)> duplicateOnDay;
};
CalendarHooks& calendarHooks();

}  // namespace organiser
