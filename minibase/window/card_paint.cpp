// Drawing the mini-base window by its fixed layout: the card panel with
// headings and lines, the search panel and key list, the editing area,
// the wait box of a file read, the blinking cursor and the desktop icon.
#include <string>

#include "minibase/window/card_layout.h"
#include "minibase/window/window_state.h"
#include "platform/win/window.h"

namespace minibase::window {

namespace {

namespace gfx = platform::gfx;
using foundation::ColourSlot;

// The cursor glyphs of the suite font.
constexpr char kOvertypeCursor = '\x01';
constexpr char kInsertCursor = '\x02';
constexpr std::string_view kSearchLabel = "Search Key";
constexpr std::string_view kEnterUpdate = "Enter/Update";
// Two blanks bring it to the eleven characters of kDataLinesText, so both texts cover the same
// width at the place they share.
constexpr std::string_view kHeadingsText = "Headings.  ";
constexpr std::string_view kDataLinesText = "Data Lines.";

int colourOf(ColourSlot slot) { return state().colours[slot]; }

// fillBox and drawText use the presentation space without testing it, so the drawing functions ask
// this first. It is false while minimised, when paintIcon draws instead.
bool canDraw() { return state().ps && !state().minimised; }

void fillBox(const layout::Box& b, int colour)
{
    auto& ps = *state().ps;
    ps.setColour(colour);
    ps.move({b.x0, b.y0});
    ps.box({b.x1, b.y1}, gfx::BoxStyle::Fill);
}

void drawText(layout::TextAt at, std::string_view text, int colour, int back)
{
    auto& ps = *state().ps;
    ps.setColour(colour);
    ps.setBackColour(back);
    // Overpaint fills the character cells with the background colour, so new text covers old text
    // of the same length without a fill before it.
    ps.setBackMix(gfx::Mix::Overpaint);
    ps.charString({at.x, at.y}, text);
}

bool showsFile() { return state().store.loaded() || state().editor.editing(); }

// The texts on the card panel: the edited lines or headings, else the
// shown card and the file's headings.
const std::string& lineText(int k)
{
    const auto& s = state();
    if (s.editor.editing() && !editsHeadings(s.editor.state()))
        return s.editor.lines()[k];
    return s.card[k];
}

// Returned by value because the stored heading is padded here. The full eight positions overpaint
// a longer heading drawn earlier, and with no file loaded the result is blank.
std::string headingText(int k)
{
    const auto& s = state();
    if (s.editor.editing() && editsHeadings(s.editor.state()))
        return s.editor.lines()[k];
    std::string h = s.store.loaded() ? s.store.headings()[k] : std::string();
    h.resize(kHeadingWidth, ' ');
    return h;
}

}  // namespace

void drawHeading(int k)
{
    if (!canDraw() || !showsFile())
        return;
    drawText(layout::headingAt(k), headingText(k), colourOf(ColourSlot::MiniBaseHeadings),
             colourOf(ColourSlot::PanelFaces));
}

void drawCardLine(int k)
{
    if (!canDraw() || !showsFile())
        return;
    fillBox(layout::lineBox(k), colourOf(ColourSlot::InputAreaBackground));
    drawText(layout::lineAt(k), lineText(k), colourOf(ColourSlot::InputAreaText),
             colourOf(ColourSlot::InputAreaBackground));
    drawHeading(k);
    // The redraw has wiped any cursor glyph on this line. With the flag left set, the next blink
    // would restore a character instead of drawing the cursor.
    state().cursorShown = false;
}

void drawCardPanel()
{
    if (!canDraw())
        return;
    // The face is laid over the frame, and what stays uncovered is the edge: 2 pels at the left
    // and top, 4 at the right and bottom.
    fillBox(layout::kCardFrame, colourOf(ColourSlot::PanelEdges));
    fillBox(layout::kCardFace, colourOf(ColourSlot::PanelFaces));
    for (int k = 0; k < kCardLines; ++k)
        drawCardLine(k);
}

void drawSearchField()
{
    // The tests are repeated here because the clear-search command calls this directly, not only
    // drawRightSide.
    if (!canDraw() || !state().store.loaded() || state().editor.editing())
        return;
    std::string text = state().browser.searchField();
    if (text.size() < static_cast<std::size_t>(kSearchKeyLength))
        text.resize(kSearchKeyLength, ' ');
    fillBox(layout::kSearchField, colourOf(ColourSlot::InputAreaBackground));
    drawText(layout::kSearchText, text, colourOf(ColourSlot::InputAreaText), colourOf(ColourSlot::InputAreaBackground));
}

void drawKeyList()
{
    if (!canDraw() || !state().store.loaded() || state().editor.editing())
        return;
    const auto& s = state();
    const int back = colourOf(ColourSlot::InputAreaBackground), text = colourOf(ColourSlot::InputAreaText);
    // The whole list is cleared first, so rows below the last key stay empty when the loop stops
    // early.
    fillBox(layout::kKeyList, back);
    for (int row = 0; row < kListRows; ++row) {
        // Rows count down from the top of the visible part: with listTop at 20, row 3 shows
        // position 23, at baseline 176 - 14 * 3 = 134.
        const int position = s.browser.listTop() + row;
        if (position > s.store.lastIndex())
            break;
        const CardKey& key = s.store.keyAt(position);
        const std::string_view keyText(key.data(), key.size());
        if (position == s.browser.currentPosition()) {
            // The current key is shown with text and background colours swapped, and its bar must
            // be filled before the text goes on it.
            fillBox(layout::keyHighlight(row), text);
            drawText(layout::keyAt(row), keyText, back, text);
        } else {
            drawText(layout::keyAt(row), keyText, text, back);
        }
    }
}

void drawRightSide()
{
    if (!canDraw())
        return;
    const auto& s = state();
    if (s.editor.editing()) {
        const int back = colourOf(ColourSlot::WindowBackground);
        // The editing area spans the search panel and key list, so this one fill removes both
        // before the two texts are drawn.
        fillBox(layout::kEditArea, back);
        const int info = colourOf(ColourSlot::MiniBaseInformationText);
        drawText(layout::kEnterUpdateAt, kEnterUpdate, info, back);
        drawText(layout::kEditKindAt, editsHeadings(s.editor.state()) ? kHeadingsText : kDataLinesText, info, back);
        return;
    }
    // The same area is cleared on the way back, which removes the editing texts. Without a loaded
    // file the search panel then stays an empty frame.
    fillBox(layout::kEditArea, colourOf(ColourSlot::WindowBackground));
    fillBox(layout::kSearchFrame, colourOf(ColourSlot::PanelEdges));
    fillBox(layout::kSearchFace, colourOf(ColourSlot::PanelFaces));
    if (!s.store.loaded())
        return;
    drawText(layout::kSearchLabel, kSearchLabel, colourOf(ColourSlot::MiniBaseHeadings),
             colourOf(ColourSlot::PanelFaces));
    drawSearchField();
    drawKeyList();
    // The scroll bar is a window of its own lying partly in the area just filled, so it is asked
    // to repaint itself.
    if (s.listBar)
        platform::invalidateRect(s.listBar);
}

void drawProgress(std::string_view text)
{
    if (!canDraw())
        return;
    const int face = colourOf(ColourSlot::PanelFaces), textColour = colourOf(ColourSlot::MiniBaseHeadings);
    // The box is drawn only for this first text; later texts rely on it being on the screen
    // already.
    if (text == CardTexts::kReading) {
        fillBox(layout::kWaitFrame, colourOf(ColourSlot::PanelEdges));
        fillBox(layout::kWaitInner, face);
        drawText(layout::kWaitText, text, textColour, face);
    } else {
        // Written over the last words of the first text ("Reading File...").
        std::string step(text);
        // Sets the step to exactly 15 characters, cutting or padding, so a short step covers a
        // longer one before it. From x 162 they take 15 * 8 = 120 pels and end at 281, inside the
        // inner box.
        step.resize(15, ' ');
        drawText({layout::kWaitStepX, layout::kWaitText.y}, step, textColour, face);
    }
    if (state().client)
        platform::updateWindow(state().client);
}

void paintAll()
{
    if (!canDraw())
        return;
    auto& s = state();
    // Box corners are inclusive, hence the - 1. The background goes first because the panels are
    // drawn on top of it.
    fillBox({0, 0, layout::kClientWidth - 1, layout::kClientHeight - 1}, colourOf(ColourSlot::WindowBackground));
    drawCardPanel();
    drawRightSide();
    for (const platform::Hwnd b : s.buttons)
        if (b)
            platform::invalidateRect(b);
}

// Each call switches between the cursor glyph and the character under it, at the current position
// only. Code that moves the cursor while the glyph shows has to redraw the old line, or the glyph
// stays there.
void blinkCursor()
{
    if (!canDraw() || !state().editor.editing())
        return;
    auto& s = state();
    const CardEditor& e = s.editor;
    const int x0 = editsHeadings(e.state()) ? layout::kHeadingTextX : layout::kLineTextX;
    const layout::TextAt at{x0 + layout::kCharWidth * e.column(), layout::lineAt(e.line()).y};
    const int back =
        editsHeadings(e.state()) ? colourOf(ColourSlot::PanelFaces) : colourOf(ColourSlot::InputAreaBackground);
    s.cursorShown = !s.cursorShown;
    if (s.cursorShown) {
        const char glyph = e.insertMode() ? kInsertCursor : kOvertypeCursor;
        drawText(at, std::string_view(&glyph, 1), colourOf(ColourSlot::Cursor), back);
    } else {
        const char under = e.lines()[e.line()][e.column()];
        const int text =
            editsHeadings(e.state()) ? colourOf(ColourSlot::MiniBaseHeadings) : colourOf(ColourSlot::InputAreaText);
        drawText(at, std::string_view(&under, 1), text, back);
    }
}

// While minimised the window is its desktop icon: a small card with lines
// in the window's own colours.
void paintIcon(platform::Hwnd client)
{
    auto& s = state();
    const auto r = platform::windowRect(client);
    // canDraw cannot be used here, since it is false while minimised. An icon under 8 pels either
    // way is left undrawn.
    if (!s.ps || !r || r->width() < 8 || r->height() < 8)
        return;
    const int w = r->width(), h = r->height();
    fillBox({0, 0, w - 1, h - 1}, colourOf(ColourSlot::WindowBackground));
    fillBox({2, 2, w - 3, h - 3}, colourOf(ColourSlot::PanelEdges));
    fillBox({4, 4, w - 5, h - 5}, colourOf(ColourSlot::PanelFaces));
    // Bars 3 pels high are drawn downwards every 6 pels: a height of 32 gives bars at y 22, 16 and
    // 10, and the loop ends at 4.
    for (int y = h - 10; y > 6; y -= 6)
        fillBox({8, y, w - 9, y + 2}, colourOf(ColourSlot::InputAreaBackground));
}

}  // namespace minibase::window
