// The Mark menu on the diary page and Tidy on the diary file, with their
// archive lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "organiser/diarymarks/diary_marks.h"
#include "platform/os/file.h"
#include "platform/testing/work_directory.h"

#include <filesystem>

namespace organiser {
namespace {

using platform::testing::WorkDirectory;

// Tests the mark commands on a page built in memory and the tidy on a small diary file written to
// a work directory. Both kinds of test read the archive back as lines of a fixed size and check
// columns in them. The reporter here answers Ok to whatever the store asks, so a test never waits
// for a user.
struct Quiet : DiaryReporter {
    Answer message(int, MessageButtons) override { return Answer::Ok; }
};

// A fixed stamp keeps the archive lines the same on every run.
const ArchiveStamp kStamp{{2026, 12, 24, 9, 5, 7, 0, 4}, ':'};
constexpr const char* kArchive = "KESTREL.$DA";

// A space in either flag position means that the line is not completed or has no day mark.
DiaryLine line(std::string_view description, char completion = ' ', char mark = ' ')
{
    DiaryLine l;
    l.setDescription(description);
    l.text[line_pos::kCompletion] = completion;
    l.text[line_pos::kDayMark] = mark;
    return l;
}

std::string record(const char* date, const DiaryLine& l)
{
    DiaryRecord r;
    // Eight characters of the form yy/mm/dd, copied without the closing null.
    std::memcpy(r.bytes, date, 8);
    r.setLine(l);
    return std::string(r.bytes, DiaryRecord::kSize);
}

std::vector<std::string> archivedDescriptions(const std::string& archive)
{
    std::vector<std::string> out;
    // Steps by whole archive lines; an incomplete piece at the end is left out.
    for (std::size_t at = 0; at + kDiaryArchiveLineSize <= archive.size(); at += kDiaryArchiveLineSize) {
        // The description takes 180 columns from column 40 of an archive line.
        std::string d = archive.substr(at + 40, 180);
        // For an all-blank description find_last_not_of gives npos, and npos + 1 wraps to 0, so
        // the result is an empty string.
        out.push_back(d.substr(0, d.find_last_not_of(' ') + 1));
    }
    return out;
}

class MarkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        page.day = 24;
        page.month = 12;
        page.year = 2026;
        page.lines[0] = line("open");
        page.lines[1] = line("done", 'C');
        page.lines[2] = line("", ' ', 'H');
        // The flags start blank, so modified() shows only what the commands under test changed.
        page.clearModified();
    }
    // One character for each of the first four rows: '1' for a modified row, a space for an
    // untouched one.
    std::string modified() const { return std::string(page.modifiedFlags, 4); }
    WorkDirectory work{"kestrel-marks"};
    DiaryPage page;
};

TEST_F(MarkTest, SingleLineCommands)
{
    EXPECT_EQ(applyMarkCommand(kCmdMarkLine, page, 3, kArchive, kStamp), MarkResult::Refused);  // empty line
    EXPECT_EQ(applyMarkCommand(kCmdMarkLine, page, 2, kArchive, kStamp), MarkResult::Done);     // a mark only
    EXPECT_EQ(page.lines[2].completion(), 'C');
    EXPECT_EQ(applyMarkCommand(kCmdUnmarkLine, page, 1, kArchive, kStamp), MarkResult::Done);
    EXPECT_EQ(page.lines[1].completion(), ' ');
    // Row 1 was unmarked and row 2 marked; the refused command on row 3 left no flag.
    EXPECT_EQ(modified(), " 11 ");
    EXPECT_FALSE(platform::fileExists(kArchive));

    EXPECT_EQ(applyMarkCommand(kCmdMarkLineArchive, page, 0, kArchive, kStamp), MarkResult::Done);
    EXPECT_EQ(page.lines[0].completion(), 'C');
    EXPECT_EQ(applyMarkCommand(kCmdArchiveLineDelete, page, 2, kArchive, kStamp), MarkResult::Done);
    EXPECT_TRUE(page.lines[2].isEmpty());
    const std::string archive = work.read(kArchive);
    // One archive line from row 0 and one from row 2, which has a day mark but no description.
    ASSERT_EQ(archive.size(), 2 * kDiaryArchiveLineSize);
    EXPECT_EQ(archive.substr(0, 21), "24 Dec 2026 Thu      ");
    // Column 16 of the second archive line shows the 'H' day mark as text.
    EXPECT_EQ(archive.substr(kDiaryArchiveLineSize + 16, 4), "PHol");
}

TEST_F(MarkTest, AllLinesCommands)
{
    EXPECT_EQ(applyMarkCommand(kCmdArchiveCompletedDelete, page, 0, kArchive, kStamp), MarkResult::Done);
    // Row 1 is the only completed row at this point, so it alone is archived and cleared.
    EXPECT_EQ(archivedDescriptions(work.read(kArchive)), (std::vector<std::string>{"done"}));
    EXPECT_TRUE(page.lines[1].isEmpty());
    EXPECT_EQ(applyMarkCommand(kCmdMarkAll, page, 0, kArchive, kStamp), MarkResult::Done);
    const std::string flags{page.lines[0].completion(), page.lines[2].completion(), page.lines[3].completion()};
    // Rows 0 and 2 are marked, the second for its day mark alone; row 3 is empty and is skipped.
    EXPECT_EQ(flags, "CC ");
    EXPECT_EQ(applyMarkCommand(kCmdUnmarkAll, page, 0, kArchive, kStamp), MarkResult::Done);
    EXPECT_EQ(page.lines[0].completion(), ' ');
    EXPECT_EQ(applyMarkCommand(kCmdMarkAllArchive, page, 0, kArchive, kStamp), MarkResult::Done);
    // The archive is appended to: "done" is left from the first command, then come row 0 and row
    // 2, whose description is empty.
    EXPECT_EQ(archivedDescriptions(work.read(kArchive)), (std::vector<std::string>{"done", "open", ""}));
    EXPECT_FALSE(page.lines[0].isEmpty());
}

TEST_F(MarkTest, ArchiveThatCannotBeWrittenDeletesNothing)
{
    // A directory under the archive's name makes opening it as a file fail.
    std::filesystem::create_directory(kArchive);  // cannot be opened as a file
    EXPECT_EQ(applyMarkCommand(kCmdArchiveLineDelete, page, 0, kArchive, kStamp), MarkResult::ArchiveFailed);
    // Row 0 is the first to be archived and fails, so the loop ends before any row is cleared.
    EXPECT_EQ(applyMarkCommand(kCmdMarkAllArchiveDelete, page, 0, kArchive, kStamp), MarkResult::ArchiveFailed);
    EXPECT_FALSE(page.lines[0].isEmpty());
    EXPECT_FALSE(page.lines[1].isEmpty());
}

class TidyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The records are not in date order: the 1999 one is third in the file but first in the
        // index. This keeps record numbers and index order apart in the tests below.
        work.write("KESTREL.$D$", record("26/12/01", line("first", 'C')) + record("26/12/02", line("second")) +
                                      record("99/12/31", line("old", 'C')) + record("26/12/03", line("third")));
        store.buildIndex();
    }
    int dated() const
    {
        int n = 0;
        for (const DiaryIndexEntry& e : store.index().occupied())
            n += e.isDate();
        return n;
    }
    WorkDirectory work{"kestrel-tidy"};
    Quiet reporter;
    DiaryStore store{reporter};
};

TEST_F(TidyTest, OnTheOldestDateRemovesNothing)
{
    const std::string before = work.read("KESTREL.$D$");
    // The shown date equals the oldest entry's date, and only strictly earlier entries are taken.
    const TidyResult r = tidyDiary(store, 31, 12, 1999, false, true, kArchive, kStamp);
    EXPECT_EQ(r.removed, 0);
    EXPECT_EQ(work.read("KESTREL.$D$"), before);
    EXPECT_FALSE(platform::fileExists(kArchive));
}

TEST_F(TidyTest, CompletedEarlierKeepsOpenEntries)
{
    const TidyResult r = tidyDiary(store, 3, 12, 2026, true, false, kArchive, kStamp);
    EXPECT_EQ(r.removed, 2);  // 1999 and 1 December, both completed
    EXPECT_EQ(dated(), 2);
    const std::string file = work.read("KESTREL.$D$");
    // A freed record carries the date 89/07/29. Records 0 and 2 are the completed ones, and record
    // 2 starts at 213 * 2 = 426.
    EXPECT_EQ(file.substr(0, 9), "89/07/29 ");
    EXPECT_EQ(file.substr(213 * 2, 9), "89/07/29 ");
    // Record 1 starts at 213 and its description 28 bytes further on, at 241; it is earlier than
    // the shown date but still open, so it stays.
    EXPECT_EQ(file.substr(213 + 28, 6), "second");
    EXPECT_FALSE(platform::fileExists(kArchive));
}

TEST_F(TidyTest, ArchiveThenDeleteAllEarlierIntoAnArchiveEndingInCtrlZ)
{
    // The archive starts as a lone end-of-file character, which has to be gone once lines are
    // appended.
    work.write(kArchive, "\x1A");
    const TidyResult r = tidyDiary(store, 3, 12, 2026, false, true, kArchive, kStamp);
    EXPECT_EQ(r.removed, 3);
    EXPECT_EQ(dated(), 1);
    const std::string archive = work.read(kArchive);
    EXPECT_EQ(archive.find('\x1A'), std::string::npos);
    ASSERT_EQ(archive.size(), 3 * kDiaryArchiveLineSize);
    // In the order of the index: by date.
    EXPECT_EQ(archive.substr(0, 16), "31 Dec 1999 Fri ");
    // A day below 10 is padded with a space.
    EXPECT_EQ(archive.substr(kDiaryArchiveLineSize * 2, 16), " 2 Dec 2026 Wed ");
    // Freed records are reused before the file grows.
    DiaryRecordWriter writer(store);
    // Records 0 to 2 were freed and record 3 is still in use, so a reused record has a number
    // below 3.
    EXPECT_LT(store.index().slots[writer.allocate(5, 12, 2026)].recordNumber(), 3);
}

TEST_F(TidyTest, ArchiveFailureStopsBeforeDeleting)
{
    std::filesystem::create_directory(kArchive);
    const TidyResult r = tidyDiary(store, 3, 12, 2026, false, true, kArchive, kStamp);
    EXPECT_TRUE(r.archiveFailed);
    EXPECT_EQ(r.removed, 0);
    // The first archive line already fails, so all four entries are still there.
    EXPECT_EQ(dated(), 4);
}

}  // namespace
}  // namespace organiser
