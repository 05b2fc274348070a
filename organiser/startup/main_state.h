// The main program's state kept from start-up for the other parts: the
// ClockWindow handles and flags, the system values queried once, the
// texts loaded from the string table and the to-do settings; and the table
// of the main program's windows whose placements are saved together.
#pragma once

#include <array>
#include <string>

#include "foundation/settings/profile_keys.h"
#include "foundation/settings/settings.h"
#include "organiser/startup/command_line.h"
#include "platform/win/types.h"

namespace organiser {

// The clock's system-menu commands.
inline constexpr int kCmdSavePosition = 572;
inline constexpr int kCmdOptions = 504;
inline constexpr int kCmdAbout = 462;
// Timer 1 on the clock's client drives the clock and the alarms.
inline constexpr int kClockTimer = 1;
inline constexpr int kClockTimerMs = 1000;
// The clock frame: title bar, system menu, sizing border, minimise button,
// no byte alignment.
inline constexpr unsigned kClockFrameFlags = 0x101B;
inline constexpr std::string_view kClockSwitchTitle = "Kestrel: Clock";

struct MainState {
    StartupOptions options;
    platform::Hwnd clockFrame;
    platform::Hwnd clockClient;
    int clockFormat = 0;  // 0 analogue face, 1 digital face
    bool clockMinimised = false;
    platform::Size iconSize;
    std::string blankLine = std::string(256, ' ');
    std::string className;                  // string 700
    std::string title;                      // string 701
    std::array<std::string, 8> dayNames{};  // 731..738, Saturday first, then "Every Day"
    std::string clockHeadingText;           // ClockHed as read
    foundation::ClockHeading clockHeading;
    std::string toDoSort;          // ToDoSort, four characters
    std::string toDoDefaults;      // ToDoDft, three characters
    bool twelveHourEntry = false;  // iTime "0": times are typed with am/pm
};

MainState& mainState();

// The main program's windows whose placements "Save Position" and the end
// of the desktop session save, in the order they are saved.
enum class MainWindow { Clock, Calendar, Monthly, Diary, ToDo, NotePad };
inline constexpr int kMainWindowCount = 6;

struct MainWindowEntry {
    const foundation::ProfileKey* key;
    platform::Hwnd frame;         // kNoWindow while the window is not open
    bool minimised = false;       // from the frame's minimise/restore notes
    bool alwaysRestored = false;  // the diary page is saved as not minimised
};

std::array<MainWindowEntry, kMainWindowCount>& mainWindows();
MainWindowEntry& mainWindow(MainWindow which);

// A window opening or closing tells the table (its frame, or kNoWindow).
void setMainWindowFrame(MainWindow which, platform::Hwnd frame);
void setMainWindowMinimised(MainWindow which, bool minimised);

// Saves ClockPos always, then the placement of every other open window.
void saveAllPlacements();

}  // namespace organiser
