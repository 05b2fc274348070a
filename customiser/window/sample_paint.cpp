// The colour sample: a miniature of each kind of window of the suite,
// each drawn in the slots its real window uses, over the whole client;
// and the blinking cursor mark.
#include <array>
#include <string_view>

#include "customiser/window/adapt_state.h"
#include "customiser/window/sample_layout.h"
#include "foundation/settings/colours.h"
#include "platform/win/window.h"

namespace customiser::window {

namespace {

using foundation::ColourSlot;
namespace gfx = platform::gfx;

enum class Kind { Fill, Text, Line };

// One piece of the sample: a filled box (corners inclusive), a text with
// its baseline at (x0, y0), or a line.
struct Piece {
    Kind kind;
    ColourSlot slot;
    int x0, y0, x1, y1;
    std::string_view text = {};
};

constexpr Piece fill(ColourSlot s, int x0, int y0, int x1, int y1) { return {Kind::Fill, s, x0, y0, x1, y1}; }
constexpr Piece text(ColourSlot s, int x, int y, std::string_view t) { return {Kind::Text, s, x, y, 0, 0, t}; }
constexpr Piece line(ColourSlot s, int x0, int y0, int x1, int y1) { return {Kind::Line, s, x0, y0, x1, y1}; }

// A panel: its edge in slot 2 and its face in slot 3.
#define PANEL(x0, y0, x1, y1)                                                                                          \
    fill(ColourSlot::PanelEdges, x0, y0, x1, y1), fill(ColourSlot::PanelFaces, (x0) + 1, (y0) + 1, (x1)-1, (y1)-1)

using S = ColourSlot;
constexpr Piece kSample[] = {
    fill(S::WindowBackground, 0, 0, sample::kClientWidth - 1, sample::kClientHeight - 1),

    // Clock: dial, hands, alarm marker and alarm icon.
    PANEL(3, 200, 94, 273),
    fill(S::ClockDial, 8, 206, 62, 268),
    line(S::ClockHourHand, 35, 237, 35, 256),
    line(S::ClockHourHand, 36, 237, 36, 256),
    line(S::ClockMinsHand, 35, 237, 56, 237),
    line(S::ClockMinsHand, 35, 238, 56, 238),
    line(S::ClockSecsHand, 35, 237, 16, 214),
    fill(S::ClockAlarmMarker, 31, 262, 39, 266),
    fill(S::ClockAlarmIconBackground, 66, 226, 90, 256),
    fill(S::ClockAlarmIconForeground, 72, 234, 84, 248),
    fill(S::ClockAlarmIconForeground, 76, 249, 80, 252),

    // Calendar: heading box, the two surrounds and the kinds of day button.
    PANEL(98, 200, 186, 273),
    fill(S::CalendarHeadingBox, 102, 236, 182, 270),
    text(S::CalendarHeadingMonthText, 110, 255, "CALENDAR"),
    text(S::CalendarHeadingDayText, 114, 239, "SMTWTFS"),
    fill(S::CalendarSurroundIncomplete, 102, 216, 182, 234),
    fill(S::CalendarCurrentDayButton, 104, 218, 115, 232),
    fill(S::CalendarWeekdayButtons, 117, 218, 128, 232),
    fill(S::CalendarSatSunButtons, 130, 218, 141, 232),
    fill(S::CalendarPersonalHoliday, 143, 218, 154, 232),
    fill(S::CalendarNationalHoliday, 156, 218, 167, 232),
    fill(S::CalendarOutOfOfficeButtons, 169, 218, 180, 232),
    text(S::CalendarButtonText, 106, 220, "1"),
    text(S::CalendarButtonText, 119, 220, "2"),
    text(S::CalendarButtonText, 132, 220, "3"),
    text(S::CalendarButtonText, 145, 220, "4"),
    text(S::CalendarButtonText, 158, 220, "5"),
    text(S::CalendarButtonText, 171, 220, "6"),
    fill(S::CalendarSurroundCompleted, 102, 202, 182, 214),
    fill(S::CalendarWeekdayButtons, 104, 204, 115, 212),
    fill(S::CalendarWeekdayButtons, 117, 204, 128, 212),
    fill(S::CalendarWeekdayButtons, 130, 204, 141, 212),
    fill(S::CalendarSatSunButtons, 143, 204, 154, 212),

    // Diary page: the header box and an incomplete line whose letters sit
    // on the holiday and out-of-office backgrounds, and a completed one.
    PANEL(190, 200, 290, 273),
    fill(S::DiaryHeaderBox, 194, 238, 286, 270),
    text(S::DiaryHeaderBoxLine1, 200, 255, "DiaryHead1"),
    text(S::DiaryHeaderBoxLine2, 200, 241, "DiaryHead2"),
    fill(S::InputAreaBackground, 194, 203, 286, 235),
    fill(S::DiaryEntryPersonalHoliday, 198, 219, 221, 232),
    fill(S::DiaryEntryNationalHoliday, 222, 219, 245, 232),
    fill(S::DiaryEntryOutOfOffice, 246, 219, 277, 232),
    text(S::InputAreaText, 198, 221, "Incomplete"),
    text(S::DiaryEntryCompleted, 198, 206, "Completed"),

    // Monthly summary: the two backgrounds, the text and a time bar.
    PANEL(3, 136, 94, 196),
    fill(S::MthlySummaryBackground1, 7, 168, 90, 192),
    fill(S::MthlySummaryBackground2, 7, 140, 90, 167),
    text(S::InputAreaText, 6, 174, "Mth Summary"),
    fill(S::CalendarSurroundCompleted, 20, 146, 70, 156),

    // Calculator: flash area, tally roll and the three kinds of button.
    PANEL(98, 136, 186, 196),
    fill(S::CalculatorFlashBackground, 102, 176, 140, 192),
    text(S::CalculatorFlashText, 105, 179, "CALC"),
    fill(S::InputAreaBackground, 144, 140, 182, 192),
    text(S::CalculatorTallyRollText, 150, 176, "123"),
    text(S::InputAreaText, 158, 158, "="),
    fill(S::CalculatorNumericButtons, 102, 158, 117, 172),
    fill(S::CalculatorNumericButtons, 121, 158, 136, 172),
    fill(S::CalculatorFunctionButtons, 102, 140, 117, 154),
    fill(S::CalculatorMemoryButtons, 121, 140, 136, 154),
    text(S::CalculatorButtonText, 106, 160, "7"),
    text(S::CalculatorButtonText, 125, 160, "8"),
    text(S::CalculatorButtonText, 106, 142, "+"),
    text(S::CalculatorButtonText, 125, 142, "M"),

    // Note-pad: back pages, the front page and its marked area.
    PANEL(190, 136, 290, 196),
    fill(S::NotePadBackpages, 194, 172, 286, 192),
    text(S::NotePadBackpagesText, 198, 176, "Back Page"),
    fill(S::InputAreaBackground, 194, 140, 286, 170),
    fill(S::NotePadMarkedArea, 246, 146, 269, 160),
    text(S::InputAreaText, 206, 148, "NOTE-PAD"),

    // Mini-spreadsheet: heading, input area, the current and another cell.
    PANEL(3, 70, 94, 132),
    text(S::MiniSpreadHeadingText, 8, 116, "Cell"),
    fill(S::InputAreaBackground, 4, 96, 93, 112),
    text(S::InputAreaText, 5, 99, "MINI-SPREAD"),
    fill(S::MiniSpreadCurrentCell, 7, 75, 46, 92),
    text(S::MiniSpreadCurrentCellText, 14, 78, "4.2"),
    fill(S::InputAreaBackground, 50, 75, 90, 92),
    text(S::InputAreaText, 58, 78, "1.2"),

    // Mini-base: heading, the input area with the cursor mark, information.
    PANEL(98, 70, 290, 132),
    text(S::MiniBaseHeadings, 104, 112, "Head"),
    fill(S::InputAreaBackground, 194, 108, 286, 128),
    text(S::InputAreaText, 212, 114, "MINI-BASE"),
    text(S::MiniBaseInformationText, 104, 80, "Info"),

    // To-do list: heading and date, an outstanding and a completed entry.
    PANEL(3, 3, 290, 66),
    text(S::ToDoListHeadingText, 8, 50, "ToDo-"),
    text(S::ToDoListHeadingDate, 56, 50, "Date"),
    fill(S::InputAreaBackground, 7, 7, 286, 44),
    text(S::ToDoListEntryOutstanding, 12, 28, "Incomplete"),
    text(S::ToDoListEntryCompleted, 12, 12, "Completed"),
};
#undef PANEL

int colourOf(ColourSlot slot) { return state().settings.colours[slot]; }

void drawPiece(gfx::PresentationSpace& ps, const Piece& p)
{
    ps.setColour(colourOf(p.slot));
    switch (p.kind) {
    case Kind::Fill:
        ps.move({p.x0, p.y0});
        ps.box({p.x1, p.y1}, gfx::BoxStyle::Fill);
        break;
    case Kind::Text:
        ps.setBackMix(gfx::Mix::LeaveAlone);
        ps.charString({p.x0, p.y0}, p.text);
        ps.setBackMix(gfx::Mix::Overpaint);
        break;
    case Kind::Line:
        ps.move({p.x0, p.y0});
        ps.line({p.x1, p.y1});
        break;
    }
}

void drawCursor()
{
    auto& s = state();
    if (!s.ps)
        return;
    s.ps->setColour(colourOf(s.cursorShown ? ColourSlot::Cursor : ColourSlot::InputAreaText));
    s.ps->setBackColour(colourOf(ColourSlot::InputAreaBackground));
    s.ps->setBackMix(gfx::Mix::Overpaint);
    s.ps->charString({sample::kCursorX, sample::kCursorY}, std::string_view(&sample::kCursorGlyph, 1));
}

}  // namespace

void paintSample()
{
    auto& s = state();
    if (!s.ps)
        return;
    s.ps->setMix(gfx::Mix::Overpaint);
    for (const Piece& p : kSample)
        drawPiece(*s.ps, p);
    drawCursor();
}

void blinkCursor()
{
    state().cursorShown = !state().cursorShown;
    drawCursor();
}

void redrawSample()
{
    if (state().client && !state().minimised)
        paintSample();
}

}  // namespace customiser::window
