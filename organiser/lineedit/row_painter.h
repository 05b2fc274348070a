// Drawing one row of an edited grid the same way in every window that uses
// the line editor: the fixed part, the visible slice of the description,
// the more-indicator and, on the current row, the blinking cursor glyph.
#pragma once

#include "organiser/lineedit/line_editor.h"
#include "platform/gfx/presentation_space.h"

namespace organiser {

// The character shown after the visible description while more text
// follows (up to the place before the last cursor position).
inline constexpr unsigned char kMoreIndicator = 0xAF;

struct RowLook {
    int x = 0;            // left edge of the row's first cell
    int baseline = 0;     // text base line of the row
    int indicatorX = -1;  // x of the more-indicator cell; -1 for none
    int textColour = 0;
    int backColour = 0;    // each cell's background
    int cursorColour = 0;  // the cursor glyph (ColourSlot 6)
    bool cursor = false;   // the row is current and its window has the focus
};

// Draws the row's text from `text` (the row's bytes) with the editor's
// description scroll; the cursor glyph over its cell while the blink
// phase shows it.
void drawEditorRow(platform::gfx::PresentationSpace& ps, const LineEditor& editor, const char* text,
                   const RowLook& look);

}  // namespace organiser
