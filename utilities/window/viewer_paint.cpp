// Drawing an archive viewer by its fixed layout: the panel boxes, the two
// heading rows, the 18 rows of 70 characters (with the diary's colour
// lines), the cursor marker, the search match in exclusive-or and the
// desktop icon.
#include <chrono>

#include "foundation/archive/archive_layout.h"
#include "platform/win/window.h"
#include "utilities/window/window_state.h"

namespace utilities::window {

namespace {

namespace gfx = platform::gfx;
namespace archive = foundation::archive;
using foundation::ColourSlot;

// Coordinates start at the bottom left and y grows upwards. A text's y is its baseline: row 0
// stands at 258, row 17 at 258 - 14 * 17 = 20. Seventy cells of 8 reach from x 26 to 585, inside
// kRowsArea.
constexpr int kTextX = 26;
constexpr int kHeadingY[2] = {300, 284};
constexpr int kFirstRowY = 258;
constexpr int kRowHeight = 14;
constexpr int kCellWidth = 8;
constexpr int kMarkerX = 10;
constexpr char kMarker = '\xAF';
// The cell of a row begins this far below its baseline, so row 0 fills y 254 to 267.
constexpr int kDescent = 4;

// The lower left and upper right corners; both belong to the box, hence the "- 1" wherever a width
// or height is turned into a corner.
struct Box {
    int x0, y0, x1, y1;
};
constexpr Box kEdges{6, 6, 600, 318};
constexpr Box kFace{8, 10, 596, 316};
constexpr Box kRowsArea{22, 14, 590, 276};

int colourOf(ColourSlot slot) { return state().colours[slot]; }

// There is no presentation space before the window is created or after it is destroyed, and a
// minimised viewer shows its icon instead. The drawing functions test this themselves, so they may
// be called in either state.
bool canDraw(const Viewer& v) { return v.ps && !v.minimised; }

void fillBox(Viewer& v, const Box& b, int colour)
{
    v.ps->setColour(colour);
    v.ps->move({b.x0, b.y0});
    v.ps->box({b.x1, b.y1}, gfx::BoxStyle::Fill);
}

// The background is painted over as well, so new text erases the old without clearing first, and a
// string of blanks wipes a row.
void drawText(Viewer& v, int x, int y, std::string_view text, int colour, int back)
{
    v.ps->setColour(colour);
    v.ps->setBackColour(back);
    v.ps->setMix(gfx::Mix::Overpaint);
    v.ps->setBackMix(gfx::Mix::Overpaint);
    v.ps->charString({x, y}, text);
}

// 70 characters of `row` from the scroll column, blank-padded.
std::string visible(const Viewer& v, std::string_view row)
{
    const std::size_t from = static_cast<std::size_t>(v.view.scrollColumn());
    // Starting beyond the row's end gives 70 blanks; the test is needed because substr throws for
    // such a start.
    std::string out = from < row.size() ? std::string(row.substr(from, ViewState::kColumns)) : std::string();
    out.resize(ViewState::kColumns, ' ');
    return out;
}

// The weekday of a diary line's date is a weekend day (nothing when the
// date cannot be read).
std::optional<bool> weekend(std::string_view line)
{
    const auto& months = state().sortContext.monthNames;
    int month = 0;
    for (int m = 0; m < 12 && !month; ++m)
        if (months[m].substr(0, archive::kMonthLetters) == line.substr(archive::diary::kMonth, archive::kMonthLetters))
            month = m + 1;
    // Blanks are skipped, so " 5" reads as 5 and an empty field as 0. Any other character that is
    // not a digit gives -1. The caller rejects both 0 and -1.
    auto number = [&](std::size_t at, std::size_t n) {
        int value = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const char c = line[at + i];
            if (c == ' ')
                continue;
            if (c < '0' || c > '9')
                return -1;
            value = value * 10 + (c - '0');
        }
        return value;
    };
    const int day = number(archive::diary::kDay, 2), year = number(archive::diary::kYear, 4);
    if (!month || day <= 0 || year <= 0)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // Without this test 30 February would be counted on into March and given the weekday of that
    // day.
    if (!date.ok())
        return std::nullopt;
    // c_encoding numbers the days from Sunday as 0 to Saturday as 6.
    const unsigned wd = std::chrono::weekday(std::chrono::sys_days(date)).c_encoding();
    return wd == 0 || wd == 6;
}

// The background of a row with a line while colour lines are on; a line
// without a date takes the row above's.
int lineBackground(std::string_view line, int previous)
{
    // The marks are tested before the date, so a holiday on a Saturday gets the holiday's colour.
    // The comparison covers the whole field, trailing blank included.
    const std::string_view mark = line.substr(archive::diary::kMark, archive::diary::kMarkLength);
    if (mark == "NHol")
        return colourOf(ColourSlot::CalendarNationalHoliday);
    if (mark == "PHol")
        return colourOf(ColourSlot::CalendarPersonalHoliday);
    if (mark == "Out ")
        return colourOf(ColourSlot::CalendarOutOfOfficeButtons);
    // The second place of the day field holds a digit even for days below 10, so a blank there
    // means the line has no date.
    if (line[archive::diary::kDay + 1] == ' ')
        return previous;
    const auto end = weekend(line);
    return end && *end ? colourOf(ColourSlot::CalendarSatSunButtons) : colourOf(ColourSlot::InputAreaBackground);
}

}  // namespace

// The character at stampColumn itself is left out, since the stamp's text begins one further on.
// Heading rows pass through here too and so stay above their columns; showMatch computes the same
// shift for a match.
std::string displayRow(const Viewer& v, std::string_view line)
{
    if (v.info->kind != ArchiveKind::ToDo || !v.option)
        return std::string(line);
    // The stamp, a blank, then columns 0-199.
    const std::size_t stamp = v.info->stampColumn;
    std::string row(line.substr(stamp + 1, archive::stamp::kLength - 1));
    row += ' ';
    row += line.substr(0, stamp);
    return row;
}

void drawHeading(Viewer& v)
{
    if (!canDraw(v))
        return;
    const int colour = colourOf(v.look().headingColour), back = colourOf(ColourSlot::PanelFaces);
    for (int r = 0; r < 2; ++r)
        drawText(v, kTextX, kHeadingY[r], visible(v, displayRow(v, v.headingRows[static_cast<std::size_t>(r)])), colour,
                 back);
}

void drawRows(Viewer& v)
{
    if (!canDraw(v))
        return;
    // The rows are about to be painted over, which removes the match's box from the screen. A
    // caller that wants a highlight must set it again afterwards, as showMatch and paintViewer do.
    v.highlight.reset();
    const int text = colourOf(ColourSlot::InputAreaText), plain = colourOf(ColourSlot::InputAreaBackground);
    const bool colourLines = v.info->kind == ArchiveKind::Diary && v.option;
    // The first row shown has no row above it to follow, so an undated line there gets the plain
    // background.
    int previous = plain;
    for (int i = 0; i < ViewState::kRows; ++i) {
        const int at = v.view.topLine() + i;
        const int y = kFirstRowY - kRowHeight * i;
        // Rows past the last line are blanked, which wipes what a longer file or an earlier
        // position left there.
        if (!v.loaded() || at >= v.table.count()) {
            drawText(v, kTextX, y, std::string(ViewState::kColumns, ' '), text, plain);
            continue;
        }
        const std::string_view line = v.table.line(at);
        int back = plain;
        if (colourLines) {
            back = lineBackground(line, previous);
            // The inherited colour is passed on too, so a run of undated lines shares the colour
            // of the dated line above it.
            previous = back;
        }
        drawText(v, kTextX, y, visible(v, displayRow(v, line)), text, back);
    }
}

// The marker is blanked at the row where it was last drawn, then drawn at the cursor's row.
// markerRow records what is on the screen and is changed only here, between the two steps.
void drawMarker(Viewer& v)
{
    if (!canDraw(v))
        return;
    const int colour = colourOf(ColourSlot::InputAreaBackground), back = colourOf(ColourSlot::PanelFaces);
    drawText(v, kMarkerX, kFirstRowY - kRowHeight * v.markerRow, " ", colour, back);
    v.markerRow = v.view.cursorRow();
    // kMarker is a single character without a terminator, so its length is given.
    drawText(v, kMarkerX, kFirstRowY - kRowHeight * v.markerRow, std::string_view(&kMarker, 1), colour, back);
}

// Exclusive-or inverts what is there, so drawing the same match twice would remove it again. It
// has to follow a fresh drawing of the rows.
void drawHighlight(Viewer& v)
{
    if (!canDraw(v) || !v.highlight)
        return;
    const auto& h = *v.highlight;
    // A match running past the right edge is cut: 10 characters from column 66 leave 4.
    const int length = std::min(h.length, ViewState::kColumns - h.column);
    if (length <= 0)
        return;
    // Column 3 of row 2 gives x = 26 + 24 = 50 and y = 258 - 4 - 28 = 226.
    const int x = kTextX + kCellWidth * h.column, y = kFirstRowY - kDescent - kRowHeight * h.row;
    v.ps->setMix(gfx::Mix::ExclusiveOr);
    v.ps->setColour(colourOf(ColourSlot::InputAreaBackground));
    v.ps->move({x, y});
    v.ps->box({x + kCellWidth * length - 1, y + kRowHeight - 1}, gfx::BoxStyle::Fill);
    // fillBox does not set the mix, so a box filled later would otherwise be drawn in exclusive-or
    // as well.
    v.ps->setMix(gfx::Mix::Overpaint);
}

void paintViewer(Viewer& v)
{
    if (!canDraw(v))
        return;
    const auto r = platform::windowRect(v.client);
    // The boxes are filled from back to front, each covering part of the one before. Without a
    // window rectangle the corner 605, 323 stands in, that of the fixed 606 by 324 client.
    fillBox(v, {0, 0, r ? r->width() - 1 : 605, r ? r->height() - 1 : 323}, colourOf(ColourSlot::WindowBackground));
    fillBox(v, kEdges, colourOf(ColourSlot::PanelEdges));
    fillBox(v, kFace, colourOf(ColourSlot::PanelFaces));
    fillBox(v, kRowsArea, colourOf(ColourSlot::InputAreaBackground));
    // A copy is taken because drawRows clears the highlight.
    const auto highlight = v.highlight;
    drawHeading(v);
    drawRows(v);
    drawMarker(v);
    // A repaint keeps a match found just before it.
    v.highlight = highlight;
    drawHighlight(v);
}

// While minimised the viewer is its desktop icon: the panel with a few
// rows of text lines.
void paintViewerIcon(Viewer& v)
{
    const auto r = platform::windowRect(v.client);
    // canDraw does not serve here, as it refuses a minimised viewer. Below 8 by 8 there is no room
    // for the inner boxes.
    if (!v.ps || !r || r->width() < 8 || r->height() < 8)
        return;
    const int w = r->width(), h = r->height();
    fillBox(v, {0, 0, w - 1, h - 1}, colourOf(ColourSlot::PanelEdges));
    fillBox(v, {2, 2, w - 3, h - 3}, colourOf(ColourSlot::InputAreaBackground));
    // Lines two units high, five apart, from the top down: a height of 40 gives them at y 32, 27,
    // 22, 17, 12 and 7.
    for (int y = h - 8; y > 4; y -= 5)
        fillBox(v, {5, y, w - 6, y + 1}, colourOf(ColourSlot::InputAreaText));
}

}  // namespace utilities::window
