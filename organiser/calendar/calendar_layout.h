// The calendar's fixed layout, measured from the top of the client (H is
// the client height, y grows upwards): heading, the 42 day buttons, the
// navigation bar and the today bar, the mouse hit tests with their gaps,
// and the look of a day (surround and day type) taken from the diary
// index. Plain code.
#pragma once

#include "organiser/diary/diary_store.h"

namespace organiser::calendar {

// Inclusive corners, as the boxes are drawn.
struct Box {
    int x0, y0, x1, y1;
};

inline constexpr int kClientWidth = 180;
inline constexpr int kClientHeight = 234;

// The heading: outer box, inner box, the day letters and the month title.
Box headingOuter(int h);
Box headingInner(int h);
inline constexpr int kDayLettersX = 9;
inline int dayLettersY(int h) { return h - 39; }
inline int monthTitleY(int h) { return h - 21; }
// x of a centred text of `length` characters in the heading and today bar.
inline int monthTitleX(int length) { return 89 - 4 * length; }
inline int todayTextX(int length) { return 90 - 4 * length; }

// Day button of cell 1..42: the surround box, its centre and the number.
Box cellBox(int cell, int h);
Box cellCentre(int cell, int h);
struct TextAt {
    int x, y;
};
TextAt cellNumber(int cell, int h);
// The momentary highlight of a chosen day and its number.
Box highlightBox(int cell, int h);
TextAt highlightNumber(int cell, int h);

// The navigation bar's four buttons (0 year - 1, 1 previous month, 2 next
// month, 3 year + 1) and the today bar.
Box navOuter(int button, int h);
Box navInner(int button, int h);
TextAt navText(int button, int h);
Box todayOuter(int h);
Box todayInner(int h);
inline int todayTextY(int h) { return h - 219; }

// The grid cell 1..42 under a point, or 0 between and outside buttons.
int gridCellAt(int x, int y, int h);

enum class NavHit { None, YearMinus, PreviousMonth, NextMonth, YearPlus, Today };
// The bar under a point (tested where no day button was hit).
NavHit navAt(int x, int y, int h);

// What the entries of a day show on its button.
enum class Surround { Plain, Incomplete, Completed };
struct DayLook {
    Surround surround = Surround::Plain;
    char dayType = ' ';  // the DayMark 'T', 'N' or 'H' of the last marked entry, else blank
};
DayLook dayLook(const DiaryIndex& index, int day, int month, int year);

}  // namespace organiser::calendar
