// The summary's geometry: bars of entries, the rulers, the day tint, the
// strip and label places and the click test.
#include "organiser/summary/summary_layout.h"

#include <gtest/gtest.h>

using namespace organiser;
using namespace organiser::summary;

namespace {

// An index entry with times given as hour and minute (-1: none).
DiaryIndexEntry entry(int startHour, int startMinute, int endHour = -1, int endMinute = 0, char mark = ' ')
{
    DiaryIndexEntry e;
    e.year = 89;
    e.month = 10;
    e.day = 9;
    if (startHour >= 0) {
        // Hours are stored one up, 00:00 as 1 and 23:00 as 24, which keeps midnight apart from an
        // entry without a time; that one keeps the field's default.
        e.startHour = static_cast<std::uint8_t>(startHour + 1);
        e.startMinute = static_cast<std::uint8_t>(startMinute);
    }
    if (endHour >= 0) {
        e.endHour = static_cast<std::uint8_t>(endHour + 1);
        e.endMinute = static_cast<std::uint8_t>(endMinute);
    }
    e.dayMark = mark;
    return e;
}

}  // namespace

// Times round down to half hours of 8 units each: 09:00 is half hour 18, so x is 18 * 8 = 144, and
// 10:30 is 21, so the length is 3. An end in the first half hour of the day counts as 48, which
// makes 20:00 to 00:29 48 - 40 = 8 long. Lengths below 2, and ends that are missing or too early,
// become 2.
TEST(SummaryBar, StartAndLengthInHalfHours)
{
    struct Case {
        const char* name;
        DiaryIndexEntry e;
        int x, length;
    };
    const Case cases[] = {
        {"09:00-10:30", entry(9, 0, 10, 30), 144, 3},
        {"start without end", entry(9, 0), 144, 2},
        {"untimed at midnight", entry(-1, 0), 0, 2},
        {"ending 00:00 runs to the end of the day", entry(22, 0, 0, 0), 352, 4},
        {"ending 00:29 counts as midnight too", entry(20, 0, 0, 29), 320, 8},
        {"minutes round down to the half hour", entry(9, 29, 10, 59), 144, 3},
        {"a half-hour entry is drawn two long", entry(9, 30, 10, 0), 152, 2},
        {"ending before the start", entry(10, 0, 9, 0), 160, 2},
        {"the last half hour", entry(23, 45), 376, 2},
        {"a whole day from midnight", entry(0, 0, 0, 0), 0, 48},
    };
    for (const Case& c : cases) {
        const Bar b = barOf(c.e);
        EXPECT_EQ(b.x(), c.x) << c.name;
        EXPECT_EQ(b.length, c.length) << c.name;
    }
}

TEST(SummaryRuler, TwoCharactersAnHour)
{
    const std::string_view h24 = rulerText(false), h12 = rulerText(true);
    EXPECT_EQ(h24.substr(0, 6), "0 1 2 ");
    // Hour h starts at character 2 * h, so a two-digit hour touches the next one: "12" and "1 "
    // give "121 ".
    EXPECT_EQ(h24.substr(2 * 13, 2), "13");
    EXPECT_EQ(h12.substr(0, 7), "121 2 3");
    // Twelve, then one to eleven, twice.
    EXPECT_EQ(h12.substr(0, 24), h12.substr(24, 24));
    EXPECT_EQ(h12.substr(2 * 13, 2), "1 ");
    EXPECT_EQ(h12.substr(2 * 23, 2), "11");
    // Two characters for each of 24 hours and one that closes the day make 49. A colon marks every
    // third hour, at characters 0 and 6.
    EXPECT_EQ(kHourGrid.size(), 49u);
    EXPECT_EQ(kHourGrid.substr(0, 7), ": . . :");
}

// Untimed entries with a mark set the tint, a later one replacing an earlier one; a space means no
// tint.
TEST(SummaryDayTint, LastMarkedUntimedEntryWins)
{
    struct Case {
        const char* name;
        std::vector<DiaryIndexEntry> entries;
        char tint;
    };
    const Case cases[] = {
        {"none", {entry(9, 0)}, ' '},
        {"untimed national holiday", {entry(-1, 0, -1, 0, 'N'), entry(9, 0)}, 'N'},
        {"the last one", {entry(-1, 0, -1, 0, 'H'), entry(-1, 0, -1, 0, 'T')}, 'T'},
        {"a marked timed entry tints only its bar", {entry(9, 0, -1, 0, 'H')}, ' '},
        {"unmarked after marked keeps the mark", {entry(-1, 0, -1, 0, 'H'), entry(-1, 0)}, 'H'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dayTint(c.entries), c.tint) << c.name;
}

TEST(SummaryLayout, StripsAndLabelsOfBothColumns)
{
    // y grows upwards and rows are 14 apart, so cell 21 lies 20 * 14 = 280 below cell 1. The right
    // column is stacked under the left in the picture, which puts cell 22 at 283.
    EXPECT_EQ(cellBaseline(1), 593);
    EXPECT_EQ(cellBaseline(21), 313);
    EXPECT_EQ(cellBaseline(22), 283);
    EXPECT_EQ(cellBaseline(42), 3);
    // On the client both columns line up with their labels.
    EXPECT_EQ(cellClientBaseline(1), 318);
    EXPECT_EQ(cellClientBaseline(22), 318);
    EXPECT_EQ(cellClientBaseline(42), 38);
    // Labels sit 2 below the baseline of their strip: 318 - 2 = 316.
    EXPECT_EQ(cellLabelY(1), 316);
    EXPECT_EQ(cellLabelY(42), 36);
    EXPECT_EQ(cellLabelX(21), 11);
    EXPECT_EQ(cellLabelX(22), 217);
}

// The cases lie on both sides of the edges: x 50 to 208 hits the left column and 256 to 414 the
// right, and the step from y 314 to 313 goes from cell 1 to cell 2.
TEST(SummaryLayout, ClickSelectsRowAndColumn)
{
    struct Case {
        int x, y, cell;
    };
    const Case cases[] = {
        {50, 327, 1}, {208, 36, 21}, {256, 327, 22}, {414, 36, 42}, {100, 313, 2}, {100, 314, 1},
        {49, 200, 0}, {209, 200, 0}, {230, 200, 0},  {415, 200, 0}, {100, 35, 0},  {100, 328, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cellAt(c.x, c.y), c.cell) << c.x << "," << c.y;
}

TEST(SummaryLayout, TimeMarkAndTheVisibleHours)
{
    EXPECT_EQ(timeMarkX(9, 0), 144);
    // An hour is 16 units and fractions are dropped: 59 * 16 / 60 is 15, and 144 + 15 = 159.
    EXPECT_EQ(timeMarkX(9, 59), 159);
    EXPECT_EQ(timeMarkX(23, 59), 383);
    // Scrolled to 14 the hours 14-24 show.
    EXPECT_TRUE(shownAt(timeMarkX(14, 0), 14));
    EXPECT_TRUE(shownAt(timeMarkX(23, 59), 14));
    EXPECT_FALSE(shownAt(timeMarkX(13, 59), 14));
    // From hour 8 the panel shows x 128 to 287; 17:59 falls on 287 and 18:00 on 288, just outside.
    EXPECT_TRUE(shownAt(timeMarkX(17, 59), 8));
    EXPECT_FALSE(shownAt(timeMarkX(18, 0), 8));
    EXPECT_EQ(iconSliceX(100), 100);
    // The slice is 32 wide, so its start stops at 384 - 32 = 352.
    EXPECT_EQ(iconSliceX(383), 352);
}
