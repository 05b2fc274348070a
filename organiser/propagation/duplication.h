// Duplication mode: while panel 296 "Diary Duplication Panel" is open,
// every day chosen on the calendar gets a copy of the entry the panel
// shows, or loses its first identical copy, through the diary page of that
// day. The panel is modeless, so the calendar stays usable; "End
// Duplication Mode" (or closing the diary page that owns it) ends the mode.
#pragma once

#include <functional>

#include "organiser/diary/diary_store.h"
#include "platform/win/types.h"

namespace organiser {

enum class DuplicationAction { Duplicate, Delete };

// On the store's page of the chosen date, just loaded: Duplicate puts the
// entry into the first line after the loaded ones and saves (the warning
// beep and nothing written when 18 are loaded); Delete blanks the first
// line equal to the entry in all its bytes and saves (the error beep when
// there is none). A save gives the confirmation beep. Whether the page was
// saved.
bool duplicateOnPage(DiaryStore& store, const DiaryLine& entry, DuplicationAction action);

// How the mode reaches the diary page.
struct DuplicationPage {
    std::function<void(int day, int month, int year)> showDate;  // the chosen date into the page
    std::function<void()> changed;                               // the page was saved
};

// Opens the panel owned by `owner` for `entry` of `store`'s page; false
// when it could not be made. A mode already active is ended first.
bool startDuplicationMode(platform::Hwnd owner, DiaryStore& store, const DiaryLine& entry, DuplicationPage page);
bool duplicationModeActive();
void endDuplicationMode();
platform::Hwnd duplicationPanel();

// A day chosen on the calendar: acts when the mode is active.
void duplicationDayChosen(int day, int month, int year);

}  // namespace organiser
