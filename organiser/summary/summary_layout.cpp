// Geometry of the monthly summary's picture and client area.
#include "organiser/summary/summary_layout.h"

namespace organiser::summary {

namespace {

// Turns cell numbers, click points and diary entries into coordinates and colour marks, without
// drawing anything or keeping state. Cells 1 to 21 form the left column and 22 to 42 the right;
// leftColumn() and rowOf() reduce both to a row from 1, so one formula serves either column. y
// grows upwards, so lower rows have smaller values.
constexpr std::string_view kRuler24 = "0 1 2 3 4 5 6 7 8 9 1011121314151617181920212223  ";
constexpr std::string_view kRuler12 = "121 2 3 4 5 6 7 8 9 1011121 2 3 4 5 6 7 8 9 1011  ";
constexpr int kFirstLeftBaseline = 593;
constexpr int kFirstRightBaseline = 283;
// The picture's rows of the left column appear 275 units lower on the
// client, those of the right column 35 units higher.
constexpr int kLeftPictureToClient = kLeftPictureY - kPanelBottom;
constexpr int kRightPictureToClient = kPanelBottom;
constexpr int kClickBottom = 36, kClickTop = 327, kClickRowBase = 34;
constexpr int kLeftClickX0 = 50, kLeftClickX1 = 208, kRightClickX0 = 256, kRightClickX1 = 414;

bool leftColumn(int cell) { return cell <= kCellsPerColumn; }
int rowOf(int cell) { return leftColumn(cell) ? cell : cell - kCellsPerColumn; }

}  // namespace

std::string_view rulerText(bool twelveHour) { return twelveHour ? kRuler12 : kRuler24; }

int cellBaseline(int cell)
{
    const int first = leftColumn(cell) ? kFirstLeftBaseline : kFirstRightBaseline;
    return first - kRowPitch * (rowOf(cell) - 1);
}

// Brings both columns level: cell 1 goes from 593 to 318, and cell 22 from 283 to 318 as well.
int cellClientBaseline(int cell)
{
    return cellBaseline(cell) - (leftColumn(cell) ? kLeftPictureToClient : -kRightPictureToClient);
}

int cellPanelX(int cell) { return leftColumn(cell) ? kLeftPanelX : kRightPanelX; }

int cellLabelX(int cell) { return leftColumn(cell) ? kLeftLabelX : kRightLabelX; }

int cellLabelY(int cell) { return kFirstLabelY - kRowPitch * (rowOf(cell) - 1); }

int cellAt(int x, int y)
{
    if (y < kClickBottom || y > kClickTop)
        return 0;
    // The limits above keep this between 1 and 21: y 327 gives 21 - 20 and y 36 gives 21 - 0.
    const int row = kCellsPerColumn - (y - kClickRowBase) / kRowPitch;
    if (x >= kLeftClickX0 && x <= kLeftClickX1)
        return row;
    if (x >= kRightClickX0 && x <= kRightClickX1)
        return row + kCellsPerColumn;
    return 0;
}

Bar barOf(const DiaryIndexEntry& e)
{
    Bar bar;
    bar.start = e.hasStartTime() ? 2 * e.startHour24() + e.startMinute / 30 : 0;
    if (e.hasEndTime()) {
        int end = 2 * e.endHour24() + e.endMinute / 30;
        if (end == 0)
            end = 48;  // ending at midnight: to the end of the day
        bar.length = end - bar.start;
    }
    // Also covers entries without an end and ends before the start. 23:30 to midnight is 48 - 47 =
    // 1 and becomes 2, which drawBars needs for its two lead characters.
    if (bar.length < 2)
        bar.length = 2;
    return bar;
}

char dayTint(std::span<const DiaryIndexEntry> entries)
{
    char tint = ' ';
    for (const DiaryIndexEntry& e : entries) {
        // A timed entry colours just its own bar.
        if (e.hasStartTime())
            continue;
        if (e.dayMark == kPersonalHoliday || e.dayMark == kNationalHoliday || e.dayMark == kOutOfOffice)
            tint = e.dayMark;
    }
    return tint;
}

}  // namespace organiser::summary
