// The calendar: hit tests on and between its buttons, the look of a day
// from its entries, and the window through the test driver (pels of the
// day types and surrounds, typed days, navigation at the ends of the
// two-digit years, the diary page's question).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "organiser/calendar/calendar.h"
#include "organiser/calendar/calendar_layout.h"
#include "organiser/diarypage/diary_page.h"
#include "organiser/startup/main_diary.h"
#include "organiser/startup/startup_hooks.h"
#include "platform/testing/dialog_script.h"
#include "platform/testing/session.h"
#include "platform/win/frame.h"
#include "platform/win/window.h"

namespace organiser {
namespace {

using platform::testing::DialogScript;
using platform::testing::Session;
namespace cal = calendar;

// Tests the calendar at three levels: the hit tests as pure functions at the default client
// height, dayLook on an index built in memory, and the real window driven through a test session.
// Window tests put the clock and any diary file in place before open(), because the calendar takes
// up today's date and the entries as it opens. They then click, type or send commands, and check
// pel colours, the diary page and the warning sounds. Answers to message boxes are queued before
// the action that raises them.
constexpr int kH = cal::kClientHeight;

struct HitCase {
    const char* name;
    int x, y;
    // 0 stands for a point that hits no button.
    int cell;
};

class GridHits : public ::testing::TestWithParam<HitCase> {};

TEST_P(GridHits, FindTheButtonUnderThePoint)
{
    EXPECT_EQ(cal::gridCellAt(GetParam().x, GetParam().y, kH), GetParam().cell);
}

// Most points sit on or beside a limit. x = 8 fails the strict x > 8, 33 is the first pel of the
// second column and 50 its last. kH - 136 is in neither the fourth nor the fifth row. The last
// button gives 5 * 7 + 6 + 1 = 42. The lambda names each test after its case, so the names must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Calendar, GridHits,
    ::testing::Values(HitCase{"FirstButton", 15, kH - 55, 1}, HitCase{"LeftEdgeIsOutside", 8, kH - 55, 0},
                      HitCase{"GapBetweenColumns", 28, kH - 55, 0}, HitCase{"SecondColumnStart", 33, kH - 55, 2},
                      HitCase{"SecondColumnEnd", 50, kH - 55, 2}, HitCase{"GapAfterSecondColumn", 52, kH - 55, 0},
                      HitCase{"LastColumn", 160, kH - 55, 7}, HitCase{"RightEdgeIsOutside", 170, kH - 55, 0},
                      HitCase{"GapBetweenRows", 15, kH - 67, 0}, HitCase{"SecondRow", 15, kH - 78, 8},
                      HitCase{"RowFourBoundary", 15, kH - 136, 0}, HitCase{"LastRow", 160, kH - 170, 42},
                      HitCase{"BelowTheGrid", 160, kH - 175, 0}, HitCase{"TopOfTheGrid", 15, kH - 48, 1},
                      HitCase{"AboveTheGrid", 15, kH - 47, 0}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

struct NavCase {
    const char* name;
    int x, y;
    cal::NavHit hit;
};

class NavHits : public ::testing::TestWithParam<NavCase> {};

TEST_P(NavHits, FindTheBar) { EXPECT_EQ(cal::navAt(GetParam().x, GetParam().y, kH), GetParam().hit); }

// Both bars are accepted up to and including their limits: kH - 199 is the lowest line of the
// buttons and kH - 200 already misses. x = 7 is just left of the first accepted pel, 8.
INSTANTIATE_TEST_SUITE_P(Calendar, NavHits,
                         ::testing::Values(NavCase{"YearMinus", 20, kH - 190, cal::NavHit::YearMinus},
                                           NavCase{"GapAfterYearMinus", 50, kH - 190, cal::NavHit::None},
                                           NavCase{"PreviousMonth", 70, kH - 190, cal::NavHit::PreviousMonth},
                                           NavCase{"NextMonth", 100, kH - 190, cal::NavHit::NextMonth},
                                           NavCase{"GapBeforeYearPlus", 130, kH - 190, cal::NavHit::None},
                                           NavCase{"YearPlus", 150, kH - 199, cal::NavHit::YearPlus},
                                           NavCase{"BelowTheBar", 150, kH - 200, cal::NavHit::None},
                                           NavCase{"Today", 90, kH - 215, cal::NavHit::Today},
                                           NavCase{"LeftOfToday", 7, kH - 215, cal::NavHit::None}),
                         [](const ::testing::TestParamInfo<NavCase>& info) { return std::string(info.param.name); });

// --- Diary fixtures ------------------------------------------------------------------

DiaryLine entry(const char* description, char completion = ' ', char mark = ' ')
{
    DiaryLine line;
    line.setDescription(description);
    // Both marks are single characters at fixed places in the line's text, where the index entry
    // gets its completion and day mark from.
    line.text[line_pos::kCompletion] = completion;
    line.text[line_pos::kDayMark] = mark;
    return line;
}

struct Dated {
    int day, month, year;
    DiaryLine line;
};

void writeDiary(const std::filesystem::path& file, const std::vector<Dated>& entries)
{
    // Binary mode keeps the fixed-size records byte for byte, one after another. The stream closes
    // when the function returns, so the file is complete before the calendar opens.
    std::ofstream out(file, std::ios::binary);
    for (const Dated& e : entries) {
        DiaryRecord r;
        r.setDate(e.day, e.month, e.year);
        r.setLine(e.line);
        out.write(r.bytes, DiaryRecord::kSize);
    }
}

DiaryIndex indexOf(const std::vector<Dated>& entries)
{
    DiaryIndex index;
    index.clear();
    for (const Dated& e : entries) {
        DiaryRecord r;
        r.setDate(e.day, e.month, e.year);
        r.setLine(e.line);
        // The slot is chosen by the count before it is raised, so the first record gets slot 0 and
        // number 0.
        DiaryIndexEntry& slot = index.slots[index.recordCount];
        fillIndexEntry(slot, r, 'p');
        slot.setRecordNumber(index.recordCount++);
    }
    // Done before any lookup by date. Day 5 in the test below expects its two entries to keep
    // their order through this sort.
    index.sort();
    return index;
}

TEST(DayLookTest, SurroundAndDayTypeFromTheEntries)
{
    // Day 1 mixes an open and a completed entry. Day 5 has an uncompleted holiday, which is no
    // open work, next to a completed one, so it must come out as Completed. Day 6 has no entries
    // and shows the defaults.
    const DiaryIndex index = indexOf({
        {1, 6, 2026, entry("open")},
        {1, 6, 2026, entry("done", 'C')},
        {2, 6, 2026, entry("", ' ', 'H')},
        {3, 6, 2026, entry("done", 'C')},
        {4, 6, 2026, entry("away", ' ', 'T')},
        {5, 6, 2026, entry("a", ' ', 'N')},
        {5, 6, 2026, entry("b", 'C', 'H')},
    });
    struct Case {
        int day;
        cal::Surround surround;
        char type;
    };
    const Case cases[] = {
        {1, cal::Surround::Incomplete, ' '},  // one open entry is enough
        {2, cal::Surround::Plain, 'H'},       // a holiday mark alone is not open work
        {3, cal::Surround::Completed, ' '},  {4, cal::Surround::Incomplete, 'T'},  // out-of-office still counts as work
        {5, cal::Surround::Completed, 'H'},                                        // the last marked entry wins
        {6, cal::Surround::Plain, ' '},
    };
    for (const Case& c : cases) {
        const cal::DayLook look = cal::dayLook(index, c.day, 6, 2026);
        EXPECT_EQ(look.surround, c.surround) << "day " << c.day;
        EXPECT_EQ(look.dayType, c.type) << "day " << c.day;
    }
}

// --- The window ------------------------------------------------------------------------

class CalendarWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hooks and the main diary are single objects that outlive a test, so each test starts
        // by resetting them.
        mainHooks() = MainHooks{};
        calendarHooks() = CalendarHooks{};
        mainDiary().setFileName(kDefaultDiaryFile);
        // Set before open(), which reads the clock to find today's cell.
        s.setDateTime({2026, 6, 10, 9, 0, 0});  // Wednesday 10 June 2026
    }
    void open(char letter = 'D')
    {
        openCalendar(letter);
        // Lets waiting messages, the first paint among them, run before a test reads colours.
        s.pump();
        ASSERT_TRUE(calendarOpen());
    }
    // The colour of cell c's centre (right of its number) and surround.
    std::optional<int> centre(int cell)
    {
        // For cell 11 the centre starts at (80, 148) and ends at x = 97, so the pel read is (96,
        // 149), clear of the digits at the left.
        const cal::Box b = cal::cellCentre(cell, kH);
        return s.colour(calendarWindow(), b.x1 - 1, b.y0 + 1);
    }
    std::optional<int> surround(int cell)
    {
        // The corner of the outer box lies on the rim, because the centre starts one pel further
        // right and three further up.
        const cal::Box b = cal::cellBox(cell, kH);
        return s.colour(calendarWindow(), b.x0, b.y0);
    }
    void clickCell(int cell)
    {
        const cal::Box b = cal::cellCentre(cell, kH);
        // Two pels above the centre's lower edge, as the row tests are strict and leave that edge
        // itself out.
        s.click(calendarWindow(), b.x1 - 1, b.y0 + 2);
    }
    const DiaryPage& page() { return mainDiary().page(); }

    // A new session for each test, since the framework builds a new fixture every time; it exists
    // before SetUp runs.
    Session s;
};

TEST_F(CalendarWindowTest, DayButtonsShowTypesAndSurrounds)
{
    // June 2026 starts on a Monday: day d is in cell d + 1.
    writeDiary(s.directory() / "KESTREL.$D$", {
                                                  {10, 6, 2026, entry("today", ' ', 'H')},
                                                  {3, 6, 2026, entry("done", 'C')},
                                                  {4, 6, 2026, entry("open")},
                                                  {5, 6, 2026, entry("", ' ', 'N')},
                                                  {8, 6, 2026, entry("", ' ', 'H')},
                                                  {9, 6, 2026, entry("away", 'C', 'T')},
                                              });
    // Comes after the diary file is written, so that the entries are there when the calendar loads
    // its index.
    open();
    EXPECT_EQ(s.text(calendarFrame()), "KESTREL");
    struct Case {
        int day;
        int centre;
        int surround;
    };
    // The numbers are the colours read back from the window; -1 is what a plain surround gives.
    // Day 10 has an uncompleted holiday entry and therefore counts as plain.
    const Case cases[] = {
        {10, 12, -1},  // today keeps the current-day colour over its holiday
        {3, 8, 1},     // weekday, completed
        {4, 8, 6},     // weekday, incomplete
        {5, 3, -1},    // national holiday, plain
        {8, 2, -1},    // personal holiday
        {9, 14, 1},    // out-of-office, completed
        {6, 11, -1},   // Saturday
        {7, 11, -1},   // Sunday
        {11, 8, -1},   // plain weekday
    };
    for (const Case& c : cases) {
        EXPECT_EQ(centre(c.day + 1), c.centre) << "day " << c.day;
        EXPECT_EQ(surround(c.day + 1), c.surround) << "day " << c.day;
    }
    EXPECT_FALSE(centre(1).has_value() && *centre(1) == 8);  // no button before the 1st
    // In another month the same day number is an ordinary day.
    s.command(calendarFrame(), calendar_cmd::kFirstMonth + 6);  // July: 10 July is a Friday
    EXPECT_EQ(centre(mainToday().grid.cellOfDay(10)), 8);
}

TEST_F(CalendarWindowTest, TypedDayNumbers)
{
    open();
    s.clearSounds();
    // Index 30 is not below June's length of 30, and "00" gives index -1, so each pair of digits
    // beeps once.
    s.type("31");  // June has 30 days
    s.type("00");
    EXPECT_EQ(s.alarms(platform::AlarmKind::Warning), 2);
    EXPECT_FALSE(diaryPageOpen());
    s.type("x");
    EXPECT_EQ(s.alarms(platform::AlarmKind::Warning), 3);
    s.type("3x");  // a refused character clears the digit typed before it
    // Had the 3 survived, this would complete "31" and beep; instead it is the first digit of
    // "15".
    s.type("1");
    EXPECT_FALSE(diaryPageOpen());
    s.clearSounds();
    s.type("5", {}, calendarWindow());  // "15"
    ASSERT_TRUE(diaryPageOpen());
    EXPECT_EQ(page().day, 15);
    // The diary page has the focus by now, so the digits are sent to the calendar by its handle.
    s.type("30", {}, calendarWindow());
    ASSERT_TRUE(diaryPageOpen());
    EXPECT_EQ(page().day, 30);
    EXPECT_EQ(page().month, 6);
    EXPECT_EQ(s.alarms(), 0);
}

TEST_F(CalendarWindowTest, MonthAndYearNavigation)
{
    // Replaces the date from SetUp, and has to come before open().
    s.setDateTime({1990, 1, 15, 9, 0, 0});
    open();
    const platform::Hwnd w = calendarWindow();
    s.click(w, 20, kH - 190);  // year - 1
    EXPECT_EQ(mainToday().displayedYear, 1989);
    EXPECT_EQ(mainToday().displayedMonth, 1);
    s.clearSounds();
    s.click(w, 20, kH - 190);  // no year before 1989
    // The step would wrap to month 12 of 1988. The checks below make sure that neither the year
    // nor the wrapped month is stored when the year is refused.
    s.click(w, 70, kH - 190);  // nor December 1988
    EXPECT_EQ(s.alarms(platform::AlarmKind::Warning), 2);
    EXPECT_EQ(mainToday().displayedYear, 1989);
    EXPECT_EQ(mainToday().displayedMonth, 1);
    s.command(calendarFrame(), calendar_cmd::kYearPlus);
    s.click(w, 70, kH - 190);  // previous month from January
    EXPECT_EQ(mainToday().displayedMonth, 12);
    EXPECT_EQ(mainToday().displayedYear, 1989);
    s.click(w, 100, kH - 190);  // and back
    EXPECT_EQ(mainToday().displayedMonth, 1);
    EXPECT_EQ(mainToday().displayedYear, 1990);

    // The calendar has to be closed first: opening it while it is open only raises the window and
    // would not take up the new date.
    platform::sendMessage(w, platform::Msg::Close);
    s.setDateTime({2088, 12, 1, 9, 0, 0});
    open();
    s.clearSounds();
    s.command(calendarFrame(), calendar_cmd::kYearPlus);
    s.click(calendarWindow(), 100, kH - 190);  // no January 2089
    EXPECT_EQ(s.alarms(platform::AlarmKind::Warning), 2);
    EXPECT_EQ(mainToday().displayedYear, 2088);
    EXPECT_EQ(mainToday().displayedMonth, 12);
}

TEST_F(CalendarWindowTest, ClicksChooseDaysAndGapsDoNothing)
{
    open();
    // The first column ends at x = 25 and the second starts at 33, so 28 hits neither.
    s.click(calendarWindow(), 28, kH - 55);  // between two columns
    EXPECT_FALSE(diaryPageOpen());
    clickCell(mainToday().grid.cellOfDay(17));
    ASSERT_TRUE(diaryPageOpen());
    EXPECT_EQ(page().day, 17);
    EXPECT_EQ(s.text(diaryPageFrame()), "Wednesday 17 June 2026");
    // The highlight lasted only while the page opened.
    EXPECT_EQ(centre(mainToday().grid.cellOfDay(17)), 8);
    // The first day command is the 1st, so + 1 is the 2nd.
    s.command(calendarFrame(), calendar_cmd::kFirstDay + 1);  // "Day 2"
    EXPECT_EQ(page().day, 2);
}

TEST_F(CalendarWindowTest, CancelOnTheQuestionKeepsThePage)
{
    open('E');
    ASSERT_TRUE(diaryPageOpen());
    EXPECT_EQ(page().day, 10);
    // The page has the focus after opening with 'E', so these digits become text on its first line
    // and choose no day.
    s.type("11");
    ASSERT_TRUE(page().anyModified());
    DialogScript dialogs;
    // One queued answer serves one question, so each step below that raises it needs its own.
    dialogs.answerMessage("Diary has changed", platform::MessageBoxResult::Cancel);
    clickCell(mainToday().grid.cellOfDay(12));
    EXPECT_EQ(page().day, 10);
    EXPECT_TRUE(page().anyModified());
    EXPECT_EQ(std::string(page().lines[0].text, 2), "11");
    dialogs.answerMessage("Diary has changed", platform::MessageBoxResult::Cancel);
    // Takes the command path, which asks about the page separately from a mouse click.
    s.command(calendarFrame(), calendar_cmd::kReturnToToday);
    EXPECT_TRUE(page().anyModified());
    // Closing the calendar asks too; Cancel keeps both windows.
    dialogs.answerMessage("Diary has changed", platform::MessageBoxResult::Cancel);
    platform::sendMessage(calendarWindow(), platform::Msg::Close);
    EXPECT_TRUE(calendarOpen());
    EXPECT_TRUE(diaryPageOpen());
    // No drops the changes and moves on.
    dialogs.answerMessage("Diary has changed", platform::MessageBoxResult::No);
    // The same click as before now goes through. The changes are dropped and not saved, so no
    // diary file may exist at the end.
    clickCell(mainToday().grid.cellOfDay(12));
    EXPECT_EQ(page().day, 12);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_FALSE(std::filesystem::exists(s.directory() / "KESTREL.$D$"));
}

TEST_F(CalendarWindowTest, MinimisingClosesTheDiaryPageUnlessCancelled)
{
    open('E');
    s.type("11");
    DialogScript dialogs;
    dialogs.answerMessage("Diary has changed", platform::MessageBoxResult::Cancel);
    platform::minimiseWindow(calendarFrame());
    s.pump();
    EXPECT_TRUE(diaryPageOpen());
    // The window must be restored before it can be minimised a second time and ask again.
    platform::restoreWindow(calendarFrame());
    s.pump();
    dialogs.answerMessage("Diary has changed", platform::MessageBoxResult::No);
    platform::minimiseWindow(calendarFrame());
    s.pump();
    // The page goes, but the calendar itself stays open as an icon.
    EXPECT_FALSE(diaryPageOpen());
    EXPECT_TRUE(calendarOpen());
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(CalendarWindowTest, OpeningLetters)
{
    // No diary file has been written yet, so 'e' finds no entries for today.
    open('e');  // no entries today: minimised, no page
    EXPECT_TRUE(s.minimised(calendarFrame()));
    EXPECT_FALSE(diaryPageOpen());
    // Closing lets the second open() act on its letter and load the diary written in between.
    platform::sendMessage(calendarWindow(), platform::Msg::Close);
    EXPECT_FALSE(calendarOpen());
    writeDiary(s.directory() / "KESTREL.$D$", {{10, 6, 2026, entry("today")}});
    open('e');  // an entry today: normal, with today's page
    EXPECT_FALSE(s.minimised(calendarFrame()));
    ASSERT_TRUE(diaryPageOpen());
    EXPECT_EQ(page().lines[0].description().substr(0, 5), "today");
    EXPECT_EQ(page().loadedCount, 1);
    platform::sendMessage(calendarWindow(), platform::Msg::Close);
    EXPECT_FALSE(diaryPageOpen());
}

TEST_F(CalendarWindowTest, AnotherDiaryFileResetsToToday)
{
    writeDiary(s.directory() / "WORK.$D$", {{11, 6, 2026, entry("work", 'C')}});
    open();
    // Moves away from June, so the later check for month 6 proves that the new file brought
    // today's month back.
    s.command(calendarFrame(), calendar_cmd::kFirstMonth + 2);  // March
    DialogScript dialogs;
    // Queued before the command, because the panel is answered while the command is still running.
    dialogs.answerDialog(343, platform::testing::DialogAnswer::type(286, "work", 256));
    s.command(calendarFrame(), calendar_cmd::kNewFile);
    EXPECT_EQ(mainDiary().fileName(), "WORK.$D$");
    EXPECT_EQ(mainToday().displayedMonth, 6);
    // The frame title is set during painting, so the paint has to run before it is read.
    s.pump();
    EXPECT_EQ(s.text(calendarFrame()), "WORK");
    // 11 June is in cell 12. Its completed surround shows that the existing file's entries were
    // loaded, although it was named in the panel for a new file.
    EXPECT_EQ(surround(12), 1);  // 11 June's completed entry
    mainDiary().setFileName(kDefaultDiaryFile);
}

}  // namespace
}  // namespace organiser
