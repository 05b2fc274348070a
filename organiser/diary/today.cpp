// Refresh today.
#include "organiser/diary/today.h"

#include "organiser/diary/diary_store.h"
#include "platform/os/clock.h"

namespace organiser {

void setToday(TodayState& state, int day, int month, int year)
{
    state.day = day;
    state.month = month;
    state.year = year;
    state.displayedMonth = month;
    state.displayedYear = year;
    state.grid.build(month, year);
    state.todayCell = state.grid.cellOfDay(day);
    // Cells count from 1 and column seven is Saturday: cell 7 gives 0, cell 1 gives 1 for Sunday,
    // cell 6 gives 6 for Friday.
    state.todayDayIndex = state.todayCell % 7;
    state.selectedCell = state.todayCell;
}

void refreshToday(TodayState& state, DiaryStore& store, const TodayHooks& hooks)
{
    // Comes before loadDay, which finds the day's entries through the index; after a change of
    // file the old index would point at the wrong records.
    store.buildIndex();
    const platform::DateTime now = platform::currentDateTime();
    setToday(state, now.day, now.month, now.year);
    store.loadDay(now.day, now.month, now.year);
    if (store.isDefaultDiary() && hooks.rebuildDiaryAlarms)
        hooks.rebuildDiaryAlarms();
}

}  // namespace organiser
