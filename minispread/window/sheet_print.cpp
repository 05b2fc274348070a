// The sheet and cell-data layouts.
#include "minispread/window/sheet_print.h"

#include <cstdio>

#include "foundation/print/print_output.h"

namespace minispread {
namespace {

using foundation::kLineEnd;
constexpr char kCorner = foundation::box::kTopLeft;
constexpr char kHorizontal = foundation::box::kHorizontal;
constexpr char kVertical = foundation::box::kVertical;

// The time is written with ":" whatever the national separator.
std::string heading(std::string_view format, std::string_view fileName, const platform::DateTime& when,
                    std::string_view monthName)
{
    // The "%s" conversions need terminated strings, which a string_view does not promise, so both
    // names are copied first.
    const std::string name(fileName);
    const std::string month(monthName);
    char line[160];
    // The arguments are fixed in number and order: name, hour, minute, second, day, month, year. A
    // format passed in must use them exactly so; a line over 159 characters is cut.
    std::snprintf(line, sizeof line, std::string(format).c_str(), name.c_str(), when.hour, when.minute, when.second,
                  when.day, month.c_str(), when.year);
    return std::string(line) + std::string(kLineEnd) + std::string(kLineEnd);
}

// "%c%-2d: %s" and CR LF.
std::string cellLine(int column, int row, std::string_view text)
{
    char name[16];
    // Column 2, row 4 gives "C5 : " and row 39 gives "C40: ", so the texts start at the same
    // position.
    std::snprintf(name, sizeof name, "%c%-2d: ", 'A' + column, row + 1);
    return std::string(name) + std::string(text) + std::string(kLineEnd);
}

}  // namespace

std::string sheetLayoutText(const PrintedSheet& sheet, const platform::DateTime& when, std::string_view monthName)
{
    std::string out = heading("Mini-Spread: %s at %02d:%02d:%02d on %2d %s %4d", sheet.fileName, when, monthName);
    // Five characters precede the first column on all three kinds of line, and each column then
    // takes nine: the letter sits fifth among the eight characters under it. Change one of these
    // widths and the others must follow.
    out += "     ";
    for (int c = 0; c <= sheet.lastColumn; ++c) {
        out += "    ";
        out += static_cast<char>('A' + c);
        out += "    ";
    }
    out += kLineEnd;
    out += "   ";
    out += kCorner;
    out += ' ';
    for (int c = 0; c <= sheet.lastColumn; ++c) {
        out += std::string(8, kHorizontal);
        out += ' ';
    }
    out += kLineEnd;
    for (int r = 0; r <= sheet.lastRow; ++r) {
        char start[16];
        // Number, space and bar make four characters, which puts the bar under the corner of the
        // rule; the space before each value is the fifth.
        std::snprintf(start, sizeof start, "%-2d %c", r + 1, kVertical);
        out += start;
        for (int c = 0; c <= sheet.lastColumn; ++c) {
            out += ' ';
            out += sheet.grid.at(c, r).value();
        }
        out += kLineEnd;
    }
    return out;
}

std::string cellDataLayoutText(const PrintedSheet& sheet, const platform::DateTime& when, std::string_view monthName)
{
    std::string out =
        heading("Mini-Spread: %s (Formula) at %02d:%02d:%02d on %2d %s %4d", sheet.fileName, when, monthName);
    // Cells go column by column, so A1 and A3 come before B1. A cell with both texts appears once
    // in each pass.
    for (int c = 0; c <= sheet.lastColumn; ++c)
        for (int r = 0; r <= sheet.lastRow; ++r)
            if (!sheet.grid.at(c, r).valueBlank())
                out += cellLine(c, r, sheet.grid.at(c, r).value());
    for (int c = 0; c <= sheet.lastColumn; ++c)
        for (int r = 0; r <= sheet.lastRow; ++r)
            if (!sheet.grid.at(c, r).formulaBlank())
                out += cellLine(c, r, sheet.grid.at(c, r).formula());
    return out;
}

}  // namespace minispread
