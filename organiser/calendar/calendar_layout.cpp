// Calendar geometry, hit tests and the look of a day.
#include "organiser/calendar/calendar_layout.h"

namespace organiser::calendar {

namespace {

// Converts cell numbers 1..42 and button numbers 0..3 into boxes and text positions, and converts
// mouse points back into cells or bar actions. Heights are subtracted from h, so the layout hangs
// from the top of the client whatever its height, while x is fixed. The hit tests repeat the
// numbers of the drawing boxes instead of calling them, so a button that moves must be changed in
// both places. dayLook stands apart from the geometry and reduces a day's index entries to one
// surround and one day type.
constexpr int kNavLeft[4] = {7, 54, 93, 132};
constexpr int kNavRight[4] = {47, 86, 125, 172};
constexpr int kNavInnerLeft[4] = {8, 55, 94, 133};
constexpr int kNavInnerRight[4] = {44, 83, 122, 169};
constexpr int kNavTextX[4] = {9, 57, 95, 134};

// Cells count from 1 along the rows, so cell 9 gives column 8 % 7 = 1 and row 8 / 7 = 1.
int column(int cell) { return (cell - 1) % 7; }
int row(int cell) { return (cell - 1) / 7; }

// Column of a grid x: the buttons with the gaps between them.
int columnAt(int x)
{
    if (x < 26)
        return 0;
    if (x > 32 && x <= 50)
        return 1;
    if (x > 56 && x <= 74)
        return 2;
    if (x > 80 && x <= 98)
        return 3;
    if (x > 104 && x <= 122)
        return 4;
    if (x > 128 && x <= 146)
        return 5;
    if (x > 152)
        return 6;
    return -1;
}

int rowAt(int y, int h)
{
    if (y > h - 64)
        return 0;
    if (y > h - 86 && y < h - 70)
        return 1;
    if (y > h - 108 && y < h - 92)
        return 2;
    if (y > h - 130 && y < h - 114)
        return 3;
    if (y > h - 152 && y < h - 136)
        return 4;
    if (y < h - 158)
        return 5;
    return -1;
}

}  // namespace

Box headingOuter(int h) { return {5, h - 45, 175, h - 7}; }
Box headingInner(int h) { return {6, h - 42, 172, h - 8}; }

Box cellBox(int cell, int h)
{
    const int k = column(cell), r = row(cell);
    return {7 + 24 * k, h - 67 - 22 * r, 28 + 24 * k, h - 47 - 22 * r};
}

Box cellCentre(int cell, int h)
{
    const Box b = cellBox(cell, h);
    return {b.x0 + 1, b.y0 + 3, b.x1 - 3, b.y1 - 1};
}

TextAt cellNumber(int cell, int h)
{
    const Box b = cellBox(cell, h);
    return {b.x0 + 1, b.y0 + 6};
}

// The same rectangle as cellCentre, so filling it leaves the surround's rim untouched.
Box highlightBox(int cell, int h)
{
    const int k = column(cell), r = row(cell);
    return {24 * k + 8, h - 22 * r - 64, 24 * k + 25, h - 22 * r - 48};
}

TextAt highlightNumber(int cell, int h)
{
    const int k = column(cell), r = row(cell);
    return {24 * k + 8, h - 22 * r - 61};
}

Box navOuter(int button, int h) { return {kNavLeft[button], h - 202, kNavRight[button], h - 182}; }
Box navInner(int button, int h) { return {kNavInnerLeft[button], h - 199, kNavInnerRight[button], h - 183}; }
TextAt navText(int button, int h) { return {kNavTextX[button], h - 195}; }
Box todayOuter(int h) { return {7, h - 226, 172, h - 206}; }
Box todayInner(int h) { return {8, h - 223, 169, h - 207}; }

int gridCellAt(int x, int y, int h)
{
    if (!(x > 8 && x < 170 && y >= h - 174 && y <= h - 48))
        return 0;
    const int c = columnAt(x), r = rowAt(y, h);
    if (c < 0 || r < 0)
        return 0;
    return r * 7 + c + 1;
}

NavHit navAt(int x, int y, int h)
{
    if (!(x > 7 && x < 170))
        return NavHit::None;
    // The ranges accept the inner boxes only; a click on a bar's border gives None.
    if (y >= h - 199 && y <= h - 183) {
        if (x <= 44)
            return NavHit::YearMinus;
        if (x > 54 && x <= 83)
            return NavHit::PreviousMonth;
        if (x > 93 && x <= 122)
            return NavHit::NextMonth;
        if (x > 132)
            return NavHit::YearPlus;
        return NavHit::None;
    }
    if (y >= h - 223 && y <= h - 207)
        return NavHit::Today;
    return NavHit::None;
}

DayLook dayLook(const DiaryIndex& index, int day, int month, int year)
{
    DayLook look;
    bool incomplete = false, completed = false;
    for (const DiaryIndexEntry& e : index.entriesOn(day, month, year)) {
        // An uncompleted holiday entry does not count as open work.
        if (e.completion == ' ' && (e.dayMark == ' ' || e.dayMark == kOutOfOffice))
            incomplete = true;
        if (e.completion != ' ')
            completed = true;
        if (e.dayMark == kOutOfOffice || e.dayMark == kNationalHoliday || e.dayMark == kPersonalHoliday)
            look.dayType = e.dayMark;
    }
    look.surround = incomplete ? Surround::Incomplete : completed ? Surround::Completed : Surround::Plain;
    return look;
}

}  // namespace organiser::calendar
