// The settings a running program has read at start-up and that the shared
// routines (print output, panels) use: print settings, national formats,
// colours and the month names of report headers. Each program fills its
// own at start-up; a change in the profile is seen at the next start.
#pragma once

#include <array>
#include <string>

#include "foundation/settings/colours.h"
#include "foundation/settings/national_formats.h"
#include "foundation/settings/settings.h"
#include "platform/win/types.h"

namespace foundation {

struct ProgramSettings {
    PrintSettings print;
    NationalFormats national;
    ColourTable colours;
    // Full month names, January first, from the program's string table.
    std::array<std::string, 12> monthNames{};
    // The window that owns the shared routines' messages when the caller
    // names none (the main program's clock).
    platform::Hwnd messageOwner = platform::kNoWindow;
};

// The running program's settings.
ProgramSettings& programSettings();

}  // namespace foundation
