// Painting the calendar: the heading, the 42 day buttons with their day
// types and surrounds from the diary index, the navigation and today bars.
#include "organiser/calendar/calendar_paint.h"

#include <cstdio>

#include "foundation/settings/program_settings.h"
#include "organiser/diary/dates.h"
#include "organiser/startup/main_diary.h"
#include "platform/core/strings.h"
#include "platform/win/window.h"

namespace organiser::calendar {

namespace {
// Draws the month into the presentation space held by the shared State, with dates and grid from
// mainToday() and entries from mainDiary(). paintMonth rebuilds the grid for the displayed month
// first, because drawCell reads its days and texts from it. Overlapping parts go down back to
// front: background, outer box, inner box, then text. The drawing helpers use the space without
// testing it, so callers check canDraw() beforehand, or the space itself in the case of the icon.
constexpr int kDayLettersString = 739;
constexpr int kFirstMonthString = 740;
}  // namespace

using foundation::ColourSlot;
namespace gfx = platform::gfx;

State& state()
{
    static State s;
    return s;
}

int colourOf(ColourSlot slot) { return foundation::programSettings().colours[slot]; }

// Month names sit next to each other in the string table: month 1 loads 740 and month 12 loads
// 751. A string that cannot be loaded gives an empty name.
std::string monthName(int month) { return platform::loadString(kFirstMonthString + month - 1, 9).value_or(""); }

int clientHeight()
{
    const auto r = platform::windowRect(state().client);
    return r ? r->height() : kClientHeight;
}

// --- Drawing -------------------------------------------------------------------------

bool canDraw() { return state().ps && !state().minimised; }

// Needs a surface in state().ps. Both corners belong to the box, which is why a fill of the whole
// client ends at w - 1 and h - 1.
void fillBox(const Box& b, int colour)
{
    gfx::PresentationSpace& ps = *state().ps;
    ps.setColour(colour);
    ps.move({b.x0, b.y0});
    ps.box({b.x1, b.y1}, gfx::BoxStyle::OutlineAndFill);
}

void drawText(int x, int y, std::string_view text, int colour)
{
    gfx::PresentationSpace& ps = *state().ps;
    ps.setColour(colour);
    ps.charString({x, y}, text);
}

namespace {

// todayCell is a position in today's own month; without this test the same cell would be coloured
// as today in each other month too.
bool isCurrentMonth()
{
    const TodayState& t = mainToday();
    return t.displayedMonth == t.month && t.displayedYear == t.year;
}

// Today outranks a day type, and a day type outranks the weekday or weekend colour.
int centreColour(int cell, char dayType)
{
    const TodayState& t = mainToday();
    if (cell == t.todayCell && isCurrentMonth())
        return colourOf(ColourSlot::CalendarCurrentDayButton);
    switch (dayType) {
    case kPersonalHoliday: return colourOf(ColourSlot::CalendarPersonalHoliday);
    case kNationalHoliday: return colourOf(ColourSlot::CalendarNationalHoliday);
    case kOutOfOffice: return colourOf(ColourSlot::CalendarOutOfOfficeButtons);
    default: break;
    }
    // Columns run from Sunday = 0 to Saturday = 6, so 1..5 are the weekdays.
    const int column = MonthGrid::columnOfCell(cell);
    return column >= 1 && column <= 5 ? colourOf(ColourSlot::CalendarWeekdayButtons)
                                      : colourOf(ColourSlot::CalendarSatSunButtons);
}

int surroundColour(Surround s)
{
    switch (s) {
    case Surround::Incomplete: return colourOf(ColourSlot::CalendarSurroundIncomplete);
    case Surround::Completed: return colourOf(ColourSlot::CalendarSurroundCompleted);
    case Surround::Plain: break;
    }
    return colourOf(ColourSlot::PanelEdges);
}

void drawCell(int cell, int h)
{
    const TodayState& t = mainToday();
    // Cells outside the month have day 0 and keep the window background.
    const int day = t.grid.dayOfCell(cell);
    if (day == 0)
        return;
    const DayLook look = dayLook(mainDiary().index(), day, t.displayedMonth, t.displayedYear);
    // The surround fills the whole button and the smaller centre then covers it, leaving only a
    // rim; in the other order the centre would vanish.
    fillBox(cellBox(cell, h), surroundColour(look.surround));
    fillBox(cellCentre(cell, h), centreColour(cell, look.dayType));
    const TextAt at = cellNumber(cell, h);
    drawText(at.x, at.y, t.grid.cellText(cell), colourOf(ColourSlot::CalendarButtonText));
}

std::string fileTitle()
{
    // Cuts the last four characters, so KESTREL.$D$ becomes KESTREL. The length test keeps the
    // unsigned subtraction from wrapping on a short name.
    const std::string& name = mainDiary().fileName();
    return name.size() > 4 ? name.substr(0, name.size() - 4) : name;
}

void drawNavigation(int h)
{
    const TodayState& t = mainToday();
    // The month labels wrap at the year's ends: January shows December before it, and December
    // shows January after it.
    const int previous = t.displayedMonth == 1 ? 12 : t.displayedMonth - 1;
    const int next = t.displayedMonth == 12 ? 1 : t.displayedMonth + 1;
    const std::string texts[4] = {std::to_string(t.displayedYear - 1), monthName(previous).substr(0, 3),
                                  monthName(next).substr(0, 3), std::to_string(t.displayedYear + 1)};
    for (int b = 0; b < 4; ++b) {
        fillBox(navOuter(b, h), colourOf(ColourSlot::PanelEdges));
        fillBox(navInner(b, h), colourOf(ColourSlot::InputAreaBackground));
        const TextAt at = navText(b, h);
        drawText(at.x, at.y, texts[b], colourOf(ColourSlot::InputAreaText));
    }
}

void drawToday(int h)
{
    const TodayState& t = mainToday();
    fillBox(todayOuter(h), colourOf(ColourSlot::PanelEdges));
    fillBox(todayInner(h), colourOf(ColourSlot::CalendarCurrentDayButton));
    const std::string text = dayName(t.todayDayIndex) + " " +
                             foundation::formatDate(foundation::programSettings().national, t.day, t.month, t.year);
    drawText(todayTextX(static_cast<int>(text.size())), todayTextY(h), text, colourOf(ColourSlot::CalendarButtonText));
}

}  // namespace

void paintMonth()
{
    State& s = state();
    TodayState& t = mainToday();
    const int h = clientHeight();
    const auto rect = platform::windowRect(s.client);
    const int w = rect ? rect->width() : kClientWidth;
    // The window procedure does not erase the background, so this fill is what removes the
    // previous month's buttons.
    fillBox({0, 0, w - 1, h - 1}, colourOf(ColourSlot::WindowBackground));
    // The title is written only when it differs, not at each paint.
    if (s.frame && platform::windowText(s.frame) != fileTitle())
        platform::setWindowText(s.frame, fileTitle());
    t.grid.build(t.displayedMonth, t.displayedYear);

    fillBox(headingOuter(h), colourOf(ColourSlot::PanelEdges));
    fillBox(headingInner(h), colourOf(ColourSlot::CalendarHeadingBox));
    drawText(kDayLettersX, dayLettersY(h), platform::loadString(kDayLettersString).value_or(""),
             colourOf(ColourSlot::CalendarHeadingDayText));
    char title[32];
    std::snprintf(title, sizeof title, "%s %4d", monthName(t.displayedMonth).c_str(), t.displayedYear);
    // The start depends on the length: "June 2026" has 9 characters and begins at 89 - 4 * 9 = 53.
    drawText(monthTitleX(static_cast<int>(std::string_view(title).size())), monthTitleY(h), title,
             colourOf(ColourSlot::CalendarHeadingMonthText));

    for (int cell = 1; cell <= MonthGrid::kCells; ++cell)
        drawCell(cell, h);
    drawNavigation(h);
    drawToday(h);
    // A repaint forgets a half-typed day number.
    s.digitCount = 0;
}

// The icon: the month as a small block of buttons under its heading.
void paintIcon()
{
    // Runs while the window is minimised, when canDraw() is false, so it tests the surface itself.
    State& s = state();
    const auto r = platform::windowRect(s.client);
    if (!s.ps || !r || r->width() < 8 || r->height() < 8)
        return;
    const int w = r->width(), h = r->height();
    fillBox({0, 0, w - 1, h - 1}, colourOf(ColourSlot::WindowBackground));
    fillBox({2, h - h / 4, w - 3, h - 3}, colourOf(ColourSlot::CalendarHeadingBox));
    // A 32 by 32 icon gives cw = 28 / 7 = 4 and ch = 20 / 5 = 4; each box is then 3 pels wide with
    // a 1 pel gap. The pattern is fixed and ignores the displayed month.
    const int cw = (w - 4) / 7, ch = (h - h / 4 - 4) / 5;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 7; ++col)
            fillBox({2 + col * cw, 2 + row * ch, 2 + col * cw + cw - 2, 2 + row * ch + ch - 2},
                    col == 0 || col == 6 ? colourOf(ColourSlot::CalendarSatSunButtons)
                                         : colourOf(ColourSlot::CalendarWeekdayButtons));
}

}  // namespace organiser::calendar
