// The mini-spreadsheet's main window: one fixed-size frame of class
// "SpreadClass" around the top panel (cell name, value line, formula
// line) and the 6 x 10 view of the sheet with its two scroll bars; the
// current cell moved by mouse, keys and scroll bars, the input line
// edited and committed with Enter, and the menu (files, recalculation,
// printing and spooling, help).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "minispread/sheet/sheet.h"
#include "minispread/window/input_line.h"
#include "minispread/window/sheet_view.h"
#include "platform/win/types.h"

namespace minispread {

// Menu and system-menu commands of the window.
enum Command : int {
    kCmdAbout = 401,
    kCmdNew = 403,
    kCmdLoad = 404,
    kCmdSave = 405,
    kCmdSaveNew = 406,
    kCmdClearInputLine = 407,
    kCmdHome = 408,
    kCmdRecalcCurrent = 409,
    kCmdRecalcColumns = 410,
    kCmdRecalcRows = 411,
    kCmdPrintSheet = 412,
    kCmdPrintCellData = 413,
    kCmdHelp = 415,
    kCmdSpoolSheet = 416,
    kCmdSpoolCellData = 417,
    kCmdSavePosition = 418,
};

constexpr int kMenuId = 210;
constexpr int kAboutDialogId = 271;
constexpr int kOpenPanelId = 273;
constexpr int kOpenPanelList = 274;
constexpr int kPanelEnter = 275;
constexpr int kPanelCancel = 276;
constexpr int kNamePanelId = 277;
constexpr int kNamePanelEntry = 278;
constexpr int kCursorTimer = 13;
constexpr int kCursorMilliseconds = 200;

namespace string_id {
constexpr int kPrintOpenError = 306;  // "Error Opening Print File!"
constexpr int kFirstMonth = 308;      // "January" .. 319 "December"
constexpr int kSaveQuestion = 320;    // "SpreadSheet has changed.^Save current changes?"
}  // namespace string_id

struct StartOptions {
    bool minimised = false;
    // The file the command line names (with ".$$S"), loaded once the
    // window exists.
    std::optional<std::string> fileName;
};

// Every argument beginning "/s" or "/S" is used, the last one winning:
// "/s" starts minimised, "/S" normally, and "/S:NAME" (4 to 11
// characters) names a file NAME.$$S to load, the name in upper case.
// Other arguments are ignored.
StartOptions scanArguments(const std::vector<std::string>& arguments);

struct SheetWindow {
    platform::Hwnd frame;
    platform::Hwnd client;
};

// Registers the class, creates the frame and both scroll bars, restores
// the placement from "SpreadPos", shows it (as an icon for "/s"), adds the
// system-menu items and the switch entry, then loads the command line's
// file. Failures are reported through the error panel; the frame is
// kNoWindow when it could not be created.
SheetWindow createSheetWindow(const StartOptions& options);

// The window's sheet, input line and view (one per program), for tests.
Sheet& windowSheet();
const InputLine& windowInputLine();
const SheetView& windowView();

}  // namespace minispread
