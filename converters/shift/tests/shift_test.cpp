// Binary diary records to short records, and the run of ksshift.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "converters/shift/binary_diary.h"
#include "converters/shift/shift_run.h"
#include "platform/testing/work_directory.h"

namespace converters {
namespace {

// Checks the converter at three levels: single records through shortDiaryRecord, whole files
// through convertBinaryDiary, and the complete run with real files and its printed text. rec and
// pad30 build the inputs and the expected lines. The conversion tests pass the struct's raw bytes
// as file content, which works because the record is exactly 38 bytes with no padding.
BinaryDiaryRecord rec(int y, int m, int d, int sh, int sm, int eh, int em, int alarm, const char* text)
{
    BinaryDiaryRecord r;
    r.year = static_cast<std::uint8_t>(y);
    r.month = static_cast<std::uint8_t>(m);
    r.day = static_cast<std::uint8_t>(d);
    r.startHour = static_cast<std::uint8_t>(sh);
    r.startMinute = static_cast<std::uint8_t>(sm);
    r.endHour = static_cast<std::uint8_t>(eh);
    r.endMinute = static_cast<std::uint8_t>(em);
    r.alarm = static_cast<std::uint8_t>(alarm);
    // The description is blank-filled and has no terminating null, since strlen leaves it out of
    // the copy. The text may have at most 30 characters, or the copy would run past the field.
    std::memset(r.description, ' ', 30);
    std::memcpy(r.description, text, std::strlen(text));
    return r;
}

// A string longer than 30 would make the unsigned subtraction wrap to a huge count, and the string
// constructor would throw.
std::string pad30(const std::string& s) { return s + std::string(30 - s.size(), ' '); }

TEST(BinaryDiary, ShortRecords)
{
    struct Row {
        const char* name;
        BinaryDiaryRecord in;
        std::string out;
    };
    // In the "completed" row 0x80 | 5 is 133: bit 7 becomes the C and the low seven bits print as
    // 05. In the hour 88 row both the start time and lead 85 begin with "8", so those columns turn
    // blank while 11:00 stays.
    const Row rows[] = {
        {"plain", rec(90, 7, 4, 9, 30, 10, 45, 15, "Dentist"),
         "90/07/04 09:30 10:45 15   " + pad30("Dentist") + "  |\r\n"},
        {"completed bit cleared", rec(90, 7, 4, 9, 30, 10, 45, 0x80 | 5, "Done"),
         "90/07/04 09:30 10:45 05   " + pad30("Done") + "C |\r\n"},
        {"free record", rec(90, 7, 4, 99, 30, 10, 45, 15, "gone"), "90/07/04 " + std::string(49, ' ') + "|\r\n"},
        {"start hour 88 with an end time", rec(90, 7, 4, 88, 0, 11, 0, 85, "Lunch"),
         "90/07/04       11:00      " + pad30("Lunch") + "  |\r\n"},
        {"no end time", rec(91, 1, 2, 8 + 0, 5, 80, 0, 10, "x"), "91/01/02 08:05       10   " + pad30("x") + "  |\r\n"},
        {"year 2026 has two digits", rec(126, 12, 22, 14, 0, 80, 0, 80, "Party"),
         "26/12/22 14:00            " + pad30("Party") + "  |\r\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // 9 date characters, 17 for times and alarm, 30 of description, 2 for the flag and a
        // blank, and 3 for the bar and line end make 61.
        ASSERT_EQ(r.out.size(), 61u);
        EXPECT_EQ(shortDiaryRecord(r.in), r.out);
    }
}

TEST(BinaryDiary, WholeFileWithEscapes)
{
    BinaryDiaryRecord a = rec(90, 1, 1, 12, 0, 80, 0, 80, "\x0D\x0E home");
    // Start hour 99 still yields a record, with the date alone filled in, so it counts towards n.
    BinaryDiaryRecord b = rec(90, 1, 2, 99, 0, 80, 0, 80, "");
    std::string file(reinterpret_cast<char*>(&a), 38);
    file.append(reinterpret_cast<char*>(&b), 38);
    // 38 + 38 + 5 bytes is 81, and 81 / 38 gives 2 records.
    file += "short";  // a partial record at the end is not a record
    int n = 0;
    std::string out = convertBinaryDiary(file, n);
    EXPECT_EQ(n, 2);
    ASSERT_EQ(out.size(), 122u);
    // The description starts at 26, after 9 date and 17 time characters; the two-byte glyph pair
    // has become a two-byte escape, so the text behind it does not move.
    EXPECT_EQ(out.substr(26, 7), "\xFEH home");
}

// The first code of a pair cut off at the end of the description has no
// room for its escape: it becomes a blank, and the completion flag after it
// stays as it was.
TEST(BinaryDiary, CutPairAtTheEndKeepsTheCompletionFlag)
{
    // 0x80 | 80 sets the completed bit together with a lead of 80, which prints as blanks.
    BinaryDiaryRecord a = rec(90, 1, 1, 9, 0, 80, 0, 0x80 | 80, "");
    std::memset(a.description, 'x', 30);
    a.description[29] = '\x13';
    int n = 0;
    std::string out = convertBinaryDiary(std::string(reinterpret_cast<char*>(&a), 38), n);
    ASSERT_EQ(out.size(), 61u);
    // These 32 characters are the 30 of the description, the flag and the day mark.
    EXPECT_EQ(out.substr(26, 32), std::string(29, 'x') + " C ");
    EXPECT_EQ(out.substr(58), "|\r\n");
}

class ShiftRun : public ::testing::Test {
protected:
    // runShift names its files without a path, so they are looked up in the current directory. The
    // tests count on this member for one that holds no diary files yet.
    platform::testing::WorkDirectory m_work{"ksshift"};
};

TEST_F(ShiftRun, NoOldFile)
{
    std::ostringstream out;
    runShift(out);
    EXPECT_EQ(out.str(), "Kestrel - Diary File Converter\n\nOld Diary File not found!\nRun Aborted\n");
    EXPECT_FALSE(std::filesystem::exists("KESTREL.D$$"));
}

TEST_F(ShiftRun, ConvertsAndKeepsTheOldFile)
{
    BinaryDiaryRecord a = rec(90, 7, 4, 9, 30, 10, 45, 15, "Dentist");
    // The temporary stream is closed at the end of the statement, so the bytes are written out
    // before the run reads them.
    std::ofstream("KESTREL.$$D", std::ios::binary).write(reinterpret_cast<char*>(&a), 38);
    // A longer file of the new name leaves nothing of itself behind.
    std::ofstream("KESTREL.D$$", std::ios::binary) << std::string(500, 'x');
    std::ostringstream out;
    EXPECT_EQ(runShift(out), 0);
    EXPECT_EQ(out.str(), "Kestrel - Diary File Converter\n\n"
                         "Old Diary File is KESTREL.$$D\n"
                         "New Diary File is KESTREL.D$$\n\n"
                         "Converting...\n\n"
                         "File Conversion Completed\n"
                         "1 Diary Entries Converted\n");
    EXPECT_EQ(m_work.read("KESTREL.D$$"), "90/07/04 09:30 10:45 15   " + pad30("Dentist") + "  |\r\n");
    EXPECT_TRUE(std::filesystem::exists("KESTREL.$$D"));
}

}  // namespace
}  // namespace converters
