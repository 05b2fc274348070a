// Diary store: file layout, index order, load and save rules, the 1024
// limit and the messages the store raises.
#include "organiser/diary/diary_store.h"
#include "organiser/diary/today.h"

#include "platform/os/file.h"
#include "platform/os/sound.h"

#include <gtest/gtest.h>

#include "platform/testing/work_directory.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

using namespace organiser;

namespace {

// Plays the user for the store: it logs what is raised and hands out prepared answers. Tests
// compare the log with an exact list, so a message too many fails as surely as a missing one.
class RecordingReporter : public DiaryReporter {
public:
    std::vector<int> shown;
    std::deque<Answer> answers;  // for Yes/No/Cancel questions
    int saves = 0;

    Answer message(int id, MessageButtons buttons) override
    {
        shown.push_back(id);
        // A message with just an Ok button takes nothing from the queue, so a prepared answer
        // waits for the next real question. A question asked with the queue empty gets Ok.
        if (buttons == MessageButtons::Ok || answers.empty())
            return Answer::Ok;
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    void daySaved(int, int, int) override { ++saves; }
    void notice(int id, const std::string& fileName) override { notices.emplace_back(id, fileName); }
    std::vector<std::pair<int, std::string>> notices;
};

// A line with a start time ("hh:mm" plus the meridian character), a
// description and optional flags.
DiaryLine makeLine(const char* start, std::string_view description, char completion = ' ', char dayMark = ' ')
{
    DiaryLine line;
    // Copies the characters without a terminator and without a length check, so the start must fit
    // its field: "09:30" fills five places, "01:00a" six. A null start leaves the field as a new
    // line has it.
    if (start != nullptr)
        std::memcpy(line.text, start, std::strlen(start));
    line.setDescription(description);
    line.text[line_pos::kCompletion] = completion;
    line.text[line_pos::kDayMark] = dayMark;
    return line;
}

// Runs a store in a work directory of its own. The directory is also the current one, so the plain
// file names the tests pass to the system calls and the names that folder() lists are the same
// files.
class DiaryStoreTest : public ::testing::Test {
protected:
    std::string fileBytes() const { return m_work.read(kDefaultDiaryFile); }
    std::string bytesOf(const char* name) const { return m_work.read(name); }
    std::vector<std::string> folder() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(m_work.path()))
            names.push_back(e.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted before a test compares
        // them with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    void writeFile(const std::string& bytes) const { m_work.write(kDefaultDiaryFile, bytes); }
    static std::string record(const char* date, const DiaryLine& line)
    {
        DiaryRecord r;
        std::memcpy(r.bytes, date, 8);
        r.setLine(line);
        // The length is passed explicitly because a record is a fixed block of bytes, not a
        // terminated string.
        return std::string(r.bytes, DiaryRecord::kSize);
    }
    // Puts lines on a new page of that date and saves them.
    void saveNew(int d, int m, int y, const std::vector<DiaryLine>& lines)
    {
        // Loading first makes the new lines follow the day's existing entries, so a second call
        // for the same date adds to it. Loaded and new lines together must fit the page's 18. The
        // result of the save is dropped here; tests look at the file or the messages instead.
        store.loadDay(d, m, y);
        DiaryPage& page = store.page();
        int at = page.loadedCount;
        for (const DiaryLine& l : lines) {
            page.lines[at] = l;
            page.markModified(at++);
        }
        store.saveDay();
    }
    std::vector<std::string> descriptionsOf(int d, int m, int y)
    {
        // Reads through the store under test, so its page is replaced and the order returned is
        // that of the index.
        store.loadDay(d, m, y);
        std::vector<std::string> out;
        for (int i = 0; i < store.page().loadedCount; ++i) {
            std::string s(store.page().lines[i].description());
            // Descriptions come back padded with blanks. For one that is entirely blank the search
            // gives npos, and npos + 1 wraps to 0, which yields an empty string.
            out.push_back(s.substr(0, s.find_last_not_of(' ') + 1));
        }
        return out;
    }

    // Declared before the store, which is constructed from it and must not outlive it.
    RecordingReporter reporter;
    DiaryStore store{reporter};

private:
    platform::testing::WorkDirectory m_work{"kestrel-diary"};
};

}  // namespace

TEST_F(DiaryStoreTest, MissingFileGivesEmptyIndexAndFirstSaveCreatesRecordZero)
{
    store.buildIndex();
    EXPECT_EQ(store.index().recordCount, 0);
    store.loadDay(22, 12, 2026);
    EXPECT_EQ(store.page().loadedCount, 0);
    EXPECT_TRUE(reporter.shown.empty());

    saveNew(22, 12, 2026, {makeLine("09:30", "Dentist")});
    const std::string bytes = fileBytes();
    // One record is 213 bytes: the date in 0 to 7, a blank at 8, the line from 9 with its
    // description 19 places in, at 28, and the three closing bytes from 210.
    ASSERT_EQ(bytes.size(), 213u);
    EXPECT_EQ(bytes.substr(0, 9), "26/12/22 ");
    EXPECT_EQ(bytes.substr(9, 5), "09:30");
    EXPECT_EQ(bytes.substr(28, 7), "Dentist");
    EXPECT_EQ(bytes.substr(210), "|\r\n");
    EXPECT_EQ(reporter.saves, 1);
    EXPECT_TRUE(store.reloadPending());

    // The saved page maps onto its record: saving it again changes the
    // record rather than adding one.
    ASSERT_EQ(store.page().loadedCount, 1);
    store.page().lines[0].setDescription("Dentist moved");
    store.page().markModified(0);
    store.saveDay();
    EXPECT_EQ(fileBytes().size(), 213u);
    EXPECT_EQ(fileBytes().substr(28, 13), "Dentist moved");
}

TEST_F(DiaryStoreTest, DateOutsideTheYearWindowIsNeverWritten)
{
    int warnings = 0;
    // The sink counts into a local variable by reference, so the previous one has to be put back
    // before this test returns.
    const platform::SoundSink previous = platform::setSoundSink({[&](platform::AlarmKind) { ++warnings; }, {}});
    saveNew(1, 1, 2089, {makeLine("09:00", "would read back as 1989")});
    platform::setSoundSink(previous);
    // The year is stored in two digits, so 2089 would become "89". The refusal comes early enough
    // that not even an empty file is created.
    EXPECT_FALSE(platform::fileExists(kDefaultDiaryFile));
    EXPECT_EQ(warnings, 1);
}

TEST_F(DiaryStoreTest, RecordsOf2026RoundTripAndSortAfter1999)
{
    saveNew(22, 12, 2026, {makeLine("10:00", "Later")});
    saveNew(31, 12, 1999, {makeLine("10:00", "Earlier")});
    saveNew(1, 1, 2025, {makeLine(nullptr, "Between")});

    const std::string bytes = fileBytes();
    // Records stay in the order they were saved, at 0, 213 and 426; sorting happens in the index
    // alone.
    ASSERT_EQ(bytes.size(), 3 * 213u);
    EXPECT_EQ(bytes.substr(0, 9), "26/12/22 ");
    EXPECT_EQ(bytes.substr(213, 9), "99/12/31 ");
    EXPECT_EQ(bytes.substr(426, 9), "25/01/01 ");

    // A fresh index from the file: 2025 and 2026 are dates, not the free
    // and unused marks.
    DiaryStore again(reporter);
    again.buildIndex();
    const auto slots = again.index().occupied();
    ASSERT_EQ(slots.size(), 3u);
    // Sorted as text, "99" would come last. By full year the order is record 1 (1999), record 2
    // (2025), record 0 (2026).
    EXPECT_EQ(slots[0].fullYear(), 1999);
    EXPECT_EQ(slots[1].fullYear(), 2025);
    EXPECT_EQ(slots[2].fullYear(), 2026);
    EXPECT_EQ(slots[2].recordNumber(), 0);
    again.loadDay(22, 12, 2026);
    ASSERT_EQ(again.page().loadedCount, 1);
    EXPECT_EQ(again.page().lines[0], makeLine("10:00", "Later"));
}

TEST_F(DiaryStoreTest, IndexOrderWithoutStartTimeAndTwelveHourClock)
{
    // The meridian characters as the built-in national texts "am" and "pm"
    // give them: a store told nothing else reads "p" as after noon.
    saveNew(5, 3, 2026,
            {
                makeLine("01:00a", "one am"),
                makeLine("12:15p", "quarter past noon"),
                makeLine("12:15a", "quarter past midnight"),
                makeLine(nullptr, "no time"),
                makeLine("01:30p", "half past one pm"),
                makeLine("11:59a", "before noon"),
            });
    // Sorted by 24-hour time with the untimed entry first: 12:15a counts as 00:15, so it precedes
    // 01:00a, and 12:15p stays 12:15, ahead of 01:30p at 13:30. Comparing the typed digits would
    // put 01:00a before 12:15a.
    EXPECT_EQ(descriptionsOf(5, 3, 2026),
              (std::vector<std::string>{"no time", "quarter past midnight", "one am", "before noon",
                                        "quarter past noon", "half past one pm"}));
    const auto entries = store.index().entriesOn(5, 3, 2026);
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_FALSE(entries[0].hasStartTime());
    EXPECT_EQ(entries[1].startHour24(), 0);
    EXPECT_EQ(entries[1].startMinute, 15);
    EXPECT_EQ(entries[4].startHour24(), 12);
    EXPECT_EQ(entries[5].startHour24(), 13);
}

TEST_F(DiaryStoreTest, DayMarkAloneIsSavedCompletionFlagAloneIsNot)
{
    saveNew(6, 3, 2026, {makeLine(nullptr, "", ' ', kPersonalHoliday), makeLine("08:00", "", kCompleted)});
    // Two lines were marked modified but one record is written: a start time and a completion flag
    // without a description do not make an entry, while a day mark does.
    EXPECT_EQ(fileBytes().size(), 213u);
    const auto entries = store.index().entriesOn(6, 3, 2026);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].dayMark, kPersonalHoliday);
}

TEST_F(DiaryStoreTest, EmptiedRecordsBecomeFreeAndAreReusedBeforeGrowth)
{
    saveNew(1, 4, 2026, {makeLine("09:00", "a"), makeLine("10:00", "b")});
    saveNew(2, 4, 2026, {makeLine("09:00", "c")});
    store.loadDay(1, 4, 2026);
    ASSERT_EQ(store.page().loadedCount, 2);
    for (int i = 0; i < 2; ++i) {
        // Blanking the description is how an entry is deleted: the save writes the line back as an
        // empty record, and the file keeps its length.
        store.page().lines[i].setDescription("");
        store.page().markModified(i);
    }
    store.saveDay();
    // The emptied records keep the page's date and a blank line.
    std::string bytes = fileBytes();
    ASSERT_EQ(bytes.size(), 3 * 213u);
    EXPECT_EQ(bytes.substr(0, 9), "26/04/01 ");
    EXPECT_EQ(bytes.substr(28, 180), std::string(180, ' '));
    EXPECT_TRUE(store.index().entriesOn(1, 4, 2026).empty());

    saveNew(3, 4, 2026, {makeLine("11:00", "d"), makeLine("12:00", "e"), makeLine("13:00", "f")});
    bytes = fileBytes();
    // Records 0 and 1 were emptied and record 2 still holds "c", so "d" and "e" fill the first two
    // and "f" is appended as record 3, at 3 * 213 = 639.
    ASSERT_EQ(bytes.size(), 4 * 213u);  // two reused, one new at the end
    EXPECT_EQ(bytes.substr(0, 9), "26/04/03 ");
    EXPECT_EQ(bytes.substr(213, 9), "26/04/03 ");
    EXPECT_EQ(bytes.substr(639, 9), "26/04/03 ");
    EXPECT_EQ(descriptionsOf(3, 4, 2026), (std::vector<std::string>{"d", "e", "f"}));
    EXPECT_EQ(descriptionsOf(2, 4, 2026), (std::vector<std::string>{"c"}));
}

TEST_F(DiaryStoreTest, NineteenEntriesShowMessage808AndTheEarliest)
{
    std::vector<DiaryLine> first, second;
    for (int h = 1; h <= 17; ++h) {
        char start[8];
        std::snprintf(start, sizeof start, "%02d:00", h);
        first.push_back(makeLine(start, "at " + std::to_string(h)));
    }
    // With the 17 hourly entries this makes 18, exactly a full page, so loading the day raises no
    // message yet.
    first.push_back(makeLine(nullptr, "untimed"));
    saveNew(7, 5, 2026, first);
    store.loadDay(7, 5, 2026);
    EXPECT_TRUE(reporter.shown.empty());
    // The 19th goes in through a page of its own (a propagated entry).
    DiaryRecordWriter writer(store);
    // The writer is used in this order: allocate gives a slot, or a negative number when there is
    // none, write fills it, and close brings the change to the file.
    const int slot = writer.allocate(7, 5, 2026);
    ASSERT_GE(slot, 0);
    ASSERT_TRUE(writer.write(slot, 7, 5, 2026, makeLine("00:30", "earliest")));
    writer.close();

    store.loadDay(7, 5, 2026);
    EXPECT_EQ(reporter.shown, std::vector<int>{kMsgMoreThan18});
    EXPECT_EQ(store.page().loadedCount, 18);
    EXPECT_EQ(store.page().lines[0].description().substr(0, 7), "untimed");
    EXPECT_EQ(store.page().lines[1].description().substr(0, 8), "earliest");
    // The 19 entries sort as untimed, 00:30, then 01:00 to 17:00. The first 18 end at 16:00, so
    // "at 17" is the one left off the page.
    EXPECT_EQ(store.page().lines[17].description().substr(0, 5), "at 16");
}

TEST_F(DiaryStoreTest, LimitOf1024RecordsShowsMessage715AndKeepsWhatWasWritten)
{
    std::string bytes;
    // One record short of the limit, so the save below has room for its first line and none for
    // its second.
    for (int n = 0; n < kMaxDiaryRecords - 1; ++n)
        bytes += record("26/06/01", makeLine("09:00", "x"));
    writeFile(bytes);
    store.buildIndex();
    EXPECT_EQ(store.index().recordCount, 1023);

    saveNew(2, 6, 2026, {makeLine("09:00", "last one"), makeLine("10:00", "too many")});
    EXPECT_EQ(reporter.shown, std::vector<int>{kMsgDiaryFull});
    // Running out of room does not undo the save: the line that got the last record stays in the
    // file.
    EXPECT_EQ(fileBytes().size(), 1024 * 213u);
    EXPECT_EQ(descriptionsOf(2, 6, 2026), std::vector<std::string>{"last one"});
}

TEST_F(DiaryStoreTest, LongerFileIndexesTheFirst1024AndNeverTouchesTheRest)
{
    std::string bytes;
    for (int n = 0; n < kMaxDiaryRecords; ++n)
        bytes += record("26/06/01", makeLine(nullptr, n == 5 ? "" : "x"));
    const std::string tail = record("26/06/09", makeLine(nullptr, "beyond"));
    bytes += tail;
    writeFile(bytes);
    store.buildIndex();
    EXPECT_EQ(store.index().recordCount, kMaxDiaryRecords);
    EXPECT_TRUE(store.index().entriesOn(9, 6, 2026).empty());

    // Record 5 is free and reused; the next new line finds no room.
    saveNew(2, 6, 2026, {makeLine(nullptr, "reused"), makeLine(nullptr, "refused")});
    EXPECT_EQ(reporter.shown, std::vector<int>{kMsgDiaryFull});
    const std::string after = fileBytes();
    ASSERT_EQ(after.size(), bytes.size());
    // The new line lands at 5 * 213 = 1065, and the record beyond the limit, from byte 1024 * 213,
    // comes through the save byte for byte.
    EXPECT_EQ(after.substr(5 * 213, 9), "26/06/02 ");
    EXPECT_EQ(after.substr(1024 * 213), tail);
}

TEST_F(DiaryStoreTest, HouseSymbolIsStoredAsEscapeNeverAsCarriageReturn)
{
    saveNew(8, 7, 2026, {makeLine("09:00", "\x0D\x0E Home")});
    const std::string bytes = fileBytes();
    // The two-character symbol is stored as an escape of two bytes, so the text after it keeps its
    // place and the description its length.
    EXPECT_EQ(bytes.substr(28, 7), "\xFEH Home");
    // The first carriage return in the file is the record's own, at 211. One inside the
    // description would look like the end of a record to a line reader.
    EXPECT_EQ(bytes.find('\r'), 211u);
    const auto entries = store.index().entriesOn(8, 7, 2026);
    ASSERT_EQ(entries.size(), 1u);
    // The index holds the stored form of the text, while the page read back below has the symbol's
    // own characters again.
    EXPECT_EQ(entries[0].lead[0], '\xFE');
    EXPECT_EQ(entries[0].lead[1], 'H');
    EXPECT_EQ(descriptionsOf(8, 7, 2026), std::vector<std::string>{"\x0D\x0E Home"});
}

TEST_F(DiaryStoreTest, PairInTheLastDescriptionPlaceNeverOverwritesTheMarks)
{
    DiaryLine line = makeLine("09:00", "edge", kCompleted, kOutOfOffice);
    // Half a symbol in the last place: a two-byte escape written here would spill its second byte
    // onto the completion mark, which is the next place in the line.
    line.text[line_pos::kCompletion - 1] = '\x0D';
    saveNew(9, 7, 2026, {line});
    const std::string bytes = fileBytes();
    EXPECT_EQ(bytes[9 + line_pos::kCompletion], kCompleted);
    EXPECT_EQ(bytes[9 + line_pos::kDayMark], kOutOfOffice);
    EXPECT_EQ(bytes.find('\r'), 211u);
}

TEST_F(DiaryStoreTest, UnknownEscapeLetterReadsAsTwoBlanks)
{
    writeFile(record("26/07/10", makeLine(nullptr, "a\xFEZb")));
    store.buildIndex();
    // The escape byte and the unknown letter turn into one blank apiece, so "b" stays in the
    // fourth place.
    EXPECT_EQ(descriptionsOf(10, 7, 2026), std::vector<std::string>{"a  b"});
}

TEST_F(DiaryStoreTest, FreeFormAndSingleRecordWriter)
{
    saveNew(11, 7, 2026, {makeLine("09:00", "to tidy")});
    {
        // The block matters: close is not called, and the freed record is expected in the file
        // once the writer has gone out of scope.
        DiaryRecordWriter writer(store);
        ASSERT_TRUE(writer.isOpen());
        const int slot = store.index().firstSlotOn(11, 7, 2026);
        ASSERT_GE(slot, 0);
        EXPECT_TRUE(writer.freeRecord(slot));
    }
    // A freed record is a fixed date, 202 blanks and the three closing bytes, 8 + 202 + 3 = 213.
    // The slot in memory is marked free too, without rebuilding the index.
    EXPECT_EQ(fileBytes(), "89/07/29" + std::string(202, ' ') + "|\r\n");
    EXPECT_TRUE(store.index().occupied()[0].isFree());
}

TEST_F(DiaryStoreTest, AskToSaveAnswers)
{
    struct Case {
        const char* name;
        Answer answer;
        bool lineValid;
        bool abandon;
        std::size_t recordsAfter;
    };
    const Case cases[] = {
        {"cancel abandons", Answer::Cancel, true, true, 0},
        {"no drops the changes", Answer::No, true, false, 0},
        {"yes saves", Answer::Yes, true, false, 213},
        {"yes with an invalid line abandons", Answer::Yes, false, true, 0},
    };
    for (const Case& c : cases) {
        // Deleting the file and rebuilding the index starts each case from an empty diary, so the
        // expected size does not depend on the case before.
        platform::deleteFile(kDefaultDiaryFile);
        store.buildIndex();
        store.loadDay(12, 7, 2026);
        EXPECT_FALSE(store.askToSave({})) << "nothing changed: " << c.name;
        store.page().lines[0] = makeLine("09:00", "typed");
        store.page().markModified(0);
        reporter.shown.clear();
        reporter.answers = {c.answer};
        // True tells the caller to stay on the day. The changes must then still be marked as
        // modified, which is why the last check of the loop compares with the same value.
        EXPECT_EQ(store.askToSave([&] { return c.lineValid; }), c.abandon) << c.name;
        EXPECT_EQ(reporter.shown, std::vector<int>{kMsgDiaryChanged}) << c.name;
        EXPECT_EQ(fileBytes().size(), c.recordsAfter) << c.name;
        EXPECT_EQ(store.page().anyModified(), c.abandon) << c.name;
    }
}

TEST_F(DiaryStoreTest, FileHeldByAnotherProgramGivesMessage712AndKeepsTheChanges)
{
    saveNew(13, 7, 2026, {makeLine("09:00", "kept")});
    platform::File holder;
    ASSERT_EQ(holder.open(kDefaultDiaryFile, platform::OpenMode::Existing, platform::Access::Read),
              platform::FileStatus::Ok);
    store.loadDay(13, 7, 2026);
    EXPECT_EQ(reporter.shown, std::vector<int>{kMsgDiaryOpenError});
    // A load that fails leaves an empty page instead of the entries of the day shown before.
    EXPECT_EQ(store.page().loadedCount, 0);

    store.page().lines[0] = makeLine("10:00", "typed");
    store.page().markModified(0);
    reporter.shown.clear();
    reporter.answers = {Answer::Yes};
    // The answer is Yes but the save fails, so the result is the same as for Cancel and the typed
    // line is not lost.
    EXPECT_TRUE(store.askToSave({}));
    EXPECT_EQ(reporter.shown, (std::vector<int>{kMsgDiaryChanged, kMsgDiaryOpenError}));
    EXPECT_TRUE(store.page().anyModified());
    holder.close();
    EXPECT_TRUE(store.saveDay());
    EXPECT_EQ(fileBytes().size(), 2 * 213u);
}

TEST_F(DiaryStoreTest, RefreshTodayRebuildsAlarmsOnlyForTheDefaultDiary)
{
    int rebuilt = 0;
    TodayState today;
    TodayHooks hooks{[&] { ++rebuilt; }};
    refreshToday(today, store, hooks);
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(store.page().day, today.day);
    store.setFileName("WORK.$D$");
    refreshToday(today, store, hooks);
    // With another diary open the index and page are refreshed but the alarms are left alone, so
    // the count stays at 1 until the default name is back.
    EXPECT_EQ(rebuilt, 1);
    store.setFileName(kDefaultDiaryFile);
    refreshToday(today, store, hooks);
    EXPECT_EQ(rebuilt, 2);
}

TEST_F(DiaryStoreTest, DamagedRecordsAreKeptAndNeverReused)
{
    std::string junk = record("ab/cd/ef", makeLine("x9", "junk"));
    // A zero byte inside the record shows that records are handled by length, not as terminated
    // text.
    junk[100] = '\0';
    const std::string good = record("26/08/01", makeLine("09:00", "good"));
    writeFile(junk + good + "26/08/02 half a record");
    store.buildIndex();
    // The unreadable record is counted, since it occupies a place in the file; the 22 bytes at the
    // end are less than a record and are not.
    EXPECT_EQ(store.index().recordCount, 2);
    EXPECT_EQ(descriptionsOf(1, 8, 2026), std::vector<std::string>{"good"});

    saveNew(2, 8, 2026, {makeLine(nullptr, "new")});
    const std::string bytes = fileBytes();
    ASSERT_EQ(bytes.size(), 3 * 213u);
    // The new entry goes to byte 426, past both whole records: a date that cannot be read does not
    // make a record free.
    EXPECT_EQ(bytes.substr(0, 213), junk);
    EXPECT_EQ(bytes.substr(213, 213), good);
    EXPECT_EQ(bytes.substr(426, 9), "26/08/02 ");
}

// A torn last record (the file ends in part of a record) stays where it is
// while only whole records change; the first new record that would go over
// it moves its bytes to "KESTREL.$DX" first, and the user is told once.
TEST_F(DiaryStoreTest, TornLastRecordIsKeptAndToldOnce)
{
    std::string records;
    for (int i = 1; i <= 10; ++i)
        records += record("26/09/01", makeLine("09:00", "entry " + std::to_string(i)));
    const std::string torn = records.substr(0, 100);
    writeFile(records + torn);
    store.buildIndex();
    ASSERT_EQ(store.index().recordCount, 10);

    store.loadDay(1, 9, 2026);
    store.page().lines[0].setDescription("changed");
    store.page().markModified(0);
    ASSERT_TRUE(store.saveDay());
    // Changing record 0 leaves the length at 10 * 213 + 100 = 2230, with the torn bytes still at
    // the end and no notice given.
    EXPECT_EQ(fileBytes().size(), 10 * 213u + 100);
    EXPECT_EQ(fileBytes().substr(10 * 213), torn);
    EXPECT_TRUE(reporter.notices.empty());

    saveNew(2, 9, 2026, {makeLine("10:00", "new")});
    const std::string bytes = fileBytes();
    // The new record is number 10 and starts at byte 2130, just where the torn bytes began, so
    // they must be saved elsewhere before it is written.
    ASSERT_EQ(bytes.size(), 11 * 213u);
    EXPECT_EQ(bytes.substr(10 * 213, 9), "26/09/02 ");
    EXPECT_EQ(bytesOf("KESTREL.$DX"), torn);
    EXPECT_EQ(reporter.notices, (std::vector<std::pair<int, std::string>>{{kMsgTornRecordKept, "KESTREL.$DX"}}));

    saveNew(3, 9, 2026, {makeLine("11:00", "newer")});
    EXPECT_EQ(fileBytes().size(), 12 * 213u);
    // The file now ends on a whole record, so further growth has nothing to move and gives no
    // second notice.
    EXPECT_EQ(reporter.notices.size(), 1u);
    EXPECT_EQ(bytesOf("KESTREL.$DX"), torn);
    EXPECT_EQ(store.tornRecordFileName(), "KESTREL.$DX");
}

// A save reaches the disk as a new file renamed over the old one: a hard
// link keeps the old bytes and nothing else stays in the folder. When the
// file cannot be replaced, nothing of the operation reaches it and the
// index is as it was.
TEST_F(DiaryStoreTest, ASaveReplacesTheWholeFile)
{
    saveNew(4, 9, 2026, {makeLine("09:00", "first")});
    const std::string before = fileBytes();
    // A second name for the same file: writing in place would change what "old" reads, whereas a
    // rename leaves it with the earlier bytes.
    ASSERT_EQ(::link(kDefaultDiaryFile, "old"), 0);
    saveNew(4, 9, 2026, {makeLine("10:00", "second")});
    EXPECT_EQ(bytesOf("old"), before);
    EXPECT_EQ(fileBytes().size(), 2 * 213u);
    EXPECT_EQ(folder(), (std::vector<std::string>{"KESTREL.$D$", "old"}));

    // The diary is a link whose file goes away while the writer is open.
    ASSERT_EQ(::mkdir("store", 0755), 0);
    ASSERT_EQ(::rename(kDefaultDiaryFile, "store/real.$D$"), 0);
    ASSERT_EQ(::symlink("store/real.$D$", kDefaultDiaryFile), 0);
    store.buildIndex();
    // A copy taken before the writer opens, because allocate and write may change the store's
    // index before close settles the outcome.
    const DiaryIndex index = store.index();
    {
        DiaryRecordWriter writer(store);
        ASSERT_TRUE(writer.isOpen());
        const int slot = writer.allocate(5, 9, 2026);
        ASSERT_GE(slot, 0);
        ASSERT_TRUE(writer.write(slot, 5, 9, 2026, makeLine("08:00", "lost")));
        // The link now points at nothing, so close has no file to replace and must report failure.
        ASSERT_EQ(::unlink("store/real.$D$"), 0);
        EXPECT_FALSE(writer.close());
    }
    EXPECT_EQ(store.index().recordCount, index.recordCount);
    // Compares the slots byte by byte, so a trace of the allocated slot would show even with the
    // record count restored.
    EXPECT_EQ(std::memcmp(store.index().slots.data(), index.slots.data(), sizeof index.slots), 0);
    EXPECT_FALSE(std::filesystem::exists("store/real.$D$"));
}
