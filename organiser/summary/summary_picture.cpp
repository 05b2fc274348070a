// Building the monthly summary's picture.
#include "organiser/summary/summary_picture.h"

#include <string>

#include "foundation/symbols/graphic_symbols.h"
#include "organiser/summary/summary_layout.h"

namespace organiser::summary {

namespace {

namespace gfx = platform::gfx;
using foundation::ColourSlot;

// Draws the whole month into one picture: background, ruler, a strip for each day and the entries'
// bars on it. Painter sets mixes and colours anew for text and fills, so those don't depend on
// what was drawn before. Later drawing covers earlier, which makes the order part of the result:
// the ruler is copied before the strips are drawn, and today's strip goes to the icon's slice only
// when it is finished.
struct Painter {
    gfx::PresentationSpace& ps;
    const foundation::ColourTable& colours;

    int colour(ColourSlot slot) const { return colours[slot]; }

    void text(int x, int y, std::string_view s, ColourSlot fore, ColourSlot back)
    {
        ps.setMix(gfx::Mix::Overpaint);
        ps.setBackMix(gfx::Mix::Overpaint);
        ps.setColour(colour(fore));
        ps.setBackColour(colour(back));
        ps.charString({x, y}, s);
    }
    void fill(const gfx::Rect& r, ColourSlot slot)
    {
        ps.setMix(gfx::Mix::Overpaint);
        ps.setColour(colour(slot));
        ps.move({r.x, r.y});
        // Box corners are inclusive, hence the - 1 on both.
        ps.box({r.right() - 1, r.top() - 1}, gfx::BoxStyle::Fill);
    }
    void copy(int fromY, int toY, int height)
    {
        gfx::bitBlt(ps, {0, toY, kPictureWidth, height}, ps, {0, fromY, kPictureWidth, height});
    }
};

ColourSlot tintSlot(char mark)
{
    switch (mark) {
    case kPersonalHoliday: return ColourSlot::CalendarPersonalHoliday;
    case kNationalHoliday: return ColourSlot::CalendarNationalHoliday;
    default: return ColourSlot::CalendarOutOfOfficeButtons;
    }
}

// tintSlot() takes any other mark for out of office, so drawBars asks here first.
bool isTintMark(char mark) { return mark == kPersonalHoliday || mark == kNationalHoliday || mark == kOutOfOffice; }

void drawRuler(Painter& p, bool twelveHour)
{
    const std::string_view ruler = rulerText(twelveHour);
    // Drawn first and two units lower, so that the ruler proper covers all but its lower edge.
    p.text(0, kRulerShadowY, ruler, ColourSlot::CalendarHeadingMonthText, ColourSlot::PanelEdges);
    p.text(0, kRulerTextY, ruler, ColourSlot::CalendarHeadingMonthText, ColourSlot::CalendarHeadingBox);
    // Character 24 begins hour 12 and lies at 24 * 8 = 192.
    p.text(kRulerSecondHalfX, kRulerTextY, ruler.substr(24, 24), ColourSlot::CalendarHeadingDayText,
           ColourSlot::CalendarHeadingBox);
    // Exclusive-or changes the pels under the hour lines instead of painting the digits out.
    p.ps.setMix(gfx::Mix::ExclusiveOr);
    p.ps.setColour(p.colour(ColourSlot::CalendarHeadingDayText));
    for (int h = 0; h < 24; ++h) {
        p.ps.move({h * kUnitsPerHour, kHourLineBottom});
        p.ps.line({h * kUnitsPerHour, kHourLineTop});
    }
    p.ps.setMix(gfx::Mix::Overpaint);
}

void drawBars(Painter& p, std::span<const DiaryIndexEntry> entries, int y)
{
    bool second = false;
    for (const DiaryIndexEntry& e : entries) {
        const ColourSlot back = isTintMark(e.dayMark) ? tintSlot(e.dayMark)
                                : second              ? ColourSlot::MthlySummaryBackground2
                                                      : ColourSlot::MthlySummaryBackground1;
        // Switches after marked entries too, so a marked one still uses up its turn.
        second = !second;
        const ColourSlot fore = e.isCompleted() ? ColourSlot::CalendarSurroundCompleted : ColourSlot::InputAreaText;
        const Bar bar = barOf(e);
        // The blanks carry the background colour and so give the bar its length: three half hours
        // are three characters, 24 units.
        std::string label(static_cast<std::size_t>(bar.length), ' ');
        label[0] = e.lead[0];
        label[1] = e.lead[1];
        foundation::toDisplayForm(label.data(), 2);
        p.text(bar.x(), y, label, fore, back);
        if (e.hasAlarm()) {
            p.ps.setColour(p.colour(ColourSlot::ClockDial));
            // Three units square in the bottom corner of the bar's cell.
            p.ps.move({bar.x(), y - kStripBelow});
            p.ps.box({bar.x() + 2, y - kStripBelow + 2}, gfx::BoxStyle::Fill);
        }
    }
}

}  // namespace

void buildSummaryPicture(gfx::PresentationSpace& ps, const SummaryMonth& month, const DiaryIndex& index,
                         const foundation::ColourTable& colours, bool twelveHour)
{
    Painter p{ps, colours};
    p.fill({0, 0, kPictureWidth, kPictureHeight}, ColourSlot::WindowBackground);
    drawRuler(p, twelveHour);
    const int rulerHeight = kRulerTop - kRulerBottom + 1;
    p.copy(kRulerBottom, kRulerCopyY, rulerHeight);

    for (int cell = 1; cell <= MonthGrid::kCells; ++cell) {
        const int day = month.grid.dayOfCell(cell);
        // Day 0 is a cell outside the month, which stays plain background.
        if (day == 0)
            continue;
        const int y = cellBaseline(cell);
        const int column = MonthGrid::columnOfCell(cell);
        ColourSlot fore = ColourSlot::InputAreaText, back = ColourSlot::InputAreaBackground;
        if (month.isToday(cell)) {
            fore = ColourSlot::InputAreaBackground;
            back = ColourSlot::CalendarCurrentDayButton;
        } else if (column == 0 || column == 6) {
            fore = ColourSlot::InputAreaBackground;
            back = ColourSlot::CalendarSatSunButtons;
        }
        p.text(kHourGridX, y, kHourGrid, fore, back);
        const auto entries = index.entriesOn(day, month.grid.month, month.grid.year);
        if (entries.empty())
            continue;
        const char tint = dayTint(entries);
        // Today keeps its own colour even on a holiday; other days have the same grid painted
        // again over the first.
        if (tint != ' ' && !month.isToday(cell))
            p.text(kHourGridX, y, kHourGrid, fore, tintSlot(tint));
        drawBars(p, entries, y);
    }

    if (const int today = month.todayInMonth()) {
        // The ruler goes first: the strip is copied to rows 619 to 632, which overwrites row 619
        // of the ruler read here and the lowest two rows of its copy.
        p.copy(kRulerBottom, kIconRulerY, rulerHeight);
        p.copy(cellBaseline(today) - kStripBelow, kIconStripY, kStripHeight);
    }
}

}  // namespace organiser::summary
