// Short records to current records, and the run of kslift.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "converters/lift/lift_run.h"
#include "converters/lift/short_records.h"
#include "platform/os/profile.h"
#include "platform/testing/work_directory.h"

namespace converters {
namespace {

// The text must not be longer than n: the unsigned subtraction would wrap to a huge count and the
// string constructor would throw.
std::string pad(const std::string& s, std::size_t n) { return s + std::string(n - s.size(), ' '); }

// A short record: date, start, end, alarm, tune, description, flags.
std::string shortRecord(const char* date, const char* start, const char* end, const char* alarm, char tune,
                        const std::string& text, char flag = ' ', char mark = ' ')
{
    // The widths add up to the short layout: 9 for the date and its gap, 17 for times, alarm and
    // tune, 30 for the description, 2 flags and 3 for the bar and line end, 61 in all.
    std::string r = std::string(date) + " " + start + " " + end + " " + alarm + " " + tune + " " + pad(text, 30) +
                    flag + mark + "|\r\n";
    // Catches a caller's field of the wrong width, which would shift all the fields after it.
    EXPECT_EQ(r.size(), 61u);
    return r;
}

// The current record of a line: date, then the 201 line positions.
std::string record(const char* date, const std::string& line)
{
    // 9 + 201 + 3 gives the 213 bytes of a current diary record.
    return std::string(date) + " " + pad(line, 201) + "|\r\n";
}

TEST(ShortDiary, TwentyFourHourCopy)
{
    HourStyle h24;
    std::string out =
        diaryRecordFromShort(shortRecord("90/07/04", "09:30", "10:45", "15", '3', "Dentist", 'C', 'H'), h24);
    // The AM/PM position after each time stays blank on the 24-hour clock, hence the double gaps.
    // The 19 positions before the description, its 180 and the two flags fill the 201 of the line.
    std::string line = "09:30  10:45  15 3 " + pad("Dentist", 180) + "CH";
    EXPECT_EQ(out, record("90/07/04", line));
}

TEST(ShortDiary, TwelveHourRewrite)
{
    HourStyle h12{true, 'a', 'p'};
    struct Row {
        const char* start;
        const char* end;
        const char* line;
    };
    // The rows cover the edges of the clock: hour 0 is shown as 12 before noon, 12 stays 12 after
    // noon, 18 becomes 06, and 01 and 11 keep their digits. A blank time stays blank and gets no
    // letter.
    const Row rows[] = {
        {"00:30", "     ", "12:30a            "},
        {"12:00", "18:45", "12:00p 06:45p     "},
        {"01:05", "11:59", "01:05a 11:59a     "},
        {"     ", "13:00", "       01:00p     "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.start);
        std::string out = diaryRecordFromShort(shortRecord("90/07/04", r.start, r.end, "  ", ' ', "x"), h12);
        // Offset 9 is where the start time begins, after the date; 19 positions reach up to the
        // description and so take in both times, their letters, the alarm and the tune.
        EXPECT_EQ(out.substr(9, 19), std::string(r.line) + " ");
    }
}

TEST(ShortDiary, EscapesOverTheRecord)
{
    std::string out = diaryRecordFromShort(shortRecord("90/07/04", "     ", "     ", "  ", ' ', "\x07\x08 call"), {});
    // The description starts at 28, which is 9 + 19. The pair of bytes is replaced by another
    // pair, so the text behind it keeps its place.
    EXPECT_EQ(out.substr(28, 7), "\xFEP call");
}

TEST(ShortToDo, FiftyRecords)
{
    // 1 + 8 + 50 + 1 + 3 makes the 63 bytes of a short to-do record; date and description are
    // copied together as one field of 58.
    std::string old = "1" + pad("12/25/90", 8) + pad("Buy presents", 50) + "C" + "|\r\n";
    old += "2" + std::string(8, ' ') + pad("\x0D\x0E paint", 50) + " " + "|\r\n";
    std::string out = convertShortToDo(old);
    ASSERT_EQ(out.size(), 50u * 194u);
    // The current record has a gap after the priority, so the date moves from offset 1 to 2, and
    // the completion flag goes to 190.
    std::string first = "1 " + pad("12/25/90", 8) + pad("Buy presents", 50);
    first = pad(first, 190) + "C|\r\n";
    EXPECT_EQ(out.substr(0, 194), first);
    // In the second record the description begins at 10: 2 for priority and gap, 8 for the blank
    // date.
    EXPECT_EQ(out.substr(194 + 10, 8), "\xFEH paint");
    // The old file holds two records, so the last of the 50 must be blank but for its bar and line
    // end.
    EXPECT_EQ(out.substr(49 * 194), std::string(191, ' ') + "|\r\n");
}

TEST(ShortNotes, LineWidthFollowsFileSize)
{
    std::string plain;
    std::string framed;
    for (int i = 0; i < 60; ++i) {
        std::string text = pad("line " + std::to_string(i), 40);
        plain += text;
        framed += text + "|\r\n";
    }
    ASSERT_EQ(plain.size(), 2400u);
    ASSERT_EQ(framed.size(), 2580u);
    // The sizes lie on either side of the 2410-byte limit, so the first file is read in steps of
    // 40 and the second in steps of 43.
    for (const std::string* old : {&plain, &framed}) {
        std::string out = convertShortNotes(*old);
        ASSERT_EQ(out.size(), 60u * 183u);
        // The last line shows a wrong step most clearly: it starts at 2360 in the plain file but
        // at 2537 in the framed one. The old bar must not be copied into the text.
        EXPECT_EQ(out.substr(59 * 183), pad("line 59", 180) + "|\r\n");
    }
}

class LiftRun : public ::testing::Test {
protected:
    static std::string read(const char* name) { return platform::testing::WorkDirectory::read(name); }
    // The tests and runLift use bare file names, so both depend on this member having set the
    // working directory before the test body runs.
    platform::testing::WorkDirectory m_work{"kslift"};
};

TEST_F(LiftRun, NothingToConvert)
{
    std::ostringstream out;
    runLift(out, {});
    EXPECT_EQ(out.str(), "No Diary File Found\nNo ToDo-List Files Found\nNo Note-Pad Files Found\n");
}

TEST_F(LiftRun, ConvertsEachKind)
{
    // Each stream is a temporary that closes at the end of its statement, so the contents are on
    // disk before runLift reads them.
    std::ofstream("WORK.D$$", std::ios::binary) << shortRecord("90/07/04", "18:45", "     ", "10", '2', "Dinner");
    // An empty to-do file is still converted and gives 50 blank records.
    std::ofstream("WORK.$$T", std::ios::binary) << "";
    std::ofstream("WORK.$$N", std::ios::binary) << std::string(2400, 'n');
    // A longer current file of the same name: no stale records survive.
    std::ofstream("WORK.$D$", std::ios::binary) << std::string(213 * 3, 'z');
    // Must come before nationalHourStyle is called below, which reads the setting; it turns 18:45
    // into 06:45p.
    ASSERT_TRUE(platform::profile::writeString("PM_National", "iTime", "0"));
    std::ostringstream out;
    runLift(out, nationalHourStyle());
    EXPECT_EQ(out.str(), "Converting Diary File\n"
                         "  Old Diary File is WORK.D$$\n"
                         "  New Diary File is WORK.$D$\n"
                         "    Converting...\n"
                         "    File Conversion Completed\n"
                         "    1 Diary Entries Converted\n"
                         "Converting ToDo-List File\n"
                         "  Old ToDo-List File is WORK.$$T\n"
                         "  New ToDo-List File is WORK.$T$\n"
                         "    Converting...\n"
                         "    File Conversion Completed\n"
                         "Converting Note-Pad File\n"
                         "  Old Note-Pad File is WORK.$$N\n"
                         "  New Note-Pad File is WORK.$N$\n"
                         "    Converting...\n"
                         "    File Conversion Completed\n");
    // Comparing the whole file also proves that the earlier 639 bytes shrank to a single record of
    // 213.
    EXPECT_EQ(read("WORK.$D$"), record("90/07/04", "06:45p        10 2 Dinner"));
    EXPECT_EQ(read("WORK.$T$").size(), 50u * 194u);
    // The 41st character is blank because only 40 bytes are taken from each old line.
    EXPECT_EQ(read("WORK.$N$").substr(0, 41), std::string(40, 'n') + " ");
    // The old file must survive its conversion.
    EXPECT_TRUE(std::filesystem::exists("WORK.D$$"));
}

}  // namespace
}  // namespace converters
