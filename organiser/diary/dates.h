// Date arithmetic shared by the calendar, the monthly summary, the diary
// page, propagation and the alarms: the weekday routine, month lengths, the
// 42-cell month grid and the two numbering conventions (weekday number
// 1 Sunday .. 7 Saturday; day index 0 Saturday .. 6 Friday, 7 every day).
#pragma once

#include <string>

namespace organiser {

inline constexpr int kDayIndexEveryDay = 7;

// The two-digit year window of every stored date: 89-99 are 1989-1999,
// 00-88 are 2000-2088.
inline constexpr int kFirstYear = 1989;
inline constexpr int kLastYear = 2088;

bool isLeapYear(int year);

// 1 = Sunday .. 7 = Saturday, for any Gregorian date from 1500 on.
int weekday(int day, int month, int year);

// Days in `month` (1..12) of `year`; 0 for a month out of range.
int monthLength(int month, int year);

// The day index of a weekday number: 0 Saturday, 1 Sunday .. 6 Friday.
inline int dayIndexOfWeekday(int weekdayNumber) { return weekdayNumber % 7; }

// "Saturday" .. "Friday", "Every Day" from the string table.
std::string dayName(int dayIndex);

// Two-digit year of the files and its full year through the window.
int fullYearOfTwoDigits(int yy);
inline bool yearInWindow(int year) { return year >= kFirstYear && year <= kLastYear; }

// Whether d/m/y is a real date.
bool isValidDate(int day, int month, int year);

// The calendar's month: 42 cells of six rows by seven columns (column 0
// Sunday). A cell holds the day number as "%2d" or two blanks.
struct MonthGrid {
    static constexpr int kCells = 42;
    char cells[kCells][3] = {};  // cell c (1..42) is cells[c - 1]
    int month = 0;
    int year = 0;
    int firstCell = 0;  // the cell of the 1st, equal to its weekday number
    int length = 0;     // days of the month

    // Fills the grid for `month` of `year`.
    void build(int month, int year);
    // The text of cell 1..42 ("%2d" or two blanks).
    std::string cellText(int cell) const;
    // The day of cell 1..42, 0 outside the month.
    int dayOfCell(int cell) const;
    int cellOfDay(int day) const { return firstCell + day - 1; }
    static int rowOfCell(int cell) { return (cell - 1) / 7; }
    static int columnOfCell(int cell) { return (cell - 1) % 7; }
};
static_assert(sizeof(MonthGrid::cells) == 126, "42 cells of 3 bytes");

}  // namespace organiser
