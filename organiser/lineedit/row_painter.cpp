// One row of an edited grid.
#include "organiser/lineedit/row_painter.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace organiser {

namespace gfx = platform::gfx;

// Builds one string from the fixed part and the scrolled description slice, paints it opaque, then
// lays the more-indicator and the cursor over single cells. The background mix changes on the way,
// so the caller's mix is read first and put back last.
void drawEditorRow(gfx::PresentationSpace& ps, const LineEditor& editor, const char* text, const RowLook& look)
{
    const GridParams& g = editor.params();
    const int scroll = editor.scroll();
    std::string shown(text, static_cast<std::size_t>(g.descriptionStart));
    // With a description start of 19, scroll 1 and 30 shown places, bytes 0-18 are followed by
    // bytes 20-49.
    shown.append(text + g.descriptionStart + scroll, static_cast<std::size_t>(g.shownDescription));
    const gfx::Mix backMix = ps.backMix();
    ps.setColour(look.textColour);
    ps.setBackColour(look.backColour);
    ps.setBackMix(gfx::Mix::Overpaint);
    ps.charString({look.x, look.baseline}, shown);
    if (look.indicatorX >= 0) {
        // The indicator looks up to the place before the last cursor
        // position, as the diary page has always shown it.
        const int hiddenFrom = g.descriptionStart + scroll + g.shownDescription;
        const int hiddenTo = g.lastCursor - 1;
        // At diary scroll 150, hiddenFrom is 199 and hiddenTo 197; max turns the length of -1 into
        // 0 before the unsigned cast.
        const std::string_view hidden(text + hiddenFrom,
                                      static_cast<std::size_t>(std::max(0, hiddenTo + 1 - hiddenFrom)));
        const bool more = hidden.find_first_not_of(' ') != std::string_view::npos;
        ps.charString({look.indicatorX, look.baseline}, std::string(1, more ? static_cast<char>(kMoreIndicator) : ' '));
    }
    ps.setBackMix(gfx::Mix::LeaveAlone);
    if (look.cursor && editor.cursorShown()) {
        ps.setColour(look.cursorColour);
        ps.charString({look.x + editor.screenColumn() * gfx::kCellWidth, look.baseline},
                      std::string(1, static_cast<char>(editor.cursorGlyph())));
    }
    ps.setBackMix(backMix);
}

}  // namespace organiser
