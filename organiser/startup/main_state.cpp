// The main program's state and its table of windows.
#include "organiser/startup/main_state.h"

#include "foundation/panels/placement.h"

namespace organiser {

MainState& mainState()
{
    static MainState state;
    return state;
}

std::array<MainWindowEntry, kMainWindowCount>& mainWindows()
{
    // The rows must stay in the order of the MainWindow values, because mainWindow() uses the
    // value as an index. The last flag marks the diary page as always restored.
    static std::array<MainWindowEntry, kMainWindowCount> windows{{
        {&foundation::keys::ClockPos, platform::kNoWindow, false, false},
        {&foundation::keys::CalenPos, platform::kNoWindow, false, false},
        {&foundation::keys::MonthPos, platform::kNoWindow, false, false},
        {&foundation::keys::DiaryPos, platform::kNoWindow, false, true},
        {&foundation::keys::ToDoPos, platform::kNoWindow, false, false},
        {&foundation::keys::NotePos, platform::kNoWindow, false, false},
    }};
    return windows;
}

MainWindowEntry& mainWindow(MainWindow which) { return mainWindows()[static_cast<int>(which)]; }

// Clears the minimised flag along with the change of frame, so a window that opens minimised must
// have setMainWindowMinimised called after this.
void setMainWindowFrame(MainWindow which, platform::Hwnd frame)
{
    MainWindowEntry& e = mainWindow(which);
    e.frame = frame;
    e.minimised = false;
}

void setMainWindowMinimised(MainWindow which, bool minimised) { mainWindow(which).minimised = minimised; }

void saveAllPlacements()
{
    // Windows without a frame are skipped, and an always-restored one is saved as not minimised
    // whatever its current flag.
    for (const MainWindowEntry& e : mainWindows())
        if (e.frame)
            foundation::savePlacement(e.frame, e.alwaysRestored ? false : e.minimised, *e.key);
}

}  // namespace organiser
