// The paged report of an archive: a boxed heading, an empty line and the
// three column headings at the top of each page, then every line of the
// table with its fixed columns, its description cut into segments of at
// most 60 characters at word ends, and its archive stamp on the first of
// them.
#pragma once

#include <array>
#include <string>

#include "foundation/print/print_output.h"
#include "platform/os/clock.h"
#include "utilities/archive/line_table.h"

namespace utilities {

struct ReportGeometry {
    int boxWidth;              // text width of the heading box
    std::size_t fixedColumns;  // line columns 0.. printed on an entry's first line
    std::size_t stampColumn;   // the stamp (with its blank) after the first segment
};

inline constexpr ReportGeometry kDiaryReport{117, foundation::archive::diary::kDescription,
                                             foundation::archive::diary::kStamp};
inline constexpr ReportGeometry kToDoReport{97, foundation::archive::todo::kDescription,
                                            foundation::archive::todo::kStamp};
const ReportGeometry& reportGeometry(ArchiveKind kind);

// The heading title ("Diary Archive File: KESTREL") and the three column
// heading lines.
struct ReportTexts {
    std::string title;
    std::array<std::string, 3> headings;
};

// Writes the lines of `table` into the open report, starting a page with
// a form feed before an entry when fewer than 4 lines are left on it.
void writeArchiveReport(foundation::Report& report, const LineTable& table, const ReportTexts& texts,
                        const platform::DateTime& when);

}  // namespace utilities
