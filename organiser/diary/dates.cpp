// Weekday routine, month lengths and the month grid.
#include "organiser/diary/dates.h"

#include "platform/core/strings.h"

#include <array>

namespace organiser {

namespace {

constexpr std::array<int, 12> kMonthLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Days before each month in a common year, modulo 7: March follows 59 days, which leaves 3.
constexpr std::array<int, 12> kMonthKeys = {0, 3, 3, 6, 1, 4, 6, 2, 5, 0, 3, 5};
constexpr int kDayNameString = 731;  // 731 Saturday .. 737 Friday, 738 Every Day

}  // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Adds the shifts of month, year, day and century modulo 7. For 1 January 2000 the century is 5
// and its key (2 + 25) % 7 = 6; the sum 0 + 0 + 0 + 1 + 6 = 7 gives w = 1, and the leap-year step
// turns that into 7, Saturday.
int weekday(int day, int month, int year)
{
    if (month < 1 || month > 12)
        return 0;
    const int century = (year - 1500) / 100;
    const int centuryKey = ((century + 3) / 4 + 5 * century) % 7;
    const int yy = year % 100;
    const int sum = kMonthKeys[month - 1] + yy / 4 + yy + day + centuryKey;
    int w = sum % 7 + 1;
    // The year terms already count the leap day from 1 January, so dates before it must go back
    // one weekday.
    if (month <= 2 && isLeapYear(year)) {
        --w;
        if (w == 0)
            w = 7;
    }
    return w;
}

int monthLength(int month, int year)
{
    if (month < 1 || month > 12)
        return 0;
    if (month == 2)
        return isLeapYear(year) ? 29 : 28;
    return kMonthLengths[month - 1];
}

std::string dayName(int dayIndex)
{
    if (dayIndex < 0 || dayIndex > kDayIndexEveryDay)
        return {};
    return platform::loadString(kDayNameString + dayIndex, 10).value_or(std::string());
}

// 89 gives 1989 and 88 gives 2088.
int fullYearOfTwoDigits(int yy) { return yy >= kFirstYear % 100 ? 1900 + yy : 2000 + yy; }

bool isValidDate(int day, int month, int year)
{
    return month >= 1 && month <= 12 && day >= 1 && day <= monthLength(month, year);
}

void MonthGrid::build(int m, int y)
{
    month = m;
    year = y;
    // Column 0 is Sunday, so the weekday number is also the 1-based cell of the 1st. A month out
    // of range gives 0 here and length 0, and the day loop then writes nothing.
    firstCell = weekday(1, m, y);
    length = monthLength(m, y);
    for (auto& cell : cells) {
        cell[0] = ' ';
        cell[1] = ' ';
        cell[2] = '\0';
    }
    // "%2d" of the day number.
    for (int n = 1; n <= length; ++n) {
        // Cells count from 1 and so do days, hence the - 2. The highest index is 7 + 31 - 2 = 36,
        // within the 42 cells.
        char* cell = cells[firstCell + n - 2];
        cell[0] = n >= 10 ? static_cast<char>('0' + n / 10) : ' ';
        cell[1] = static_cast<char>('0' + n % 10);
    }
}

std::string MonthGrid::cellText(int cell) const
{
    if (cell < 1 || cell > kCells)
        return {};
    return std::string(cells[cell - 1], 2);
}

int MonthGrid::dayOfCell(int cell) const
{
    // Inverse of cellOfDay: with the 1st in cell 7, cell 7 gives 1 and cell 6 gives 0.
    const int day = cell - firstCell + 1;
    return day >= 1 && day <= length ? day : 0;
}

}  // namespace organiser
