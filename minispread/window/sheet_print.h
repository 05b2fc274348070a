// The two printed layouts of a sheet, between the printer control
// strings the report writes around them: the sheet layout (a heading,
// column letters, a box rule and one line of value texts per row of the
// used area) and the cell-data layout (every non-blank value text, then
// every non-blank formula text, by cell name). Lines end with CR LF; no
// page breaks are made.
#pragma once

#include <string>
#include <string_view>

#include "minispread/sheet/cell.h"
#include "platform/os/clock.h"

namespace minispread {

struct PrintedSheet {
    const Grid& grid;
    int lastColumn;
    int lastRow;
    std::string_view fileName;  // SheetFileName, empty for a new sheet
};

// The bytes of the sheet layout printed at `when` (`monthName` its month).
std::string sheetLayoutText(const PrintedSheet& sheet, const platform::DateTime& when, std::string_view monthName);

// The bytes of the cell-data layout.
std::string cellDataLayoutText(const PrintedSheet& sheet, const platform::DateTime& when, std::string_view monthName);

}  // namespace minispread
