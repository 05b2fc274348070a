// Propagation and deletion on a diary file: the records written, the
// copies removed, a full diary, a file held by another program and the
// end of the two-digit years.
#include "organiser/propagation/propagation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/os/file.h"
#include "platform/os/sound.h"
#include "platform/testing/work_directory.h"

using namespace organiser;

namespace {

// Answers Ok to every message and keeps ids and saved dates in the order they arrive, since the
// tests compare whole sequences and not just counts.
class RecordingReporter : public DiaryReporter {
public:
    std::vector<int> shown;
    std::vector<DiaryDate> saved;
    Answer message(int id, MessageButtons) override
    {
        shown.push_back(id);
        return Answer::Ok;
    }
    void daySaved(int d, int m, int y) override { saved.push_back({d, m, y}); }
};

// Lays `start` over the beginning of the line's fixed text without a terminator, so one string can
// fill several columns and its inner blanks matter. The day mark is written last and wins over
// whatever stood at that position.
DiaryLine makeLine(const char* start, std::string_view description, char dayMark = ' ')
{
    DiaryLine line;
    std::memcpy(line.text, start, std::strlen(start));
    line.setDescription(description);
    line.text[line_pos::kDayMark] = dayMark;
    return line;
}

PropagationRule weekly()
{
    PropagationRule r;
    r.interval = PropagationInterval::Weekly;
    r.weekly = WeeklyMode::EveryWeek;
    return r;
}

// Builds the expected bytes of one record: eight date characters as YY/MM/DD, then the line. The
// explicit length keeps the result at the full record size even if a byte is zero.
std::string record(const char* date, const DiaryLine& line)
{
    DiaryRecord r;
    std::memcpy(r.bytes, date, 8);
    r.setLine(line);
    return std::string(r.bytes, DiaryRecord::kSize);
}

class PropagationTest : public ::testing::Test {
protected:
    PropagationTest()
    {
        platform::SoundSink sink;
        // The sink captures this fixture, so the destructor has to put the previous sink back;
        // otherwise a later beep would write into a destroyed object.
        sink.onAlarm = [this](platform::AlarmKind k) { beeps.push_back(k); };
        m_previousSink = platform::setSoundSink(sink);
    }
    ~PropagationTest() override { platform::setSoundSink(m_previousSink); }

    // Saves `lines` as new entries of a date and shows that date.
    void saveOn(const DiaryDate& d, const std::vector<DiaryLine>& lines)
    {
        // The date stays shown afterwards, and runPropagation steps from the shown date, so the
        // last saveOn or loadDay before it decides where the steps begin.
        store.loadDay(d.day, d.month, d.year);
        // New lines go behind those already loaded. Loaded and new lines together must fit on the
        // page, as nothing here checks the bound.
        int at = store.page().loadedCount;
        for (const DiaryLine& l : lines) {
            store.page().lines[at] = l;
            store.page().markModified(at++);
        }
        ASSERT_TRUE(store.saveDay());
    }
    int countOn(const DiaryDate& d, const DiaryLine& line)
    {
        // Reads every indexed record of the date back from the diary and compares the complete
        // line, so an entry that differs in a single flag is not counted.
        int n = 0;
        for (const DiaryIndexEntry& e : store.index().entriesOn(d.day, d.month, d.year)) {
            DiaryRecordWriter reader(store);
            DiaryLine l;
            if (reader.read(store.index().slotOfRecord(e.recordNumber()), l) && l == line)
                ++n;
        }
        return n;
    }
    std::string fileBytes() const { return m_work.read(kDefaultDiaryFile); }

    // Members are built in this order, and the store is handed the reporter, so the reporter has
    // to come first.
    RecordingReporter reporter;
    DiaryStore store{reporter};
    std::vector<platform::AlarmKind> beeps;
    platform::testing::WorkDirectory m_work{"kestrel-propagation"};

private:
    platform::SoundSink m_previousSink;
};

}  // namespace

TEST_F(PropagationTest, MondaysFromAFridayAreWrittenAsRecordsAndReported)
{
    const DiaryLine entry = makeLine("09:00  10:30  10 3", "Team meeting");
    saveOn({6, 10, 1989}, {entry});
    // saveOn has itself reported the 6th; clearing leaves just the days saved by the propagation.
    reporter.saved.clear();
    PropagationRule rule;
    rule.weekdays[2] = true;  // Monday
    const PropagationOutcome out = runPropagation(store, entry, rule, 3, PropagationAction::Propagate);
    EXPECT_EQ(out.written, 3);
    EXPECT_FALSE(out.diaryFull);
    const std::string bytes = fileBytes();
    // One record for the 6th and three copies, 213 bytes each, so copy n starts at n * 213.
    ASSERT_EQ(bytes.size(), 4 * 213u);
    EXPECT_EQ(bytes.substr(213, 213), record("89/10/09", entry));
    // Nine characters take in the eight of the date and the blank that follows it.
    EXPECT_EQ(bytes.substr(2 * 213, 9), "89/10/16 ");
    EXPECT_EQ(bytes.substr(3 * 213, 9), "89/10/23 ");
    EXPECT_EQ(bytes.substr(4 * 213 - 3), "|\r\n");
    for (const DiaryDate& d : {DiaryDate{9, 10, 1989}, DiaryDate{16, 10, 1989}, DiaryDate{23, 10, 1989}})
        EXPECT_EQ(countOn(d, entry), 1) << d.day;
    EXPECT_EQ(reporter.saved, (std::vector<DiaryDate>{{9, 10, 1989}, {16, 10, 1989}, {23, 10, 1989}}));
    // The page shows the shown date again, with a reload asked for.
    EXPECT_EQ(store.page().day, 6);
    EXPECT_EQ(store.page().loadedCount, 1);
    EXPECT_TRUE(store.reloadPending());
    EXPECT_TRUE(reporter.shown.empty());
    EXPECT_TRUE(beeps.empty());
}

TEST_F(PropagationTest, DeleteRemovesOnlyIdenticalCopiesFromTheShownDateOn)
{
    // The description contains byte 0x0D, the value of a carriage return, so matching and reading
    // must go by record size and not by line ends.
    const DiaryLine entry = makeLine("08:00", "Gym \x0D\x0E", 'T');  // with the House symbol
    DiaryLine completed = entry;
    completed.text[line_pos::kCompletion] = kCompleted;
    // The saves fill the slots in order: 0 and 1 for the 2nd, 2 and 3 for the 9th, 4 for the 16th,
    // 5 for the 23rd. Deleting `entry` on the 9th and 16th therefore frees slots 2 and 4, which
    // the byte checks below look at.
    saveOn({2, 1, 1990}, {entry, makeLine("12:00", "Lunch")});
    saveOn({9, 1, 1990}, {entry, completed});
    saveOn({16, 1, 1990}, {entry});
    saveOn({23, 1, 1990}, {entry});
    store.loadDay(9, 1, 1990);
    reporter.saved.clear();

    // When deleting, the shown date counts as the first of the two: the 9th and the 16th are
    // visited and the 23rd is not.
    const PropagationOutcome out = runPropagation(store, entry, weekly(), 2, PropagationAction::Delete);
    EXPECT_EQ(out.deleted, 2);
    EXPECT_EQ(countOn({2, 1, 1990}, entry), 1);  // before the shown date
    EXPECT_EQ(countOn({9, 1, 1990}, entry), 0);
    EXPECT_EQ(countOn({9, 1, 1990}, completed), 1);  // differs in its completion flag
    EXPECT_EQ(countOn({16, 1, 1990}, entry), 0);
    EXPECT_EQ(countOn({23, 1, 1990}, entry), 1);  // beyond the count
    EXPECT_EQ(reporter.saved, (std::vector<DiaryDate>{{9, 1, 1990}, {16, 1, 1990}}));
    // A freed record is the free form, and it is reused before the file grows.
    const std::string bytes = fileBytes();
    const std::string freeForm(DiaryRecord::freeForm().bytes, DiaryRecord::kSize);
    EXPECT_EQ(bytes.substr(2 * 213, 213), freeForm);
    EXPECT_EQ(bytes.substr(4 * 213, 213), freeForm);
    // The 9th is still the shown date, so one weekly step writes to the 16th. Two slots are free,
    // so the file keeps its size.
    runPropagation(store, entry, weekly(), 1, PropagationAction::Propagate);
    EXPECT_EQ(fileBytes().size(), bytes.size());
    EXPECT_EQ(countOn({16, 1, 1990}, entry), 1);
}

TEST_F(PropagationTest, FullDiaryEndsWithMessage715AndKeepsWhatWasWritten)
{
    std::string bytes;
    // Leaves room for exactly two more records in a file that may hold 1024.
    for (int n = 0; n < kMaxDiaryRecords - 2; ++n)
        bytes += record("26/06/01", makeLine("09:00", "x"));
    m_work.write(kDefaultDiaryFile, bytes);
    // The file was written behind the store's back, so the index has to be built from it before a
    // day is loaded.
    store.buildIndex();
    store.loadDay(1, 7, 2026);
    const DiaryLine entry = makeLine("07:00", "Swim");
    const PropagationOutcome out = runPropagation(store, entry, weekly(), 5, PropagationAction::Propagate);
    EXPECT_TRUE(out.diaryFull);
    // Of five dates asked for, 8 and 15 July take the last two places. The 22nd finds none, which
    // ends the run with a single message, not one for each remaining date.
    EXPECT_EQ(out.written, 2);
    EXPECT_EQ(reporter.shown, std::vector<int>{kMsgDiaryFull});
    EXPECT_EQ(fileBytes().size(), 1024 * 213u);
    EXPECT_EQ(countOn({8, 7, 2026}, entry), 1);
    EXPECT_EQ(countOn({15, 7, 2026}, entry), 1);
    EXPECT_EQ(countOn({22, 7, 2026}, entry), 0);
}

TEST_F(PropagationTest, EntryIsAddedToADayThatHoldsEighteen)
{
    std::vector<DiaryLine> eighteen;
    for (int i = 0; i < kDiaryPageLines; ++i)
        eighteen.push_back(makeLine("06:00", "busy " + std::to_string(i)));
    saveOn({8, 3, 2027}, eighteen);
    // Saves no entries; it only moves the shown date to 1 March, so that one weekly step lands on
    // the full 8 March.
    saveOn({1, 3, 2027}, {});
    const DiaryLine entry = makeLine("05:00", "Early");
    EXPECT_EQ(runPropagation(store, entry, weekly(), 1, PropagationAction::Propagate).written, 1);
    // The limit of eighteen belongs to the page, not to the day: the index takes a nineteenth
    // entry.
    EXPECT_EQ(store.index().entriesOn(8, 3, 2027).size(), 19u);
}

TEST_F(PropagationTest, FileHeldByAnotherProgramSkipsEachDateWithMessage712)
{
    const DiaryLine entry = makeLine("09:00", "Held");
    saveOn({1, 2, 2026}, {entry});
    // Opened after the entry is saved, as that save needs the file too. Holding it for reading is
    // enough to make the store's own opens fail.
    platform::File holder;
    ASSERT_EQ(holder.open(kDefaultDiaryFile, platform::OpenMode::Existing, platform::Access::Read),
              platform::FileStatus::Ok);
    reporter.shown.clear();
    const PropagationOutcome out = runPropagation(store, entry, weekly(), 2, PropagationAction::Propagate);
    holder.close();
    EXPECT_EQ(out.written, 0);
    // A date skipped because the file can't be opened is not a full diary, so the run goes on to
    // the next date.
    EXPECT_FALSE(out.diaryFull);
    // Two dates skipped, then the reload of the shown date.
    EXPECT_EQ(reporter.shown, (std::vector<int>{kMsgDiaryOpenError, kMsgDiaryOpenError, kMsgDiaryOpenError}));
    EXPECT_EQ(fileBytes().size(), 213u);
}

TEST_F(PropagationTest, StepsEndAt31December2088WithTheWarningBeep)
{
    const DiaryLine entry = makeLine("20:00", "Party");
    saveOn({17, 12, 2088}, {entry});
    // From 17 December the steps give the 24th and the 31st; the next would be 7 January 2089,
    // past the last year. Two of five are written and the warning sounds once.
    const PropagationOutcome out = runPropagation(store, entry, weekly(), 5, PropagationAction::Propagate);
    EXPECT_TRUE(out.reachedEnd);
    EXPECT_EQ(out.written, 2);
    EXPECT_EQ(countOn({31, 12, 2088}, entry), 1);
    EXPECT_EQ(beeps, std::vector<platform::AlarmKind>{platform::AlarmKind::Warning});
    // The entry saved on the 17th plus the two copies.
    EXPECT_EQ(store.index().recordCount, 3);
}
