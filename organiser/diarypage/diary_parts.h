// The calendar's and the diary page's entries in the main program's hooks:
// the 12-hour time template, opening the calendar, a diary page by date,
// the day change and the closing question of the diary page.
#pragma once

namespace organiser {

struct MainHooks;

void plugInDiaryWindows(MainHooks& hooks);

// The first tick after midnight: today refreshed, the calendar repainted;
// an open diary page keeps its date and its unsaved changes.
void diaryDayChanged();

}  // namespace organiser
