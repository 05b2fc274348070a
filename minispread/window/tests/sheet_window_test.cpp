// The sheet window through the test driver: the layout in its colours,
// entering into each line, the editing keys, moving past the view's
// edges by keys, scroll bars and mouse, what a move repaints, the cursor
// and a formula error.
#include <optional>

#include "minispread/window/sheet_layout.h"
#include "minispread/window/tests/window_test_support.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/message_box.h"
#include "platform/gfx/presentation_space.h"
#include "platform/win/frame.h"
#include "platform/win/message.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

namespace minispread::testing {
namespace {

using platform::MessageBoxResult;
using platform::VirtualKey;
using platform::testing::kCtrl;
using platform::testing::kShift;

// A pel of the box of view cell (c, r), away from its text.
std::optional<int> cellPel(platform::testing::Session& s, SheetWindow& w, int c, int r)
{
    const layout::Box b = layout::cellBox(c, r);
    return s.colour(w.client, b.x0, b.y0);
}

TEST_F(SheetWindowTest, StartsFixedWithItsTitlesBarsAndColours)
{
    const auto client = platform::windowRect(w.client);
    ASSERT_TRUE(client);
    EXPECT_EQ(client->width(), 494);
    EXPECT_EQ(client->height(), 340);
    EXPECT_EQ(s.text(w.frame), "Mini-Spread");
    EXPECT_EQ(platform::switchEntryTitle(w.frame), "Kestrel: Mini-Spreadsheet");
    EXPECT_EQ(platform::className(w.client), "SpreadClass");
    const auto pos = s.position(w.frame);
    ASSERT_TRUE(pos);
    EXPECT_EQ(pos->x, 12);
    EXPECT_EQ(pos->y, 10);
    EXPECT_TRUE(s.menuItem(w.frame, kCmdSavePosition));
    EXPECT_TRUE(s.menuItem(w.frame, kCmdAbout));

    const auto vert = platform::testing::controlState(w.client, layout::kVertScrollId);
    const auto horz = platform::testing::controlState(w.client, layout::kHorzScrollId);
    ASSERT_TRUE(vert && horz);
    EXPECT_EQ(std::make_pair(vert->first, vert->last), std::make_pair(0, 30));
    EXPECT_EQ(std::make_pair(vert->thumbVisible, vert->thumbTotal), std::make_pair(10, 40));
    EXPECT_EQ(std::make_pair(horz->first, horz->last), std::make_pair(0, 20));
    EXPECT_EQ(std::make_pair(horz->thumbVisible, horz->thumbTotal), std::make_pair(6, 26));
    // Both bars lie wholly inside the client area, clear of the grid panel.
    for (int id : {layout::kVertScrollId, layout::kHorzScrollId}) {
        const auto bar = s.position(platform::windowFromId(w.client, id));
        ASSERT_TRUE(bar);
        EXPECT_GE(bar->x, 0) << id;
        EXPECT_LE(bar->x + bar->cx, 494) << id;
        EXPECT_LE(bar->y + bar->cy, 340) << id;
    }
    const auto vbar = s.position(platform::windowFromId(w.client, layout::kVertScrollId));
    EXPECT_GT(vbar->x, 468);

    struct PelCase {
        int x, y, colour;
    };
    const PelCase cases[] = {
        {0, 0, 10},                     // window background
        {493, 339, 10}, {6, 258, -1},   // top panel frame
        {8, 262, 8},                    // top panel face
        {118, 308, 15},                 // cell-name field
        {186, 304, 15},                 // value field
        {362, 268, 15},                 // formula field
        {6, 22, -1},                    // grid panel frame
        {464, 252, 8},                  // grid panel face
        {32, 210, 6},                   // A1, the current cell, highlighted
        {100, 228, 6},  {101, 228, 8},  // the face between two cells
        {104, 210, 15},                 // B1
        {392, 30, 15},                  // F10, the last cell of the view
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.colour(w.client, c.x, c.y), c.colour) << "at " << c.x << "," << c.y;
}

TEST_F(SheetWindowTest, EnteringIntoEachLine)
{
    s.type("12\r");
    EXPECT_EQ(value(0, 0), "      12");
    EXPECT_EQ(mode(), InputMode::Value);
    EXPECT_EQ(cursor(), 0);
    EXPECT_TRUE(windowSheet().sheetModified());
    press(VirtualKey::Down);
    s.type("abc\r");
    EXPECT_EQ(value(0, 1), "abc     ");
    press(VirtualKey::Down);
    s.type("-7\r");
    EXPECT_EQ(value(0, 2), "-7      ");  // kept as typed
    press(VirtualKey::Down);
    s.type("\ta1*2+a3\r");  // the Formula line, in lower case
    EXPECT_EQ(formula(0, 3), pad("A1*2+A3", 30));
    EXPECT_EQ(value(0, 3), "      17");
    EXPECT_EQ(windowSheet().lastRow(), 3);
    // Coming back to a cell with a formula edits its Formula line.
    press(VirtualKey::Up);
    press(VirtualKey::Down);
    EXPECT_EQ(mode(), InputMode::Formula);
    EXPECT_EQ(line(), pad("A1*2+A3", 30));
    // A value entered over a formula removes it.
    s.type("\t5\r");
    EXPECT_EQ(value(0, 3), "       5");  // the number ends at the blank
    EXPECT_EQ(formula(0, 3), pad("", 30));
}

TEST_F(SheetWindowTest, MovingAwayWithoutEnterDropsTheTyping)
{
    s.type("12\r");
    s.type("99");
    press(VirtualKey::Right);
    EXPECT_EQ(value(0, 0), "      12");
    press(VirtualKey::Left);
    EXPECT_EQ(line(), "      12");
    EXPECT_EQ(cursor(), 0);
}

TEST_F(SheetWindowTest, SwitchingLinesShowsTheStoredTexts)
{
    s.type("\tA1+1\r");
    s.type("xyz");  // typed over the formula, not committed
    press(VirtualKey::Tab);
    EXPECT_EQ(mode(), InputMode::Value);
    EXPECT_EQ(line(), "       1");
    press(VirtualKey::Down, kShift);
    EXPECT_EQ(mode(), InputMode::Formula);
    EXPECT_EQ(line(), pad("A1+1", 30));  // the stored text, not the typing
    press(VirtualKey::Backtab);
    EXPECT_EQ(mode(), InputMode::Value);
    press(VirtualKey::Up, kShift);
    EXPECT_EQ(mode(), InputMode::Formula);
    EXPECT_EQ(cursor(), 0);
}

TEST_F(SheetWindowTest, EditingKeysOfTheValueLine)
{
    s.type("abcdefghi");  // the last position is overtyped
    EXPECT_EQ(line(), "abcdefgi");
    EXPECT_EQ(cursor(), 7);
    press(VirtualKey::Home);
    press(VirtualKey::Right, kShift);
    press(VirtualKey::Delete);
    EXPECT_EQ(line(), "acdefgi ");
    press(VirtualKey::Insert);
    EXPECT_TRUE(windowInputLine().insertMode());
    s.type("X");
    EXPECT_EQ(line(), "aXcdefgi");
    press(VirtualKey::End);
    s.type("\b");
    EXPECT_EQ(line(), "aXcdefi ");
    EXPECT_EQ(cursor(), 6);
    press(VirtualKey::Left, kShift, 9);
    EXPECT_EQ(cursor(), 0);
    EXPECT_EQ(currentColumn(), 0);  // Shift+arrows stay in the line
    s.type("l", kCtrl);             // Clear Input Line
    EXPECT_EQ(line(), "        ");
    EXPECT_EQ(cursor(), 0);
    EXPECT_EQ(value(0, 0), "        ");  // nothing was stored
    // Insert mode lasts until the sheet is cleared.
    press(VirtualKey::Down);
    EXPECT_TRUE(windowInputLine().insertMode());
}

TEST_F(SheetWindowTest, KeysMovePastTheViewEdgesAndStopAtTheSheetEdges)
{
    press(VirtualKey::Right, {}, 5);
    EXPECT_EQ(windowView().columnScroll(), 0);
    press(VirtualKey::Right);  // from screen column 5 the view scrolls
    EXPECT_EQ(currentColumn(), 6);
    EXPECT_EQ(windowView().columnScroll(), 1);
    EXPECT_EQ(platform::scrollPos(platform::windowFromId(w.client, layout::kHorzScrollId)), 1);
    press(VirtualKey::Right, {}, 30);
    press(VirtualKey::Down, {}, 50);
    EXPECT_EQ(currentColumn(), 25);  // Z
    EXPECT_EQ(currentRow(), 39);     // 40
    EXPECT_EQ(windowView().columnScroll(), 20);
    EXPECT_EQ(windowView().rowScroll(), 30);
    EXPECT_EQ(platform::scrollPos(platform::windowFromId(w.client, layout::kVertScrollId)), 30);
    s.type("z40\r");
    EXPECT_EQ(value(25, 39), "z40     ");
    EXPECT_EQ(cellPel(s, w, 5, 9), 6);  // Z40 highlighted in the view's corner
    press(VirtualKey::PageUp);
    EXPECT_EQ(currentRow(), 29);  // the screen row stays
    press(VirtualKey::PageUp, {}, 4);
    EXPECT_EQ(windowView().rowScroll(), 0);
    EXPECT_EQ(currentRow(), 9);
    s.type("h", kCtrl);  // Home
    EXPECT_EQ(currentColumn(), 0);
    EXPECT_EQ(currentRow(), 0);
    EXPECT_EQ(windowView().columnScroll(), 0);
    EXPECT_EQ(cellPel(s, w, 0, 0), 6);
}

TEST_F(SheetWindowTest, ScrollBarsMoveTheViewAndTheCurrentCell)
{
    using platform::ScrollCommand;
    using platform::testing::scroll;
    press(VirtualKey::Down, {}, 2);
    press(VirtualKey::Right);  // B3: screen cell (1, 2)
    ASSERT_TRUE(scroll(w.client, layout::kVertScrollId, ScrollCommand::LineDown));
    EXPECT_EQ(windowView().rowScroll(), 1);
    EXPECT_EQ(currentRow(), 3);  // the screen position stays
    ASSERT_TRUE(scroll(w.client, layout::kVertScrollId, ScrollCommand::PageDown));
    EXPECT_EQ(windowView().rowScroll(), 11);
    ASSERT_TRUE(platform::testing::dragThumb(w.client, layout::kVertScrollId, 30));
    EXPECT_EQ(windowView().rowScroll(), 30);
    EXPECT_EQ(currentRow(), 32);
    ASSERT_TRUE(scroll(w.client, layout::kVertScrollId, ScrollCommand::LineDown));
    EXPECT_EQ(windowView().rowScroll(), 30);
    ASSERT_TRUE(scroll(w.client, layout::kHorzScrollId, ScrollCommand::PageDown));
    EXPECT_EQ(windowView().columnScroll(), 6);
    EXPECT_EQ(currentColumn(), 7);
    ASSERT_TRUE(scroll(w.client, layout::kHorzScrollId, ScrollCommand::LineUp));
    EXPECT_EQ(currentColumn(), 6);
    // The keyboard stays with the sheet after a click on a bar.
    s.type("7\r");
    EXPECT_EQ(value(6, 32), "       7");
}

TEST_F(SheetWindowTest, MouseSelectsCellsAndLinePositions)
{
    press(VirtualKey::Right, {}, 8);                        // the view starts at column C
    s.click(w.client, 31 + 72 * 2 + 10, 229 - 20 * 3 - 5);  // view cell (2, 3)
    EXPECT_EQ(currentColumn(), 5);                          // F4
    EXPECT_EQ(currentRow(), 3);
    EXPECT_EQ(cellPel(s, w, 2, 3), 6);
    s.click(w.client, 358, 284);  // the last pels of the Formula line
    EXPECT_EQ(mode(), InputMode::Formula);
    EXPECT_EQ(cursor(), 29);
    s.click(w.client, 182, 296);
    EXPECT_EQ(mode(), InputMode::Value);
    EXPECT_EQ(cursor(), 7);
    s.click(w.client, 150, 290);
    EXPECT_EQ(cursor(), 4);
    s.type("5\r");
    EXPECT_EQ(value(5, 3), "       5");
    s.click(w.client, 31, 100);  // just outside the grid: nothing
    EXPECT_EQ(currentColumn(), 5);
    // A click on the current cell selects it again: the typing goes.
    s.type("\t9");
    s.click(w.client, 31 + 72 * 2 + 1, 229 - 20 * 3 - 1);
    EXPECT_EQ(mode(), InputMode::Value);
    EXPECT_EQ(line(), "       5");
    EXPECT_EQ(cursor(), 0);
}

TEST_F(SheetWindowTest, MovingRepaintsOnlyTheTwoCellsAndTheTopPanel)
{
    // Pels painted over behind the window's back show what is drawn again.
    platform::gfx::PresentationSpace marker(*platform::windowSurface(w.client));
    marker.setColour(2);
    const layout::Box d5 = layout::cellBox(3, 4);
    marker.point({d5.x0, d5.y0});
    marker.point({12, 214});  // the row number 1
    marker.point({layout::kNameField.x0, layout::kNameField.y0});
    press(VirtualKey::Down);
    EXPECT_EQ(cellPel(s, w, 0, 0), 15);
    EXPECT_EQ(cellPel(s, w, 0, 1), 6);
    EXPECT_EQ(s.colour(w.client, d5.x0, d5.y0), 2);
    EXPECT_EQ(s.colour(w.client, 12, 214), 2);
    EXPECT_EQ(s.colour(w.client, layout::kNameField.x0, layout::kNameField.y0), 15);
    // A move that scrolls the view draws all of it.
    press(VirtualKey::Right, {}, 6);
    EXPECT_EQ(s.colour(w.client, d5.x0, d5.y0), 15);
    EXPECT_EQ(cellPel(s, w, 5, 1), 6);
    EXPECT_EQ(cellPel(s, w, 0, 1), 15);
}

TEST_F(SheetWindowTest, CursorBlinksWhileActive)
{
    const int x = layout::kValueText.x, y = layout::kValueText.y + 9;  // inside the cursor cell
    ASSERT_TRUE(platform::timerRunning(w.client, kCursorTimer));
    s.advance(kCursorMilliseconds);
    EXPECT_EQ(s.colour(w.client, x, y), 6);  // the overtype glyph
    s.advance(kCursorMilliseconds);
    EXPECT_EQ(s.colour(w.client, x, y), 15);  // the blank under it
    press(VirtualKey::Insert);
    s.advance(kCursorMilliseconds);
    EXPECT_EQ(s.colour(w.client, x, y), 15);  // the insert glyph is a bar
    EXPECT_EQ(s.colour(w.client, x, layout::kValueText.y - 2), 6);
    platform::minimiseWindow(w.frame);
    s.pump();
    EXPECT_FALSE(platform::timerRunning(w.client, kCursorTimer));
}

TEST_F(SheetWindowTest, FormulaErrorIsShownAndTheCellKeepsItsValue)
{
    s.type("\t7\r");
    ASSERT_EQ(value(0, 0), "       7");
    dialogs.answerMessage("Zero Divide!", MessageBoxResult::Ok);
    press(VirtualKey::Home);
    s.type("5/0\r");
    dialogs.answerMessage("Invalid Formula", MessageBoxResult::Ok);
    press(VirtualKey::Down);
    s.type("\t(1+2\r");
    ASSERT_EQ(dialogs.messageBoxes().size(), 2u);
    const auto boxes = dialogs.messageBoxes();
    const auto& zero = boxes[0];
    EXPECT_EQ(zero.text, "Zero Divide! at A1 ");
    EXPECT_EQ(zero.title, "E R R O R");
    EXPECT_EQ(zero.buttons, platform::MessageBoxButtons::Ok);
    EXPECT_EQ(zero.icon, platform::MessageBoxIcon::Warning);
    EXPECT_EQ(boxes[1].text, "Invalid Formula at A2 ");
    EXPECT_EQ(value(0, 0), "       7");
    EXPECT_EQ(formula(0, 0), pad("5/0", 30));
    EXPECT_EQ(value(0, 1), "        ");
}

}  // namespace
}  // namespace minispread::testing
