// Drawing the sheet window by its fixed layout: panels, labels, the top
// panel's fields and active line, the column letters, row numbers and
// cells of the view, the current cell's highlight, the blinking cursor and
// the desktop icon.
#include <cstdio>
#include <string>

#include "minispread/window/sheet_layout.h"
#include "minispread/window/window_state.h"
#include "platform/win/window.h"

namespace minispread::window {

namespace {

namespace gfx = platform::gfx;
using foundation::ColourSlot;

// The cursor glyphs of the suite font.
constexpr char kOvertypeCursor = '\x01';
constexpr char kInsertCursor = '\x02';

// The palette is read into the shared state by createSheetWindow, so a slot means nothing before
// that has run.
int colourOf(ColourSlot slot) { return state().colours[slot]; }

// The presentation space is null before onCreate and after onDestroy, and while minimised the icon
// takes the client area. The public drawing functions return early here, which lets callers redraw
// without checking the window's state themselves.
bool canDraw() { return state().ps && !state().minimised; }

// Both corners belong to the box, so an area of width w ends at w - 1, as the full-client fill in
// paintAll shows. The space is dereferenced unchecked: callers test it first.
void fillBox(const layout::Box& b, int colour)
{
    auto& ps = *state().ps;
    ps.setColour(colour);
    ps.move({b.x0, b.y0});
    ps.box({b.x1, b.y1}, gfx::BoxStyle::Fill);
}

// Text with its cells' background opaque in `back`.
void drawText(layout::TextAt at, std::string_view text, int colour, int back)
{
    auto& ps = *state().ps;
    ps.setColour(colour);
    ps.setBackColour(back);
    // Overpaint gives the characters an opaque background, so new text replaces old text in place
    // without a fill first. The blinking cursor relies on this.
    ps.setBackMix(gfx::Mix::Overpaint);
    ps.charString({at.x, at.y}, text);
}

void drawHeading(layout::TextAt at, std::string_view text)
{
    drawText(at, text, colourOf(ColourSlot::MiniSpreadHeadingText), colourOf(ColourSlot::PanelFaces));
}

void drawField(const layout::Box& field, layout::TextAt at, std::string_view text)
{
    fillBox(field, colourOf(ColourSlot::InputAreaBackground));
    drawText(at, text, colourOf(ColourSlot::InputAreaText), colourOf(ColourSlot::InputAreaBackground));
}

layout::TextAt activeLineAt()
{
    // Both the active line and the cursor take their origin from here, so they stay on the same
    // line when the mode changes.
    return state().input.mode() == InputMode::Value ? layout::kValueText : layout::kFormulaText;
}

void drawHeadings()
{
    const auto& view = state().view;
    for (int k = 0; k < layout::kViewColumns; ++k) {
        // The scroll stops at 20 and k at 5, so the last letter is 'A' + 25, which is Z. The view
        // holds one character without a terminator, hence the explicit length of 1.
        const char letter = static_cast<char>('A' + view.columnScroll() + k);
        drawHeading(layout::columnLetter(k), std::string_view(&letter, 1));
    }
    for (int k = 0; k < layout::kViewRows; ++k) {
        char number[16];
        // Rows count from 0 inside and from 1 on screen: scroll 30 with k = 9 prints 40. The width
        // of 2 right-aligns single digits.
        std::snprintf(number, sizeof number, "%2d", view.rowScroll() + k + 1);
        drawHeading(layout::rowNumber(k), number);
    }
}

}  // namespace

void drawActiveLine()
{
    if (!canDraw())
        return;
    auto& s = state();
    drawText(activeLineAt(), s.input.text(), colourOf(ColourSlot::InputAreaText),
             colourOf(ColourSlot::InputAreaBackground));
    // The redrawn text has covered any cursor glyph, so the flag must say hidden; otherwise the
    // next tick would erase a cursor that is not there instead of showing it.
    s.cursorShown = false;
}

void drawTopPanel()
{
    if (!canDraw())
        return;
    const auto& s = state();
    const int column = s.sheet.currentColumn(), row = s.sheet.currentRow();
    char name[16];
    // Column 1, row 6 becomes "B7 ": the row is padded to two characters, so the name is three
    // wide for every row up to 40.
    std::snprintf(name, sizeof name, "%c%-2d", 'A' + column, row + 1);
    const Cell& cell = s.sheet.cell(column, row);
    drawField(layout::kNameField, layout::kNameText, name);
    drawField(layout::kValueField, layout::kValueText, cell.value());
    drawField(layout::kFormulaField, layout::kFormulaText, cell.formula());
    // This comes last because the fields above were just filled with the cell's stored texts; the
    // active line then puts the text being edited back over its own field.
    drawActiveLine();
}

void drawSheetCell(int column, int row)
{
    const auto& s = state();
    if (!canDraw() || !s.view.shows(column, row))
        return;
    // Layout boxes are numbered within the view. With the columns scrolled by 3, sheet column 5 is
    // drawn in view column 2.
    const int c = column - s.view.columnScroll(), r = row - s.view.rowScroll();
    // The highlight follows the sheet's current cell, not the view's, so the sheet must be told of
    // a move before the old and new cells are redrawn.
    const bool current = column == s.sheet.currentColumn() && row == s.sheet.currentRow();
    const int back = current ? colourOf(ColourSlot::MiniSpreadCurrentCell) : colourOf(ColourSlot::InputAreaBackground);
    const int text = current ? colourOf(ColourSlot::MiniSpreadCurrentCellText) : colourOf(ColourSlot::InputAreaText);
    fillBox(layout::cellBox(c, r), back);
    drawText(layout::cellText(c, r), s.sheet.cell(column, row).value(), text, back);
}

void drawGrid()
{
    if (!canDraw())
        return;
    const auto& view = state().view;
    drawHeadings();
    for (int c = 0; c < layout::kViewColumns; ++c)
        for (int r = 0; r < layout::kViewRows; ++r)
            drawSheetCell(view.columnScroll() + c, view.rowScroll() + r);
}

void paintAll()
{
    if (!canDraw())
        return;
    auto& s = state();
    // Painting goes from back to front: background, then each frame, then its face on top, which
    // leaves the frame visible as an edge. Changing the order would cover what was already drawn.
    fillBox({0, 0, layout::kClientWidth - 1, layout::kClientHeight - 1}, colourOf(ColourSlot::WindowBackground));
    fillBox(layout::kTopFrame, colourOf(ColourSlot::PanelEdges));
    fillBox(layout::kTopFace, colourOf(ColourSlot::PanelFaces));
    drawHeading(layout::kCellLabelAt, layout::kCellLabel);
    drawHeading(layout::kValueLabelAt, layout::kValueLabel);
    drawHeading(layout::kFormulaLabelAt, layout::kFormulaLabel);
    fillBox(layout::kGridFrame, colourOf(ColourSlot::PanelEdges));
    fillBox(layout::kGridFace, colourOf(ColourSlot::PanelFaces));
    if (s.vertBar)
        platform::invalidateRect(s.vertBar);
    if (s.horzBar)
        platform::invalidateRect(s.horzBar);
    drawGrid();
    drawTopPanel();
}

void blinkCursor()
{
    if (!canDraw())
        return;
    auto& s = state();
    const layout::TextAt line = activeLineAt();
    // Characters have a fixed width, so cursor position 3 lies three character widths right of the
    // line's start.
    const layout::TextAt at{line.x + layout::kCharWidth * s.input.cursor(), line.y};
    s.cursorShown = !s.cursorShown;
    if (s.cursorShown) {
        const char glyph = s.input.insertMode() ? kInsertCursor : kOvertypeCursor;
        drawText(at, std::string_view(&glyph, 1), colourOf(ColourSlot::Cursor),
                 colourOf(ColourSlot::InputAreaBackground));
    } else {
        const char under = s.input.charAtCursor();
        drawText(at, std::string_view(&under, 1), colourOf(ColourSlot::InputAreaText),
                 colourOf(ColourSlot::InputAreaBackground));
    }
}

// While minimised the window is its desktop icon: a small grid of cells
// in the window's own colours, the first one highlighted.
void paintIcon(platform::Hwnd client)
{
    auto& s = state();
    const auto r = platform::windowRect(client);
    // canDraw is false while minimised, so the space is tested here directly, along with a missing
    // or very small window rectangle.
    if (!s.ps || !r || r->width() < 8 || r->height() < 8)
        return;
    const int w = r->width(), h = r->height();
    fillBox({0, 0, w - 1, h - 1}, colourOf(ColourSlot::WindowBackground));
    const int cellW = (w - 4) / 3, cellH = (h - 4) / 4;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            // y grows upwards, so row 0 is the top one. In a 32 by 32 icon cells are 9 by 7 apart:
            // the first box runs from (2, 23) to (9, 28) and the next starts at x = 11, leaving a
            // one-pixel gap.
            const int x = 2 + col * cellW, y = h - 2 - (row + 1) * cellH;
            const bool first = row == 0 && col == 0;
            fillBox({x, y, x + cellW - 2, y + cellH - 2},
                    first ? colourOf(ColourSlot::MiniSpreadCurrentCell) : colourOf(ColourSlot::InputAreaBackground));
        }
    }
}

}  // namespace minispread::window
