// What the calculator window takes from the suite's shared routines: its
// settings, the message, error and About panels, window placement, the
// graphics font and the print or spool output.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "foundation/settings/colours.h"
#include "foundation/settings/settings.h"
#include "platform/os/clock.h"
#include "platform/win/types.h"

namespace platform::gfx {
class PresentationSpace;
}

namespace calculator::suite {

struct Settings {
    foundation::ColourTable colours;
    foundation::PrintSettings print;
    std::string timeSeparator = ":";  // sTime of PM_National
};

// Colours (all 54 fields), PrtLines, PrintStr1..4 and sTime.
Settings readSettings();

// The message panel of string `firstId` (continued while a piece ends in a
// blank) with an Enter button.
void messagePanel(platform::Hwnd owner, int firstId, std::string_view caption);

// "E R R O R": `text`, " - " and the layer's error text.
void errorPanel(platform::Hwnd owner, std::string_view text);

// The program's About dialog; "Version 1.21" goes into its static 283.
void aboutPanel(platform::Hwnd owner, int dialogId);

// Reads the placement under "CalcPos" (the default gives x and y only).
foundation::WindowPlacement restorePlacement();
// Stores the frame's restored place and size and its icon position under
// "CalcPos".
bool savePlacement(platform::Hwnd frame, bool minimised);

// Loads the graphics font and selects it in `ps` for all text; false (after
// the panel naming the library) when it cannot be loaded.
bool selectSuiteFont(platform::Hwnd owner, platform::gfx::PresentationSpace& ps);

enum class Destination { Printer, Spool };

// The three-line header box of a report: `title` printed at `when`, at
// width `w` (each line w + 6 bytes with its line end).
std::string pageHeader(std::string_view title, int w, const platform::DateTime& when, std::string_view timeSeparator,
                       std::string_view monthName);

// Writes one report: the third printer control string, `body`, the fourth.
// The spool file is appended to (over a closing end-of-file mark). When the
// destination cannot be opened the message panel says so and nothing is
// written.
bool writeReport(platform::Hwnd owner, Destination destination, const Settings& settings, std::string_view body);

}  // namespace calculator::suite
