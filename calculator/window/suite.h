// What the calculator window takes from the suite's shared routines:
// its settings, the message, error and About panels, window placement,
// the graphics font and the print or spool output.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace platform::gfx {
class PresentationSpace;
}

namespace calculator::suite {

constexpr int kColourFields = 54;

// ColourSlots the calculator draws with.
enum ColourSlot : int {
    kWindowBackground = 1,
    kPanelEdges = 2,
    kPanelFaces = 3,
    kInputAreaBackground = 4,
    kInputAreaText = 5,
    kButtonText = 27,
    kNumericButtons = 28,
    kFunctionButtons = 29,
    kMemoryButtons = 30,
    kFlashBackground = 31,
    kFlashText = 32,
    kTallyRollText = 54,
};

struct Settings {
    std::array<int, kColourFields + 1> colours{};  // indexed by field number 1..54
    int linesPerPage = 60;                         // PrtLines
    std::string prologue;                          // PrintStr3
    std::string epilogue;                          // PrintStr4
    std::string timeSeparator = ":";               // sTime of PM_National
};

Settings readSettings();

// The message panel of string `firstId` (continued while a piece ends in a
// blank) with an Enter button; returns the button pressed.
int messagePanel(platform::Hwnd owner, int firstId, std::string_view caption);

// "E R R O R": `text`, " - " and the layer's error text.
void errorPanel(platform::Hwnd owner, std::string_view text);

// The program's About dialog; "Version 1.21" goes into its static 283.
void aboutPanel(platform::Hwnd owner, int dialogId);

struct Placement {
    int x = 0, y = 0, cx = 0, cy = 0, iconX = -1, iconY = -1;
    bool saved = false;
};
// Reads the placement under `key`; a missing or short value gives the
// default's x and y and saved = false.
Placement restorePlacement(std::string_view key, std::string_view defaultText);
// Stores the frame's restored place and size and its icon position.
bool savePlacement(platform::Hwnd frame, bool minimised, std::string_view key);

// Loads the graphics font and selects it in `ps` for all text; false (after
// the panel naming the library) when it cannot be loaded.
bool selectSuiteFont(platform::Hwnd owner, platform::gfx::PresentationSpace& ps);

// The two destinations of a report.
constexpr std::string_view kPrinter = "LPT1";
constexpr std::string_view kSpoolFile = "KSTSPOOL.$$$";

// Opens `destination` (the spool file is appended to, over a closing
// end-of-file mark), writes `bytes` and closes it. When it cannot be opened
// the message panel says so and nothing is written.
bool writeReport(platform::Hwnd owner, std::string_view destination, std::string_view bytes);

}  // namespace calculator::suite
