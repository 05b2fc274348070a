// The two printed layouts of a sheet, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "minispread/window/sheet_print.h"

namespace minispread {
namespace {

// Two layouts of a sheet are built as text from a small grid in memory and compared with literal
// strings, so blanks, CR LF and the line-drawing bytes all count. Each test passes the grid with
// the zero-based column and row of its furthest entry and a file name. The time and month name are
// passed in too, which keeps the expected heading fixed.
std::string pad(std::string_view text, std::size_t width)
{
    std::string s(text);
    s.resize(width, ' ');
    return s;
}

// The one-digit day prints as " 4", while hour, minute and second are filled with zeros to
// 09:05:07.
const platform::DateTime kWhen{2026, 12, 4, 9, 5, 7, 0, 5};

TEST(SheetPrint, SheetLayoutOfTheUsedArea)
{
    Grid grid;
    grid.at(0, 0).setValue("      12");
    grid.at(1, 1).setValue("abc");
    grid.at(1, 1).setFormula("A1*2");  // formulas are not in this layout
    // Last column 1 and last row 2 give columns A and B and rows 1 to 3, so row 3 is printed
    // although it holds nothing.
    const std::string text = sheetLayoutText({grid, 1, 2, "BUDGET.$$S"}, kWhen, "December");
    // A cell takes nine characters, a blank and its eight-character value, so the empty B1 still
    // adds nine blanks after the 12.
    const std::string expected = "Mini-Spread: BUDGET.$$S at 09:05:07 on  4 December 2026\r\n"
                                 "\r\n"
                                 "         A        B    \r\n"
                                 "   \xDA \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4 \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4 \r\n"
                                 "1  \xB3       12         \r\n"
                                 "2  \xB3          abc     \r\n"
                                 "3  \xB3                  \r\n";
    EXPECT_EQ(text, expected);
}

TEST(SheetPrint, SheetLayoutFollowsTheUsedAreaNotTheView)
{
    // Furthest entry C5: three columns and five rows, with a two-digit row
    // number left-aligned when the area reaches row 10.
    Grid grid;
    const std::string c5 = sheetLayoutText({grid, 2, 4, ""}, kWhen, "December");
    EXPECT_EQ(c5.substr(0, 28), "Mini-Spread:  at 09:05:07 on");
    EXPECT_NE(c5.find("\r\n     " + std::string("    A        B        C    ") + "\r\n"), std::string::npos);
    // Three empty cells of nine characters make the 27 blanks.
    EXPECT_NE(c5.find("5  \xB3" + std::string(27, ' ') + "\r\n"), std::string::npos);
    EXPECT_EQ(c5.find("6  \xB3"), std::string::npos);
    const std::string j12 = sheetLayoutText({grid, 9, 11, ""}, kWhen, "December");
    // The second digit takes the place of a blank, so the bar stays in the same column as in "5
    // ".
    EXPECT_NE(j12.find("\r\n12 \xB3"), std::string::npos);
}

TEST(SheetPrint, CellDataLayoutListsValuesThenFormulasColumnByColumn)
{
    Grid grid;
    grid.at(0, 1).setValue("       3");
    grid.at(1, 0).setValue("      24");
    grid.at(1, 0).setFormula("A2*8");
    grid.at(0, 0).setFormula("B1");  // a formula whose value is still blank
    const std::string text = cellDataLayoutText({grid, 1, 1, "X.$$S"}, kWhen, "December");
    // A1 is missing from the values because its value is blank, and B1 appears in both lists.
    const std::string expected = "Mini-Spread: X.$$S (Formula) at 09:05:07 on  4 December 2026\r\n"
                                 "\r\n"
                                 "A2 :        3\r\n"
                                 "B1 :       24\r\n"
                                 "A1 : " +
                                 pad("B1", 30) +
                                 "\r\n"
                                 "B1 : " +
                                 pad("A2*8", 30) + "\r\n";
    EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace minispread
