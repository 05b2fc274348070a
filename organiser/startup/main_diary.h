// The main program's one open diary and its "today": the DiaryStore every
// window of the main program reads and changes (calendar, diary page,
// monthly summary, alarms, propagation, archive, to-do copies), with the
// reporter that shows the store's messages as message panels and passes a
// saved day on to the windows through the main hooks.
#pragma once

#include "organiser/diary/diary_store.h"
#include "organiser/diary/today.h"
#include "platform/win/types.h"

namespace organiser {

DiaryStore& mainDiary();
TodayState& mainToday();

// The window the store's message panels are owned by (the desktop when
// none is set); the diary page sets itself while it is open.
void setDiaryMessageOwner(platform::Hwnd owner);

// Refresh today on the main diary, rebuilding today's diary alarms through
// the main hooks when the diary is the default one.
void refreshMainToday();

}  // namespace organiser
