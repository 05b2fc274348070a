// The diary page's Mark, Tidy and Print menus plugged into the diary page
// hooks, and the refresh of the page after the diary was written behind it.
#pragma once

namespace organiser {

// Fills the Mark, Tidy and Print entries of the diary page hooks.
void plugInDiaryPageCommands();

// Records of that date were written behind the diary's windows (a to-do
// task copied in): the page shows them when it shows that date.
void showDiaryWrittenOn(int day, int month, int year);

}  // namespace organiser
