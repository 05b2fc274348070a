// The archive sort: the stored orders it accepts, the keys of each field
// (diary dates with their times, month names, day numbers, to-do dates in
// the national order with two-digit years, stamps) and sorting a table.
#include <gtest/gtest.h>

#include "utilities/archive/archive_sort.h"
#include "utilities/archive/tests/archive_fixtures.h"

namespace utilities::testing {
namespace {

// A stored order and the order that must be used for it. Each digit names a sort field, first
// level first; 3 for the diary and 4 for the to-do list mean no field.
struct OrderCase {
    const char* name;
    ArchiveKind kind;
    std::string stored;
    std::string used;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// OrderCase.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class StoredSortOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(StoredSortOrder, ValidOrDefault)
{
    EXPECT_EQ(sortOrderOrDefault(GetParam().kind, GetParam().stored), GetParam().used);
}

// A valid order comes back unchanged, even with a field repeated as in 000; none at the first
// level, a field after none, a wrong length or a foreign character gives the default, 033 or 1444.
// The case names become part of the test names, so they must be unique and without blanks.
INSTANTIATE_TEST_SUITE_P(Cases, StoredSortOrder,
                         ::testing::Values(OrderCase{"DiaryValid", ArchiveKind::Diary, "213", "213"},
                                           OrderCase{"DiaryRepeatsAField", ArchiveKind::Diary, "000", "000"},
                                           OrderCase{"DiaryFirstNone", ArchiveKind::Diary, "333", "033"},
                                           OrderCase{"DiaryFieldAfterNone", ArchiveKind::Diary, "031", "033"},
                                           OrderCase{"DiaryShort", ArchiveKind::Diary, "03", "033"},
                                           OrderCase{"DiaryToDoCode", ArchiveKind::Diary, "043", "033"},
                                           OrderCase{"DiaryEmpty", ArchiveKind::Diary, "", "033"},
                                           OrderCase{"ToDoValid", ArchiveKind::ToDo, "3204", "3204"},
                                           OrderCase{"ToDoLong", ArchiveKind::ToDo, "14440", "1444"},
                                           OrderCase{"ToDoLetter", ArchiveKind::ToDo, "1a44", "1444"},
                                           OrderCase{"ToDoFieldAfterNone", ArchiveKind::ToDo, "1424", "1444"}),
                         [](const auto& info) { return info.param.name; });

// The table's lines after sorting `data` by `order`, as the first
// `width` characters of each from `column`.
std::vector<std::string> sorted(const ArchiveKindInfo& kind, const std::string& data, std::string_view order,
                                std::size_t column, std::size_t width, const SortContext& context = englishMonths())
{
    LineTable t(kind);
    // EXPECT, because ASSERT cannot be used in a function that returns a value; after a failed
    // load the table is empty and so is the result.
    EXPECT_EQ(t.load(data), TableLoad::Loaded);
    sortLines(t, order, context);
    std::vector<std::string> out;
    // line(i) is a view into t, which ends with this function, so each piece is copied into a
    // string.
    for (int i = 0; i < t.count(); ++i)
        out.emplace_back(t.line(i).substr(column, width));
    return out;
}

using Lines = std::vector<std::string>;

// The order 033 names the date alone, yet entries of one day fall in order by start and then end
// time: the times belong to the date key. A blank time precedes 08:00, and 12 Jan precedes 2 Feb
// although its day is greater.
TEST(ArchiveSort, DiaryDateThenStartAndEndTimes)
{
    const std::string data = lines({
        diaryLine({.day = 2, .month = "Feb", .year = 2026, .start = "09:00", .description = "b"}),
        diaryLine({.day = 12, .month = "Jan", .year = 2026, .description = "c"}),
        diaryLine({.day = 2, .month = "Feb", .year = 2026, .start = "08:00", .end = "12:00", .description = "a2"}),
        diaryLine({.day = 2, .month = "Feb", .year = 2026, .start = "08:00", .end = "09:00", .description = "a1"}),
        diaryLine({.day = 2, .month = "Feb", .year = 2026, .description = "untimed"}),
        diaryLine({.day = 31, .month = "Dec", .year = 1999, .description = "old"}),
    });
    EXPECT_EQ(sorted(kDiaryArchive, data, "033", 40, 7),
              (Lines{"old    ", "c      ", "untimed", "a1     ", "a2     ", "b      "}));
}

// Xyz 2026 falls after 31 Dec 2026 but before 1 Jan 2027, so an unknown month still ranks within
// its year.
TEST(ArchiveSort, UnknownMonthAfterDecemberAndDaysOfOneDigit)
{
    const std::string data = lines({
        diaryLine({.day = 9, .month = "Xyz", .year = 2026, .description = "unknown"}),
        diaryLine({.day = 31, .month = "Dec", .year = 2026, .description = "dec"}),
        diaryLine({.day = 10, .month = "Mar", .year = 2026, .description = "10 mar"}),
        diaryLine({.day = 9, .month = "Mar", .year = 2026, .description = "9 mar"}),
        diaryLine({.day = 1, .month = "Jan", .year = 2027, .description = "next"}),
    });
    EXPECT_EQ(sorted(kDiaryArchive, data, "033", 40, 7),
              (Lines{"9 mar  ", "10 mar ", "dec    ", "unknown", "next   "}));
}

// All three entries share the default date. The am or pm letter outweighs the hour: 08:00a
// precedes 01:00p, which the digits alone would reverse.
TEST(ArchiveSort, TwelveHourTimesSortAmBeforePm)
{
    const std::string data = lines({
        diaryLine({.start = "01:00", .startAmPm = 'p', .description = "afternoon"}),
        diaryLine({.start = "08:00", .startAmPm = 'a', .description = "morning"}),
        diaryLine({.description = "untimed"}),
    });
    EXPECT_EQ(sorted(kDiaryArchive, data, "033", 40, 9), (Lines{"untimed  ", "morning  ", "afternoon"}));
}

TEST(ArchiveSort, DescriptionThenArchiveDate)
{
    const std::string data = lines({
        diaryLine({.description = "same", .stamp = stampText(3, "Jan", 2027, "08:00:00")}),
        diaryLine({.description = "same", .stamp = stampText(24, "Dec", 2026, "20:15:01")}),
        diaryLine({.description = "Same", .stamp = stampText(1, "Feb", 2026, "00:00:00")}),
        diaryLine({.description = "same", .stamp = stampText(24, "Dec", 2026, "20:15:00")}),
    });
    // Bytes, not letters: "S" before "s"; equal descriptions by their stamps.
    EXPECT_EQ(
        sorted(kDiaryArchive, data, "123", 221, 20),
        (Lines{stampText(1, "Feb", 2026, "00:00:00").substr(1), stampText(24, "Dec", 2026, "20:15:00").substr(1),
               stampText(24, "Dec", 2026, "20:15:01").substr(1), stampText(3, "Jan", 2027, "08:00:00").substr(1)}));
    // By stamp alone, 3 Jan 2027 comes last although " 3" sorts before "24" as text: the stamp is
    // compared as a date. Column 221 skips its leading blank.
    EXPECT_EQ(sorted(kDiaryArchive, data, "233", 221, 2), (Lines{" 1", "24", "24", " 3"}));
}

TEST(ArchiveSort, ToDoDatesInTheNationalOrderWithTwoDigitYears)
{
    // Day-month-year: 31/12/89 before 01/01/90; 2026 after 1999; no date first.
    const std::string dmy =
        lines({toDoLine("1", "01/01/90", "b"), toDoLine("1", "05/03/26", "d"), toDoLine("1", "31/12/89", "a"),
               toDoLine("1", "", "none"), toDoLine("1", "31/12/99", "c")});
    EXPECT_EQ(sorted(kToDoArchive, dmy, "1444", 20, 4, englishMonths('1')),
              (Lines{"none", "a   ", "b   ", "c   ", "d   "}));
    // Read month first, these are 31 Dec 1999, 2 Jan 2000 and 1 Feb 1999, so year 00 follows 99.
    const std::string mdy =
        lines({toDoLine("1", "12/31/99", "b"), toDoLine("1", "01/02/00", "c"), toDoLine("1", "02/01/99", "a")});
    EXPECT_EQ(sorted(kToDoArchive, mdy, "1444", 20, 1, englishMonths('0')), (Lines{"a", "b", "c"}));
    // 88 falls after 26 here, while 89 falls before 90 in the day-first case: 88 counts as 2088
    // and 89 as 1989, so the century changes between them.
    const std::string ymd =
        lines({toDoLine("1", "26-01-02", "b"), toDoLine("1", "99-12-31", "a"), toDoLine("1", "88-01-01", "c")});
    EXPECT_EQ(sorted(kToDoArchive, ymd, "1444", 20, 1, englishMonths('2')), (Lines{"a", "b", "c"}));
}

// 0123 compares priority, date, description and stamp in turn: y leads by priority, z by its 2025
// date, and the two x lines, equal in the first three, are settled by one second in their stamps.
TEST(ArchiveSort, ToDoFourLevels)
{
    const std::string data = lines({
        toDoLine("2", "26-01-01", "x", stampText(2, "Nov", 2026, "10:00:02")),
        toDoLine("1", "26-01-01", "y"),
        toDoLine("2", "26-01-01", "x", stampText(2, "Nov", 2026, "10:00:01")),
        toDoLine("2", "25-01-01", "z"),
    });
    EXPECT_EQ(sorted(kToDoArchive, data, "0123", 3, 1), (Lines{"1", "2", "2", "2"}));
    LineTable t(kToDoArchive);
    ASSERT_EQ(t.load(data), TableLoad::Loaded);
    sortLines(t, "0123", englishMonths());
    EXPECT_EQ(t.line(1).substr(20, 1), "z");
    // The stamp starts at column 200 and its time 13 characters later.
    EXPECT_EQ(t.line(2).substr(213, 8), "10:00:01");
    EXPECT_EQ(t.line(3).substr(213, 8), "10:00:02");
}

}  // namespace
}  // namespace utilities::testing
