// Date arithmetic: weekdays, leap years, month grids, day names, today.
#include "organiser/diary/dates.h"
#include "organiser/diary/today.h"

#include <gtest/gtest.h>

using namespace organiser;

// Checks the calendar arithmetic the diary relies on, from single dates up to the state kept for
// today. Weekdays run from 1 for Sunday to 7 for Saturday, and the month grid builds on them: the
// weekday of the 1st is the cell it occupies, so day d sits in cell firstCell + d - 1. Day indexes
// count from Saturday as 0 instead, and the tests for the grid, the day names and today pin down
// how the two numberings meet.
TEST(Weekday, KnownDates)
{
    struct Case {
        int d, m, y, weekday;
        const char* name;
    };
    const Case cases[] = {
        {21, 12, 1989, 5, "a Thursday"},
        {1, 1, 2000, 7, "a Saturday in a leap January"},
        {1, 3, 1900, 5, "1900 is no leap year"},
        {28, 2, 1900, 4, "February of a century year"},
        {29, 2, 2000, 3, "leap day of a 400th year"},
        {1, 1, 1500, 2, "first year of the range"},
        {22, 12, 2026, 3, "a Tuesday of the 21st century"},
        {31, 12, 2088, 6, "last day of the window"},
        {1, 3, 2100, 2, "2100 is no leap year"},
        {1, 2, 2024, 5, "a leap February"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(weekday(c.d, c.m, c.y), c.weekday) << c.name;
}

TEST(Weekday, MatchesASevenDayCycleOverThe1989To2088Window)
{
    // 1 January 1989 was a Sunday; every later day moves one step on.
    int expected = 1;
    for (int y = kFirstYear; y <= kLastYear; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= monthLength(m, y); ++d) {
                // A fatal assertion, since one wrong weekday would otherwise be followed by a
                // flood of failures across the hundred years.
                ASSERT_EQ(weekday(d, m, y), expected) << d << "/" << m << "/" << y;
                // Steps 1 to 7 and wraps: 7 % 7 + 1 gives 1, Sunday after Saturday.
                expected = expected % 7 + 1;
            }
}

TEST(MonthLength, LeapYears)
{
    EXPECT_EQ(monthLength(2, 2000), 29);
    EXPECT_EQ(monthLength(2, 1900), 28);
    EXPECT_EQ(monthLength(2, 2100), 28);
    EXPECT_EQ(monthLength(2, 2024), 29);
    EXPECT_EQ(monthLength(2, 2026), 28);
    EXPECT_EQ(monthLength(4, 2026), 30);
    EXPECT_EQ(monthLength(12, 2026), 31);
    // A month past December has length 0, so a loop over its days runs no times.
    EXPECT_EQ(monthLength(13, 2026), 0);
}

TEST(MonthGrid, MonthStartingOnSaturdayUsesSixRows)
{
    MonthGrid grid;
    grid.build(7, 1989);  // 1 July 1989 was a Saturday
    EXPECT_EQ(grid.firstCell, 7);
    EXPECT_EQ(grid.cellText(6), "  ");
    EXPECT_EQ(grid.cellText(7), " 1");
    EXPECT_EQ(grid.cellText(8), " 2");
    // The 31st lands in cell 7 + 31 - 1 = 37.
    EXPECT_EQ(grid.cellText(37), "31");
    EXPECT_EQ(grid.cellText(38), "  ");
    // Rows and columns count from 0 while cells count from 1: (37 - 1) / 7 is row 5, remainder 1
    // is the column.
    EXPECT_EQ(MonthGrid::rowOfCell(37), 5);
    EXPECT_EQ(MonthGrid::columnOfCell(37), 1);
    EXPECT_EQ(grid.dayOfCell(37), 31);
    EXPECT_EQ(grid.dayOfCell(38), 0);
}

TEST(MonthGrid, MonthStartingOnSundayAndLeapFebruary)
{
    MonthGrid grid;
    grid.build(10, 1989);  // 1 October 1989 was a Sunday
    EXPECT_EQ(grid.firstCell, 1);
    EXPECT_EQ(grid.cellText(1), " 1");
    EXPECT_EQ(grid.cellText(10), "10");
    EXPECT_EQ(grid.cellText(31), "31");
    EXPECT_EQ(grid.cellText(32), "  ");

    // The same grid is built again, so cell 30, which held October's 30th, must turn blank.
    grid.build(2, 2004);  // Sunday 1 February, 29 days
    EXPECT_EQ(grid.firstCell, 1);
    EXPECT_EQ(grid.length, 29);
    EXPECT_EQ(grid.cellText(29), "29");
    EXPECT_EQ(grid.cellText(30), "  ");
    grid.build(2, 2026);  // Sunday 1 February, 28 days: four rows
    EXPECT_EQ(grid.cellText(28), "28");
    EXPECT_EQ(grid.cellText(29), "  ");
}

TEST(DayIndex, SaturdayIsZeroSundayIsOne)
{
    // The index equals the weekday modulo 7: only Saturday changes, from 7 to 0.
    EXPECT_EQ(dayIndexOfWeekday(weekday(1, 7, 1989)), 0);
    EXPECT_EQ(dayIndexOfWeekday(weekday(2, 7, 1989)), 1);
    EXPECT_EQ(dayIndexOfWeekday(weekday(7, 7, 1989)), 6);
    EXPECT_EQ(dayName(0), "Saturday");
    EXPECT_EQ(dayName(6), "Friday");
    EXPECT_EQ(dayName(kDayIndexEveryDay), "Every Day");
}

TEST(TwoDigitYears, Window)
{
    // The century turns between 88 and 89, so both edges are checked.
    EXPECT_EQ(fullYearOfTwoDigits(89), 1989);
    EXPECT_EQ(fullYearOfTwoDigits(99), 1999);
    EXPECT_EQ(fullYearOfTwoDigits(0), 2000);
    EXPECT_EQ(fullYearOfTwoDigits(26), 2026);
    EXPECT_EQ(fullYearOfTwoDigits(88), 2088);
}

TEST(Today, CellAndDayIndexFollowTheGrid)
{
    TodayState today;
    setToday(today, 22, 12, 2026);  // a Tuesday; 1 December 2026 is a Tuesday
    EXPECT_EQ(today.grid.firstCell, 3);
    // Cell 3 + 22 - 1 = 24, and 24 % 7 = 3 is also the day index.
    EXPECT_EQ(today.todayCell, 24);
    EXPECT_EQ(today.todayDayIndex, 3);
    EXPECT_EQ(dayIndexOfWeekday(weekday(22, 12, 2026)), today.todayDayIndex);
    EXPECT_EQ(today.selectedCell, today.todayCell);
    EXPECT_EQ(today.displayedMonth, 12);
    EXPECT_EQ(today.displayedYear, 2026);

    // Cell 7 + 29 - 1 = 35 is a multiple of 7, the case where the index must be 0 and not 7.
    setToday(today, 29, 7, 1989);  // a Saturday
    EXPECT_EQ(today.todayDayIndex, 0);
}
