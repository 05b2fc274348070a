// The to-do window's drawing by its fixed layout: frames and headings, the
// grid of 10 rows with their colours, the cursor cell and the status line;
// and the grid cell under a point of the client.
#include <cstdio>
#include <cstring>

#include "foundation/settings/program_settings.h"
#include "organiser/todolist/todo_window_state.h"
#include "platform/os/clock.h"

namespace organiser::todo {

using foundation::ColourSlot;
namespace gfx = platform::gfx;

namespace {

// Paints the to-do window from fixed pixel positions, with y growing upwards, and maps a point
// back to a grid cell. All drawing goes through the presentation space in the shared state(),
// which also supplies the list, the editor's top row, scroll and cursor, and the focus flag. The
// frame fills the whole client area, so rows and status have to be drawn after it. A row redraws
// the cursor itself when the cursor stands on it.
constexpr int kRowBase = 221;  // base line of row 0
constexpr int kRowStep = 18;
constexpr int kGridBottom = 54;
constexpr int kGridTop = 234;
constexpr int kGridLeft = 12;
constexpr int kGridRight = 574;
constexpr int kPriorityX = 18;
constexpr int kDoneX = 40;
constexpr int kDateX = 86;
constexpr int kDescriptionX = 156;
constexpr int kMoreX = 560;
constexpr int kCell = 8;
constexpr unsigned char kMoreMark = 0xAF;

int colourOf(ColourSlot slot) { return foundation::programSettings().colours[slot]; }

// fillBox, text and drawFrame use the presentation space without a test of their own, so the
// public drawing functions ask this first.
bool canDraw() { return state().ps && !state().minimised; }

void fillBox(int x0, int y0, int x1, int y1, int colour)
{
    gfx::PresentationSpace& ps = *state().ps;
    ps.setColour(colour);
    ps.move({x0, y0});
    ps.box({x1, y1}, gfx::BoxStyle::Fill);
}

void text(int x, int y, std::string_view s, int colour, int back)
{
    gfx::PresentationSpace& ps = *state().ps;
    ps.setColour(colour);
    ps.setBackColour(back);
    // Overpaint fills the background behind each character, so new text replaces the old without a
    // separate erase. A shorter text must therefore be padded with blanks to cover what stood
    // there.
    ps.setBackMix(gfx::Mix::Overpaint);
    ps.charString({x, y}, s);
}

// The x of screen column `column` of a row: priority, date, description.
int columnX(int column)
{
    if (column < 2)
        return kPriorityX + column * kCell;
    if (column < todo_pos::kDescription)
        return kDateX + (column - 2) * kCell;
    return kDescriptionX + (column - todo_pos::kDescription) * kCell;
}

// The screen column at x, or -1 between the fields.
int columnAt(int x)
{
    // Inverse of columnX: x = 100 gives 2 + (100 - 86) / 8 = 3, and columnX(3) is 94, the left
    // edge of that cell. The "Done" text at x = 40 belongs to no column and yields -1.
    if (x >= kPriorityX && x < kPriorityX + 2 * kCell)
        return (x - kPriorityX) / kCell;
    if (x >= kDateX && x < kDateX + 8 * kCell)
        return 2 + (x - kDateX) / kCell;
    if (x >= kDescriptionX && x < kDescriptionX + 50 * kCell)
        return todo_pos::kDescription + (x - kDescriptionX) / kCell;
    return -1;
}

int rowColour(const ToDoRecord& r)
{
    // Completion is tested first, so a finished task keeps its completed colour even when its date
    // has passed.
    if (r.isCompleted())
        return colourOf(ColourSlot::ToDoListEntryCompleted);
    const platform::DateTime now = platform::currentDateTime();
    if (isDue(r, foundation::programSettings().national.dateOrder, {now.year, now.month, now.day}))
        return colourOf(ColourSlot::ToDoListEntryOutstanding);
    return colourOf(ColourSlot::InputAreaText);
}

void drawFrame()
{
    State& s = state();
    // Each fill covers the earlier ones, so the boxes go from the outermost inwards: background,
    // panel edge, panel face, then input areas.
    fillBox(0, 0, kClientWidth - 1, kClientHeight - 1, colourOf(ColourSlot::WindowBackground));
    fillBox(6, 26, 592, 276, colourOf(ColourSlot::PanelEdges));
    fillBox(8, 30, 588, 274, colourOf(ColourSlot::PanelFaces));
    fillBox(382, 249, 584, 271, colourOf(ColourSlot::PanelEdges));
    fillBox(384, 253, 580, 269, colourOf(ColourSlot::InputAreaBackground));
    const int face = colourOf(ColourSlot::PanelFaces);
    text(102, 260, "Date", colourOf(ColourSlot::ToDoListHeadingText), face);
    text(14, 242, "Priority", colourOf(ColourSlot::ToDoListHeadingText), face);
    text(156, 242, "Task-Description", colourOf(ColourSlot::ToDoListHeadingText), face);
    text(86, 242, toDoDateHint(foundation::programSettings().national), colourOf(ColourSlot::ToDoListHeadingDate),
         face);
    fillBox(kGridLeft, kGridBottom, kGridRight, kGridTop, colourOf(ColourSlot::InputAreaBackground));
    gfx::PresentationSpace& ps = *s.ps;
    ps.setColour(colourOf(ColourSlot::PanelEdges));
    // From 54 to 234 in steps of 18 this draws 11 lines, the borders of 10 rows. A change to
    // kRowStep or either grid edge must keep that division exact.
    for (int y = kGridBottom; y <= kGridTop; y += kRowStep) {
        ps.move({kGridLeft, y});
        ps.line({kGridRight, y});
    }
    for (int x : {kGridLeft, 82, 154, kGridRight}) {
        ps.move({x, kGridBottom});
        ps.line({x, kGridTop});
    }
}

}  // namespace

void drawFrameAndHeadings()
{
    if (canDraw())
        drawFrame();
}

bool cellAt(platform::Point p, int& visibleRow, int& column)
{
    column = columnAt(p.x);
    // Row 0 is at the top: y = 233 and y = 216 give row 0, y = 215 gives row 1, and y = 54 gives
    // 179 / 18 = 9. Both outputs are set even when the result is false, so they count only after
    // true.
    visibleRow = (kGridTop - 1 - p.y) / kRowStep;
    return column >= 0 && p.y >= kGridBottom && p.y < kGridTop && visibleRow >= 0 && visibleRow < 10;
}

// --- Drawing -------------------------------------------------------------------

void drawRow(int row)
{
    State& s = state();
    if (!canDraw())
        return;
    // `row` is an index into the list; the layout needs the distance from the top row, and rows
    // scrolled out of view are skipped.
    const int visible = row - s.editor.topRow();
    if (visible < 0 || visible >= 10)
        return;
    const ToDoRecord& r = s.list[row];
    const int y = kRowBase - kRowStep * visible;
    const int colour = rowColour(r);
    const int back = colourOf(ColourSlot::InputAreaBackground);
    text(kPriorityX, y, r.priority(), colour, back);
    // The four blanks wipe a "Done" left over from before the task was reopened.
    text(kDoneX, y, r.isCompleted() ? "Done" : "    ", colour, back);
    text(kDateX, y, r.date(), colour, back);
    // substr throws if the scroll offset is past the end of the description, so the editor has to
    // keep scroll() within its length.
    text(kDescriptionX, y, r.description().substr(s.editor.scroll(), 50), colour, back);
    bool more = false;
    // Looks for text to the right of the 50 visible characters. With scroll 0 the search starts 50
    // bytes after kDescription; a single non-blank byte there turns the mark on.
    for (int p = todo_pos::kDescription + s.editor.scroll() + 50; p <= 188; ++p)
        more = more || r.bytes[p] != ' ';
    const char mark = more ? static_cast<char>(kMoreMark) : ' ';
    text(kMoreX, y, std::string_view(&mark, 1), colour, back);
    // The row's text has just painted over the cursor cell, so the cursor must come last.
    if (row == s.editor.row())
        drawCursor();
}

void drawAllRows()
{
    // drawRow indexes the list without an upper bound, so topRow() must leave ten records from
    // itself onward.
    for (int row = state().editor.topRow(); row < state().editor.topRow() + 10; ++row)
        drawRow(row);
    drawStatus();
}

void drawCursor()
{
    State& s = state();
    if (!canDraw())
        return;
    const LineEditor& e = s.editor;
    const int visible = e.row() - e.topRow();
    if (visible < 0 || visible >= 10 || e.screenColumn() < 0)
        return;
    const int y = kRowBase - kRowStep * visible;
    const int x = columnX(e.screenColumn());
    const ToDoRecord& r = s.list[e.row()];
    const int back = colourOf(ColourSlot::InputAreaBackground);
    if (s.focused && e.cursorShown()) {
        const char glyph = static_cast<char>(e.cursorGlyph());
        text(x, y, std::string_view(&glyph, 1), colourOf(ColourSlot::Cursor), back);
    } else {
        // The same function also removes the cursor: when it is not shown or the window lacks
        // focus, the record's own character is put back in the row's colour. position() counts
        // record bytes, while screenColumn() gives the place on screen.
        text(x, y, std::string_view(r.bytes + e.position(), 1), rowColour(r), back);
    }
}

void drawStatus()
{
    State& s = state();
    if (!canDraw())
        return;
    const platform::DateTime now = platform::currentDateTime();
    const char order = foundation::programSettings().national.dateOrder;
    int due = 0, other = 0, done = 0;
    // Counts the whole list, not just the visible rows, and puts each non-empty record into
    // exactly one of the three totals.
    for (const ToDoRecord& r : s.list) {
        if (r.isEmpty())
            continue;
        if (r.isCompleted())
            ++done;
        else if (isDue(r, order, {now.year, now.month, now.day}))
            ++due;
        else
            ++other;
    }
    char a[32], b[32], c[32];
    std::snprintf(a, sizeof a, "ToDo:%-2d ", due);
    std::snprintf(b, sizeof b, "Other:%-2d ", other);
    std::snprintf(c, sizeof c, "Done:%-2d ", done);
    const int back = colourOf(ColourSlot::InputAreaBackground);
    int x = 386;
    text(x, 257, a, colourOf(ColourSlot::ToDoListEntryOutstanding), back);
    x += 8 * static_cast<int>(std::strlen(a));
    text(x, 257, b, colourOf(ColourSlot::InputAreaText), back);
    x += 8 * static_cast<int>(std::strlen(b));
    text(x, 257, c, colourOf(ColourSlot::ToDoListEntryCompleted), back);
}

}  // namespace organiser::todo
