// The note-pad window's drawing: the stacked cards, the rear pages' tabs,
// the front page's rows with the marked area and the cursor, the scroll
// bar; and where a point of the client falls (a cell, a tab, beyond the
// text while dragging).
#include <algorithm>
#include <optional>

#include "foundation/settings/program_settings.h"
#include "organiser/notepad/note_window_state.h"
#include "platform/dialog/controls.h"

namespace organiser::note {

using foundation::ColourSlot;
namespace gfx = platform::gfx;

namespace {

constexpr int kTextX = 18;
constexpr int kRowBase = 192;  // base line of row 0
constexpr int kRowStep = 14;
constexpr int kCell = 8;
constexpr int kMoreX = 346;
constexpr unsigned char kMoreMark = 0xAF;
constexpr int kDragScroll = 5;
// The cards: the front one and, behind it, each rear page 8 right and 20
// up; a rear page's tab is the strip of its card above the one before.
constexpr int kCardLeft = 10;
constexpr int kCardBottom = 30;
constexpr int kCardRight = 354;
constexpr int kCardTop = 206;
constexpr int kCardShiftX = 8;
constexpr int kCardShiftY = 20;

int colourOf(ColourSlot slot) { return foundation::programSettings().colours[slot]; }

bool canDraw() { return state().ps && !state().minimised; }

void fillBox(int x0, int y0, int x1, int y1, int colour)
{
    gfx::PresentationSpace& ps = *state().ps;
    ps.setColour(colour);
    ps.move({x0, y0});
    ps.box({x1, y1}, gfx::BoxStyle::Fill);
}

void outline(int x0, int y0, int x1, int y1, int colour)
{
    gfx::PresentationSpace& ps = *state().ps;
    ps.setColour(colour);
    ps.move({x0, y0});
    ps.box({x1, y1}, gfx::BoxStyle::Outline);
}

void text(int x, int y, std::string_view s, int colour, int back)
{
    gfx::PresentationSpace& ps = *state().ps;
    ps.setColour(colour);
    ps.setBackColour(back);
    ps.setBackMix(gfx::Mix::Overpaint);
    ps.charString({x, y}, s);
}

void card(int k, int fill)
{
    const int dx = k * kCardShiftX, dy = k * kCardShiftY;
    fillBox(kCardLeft + dx, kCardBottom + dy, kCardRight + dx, kCardTop + dy, fill);
    outline(kCardLeft + dx, kCardBottom + dy, kCardRight + dx, kCardTop + dy, colourOf(ColourSlot::PanelEdges));
}

}  // namespace

void drawFrame()
{
    if (!canDraw())
        return;
    fillBox(0, 0, kClientWidth - 1, kClientHeight - 1, colourOf(ColourSlot::WindowBackground));
    for (int k = kNotePages - 1; k >= 1; --k)
        card(k, colourOf(ColourSlot::NotePadBackpages));
    card(0, colourOf(ColourSlot::InputAreaBackground));
}

// The front-page cell under client point p (kept inside the text area
// when `clamp`), or nothing.
std::optional<NoteCell> cellAt(platform::Point p, bool clamp)
{
    int row = (kRowBase + gfx::kAscender - 1 - p.y) / kRowStep;
    int column = (p.x - kTextX) / kCell;
    if (p.x < kTextX)
        column = -1;
    if (!clamp && (p.y > kRowBase + gfx::kAscender - 1 || row < 0 || row >= kNotePageLines || column < 0 ||
                   column >= kNoteVisibleColumns))
        return std::nullopt;
    row = std::clamp(row, 0, kNotePageLines - 1);
    column = std::clamp(column, 0, kNoteVisibleColumns - 1);
    return NoteCell{row, state().editor.scrollOffset() + column};
}

// The rear page (1..4) whose tab holds client point p, or 0.
int tabAt(platform::Point p)
{
    for (int k = kNotePages - 1; k >= 1; --k) {
        const int dx = k * kCardShiftX, dy = k * kCardShiftY;
        if (p.x >= kCardLeft + dx && p.x <= kCardRight + dx && p.y <= kCardTop + dy &&
            p.y > kCardTop + dy - kCardShiftY)
            return k;
    }
    return 0;
}


int dragScrollAt(platform::Point p)
{
    if (p.x < kTextX)
        return -kDragScroll;
    if (p.x >= kTextX + kNoteVisibleColumns * kCell)
        return kDragScroll;
    return 0;
}

// --- Drawing -----------------------------------------------------------------------

void drawTabs()
{
    if (!canDraw())
        return;
    const NotePad& pad = state().pad;
    for (int k = 1; k < kNotePages; ++k)
        text(kTextX + k * kCardShiftX, 193 + k * kCardShiftY, pad.line(k * kNotePageLines).substr(0, 40),
             colourOf(ColourSlot::NotePadBackpagesText), colourOf(ColourSlot::NotePadBackpages));
}

void drawPage()
{
    State& s = state();
    if (!canDraw())
        return;
    const NoteEditor& e = s.editor;
    const int fore = colourOf(ColourSlot::InputAreaText);
    const int back = colourOf(ColourSlot::InputAreaBackground);
    const int marked = colourOf(ColourSlot::NotePadMarkedArea);
    const bool mark = e.hasMark();
    const MarkedArea area = e.markedArea();
    for (int r = 0; r < kNotePageLines; ++r) {
        const int y = kRowBase - kRowStep * r;
        const std::string_view line = s.pad.line(r);
        const std::string_view shown = line.substr(e.scrollOffset(), kNoteVisibleColumns);
        // The row in at most three runs: before, inside and after the mark.
        int from = kNoteVisibleColumns, to = kNoteVisibleColumns;
        if (mark && r >= area.top && r <= area.bottom) {
            from = std::clamp(area.left - e.scrollOffset(), 0, kNoteVisibleColumns);
            to = std::clamp(area.right - e.scrollOffset() + 1, 0, kNoteVisibleColumns);
        }
        if (from > 0)
            text(kTextX, y, shown.substr(0, from), fore, back);
        if (to > from)
            text(kTextX + from * kCell, y, shown.substr(from, to - from), fore, marked);
        if (to < kNoteVisibleColumns)
            text(kTextX + to * kCell, y, shown.substr(to), fore, back);
        if (r == e.line() && s.focused && s.cursorShown) {
            const char glyph = static_cast<char>(e.insertMode() ? 0x02 : 0x01);
            const bool inMark = mark && area.contains(r, e.position());
            text(kTextX + e.column() * kCell, y, std::string_view(&glyph, 1), colourOf(ColourSlot::Cursor),
                 inMark ? marked : back);
        }
        bool more = false;
        for (int p = e.scrollOffset() + kNoteVisibleColumns; p <= kNoteLastPosition - 1; ++p)
            more = more || line[p] != ' ';
        const char m = more ? static_cast<char>(kMoreMark) : ' ';
        text(kMoreX, y, std::string_view(&m, 1), fore, back);
    }
}

void updateScrollBar()
{
    State& s = state();
    if (!s.hScroll)
        return;
    platform::scrollSetBar(s.hScroll, s.editor.scrollOffset(), 0, kNoteMaxScroll);
    platform::scrollSetThumb(s.hScroll, kNoteVisibleColumns, kNoteLineLength);
}

}  // namespace organiser::note
