// The to-do window (class "TODO"): the 10-row view of the 50 to-do rows
// with the template line editor, its status line, scroll bars and buttons,
// the commands of menu 403, and the services the rest of the main program
// reaches it by (opening, the closing question, a diary line copied in).
#pragma once

#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace organiser {

// Opens the window, or brings the one that exists to the front; a lower
// case letter opens it minimised. At the first opening after start the
// rows are blanked and `fileName` (the default to-do file when empty) is
// loaded; later openings show the file that was open.
void openToDoWindow(char letter, std::string_view fileName = {});
bool toDoWindowOpen();
platform::Hwnd toDoWindowFrame();

// The closing question of the program: true when the window may go (or
// there is none); false when the user cancelled or the save failed.
bool settleToDoWindow();

// A diary line in its clipboard form ("KestrelD" + line) into the first
// empty to-do row with the diary page's date; false (the caller beeps)
// while no to-do window exists or no row is empty.
bool copyDiaryLineIntoToDo(std::string_view diaryClipText, int day, int month, int year);

}  // namespace organiser
