// The "today" state of the main program and Refresh today, run at start-up,
// after midnight, when the calendar opens and after another diary file was
// opened.
#pragma once

#include "organiser/diary/dates.h"

#include <functional>

namespace organiser {

class DiaryStore;

struct TodayState {
    int day = 0;
    int month = 0;
    int year = 0;
    int todayCell = 0;       // grid cell of today, 1..42
    int todayDayIndex = 0;   // 0 Saturday .. 6 Friday
    int displayedMonth = 0;  // the calendar's month and year
    int displayedYear = 0;
    int selectedCell = 0;
    MonthGrid grid;
};

// What Refresh today reaches outside the store; empty hooks are skipped.
struct TodayHooks {
    // Rebuilds the list of today's diary alarms (default diary only).
    std::function<void()> rebuildDiaryAlarms;
};

// Rebuilds the index of the open diary, takes the date from the layer's
// clock, recomputes `state` and its grid, loads today's entries into the
// store's page and, for the default diary, rebuilds today's alarms.
void refreshToday(TodayState& state, DiaryStore& store, const TodayHooks& hooks = {});

// The same from a given date (the clock's reading).
void setToday(TodayState& state, int day, int month, int year);

}  // namespace organiser
