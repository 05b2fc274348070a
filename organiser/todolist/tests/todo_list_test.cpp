// The to-do list as plain code: target dates, "is due", the sort by the
// ToDoSort setting, the 9700-byte file, Copy to Diary and the report.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/settings/program_settings.h"
#include "organiser/diary/diary_store.h"
#include "organiser/todolist/todo_copy.h"
#include "organiser/todolist/todo_list.h"
#include "organiser/todolist/todo_print.h"
#include "organiser/todolist/todo_sort.h"
#include "platform/os/file.h"
#include "platform/testing/work_directory.h"

namespace organiser {
namespace {

using platform::testing::WorkDirectory;

// Sets order and separator and leaves the other settings at their defaults. Order '0' is
// month/day/year, '1' day/month/year and '2' year/month/day.
foundation::NationalFormats formats(char order = '0', const char* sep = "/")
{
    foundation::NationalFormats f;
    f.dateOrder = order;
    f.dateSeparator = sep;
    return f;
}

ToDoRecord task(const char* priority, const char* date, const char* description, char completion = ' ')
{
    ToDoRecord r;
    std::memcpy(r.bytes, priority, std::strlen(priority));
    std::memcpy(r.bytes + todo_pos::kDate, date, std::strlen(date));
    std::memcpy(r.bytes + todo_pos::kDescription, description, std::strlen(description));
    r.bytes[todo_pos::kCompletion] = completion;
    return r;
}

// Fields are padded with blanks; a wholly blank one gives "", so an empty row can be compared with
// an empty string.
std::string trimmed(std::string_view s)
{
    const std::size_t end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

// Callers ask for one row more than they filled, which shows that the row after the last task is
// still empty.
std::vector<std::string> descriptions(const ToDoList& list, int count)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(trimmed(list[i].description()));
    return out;
}

TEST(ToDoDate, Validation)
{
    struct Case {
        char order;
        const char* date;
        bool valid;
    };
    const Case cases[] = {
        {'0', "02/30/91", true},                             // the day is not checked against the month
        {'0', "        ", true},                             // no date
        {'0', "12/31/88", true},                             // 2088
        {'0', "01/01/00", true},                             // 2000
        {'0', "07/04/26", true},  {'0', "13/01/26", false},  // month 13
        {'0', "00/10/26", false}, {'0', "01/32/26", false}, {'0', "01/00/26", false},
        {'0', "1a/01/26", false}, {'0', "01/01/  ", false},  // partly blank
        {'1', "31/12/26", true},                             // day/month/year
        {'1', "12/31/26", false}, {'2', "26/12/31", true},   // year/month/day
        {'2', "26/13/01", false},
    };
    for (const Case& c : cases) {
        ToDoRecord r = task("1", c.date, "x");
        const bool ok = validateToDoDate(r, formats(c.order, "-"));
        EXPECT_EQ(ok, c.valid) << c.order << " " << c.date;
        // Validation also rewrites the separators in the record: 07/04/26 comes back as 07-04-26,
        // with positions 2 and 5 replaced. The blank date is valid too but has no separators to
        // look at.
        if (ok && r.hasDate()) {
            EXPECT_EQ(std::string(r.date()).substr(2, 1) + std::string(r.date()).substr(5, 1), "--") << c.date;
        }
    }
}

TEST(ToDoDate, DueComparesTheWindowedYear)
{
    const ToDoDate today{2026, 12, 24};
    struct Case {
        const char* date;
        bool due;
    };
    // A task is due on its own day, so 12/24/26 counts and 12/25/26 does not. Year 99 is read as
    // 1999 and long past, 88 as 2088 and still to come; a blank date is not due.
    const Case cases[] = {
        {"12/24/26", true},  {"12/25/26", false}, {"01/01/99", true},  // 1999
        {"01/01/27", false}, {"12/31/88", false}, {"        ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isDue(task("", c.date, "x"), '0', today), c.due) << c.date;
}

TEST(ToDoSort, DateOnlyWithCompletedInPlace)
{
    ToDoList list;
    list[0] = task("1", "        ", "undated");
    list[1] = task("2", "03/01/26", "march 2026", 'C');
    list[2] = task("3", "12/31/99", "end of 1999");
    list[3] = task("4", "01/15/26", "january 2026");
    // The setting is three field codes and a flag: '0' priority, '1' date, '2' description, '3'
    // none, then '1' to put completed tasks at the end. "1330" is therefore date alone, with
    // completed tasks sorted among the others.
    sortToDoList(list, "1330", formats());
    // As text 12/31/99 would come after 01/15/26; it is first because the years compared are 1999
    // and 2026. Undated tasks follow the dated ones, and empty rows come last.
    EXPECT_EQ(descriptions(list, 5),
              (std::vector<std::string>{"end of 1999", "january 2026", "march 2026", "undated", ""}));
    // The completion mark travels with its task, here from row 1 to row 2.
    EXPECT_TRUE(list[2].isCompleted());
}

TEST(ToDoSort, DateThenDescriptionCompletedToEnd)
{
    ToDoList list;
    list[0] = task("", "01/15/26", "b task", 'C');
    list[1] = task("", "        ", "z undated");
    list[2] = task("", "01/15/26", "c task");
    list[3] = task("", "01/15/26", "a task");
    list[4] = task("", "12/01/98", "old", 'C');
    list[5] = task("", "        ", "y undated");
    sortToDoList(list, "1231", formats());
    // The open tasks come first: two on the same date ordered by description, then the undated
    // ones. The completed tasks follow in date order among themselves, 1998 before 2026, and still
    // stand before the empty rows.
    EXPECT_EQ(descriptions(list, 7),
              (std::vector<std::string>{"a task", "c task", "y undated", "z undated", "old", "b task", ""}));
}

TEST(ToDoSort, PriorityDefaultAndShortSetting)
{
    ToDoList list;
    list[0] = task(" ", "", "no priority");
    list[1] = task("2", "", "two");
    list[2] = task("1", "", "one");
    sortToDoList(list, "0330", formats());
    // A blank priority sorts behind "1" and "2" but ahead of the empty rows.
    EXPECT_EQ(descriptions(list, 4), (std::vector<std::string>{"one", "two", "no priority", ""}));
    // A three-character setting: the fourth is "0", completed tasks stay.
    list[0].bytes[todo_pos::kCompletion] = 'C';
    sortToDoList(list, "033", formats());
    // Read as '1', the missing flag would have sent "one" behind the two open tasks.
    EXPECT_EQ(trimmed(list[0].description()), "one");
}

class ToDoFileTest : public ::testing::Test {
protected:
    WorkDirectory work{"kestrel-todo"};
};

TEST_F(ToDoFileTest, FileIsAlways9700BytesAndRoundTrips)
{
    ToDoList list;
    list[0] = task("1", "12/24/26", "Buy \x0D\x0E paint");  // a House pair
    ASSERT_EQ(saveToDoFile("KESTREL.$T$", list), ToDoFileStatus::Ok);
    const std::string bytes = work.read("KESTREL.$T$");
    // Fifty rows of 194 bytes: record bytes 0 to 190, then "|", CR and LF. The size is asserted
    // because substr throws when its start lies beyond the end.
    ASSERT_EQ(bytes.size(), 9700u);
    // The pair 0D 0E is stored as FE and 'H', so no carriage return stands inside a row. Two bytes
    // replace two, and the text behind them keeps its place.
    EXPECT_EQ(bytes.substr(10, 10), "Buy \xFEH pai");
    EXPECT_EQ(bytes.substr(191, 3), "|\r\n");
    // Row 49 starts at 194 * 49 = 9506, so its ending at 9697 is the last three bytes of the file.
    EXPECT_EQ(bytes.substr(194 * 49 + 191, 3), "|\r\n");

    ToDoList back;
    ASSERT_EQ(loadToDoFile("KESTREL.$T$", back), ToDoFileStatus::Ok);
    // Loading turns FE 'H' back into 0D 0E, so the records match byte for byte.
    EXPECT_EQ(std::memcmp(back[0].bytes, list[0].bytes, ToDoRecord::kSize), 0);
}

TEST_F(ToDoFileTest, MissingFileLeavesTheListAndShortFileFillsWhatItHolds)
{
    ToDoList list;
    list[3] = task("9", "", "kept");
    EXPECT_EQ(loadToDoFile("NONE.$T$", list), ToDoFileStatus::NotFound);
    EXPECT_EQ(trimmed(list[3].description()), "kept");

    ToDoRecord first = task("1", "", "from file");
    // One record without its line ending, then seven stray bytes. The load still reports Ok, fills
    // row 0 and leaves row 3 as it was, so a caller that wants the other rows empty must clear the
    // list first.
    work.write("SHORT.$T$", std::string(first.bytes, ToDoRecord::kSize) + "partial");
    EXPECT_EQ(loadToDoFile("SHORT.$T$", list), ToDoFileStatus::Ok);
    EXPECT_EQ(trimmed(list[0].description()), "from file");
    EXPECT_EQ(trimmed(list[3].description()), "kept");
}

class CopyToDiaryTest : public ::testing::Test {
protected:
    // Answers Ok at once, so a message from the diary store does not hold up a test.
    struct Silent : DiaryReporter {
        std::vector<int> shown;
        Answer message(int id, MessageButtons) override
        {
            shown.push_back(id);
            return Answer::Ok;
        }
    };
    // Members are built in this order: the directory comes before the store that works in it, and
    // the reporter before the store that is given it.
    WorkDirectory work{"kestrel-todo-copy"};
    Silent reporter;
    DiaryStore diary{reporter};
};

TEST_F(CopyToDiaryTest, TaskWithoutDateOrDescriptionIsRefused)
{
    diary.buildIndex();
    EXPECT_EQ(copyTaskToDiary(task("1", "", "no date"), "   ", formats(), diary), CopyToDiaryResult::Refused);
    EXPECT_EQ(copyTaskToDiary(task("1", "12/24/26", ""), "   ", formats(), diary), CopyToDiaryResult::Refused);
    // The refusal comes before the diary file is created.
    EXPECT_FALSE(platform::fileExists("KESTREL.$D$"));
}

TEST_F(CopyToDiaryTest, BlankDefaultsGiveNoTimesAndNoAlarm)
{
    diary.buildIndex();
    ASSERT_EQ(copyTaskToDiary(task("1", "12/24/26", "   Wrap presents", 'C'), "   ", formats(), diary),
              CopyToDiaryResult::Copied);
    const std::string bytes = work.read("KESTREL.$D$");
    // A diary record is the date and a blank (9 bytes), 201 line bytes, then "|", CR and LF, which
    // makes 213.
    ASSERT_EQ(bytes.size(), 213u);
    EXPECT_EQ(bytes.substr(0, 28), "26/12/24 " + std::string(19, ' '));
    // The description starts at line position 19, file byte 9 + 19 = 28, and has lost its leading
    // blanks.
    EXPECT_EQ(bytes.substr(28, 14), "Wrap presents ");
    // The task's completion mark lands at line position 199; position 200 stays blank.
    EXPECT_EQ(bytes[9 + 199], 'C');
    EXPECT_EQ(bytes.substr(209), " |\r\n");
    diary.loadDay(24, 12, 2026);
    EXPECT_EQ(diary.page().loadedCount, 1);
}

TEST_F(CopyToDiaryTest, DefaultStartTimeAndTune)
{
    // Each default character is its value counted from '!' (33): '*' is 42 and gives 9, '?' is 63
    // and gives 30, '1' is 49 and gives hour 16. A blank means not set. Without a tune, positions
    // 14 to 17 stay blank.
    struct Case {
        char timeFormat;
        const char* defaults;
        const char* fields;  // line positions 0-18
    };
    // "*" is hour 9, "?" minute 30, "$" tune 3.
    const Case cases[] = {
        {'1', "*? ", "09:30              "},
        {'1', "*?$", "09:30         00 3 "},
        {'0', "*?$", "09:30a        00 3 "},
        {'0', "1! ", "04:00p             "},  // hour 16
    };
    for (const Case& c : cases) {
        foundation::NationalFormats f = formats();
        f.timeFormat = c.timeFormat;
        const DiaryLine line = diaryLineOfTask(task("", "12/24/26", "x"), c.defaults, f);
        // The length is given because these are the first 19 bytes of a longer line.
        EXPECT_EQ(std::string(line.text, 19), c.fields) << c.defaults;
    }
}

class ToDoPrintTest : public ::testing::Test {
protected:
    std::string spool(const ToDoList& list, int pageLength = 60)
    {
        foundation::PrintSettings settings;
        // For a wide report linesWide is the number of lines on a page.
        settings.linesWide = pageLength;
        foundation::Report report;
        EXPECT_TRUE(report.begin(foundation::PrintDestination::Spool, foundation::ReportWidth::Wide, settings));
        writeToDoReport(report, list, "KESTREL.$T$", {2026, 12, 24, 8, 0, 0, 0, 4});
        // The report is ended before the spool file is read, so that the text is complete. The
        // fixed date above keeps the output the same on every run.
        report.end();
        return work.read("KSTSPOOL.$$$");
    }
    static std::vector<std::string> lines(const std::string& text)
    {
        std::vector<std::string> out;
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find("\r\n", at);
            if (end == std::string::npos)
                end = text.size();
            out.push_back(text.substr(at, end - at));
            // After a final CR LF this equals the text size, so no empty line is added; for an
            // unfinished last line it passes the size and also ends the loop.
            at = end + 2;
        }
        return out;
    }
    WorkDirectory work{"kestrel-todo-print"};
};

TEST_F(ToDoPrintTest, StopsAtTheFirstEmptyRow)
{
    ToDoList list;
    list[0] = task("1", "12/24/26", "First", 'C');
    // Seventy characters wrap at 60, giving a second line of ten. Row 2 stays empty and ends the
    // report before row 3.
    list[1] = task("2", "", std::string(70, 'w').c_str());
    list[3] = task("3", "", "after the gap");
    const std::string out = spool(list);
    // Header, top border, one line of the first task and two of the second,
    // bottom border (no control strings in these settings).
    const std::vector<std::string> l = lines(out);
    ASSERT_EQ(l.size(), 8u);
    EXPECT_NE(out.find("TODO-LIST: KESTREL.$T$"), std::string::npos);
    EXPECT_EQ(l[3], "\xDA" + std::string(83, '\xC4') + "\xBF");
    EXPECT_EQ(l[4].size(), 85u);
    EXPECT_EQ(l[4].substr(0, 26), "\xB3 1  Done  12/24/26  First");
    EXPECT_EQ(l[4][84], '\xB3');
    // The description column starts at 2 + 19 = 21, and the continuation line starts there too.
    EXPECT_EQ(l[5].substr(2, 19 + 60), "2" + std::string(18, ' ') + std::string(60, 'w'));
    EXPECT_EQ(l[6].substr(21, 10), std::string(10, 'w'));
    EXPECT_EQ(l[7], "\xC0" + std::string(83, '\xC4') + "\xD9");
    EXPECT_EQ(out.find("after the gap"), std::string::npos);
}

TEST_F(ToDoPrintTest, NewPageWhenATaskNoLongerFits)
{
    ToDoList list;
    for (int i = 0; i < 20; ++i)
        list[i] = task("1", "", "task");
    const std::string out = spool(list, 20);
    // 3 header + 1 border + 12 tasks = 16; the 13th would pass 20 with 5 more.
    const std::size_t feed = out.find('\x0C');
    ASSERT_NE(feed, std::string::npos);
    // The 85 characters of the bottom border and its CR LF stand directly before the form feed:
    // the box is closed before the page ends.
    EXPECT_EQ(out.substr(feed - 87, 85), "\xC0" + std::string(83, '\xC4') + "\xD9");
    std::size_t tasksOnFirst = 0;
    for (std::size_t at = out.find("task"); at < feed; at = out.find("task", at + 1))
        ++tasksOnFirst;
    EXPECT_EQ(tasksOnFirst, 12u);
    // The heading is printed again on the new page.
    EXPECT_NE(out.find("TODO-LIST: ", feed), std::string::npos);
}

}  // namespace
}  // namespace organiser
