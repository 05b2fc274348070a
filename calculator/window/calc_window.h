// The calculator's main window: one fixed-size frame of class "KSAdder"
// around the memory panel, the tally panel with its scroll bar and the
// 5 x 5 keypad; mouse and keyboard turned into engine keys, the menu, and
// printing or spooling the tally roll.
#pragma once

#include <string>
#include <vector>

#include "calculator/engine/calc_engine.h"
#include "platform/win/types.h"

namespace calculator {

// Menu and system-menu commands of the window.
enum Command : int {
    kCmdAbout = 451,
    kCmdHelp = 453,
    kCmdClearTallyRoll = 455,
    kCmdPrintTallyRoll = 456,
    kCmdSpoolTallyRoll = 457,
    kCmdSavePosition = 458,
};

constexpr int kMenuId = 450;
constexpr int kAboutDialogId = 273;
constexpr int kClassNameString = 309;
constexpr int kTitleString = 310;
constexpr int kDivideByZeroString = 311;
constexpr int kNegativeRootString = 312;
constexpr int kFirstMonthString = 313;
constexpr int kHelpString = 325;
constexpr int kOverflowString = 327;

struct StartOptions {
    bool minimised = false;
};

// "/c" starts the window minimised; "/C", any other argument or none
// starts it normally (the last of "/c" and "/C" given wins).
StartOptions scanArguments(const std::vector<std::string>& arguments);

struct CalcWindow {
    platform::Hwnd frame;
    platform::Hwnd client;
};

// Registers the class, creates the frame, the scroll bar, restores the
// placement from "CalcPos", shows it (as an icon for /c), adds the
// system-menu items and the switch entry. Failures are reported through
// the error panel; the frame is kNoWindow when it could not be created.
CalcWindow createCalcWindow(const StartOptions& options);

// The engine of the window (one per program), for tests.
CalcEngine& calcEngine();

}  // namespace calculator
