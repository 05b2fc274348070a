// The note-pad window (class "NOTE"): the front page with the rear pages'
// tabs, the editor by keys and mouse, the commands of menu 402, the
// automatic save, and the services the rest of the main program reaches
// it by.
#pragma once

#include <string_view>

#include "platform/win/types.h"

namespace organiser {

// Opens the window, or brings the one that exists to the front; a lower
// case letter opens it minimised. At the first opening after start the
// 60 lines are blanked and `fileName` (the default note-pad file when
// empty) is loaded; later openings show the file that was open.
void openNoteWindow(char letter, std::string_view fileName = {});
bool noteWindowOpen();
platform::Hwnd noteWindowFrame();

// Saves the note-pad when it has changed (the program's closing, the end
// of the session); false after message 708.
bool saveNoteWindow();

}  // namespace organiser
