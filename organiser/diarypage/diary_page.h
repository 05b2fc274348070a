// The diary page window: the entries of one date in an 18-row grid edited
// by the template line editor, its menu and buttons, line validation and
// saving through the main diary. The calendar opens it and switches it to
// other dates; other parts reach it through diary_page_hooks.h.
#pragma once

#include "organiser/diarypage/diary_page_hooks.h"
#include "platform/win/types.h"

namespace organiser {

inline constexpr int kDiaryPageResource = 406;

// Opens the page on d/m/y, or switches the open page to that date (the
// caller has settled its changes).
void openDiaryPage(int day, int month, int year);
// Settles unsaved changes (question 714): false when the user cancelled
// (or the save failed); true when there was nothing to settle.
bool settleDiaryPage();
// Destroys the page without asking (after settling).
void closeDiaryPage();
platform::Hwnd diaryPageFrame();
// Gives the page the focus.
void focusDiaryPage();

}  // namespace organiser
