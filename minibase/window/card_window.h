// The mini-base's main window: one fixed-size frame of class "MBase" with
// the card panel (headings and the current card's lines), the search
// field and the list of 11 keys with its scroll bar while browsing, the
// five push buttons, and the menu of files, editing, graphics, views,
// statistics and printing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "minibase/cardfile/card_store.h"
#include "minibase/index/card_browser.h"
#include "minibase/window/card_editor.h"
#include "platform/win/types.h"

namespace minibase {

// Menu, button and system-menu commands of the window.
enum Command : int {
    kCmdDelete = 401,
    kCmdClearLine = 402,
    kCmdClearAll = 403,
    kCmdHomeCursor = 404,
    kCmdPrintCurrentBox = 406,
    kCmdPrintFileBox = 407,
    kCmdHelp = 408,
    kCmdFirstGraphic = 409,
    kCmdLastGraphic = 440,
    kCmdAbout = 445,
    kCmdOpen = 452,
    kCmdEdit = 453,
    kCmdAdd = 454,
    kCmdCreate = 455,
    kCmdEditHeadings = 456,
    kCmdCopy = 460,
    kCmdPaste = 461,
    kCmdAddButton = 471,
    kCmdEditButton = 472,
    kCmdFirstView = 473,
    kCmdLastView = 480,
    kCmdSave = 481,
    kCmdQuit = 482,
    kCmdPrintFileList = 489,
    kCmdSpoolCurrentBox = 490,
    kCmdSpoolFileBox = 491,
    kCmdSpoolFileList = 492,
    kCmdNextFile = 493,
    kCmdNextFileButton = 494,
    kCmdExitButton = 495,
    kCmdDialButton = 496,
    kCmdDial = 497,
    kCmdShowStatistics = 498,
    kCmdPrintStatistics = 499,
    kCmdSpoolStatistics = 500,
    kCmdSavePosition = 501,
    kCmdClearSearch = 503,
};

constexpr int kMenuId = 451;
constexpr int kAboutDialogId = 258;
constexpr int kOpenPanelId = 260;
constexpr int kNamePanelId = 261;
constexpr int kNamePanelEntry = 262;
constexpr int kOpenPanelList = 263;
constexpr int kListFormatPanelId = 264;
constexpr int kDialPanelId = 299;
constexpr int kPanelEnter = 256;
constexpr int kPanelCancel = 257;
constexpr int kCursorTimer = 13;
constexpr int kCursorMilliseconds = 200;

// The submenus of the menu bar.
constexpr int kFileMenu = 483;
constexpr int kAddUpdateMenu = 484;
constexpr int kEditMenu = 485;
constexpr int kGraphicsMenu = 486;
constexpr int kViewMenu = 487;
constexpr int kPrintMenu = 488;

namespace string_id {
constexpr int kPrintOpenError = 312;  // "Error Opening Print File!"
constexpr int kClassName = 326;       // "MBase"
constexpr int kTitle = 327;           // "Mini-Base"
constexpr int kHelp = 328;
constexpr int kFirstMonth = 340;  // "January" .. 351 "December"
constexpr int kNoNumbers = 352;
constexpr int kStatisticsTitle = 353;
constexpr int kStatisticsClass = 354;  // "MBaseStat"
constexpr int kDialled = 355;
constexpr int kHangUp = 356;
constexpr int kOfferTelephone = 357;
constexpr int kDeleteQuestion = 359;
}  // namespace string_id

struct StartOptions {
    bool minimised = false;
    // The file the command line names (with ".$$F"), read once the window
    // exists.
    std::optional<std::string> fileName;
};

// Every argument beginning "/m" or "/M" is used, the last one winning:
// "/m" starts minimised, "/M" normally, and one of 4 to 11 characters
// whose third character is ":" names a file (".$$F" appended, upper case).
StartOptions scanArguments(const std::vector<std::string>& arguments);

struct CardWindow {
    platform::Hwnd frame;
    platform::Hwnd client;
};

// Registers the class, creates the frame, the list scroll bar and the
// buttons, restores the placement from "MBasePos", shows it (as an icon
// for "/m"), adds the system-menu items and the switch entry, then reads
// the command line's file. The frame is kNoWindow when it could not be
// created (the error panel told why).
CardWindow createCardWindow(const StartOptions& options);

// The window's store, browser and editor (one per program), for tests.
CardStore& windowStore();
const CardBrowser& windowBrowser();
const CardEditor& windowEditor();
// The card lines the window shows.
const CardLines& windowCard();
// The list format's layout in memory.
const std::string& windowListLayout();
// The statistics window while it is open.
platform::Hwnd statisticsWindow();

}  // namespace minibase
