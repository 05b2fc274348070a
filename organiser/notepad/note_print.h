// The note-pad report: each page a box of 66-byte lines of 60-column
// segments under the page header "NOTE-PAD: " and the file name; a new
// sheet when a page no longer fits (PrtLines). "with Blank Lines" prints
// every segment, the others the first segment of each line and the
// further ones that are not blank.
#pragma once

#include <string_view>

#include "foundation/print/print_output.h"
#include "organiser/notepad/note_pad.h"
#include "platform/os/clock.h"

namespace organiser {

inline constexpr std::string_view kNoteReportTitle = "NOTE-PAD: ";
inline constexpr int kNoteReportWidth = 60;

struct NotePrintChoice {
    bool allPages = false;    // else the front page
    bool blankLines = false;  // every segment
};

// The printed rows of one page (without its borders).
int notePageRows(const NotePad& pad, int page, bool blankLines);

// Writes the pages into an open narrow report.
void writeNoteReport(foundation::Report& report, const NotePad& pad, std::string_view fileName,
                     const NotePrintChoice& choice, const platform::DateTime& when);

}  // namespace organiser
