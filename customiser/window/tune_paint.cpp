// Drawing the tune designer: the title and staff panels, the two staves,
// the clefs, the labels and the twenty notes with their accidentals.
#include <cstdio>
#include <string>

#include "customiser/tunes/tune_layout.h"
#include "customiser/tunes/tune_pictures.h"
#include "customiser/window/adapt_state.h"
#include "customiser/window/tune_window.h"
#include "foundation/settings/colours.h"

namespace customiser::window {

namespace {

using foundation::ColourSlot;
namespace gfx = platform::gfx;
namespace L = tune_layout;

// Paints the tune designer from the shared state: colours come from the current settings, notes
// and tempo from the editor, and everything goes to the one presentation space kept in designerPs.
// paintDesigner draws the whole client from back to front, while drawNote, drawStaffLines,
// drawTempoLabel and drawTuneTitle can also be called alone to refresh one part after an edit. The
// presentation space keeps its colour, mixes and line type between calls, so each routine sets
// what it depends on.
int colourOf(ColourSlot slot) { return state().settings.colours[slot]; }

// Both corners belong to the box, which is why the full client runs from 0 to its width and height
// less 1.
void box(gfx::PresentationSpace& ps, ColourSlot slot, int x0, int y0, int x1, int y1)
{
    ps.setColour(colourOf(slot));
    ps.move({x0, y0});
    ps.box({x1, y1}, gfx::BoxStyle::Fill);
}

void picture(gfx::PresentationSpace& ps, const Picture* p, int left, int top)
{
    // A null picture draws nothing. The image takes the colour and back mix in force, so callers
    // set both first.
    if (p)
        ps.image({left, top}, p->width, p->height, p->rows);
}

// Labels and titles stand on their own background.
void label(gfx::PresentationSpace& ps, ColourSlot text, ColourSlot back, int x, int y, std::string_view s)
{
    ps.setColour(colourOf(text));
    ps.setBackColour(colourOf(back));
    // Overpaint fills the background of each character, so new text of the same length replaces
    // the old without a separate erase. The mix stays set afterwards.
    ps.setBackMix(gfx::Mix::Overpaint);
    ps.charString({x, y}, s);
}

}  // namespace

void drawStaffLines()
{
    auto& ps = *state().designerPs;
    ps.setColour(colourOf(ColourSlot::InputAreaText));
    for (int i = 0; i < L::kLines; ++i) {
        const int y = L::kFirstLineY + i * L::kLineStep;
        // Only the middle line is dotted. The type is set on every pass, and put back to solid
        // after the loop for the uprights and for later drawing.
        ps.setLineType(y == L::kMiddleLineY ? gfx::LineType::Dotted : gfx::LineType::Solid);
        ps.move({L::kLineLeft, y});
        ps.line({L::kLineRight, y});
    }
    ps.setLineType(gfx::LineType::Solid);
    for (int x : {L::kLineLeft, L::kLineRight}) {
        ps.move({x, L::kBassBottom});
        ps.line({x, L::kBassTop});
        ps.move({x, L::kTrebleBottom});
        ps.line({x, L::kTrebleTop});
    }
}

// Erasing draws the same picture in the background colour, so it must happen while the slot still
// holds the old pitch and duration. It also wipes the staff lines beneath, which the caller has to
// redraw.
void drawNote(int n, NoteColour colour)
{
    auto& s = state();
    auto& ps = *s.designerPs;
    const organiser::NoteSlot& slot = s.designer.tune().slots[static_cast<std::size_t>(n)];
    const ColourSlot slotColour = colour == NoteColour::Current ? ColourSlot::Cursor
                                  : colour == NoteColour::Erase ? ColourSlot::InputAreaBackground
                                                                : ColourSlot::InputAreaText;
    ps.setColour(colourOf(slotColour));
    ps.setBackMix(gfx::Mix::LeaveAlone);
    const int left = L::kNotesX + L::kNoteStep * n;
    // Positions count downwards from the top of the staff while y grows upwards. With the figures
    // of the designer test, position 12 gives a top of 216 - 5 * 12 = 156.
    const int top = L::kNotesTop - L::kPositionStep * staffPosition(slot.pitch);
    picture(ps, durationPicture(slot.duration), left, top);
    // A rest has a pitch in its slot too, but gets no accidental sign.
    if (organiser::isNote(slot.duration)) {
        const Accidental a = accidentalOf(slot.pitch);
        if (a != Accidental::Natural)
            picture(ps, tunePicture(a == Accidental::Sharp ? "sharp" : "flat"), left, top);
    }
}

void drawTempoLabel()
{
    char text[32];
    // The number shown runs against the stored tempo: 100 appears as 201 and 1 as 300. The padding
    // to three places keeps the label's width, so a new number covers the old one completely.
    std::snprintf(text, sizeof text, "+ Tempo[%3d] -", 301 - state().designer.tune().tempo);
    label(*state().designerPs, ColourSlot::InputAreaBackground, ColourSlot::WindowBackground, L::kTempoLabelX,
          L::kTempoLabelY, text);
}

void drawTuneTitle()
{
    auto& ps = *state().designerPs;
    // The panel is filled first because a shorter name would leave the end of a longer one
    // standing.
    box(ps, ColourSlot::InputAreaBackground, L::kTitleLeft, L::kTitleBottom, L::kTitleRight, L::kTitleTop);
    label(ps, ColourSlot::InputAreaText, ColourSlot::InputAreaBackground, L::kTitleTextX, L::kTitleTextY,
          "Tune Title - " + state().designer.tune().nameText());
}

void paintDesigner()
{
    auto& s = state();
    // A paint can arrive before openTuneDesigner has made the presentation space; there is nothing
    // to draw on then.
    if (!s.designerPs)
        return;
    auto& ps = *s.designerPs;
    ps.setMix(gfx::Mix::Overpaint);
    box(ps, ColourSlot::WindowBackground, 0, 0, L::kClientWidth - 1, L::kClientHeight - 1);
    box(ps, ColourSlot::PanelEdges, L::kTitleEdgeLeft, L::kTitleEdgeBottom, L::kTitleEdgeRight, L::kTitleEdgeTop);
    drawTuneTitle();
    box(ps, ColourSlot::PanelEdges, L::kStaffEdgeLeft, L::kStaffEdgeBottom, L::kStaffEdgeRight, L::kStaffEdgeTop);
    box(ps, ColourSlot::InputAreaBackground, L::kStaffLeft, L::kStaffBottom, L::kStaffRight, L::kStaffTop);
    drawStaffLines();
    ps.setColour(colourOf(ColourSlot::WindowBackground));
    // label() in drawTuneTitle left the back mix at Overpaint; the clefs need it off so that the
    // staff lines show through them.
    ps.setBackMix(gfx::Mix::LeaveAlone);
    picture(ps, tunePicture("bass"), L::kClefX, L::kBassClefTop);
    picture(ps, tunePicture("treble"), L::kClefX, L::kTrebleClefTop);
    label(ps, ColourSlot::InputAreaBackground, ColourSlot::WindowBackground, L::kValueLabelX, L::kValueLabelY, "Value");
    label(ps, ColourSlot::InputAreaBackground, ColourSlot::WindowBackground, L::kPitchLabelX, L::kPitchLabelY, "Pitch");
    label(ps, ColourSlot::InputAreaBackground, ColourSlot::WindowBackground, L::kNoteLabelX, L::kNoteLabelY, "Note");
    drawTempoLabel();
    // The notes come last, over the staff lines, with the current one in the cursor colour.
    for (int n = 0; n < organiser::kTuneSlots; ++n)
        drawNote(n, n == s.designer.currentNote() ? NoteColour::Current : NoteColour::Other);
}

}  // namespace customiser::window
