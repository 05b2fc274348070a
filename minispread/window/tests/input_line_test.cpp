// The input line's editing keys, the view's moves at its edges, the hit
// tests of the layout and the command line, as plain code.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "minispread/window/input_line.h"
#include "minispread/window/sheet_layout.h"
#include "minispread/window/sheet_view.h"
#include "minispread/window/sheet_window.h"

namespace minispread {
namespace {

// A row runs in one direction: stored is filled into a new line in the given mode, keys drives the
// public editing calls, and text and cursor are what must remain. text has to give the full width
// of the line, 8 positions in Value mode and 30 in Formula mode, with trailing blanks written out,
// because text() returns the padded line.
struct EditCase {
    const char* name;
    InputMode mode;
    const char* stored;
    std::function<void(InputLine&)> keys;
    const char* text;  // the active line's positions afterwards
    int cursor;
};

// Characters go through type() one at a time, so each obeys the insert mode and the stop at the
// last position, just as single key presses would.
void typeText(InputLine& l, std::string_view text)
{
    for (char c : text)
        l.type(c);
}

class InputLineEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(InputLineEdit, GivesTheTextAndCursor)
{
    const EditCase& c = GetParam();
    InputLine line;
    // After the fill the cursor is at position 0 and a new line overtypes, so a case that needs
    // insert mode or another position must set it up in its keys.
    line.fill(c.mode, c.stored);
    c.keys(line);
    EXPECT_EQ(line.text(), c.text);
    EXPECT_EQ(line.cursor(), c.cursor);
}

// Exactly as long as the formula line, so one more character is enough to test its end.
const std::string k30 = "123456789012345678901234567890";

// With nine digits typed into 8 positions, 1 to 8 fill positions 0 to 7, the cursor stays at 7,
// and 9 replaces the 8: "12345679".
INSTANTIATE_TEST_SUITE_P(Keys, InputLineEdit,
                         ::testing::Values(EditCase{"OvertypeReplaces", InputMode::Value, "abcdefgh",
                                                    [](InputLine& l) { typeText(l, "XY"); }, "XYcdefgh", 2},
                                           // The cursor stays on the last position and the next character
                                           // replaces the one there.
                                           EditCase{"OvertypeAtLastPositionStays", InputMode::Value, "",
                                                    [](InputLine& l) { typeText(l, "123456789"); }, "12345679", 7},
                                           EditCase{"InsertPushesRightAndLosesTheLast", InputMode::Value, "abcdefgh",
                                                    [](InputLine& l) {
                                                        // The X goes in at position 1, b to g move one place
                                                        // right and h falls off the end, so the line keeps
                                                        // its 8 positions.
                                                        l.toggleInsert();
                                                        l.right();
                                                        l.type('X');
                                                    },
                                                    "aXbcdefg", 2},
                                           EditCase{"InsertAtLastPosition", InputMode::Value, "abcdefgh",
                                                    [](InputLine& l) {
                                                        // At position 7 there is nothing further right to
                                                        // push into, so inserting gives the same result as
                                                        // overtyping: h is lost and the cursor stays.
                                                        l.toggleInsert();
                                                        l.end();
                                                        l.type('X');
                                                    },
                                                    "abcdefgX", 7},
                                           EditCase{"FormulaLineHasThirtyPositions", InputMode::Formula, "",
                                                    [](InputLine& l) { typeText(l, k30 + "X"); },
                                                    "12345678901234567890123456789X", 29},
                                           EditCase{"DeletePullsLeftAndBlanksTheLast", InputMode::Value, "abcdefgh",
                                                    [](InputLine& l) {
                                                        // With the cursor on b, c to h close the gap and
                                                        // position 7 becomes blank; the cursor itself does
                                                        // not move.
                                                        l.right();
                                                        l.deleteAtCursor();
                                                    },
                                                    "acdefgh ", 1},
                                           EditCase{"DeleteOnTheLastPosition", InputMode::Value, "abcdefgh",
                                                    [](InputLine& l) {
                                                        l.end();
                                                        l.deleteAtCursor();
                                                    },
                                                    "abcdefg ", 7},
                                           EditCase{"BackspaceDeletesBeforeTheCursor", InputMode::Formula, "A1+B2",
                                                    [](InputLine& l) {
                                                        // Position 3 of "A1+B2" is the B, so backspace
                                                        // removes the + at position 2 and leaves the cursor
                                                        // there, on the B that moved left.
                                                        l.setCursor(3);
                                                        l.backspace();
                                                    },
                                                    "A1B2                          ", 2},
                                           EditCase{"BackspaceAtZeroDoesNothing", InputMode::Value, "abc",
                                                    [](InputLine& l) { l.backspace(); }, "abc     ", 0},
                                           EditCase{"CursorStaysInsideTheLine", InputMode::Value, "",
                                                    [](InputLine& l) {
                                                        // The first left tries to go below 0 and is held
                                                        // there; ten rights would reach 10 but stop at 7.
                                                        l.left();
                                                        for (int i = 0; i < 10; ++i)
                                                            l.right();
                                                    },
                                                    "        ", 7},
                                           EditCase{"ClearBlanksTheLine", InputMode::Formula, "A1+B2",
                                                    [](InputLine& l) {
                                                        // The cursor is moved to the end first so that the
                                                        // expected 0 shows clear() bringing it back as well
                                                        // as blanking the text.
                                                        l.end();
                                                        l.clear();
                                                    },
                                                    "                              ", 0},
                                           EditCase{"CursorClickPastTheEndStopsAtTheLast", InputMode::Value, "",
                                                    [](InputLine& l) { l.setCursor(8); }, "        ", 7}),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// The insert mode belongs to the line, not to the cell shown in it: refilling for another cell or
// mode keeps it, and it takes resetInsertMode() or another toggle to leave it.
TEST(InputLine, FillKeepsTheInsertModeAndTakesTheStoredText)
{
    InputLine line;
    EXPECT_FALSE(line.insertMode());
    line.toggleInsert();
    line.fill(InputMode::Formula, "B2@D4");
    EXPECT_TRUE(line.insertMode());
    EXPECT_EQ(line.text(), "B2@D4                         ");
    // The Value line shows the first 8 positions of the same buffer.
    line.fill(InputMode::Value, "      12");
    EXPECT_EQ(line.text(), "      12");
    line.resetInsertMode();
    EXPECT_FALSE(line.insertMode());
}

// The current cell is the scroll plus the screen position. With 26 columns and 6 in view the
// column scroll ends at 20, and with 40 rows and 10 in view the row scroll ends at 30. A move
// returns false when nothing could change.
TEST(SheetView, MovesScrollAtTheViewEdgesAndStopAtTheSheetEdges)
{
    SheetView v;
    EXPECT_FALSE(v.left());
    EXPECT_FALSE(v.up());
    // Five moves take the screen column from 0 to 5, the last one in view, without scrolling.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(v.right());
    EXPECT_EQ(v.screenColumn(), 5);
    EXPECT_EQ(v.columnScroll(), 0);
    EXPECT_TRUE(v.right());  // from screen column 5 the view scrolls
    EXPECT_EQ(v.screenColumn(), 5);
    EXPECT_EQ(v.columnScroll(), 1);
    // The loops rely on false at the sheet's edge to end; here the column is 20 + 5 = 25.
    while (v.right()) {}
    EXPECT_EQ(v.currentColumn(), 25);  // Z
    EXPECT_EQ(v.columnScroll(), 20);
    while (v.down()) {}
    EXPECT_EQ(v.currentRow(), 39);  // row 40
    EXPECT_EQ(v.rowScroll(), 30);
    EXPECT_EQ(v.screenRow(), 9);
    EXPECT_TRUE(v.left());  // back inside the view first
    EXPECT_EQ(v.screenColumn(), 4);
    EXPECT_EQ(v.columnScroll(), 20);
}

// A page moves the scroll by 10 rows and leaves the screen row alone, so the current row moves
// with the scroll.
TEST(SheetView, PagesKeepTheScreenRowWithinRange)
{
    SheetView v;
    v.setScreenCell(2, 3);
    EXPECT_FALSE(v.pageUp());
    EXPECT_TRUE(v.pageDown());
    // Scroll 10 plus screen row 3.
    EXPECT_EQ(v.currentRow(), 13);
    EXPECT_TRUE(v.setRowScroll(25));
    // From 25 a full page would give 35; the scroll is held at 30, so the current row is 30 + 3 =
    // 33 and the next page down reports no change.
    EXPECT_TRUE(v.pageDown());  // held at 30
    EXPECT_EQ(v.rowScroll(), 30);
    EXPECT_EQ(v.currentRow(), 33);
    EXPECT_FALSE(v.pageDown());
    EXPECT_TRUE(v.pageUp());
    EXPECT_EQ(v.rowScroll(), 20);
    // The scroll is already at its lowest value, so a negative request changes nothing and returns
    // false. The 99 below is held at 20, which with screen column 2 gives column 22.
    EXPECT_FALSE(v.setColumnScroll(-3));
    EXPECT_TRUE(v.setColumnScroll(99));
    EXPECT_EQ(v.columnScroll(), 20);
    EXPECT_EQ(v.currentColumn(), 22);
}

// The y values grow upwards: 229 hits the top row of the view and 31 the bottom row. The cases
// take the first pixel inside and the first outside on each side of the grid, x 32 to 459 and y 31
// to 229.
struct CellHit {
    const char* name;
    int x, y;
    std::optional<layout::ViewCell> cell;
};

class GridHit : public ::testing::TestWithParam<CellHit> {};

// A miss is an empty optional, so hits and misses go through the same comparison.
TEST_P(GridHit, FindsTheViewCell) { EXPECT_EQ(layout::cellAt(GetParam().x, GetParam().y), GetParam().cell); }

INSTANTIATE_TEST_SUITE_P(Grid, GridHit,
                         ::testing::Values(CellHit{"LeftEdgeIsOutside", 31, 100, std::nullopt},
                                           CellHit{"FirstColumn", 32, 229, layout::ViewCell{0, 0}},
                                           CellHit{"AboveTheGrid", 40, 230, std::nullopt},
                                           CellHit{"BottomRow", 40, 31, layout::ViewCell{0, 9}},
                                           CellHit{"BelowTheGrid", 40, 30, std::nullopt},
                                           CellHit{"SecondColumnStarts", 103, 200, layout::ViewCell{1, 1}},
                                           CellHit{"LastColumn", 459, 150, layout::ViewCell{5, 3}},
                                           CellHit{"RightEdgeIsOutside", 460, 150, std::nullopt}),
                         [](const ::testing::TestParamInfo<CellHit>& info) { return std::string(info.param.name); });

TEST(LineHit, FieldsGiveTheLineAndPosition)
{
    using layout::LineClick;
    using layout::LineHit;
    // Both fields start at x 120, and the position is counted from there.
    EXPECT_EQ(layout::lineAt(120, 288), (LineClick{LineHit::Value, 0}));
    EXPECT_EQ(layout::lineAt(182, 304), (LineClick{LineHit::Value, 8}));  // the window keeps it at 7
    EXPECT_EQ(layout::lineAt(183, 296), std::nullopt);
    EXPECT_EQ(layout::lineAt(119, 296), std::nullopt);
    // Position 30 is one past the last formula position, 29, as 8 is for the Value line;
    // setCursor() brings such a click back inside.
    EXPECT_EQ(layout::lineAt(358, 268), (LineClick{LineHit::Formula, 30}));
    EXPECT_EQ(layout::lineAt(200, 286), std::nullopt);  // between the lines
}

TEST(SheetStart, ArgumentsChooseMinimisedAndFile)
{
    struct Case {
        std::vector<std::string> args;
        bool minimised;
        std::optional<std::string> file;
    };
    // The length limits count the whole argument: "/S:" takes three characters, so a name has 1 to
    // 8. An argument with a wrong length or no colon still sets the minimised state by its letter,
    // but gives no file.
    const Case cases[] = {
        {{}, false, std::nullopt},
        {{"/S"}, false, std::nullopt},
        {{"/s"}, true, std::nullopt},
        {{"/S:BUDGET"}, false, "BUDGET.$$S"},
        {{"/s:budget"}, true, "BUDGET.$$S"},      // as the name panel names files
        {{"/S:"}, false, std::nullopt},           // three characters: no name
        {{"/S:ABCDEFGHI"}, false, std::nullopt},  // twelve characters
        {{"/Sbudget"}, false, std::nullopt},
        {{"/X:ONE", "-s", "/s"}, true, std::nullopt},
        {{"/S:ONE", "/S:TWO"}, false, "TWO.$$S"},
    };
    for (const Case& c : cases) {
        const StartOptions o = scanArguments(c.args);
        // The last argument is printed to tell which row failed; the empty list is tested first
        // because back() on an empty vector is undefined.
        EXPECT_EQ(o.minimised, c.minimised) << (c.args.empty() ? "" : c.args.back());
        EXPECT_EQ(o.fileName, c.file) << (c.args.empty() ? "" : c.args.back());
    }
}

}  // namespace
}  // namespace minispread
