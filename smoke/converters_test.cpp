// The converters run as programs in a folder of old files: the oldest
// binary diary through ksshift, then the short diary, to-do and note-pad
// files through kslift, with the national hour style read from the profile
// of the sandbox.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "smoke/run_process.h"

namespace {

using smoke::readFile;
using smoke::writeFile;

// Writes text over a copy of rec from position pos.
std::string put(std::string rec, std::size_t pos, std::string_view text)
{
    // As many characters are replaced as text has, so the record keeps its length as long as text
    // fits behind pos. Text running over the end would lengthen the record, and a pos beyond the
    // end throws.
    rec.replace(pos, text.size(), text);
    return rec;
}

std::string padded(std::string_view text, std::size_t width)
{
    std::string s(text);
    // Resizing also cuts a text longer than width, so the result is exactly width characters.
    s.resize(width, ' ');
    return s;
}

// One record of the oldest diary file: date, times, alarm byte (bit 7 is
// the completion mark) and a 30-character description.
std::string binaryDiaryRecord(int year, int month, int day, int startHour, int startMinute, int endHour, int endMinute,
                              std::uint8_t alarm, std::string_view description)
{
    std::string r;
    // Each number becomes a single byte, not digits. With the alarm byte and the description a
    // record has 7 + 1 + 30 = 38 bytes, without a separator.
    for (int v : {year, month, day, startHour, startMinute, endHour, endMinute})
        r += static_cast<char>(v);
    r += static_cast<char>(alarm);
    r += padded(description, 30);
    return r;
}

// A short record is 58 characters and the 3-character end mark, 61 in all; the diary record below
// is 210 + 3 = 213. The date must bring its trailing blank to fill the 9 characters before the
// line.
std::string blankShort(std::string_view date) { return put(put(std::string(61, ' '), 0, date), 58, "|\r\n"); }
std::string blankDiary(std::string_view date) { return put(put(std::string(213, ' '), 0, date), 210, "|\r\n"); }

// Each test gets a new fixture object and with it a new sandbox, so files and profile settings do
// not carry over from one test to the next.
class ConvertersSmoke : public ::testing::Test {
protected:
    smoke::Finished run(const char* program) { return smoke::runToEnd(box.launch(program), box.captures()); }
    // Must be called before the program is started, which reads the profile in the sandbox.
    // Without the call there is no such profile and times stay on the 24-hour clock.
    void useTwelveHourClock()
    {
        std::filesystem::create_directories(box.profileFile().parent_path());
        writeFile(box.profileFile(), "[PM_National]\niTime=0\ns1159=AM\ns2359=PM\n");
    }
    std::filesystem::path at(const char* name) const { return box.work() / name; }

    smoke::Sandbox box;
};

TEST_F(ConvertersSmoke, OldDiaryGoesThroughBothConvertersOnTheTwelveHourClock)
{
    useTwelveHourClock();
    // The four records cover the special cases. Alarm 0x80 | 10 is a completed entry with alarm
    // 10, start hour 99 leaves a record with only its date, start hour 88 leaves the start time
    // blank, and alarm 85 leaves the alarm blank. Years are written with two digits: 126 becomes
    // 26 and 99 stays 99.
    writeFile(at("KESTREL.$$D"), binaryDiaryRecord(126, 12, 22, 9, 30, 10, 45, 0x80 | 10, "Dentist") +
                                     binaryDiaryRecord(126, 12, 23, 99, 0, 0, 0, 0, "deleted entry") +
                                     binaryDiaryRecord(126, 12, 24, 88, 0, 17, 0, 85, "Party") +
                                     binaryDiaryRecord(99, 1, 5, 0, 30, 18, 45, 0, "Year end"));

    // ksshift has to run first, because the KESTREL.D$$ it writes is the diary that kslift
    // converts further down.
    smoke::Finished shift = run(KESTREL_SMOKE_KSSHIFT);
    ASSERT_TRUE(shift.ending.ended && shift.ending.exited) << shift.ending.describe() << "\n" << shift.errors;
    EXPECT_EQ(shift.ending.exitCode, 0);
    EXPECT_EQ(shift.output, "Kestrel - Diary File Converter\n\n"
                            "Old Diary File is KESTREL.$$D\n"
                            "New Diary File is KESTREL.D$$\n\n"
                            "Converting...\n\n"
                            "File Conversion Completed\n"
                            "4 Diary Entries Converted\n");

    const std::string shortFile = readFile(at("KESTREL.D$$"));
    ASSERT_EQ(shortFile.size(), 4u * 61);
    // The fields of a short record start at 9 (start time), 15 (end time), 21 (alarm) and 26
    // (description). The text up to the description has 17 characters, so it begins at 9 + 17 =
    // 26, ends before 56, and the completion mark follows there.
    EXPECT_EQ(shortFile.substr(0, 61),
              put(put(blankShort("26/12/22 "), 9, "09:30 10:45 10   " + padded("Dentist", 30)), 56, "C"));
    // The description "deleted entry" must not reach the new file, only the date.
    EXPECT_EQ(shortFile.substr(61, 61), blankShort("26/12/23 "));
    EXPECT_EQ(shortFile.substr(122, 61), put(put(blankShort("26/12/24 "), 15, "17:00"), 26, "Party"));
    // Alarm 0 is written as "00", unlike the blank field that 85 gives in the record before.
    EXPECT_EQ(shortFile.substr(183, 61), put(blankShort("99/01/05 "), 9, "00:30 18:45 00   Year end"));

    writeFile(at("TASKS.$$T"), [] {
        // An old to-do record is 60 characters and the end mark: the priority at 0, the date at 1
        // to 8, the text at 9 to 58 and the completion mark at 59.
        std::string first = put(put(std::string(60, ' ') + "|\r\n", 0,
                                    "1"
                                    "24/12/26" +
                                        padded("Buy presents", 50)),
                                59, "C");
        std::string rest;
        // 49 blank records follow the first, which makes the 50 that the converted file is checked
        // for.
        for (int i = 1; i < 50; ++i)
            rest += std::string(60, ' ') + "|\r\n";
        return first + rest;
    }());
    writeFile(at("NOTES.$$N"), [] {
        // The old note pad has no line ends: 60 lines of exactly 40 characters follow one another,
        // so a line is found by its position alone. The first and last carry text to show that
        // both ends are converted.
        std::string lines = padded("Shopping list", 40);
        for (int i = 1; i < 59; ++i)
            lines += std::string(40, ' ');
        return lines + padded("last line", 40);
    }());

    // A longer diary of the new name from an earlier run: none of its
    // records may survive behind the converted ones.
    writeFile(at("KESTREL.$D$"), std::string(10 * 213, 'X'));

    smoke::Finished lift = run(KESTREL_SMOKE_KSLIFT);
    ASSERT_TRUE(lift.ending.ended && lift.ending.exited) << lift.ending.describe() << "\n" << lift.errors;
    EXPECT_EQ(lift.ending.exitCode, 0);
    EXPECT_EQ(lift.output, "Converting Diary File\n"
                           "  Old Diary File is KESTREL.D$$\n"
                           "  New Diary File is KESTREL.$D$\n"
                           "    Converting...\n"
                           "    File Conversion Completed\n"
                           "    4 Diary Entries Converted\n"
                           "Converting ToDo-List File\n"
                           "  Old ToDo-List File is TASKS.$$T\n"
                           "  New ToDo-List File is TASKS.$T$\n"
                           "    Converting...\n"
                           "    File Conversion Completed\n"
                           "Converting Note-Pad File\n"
                           "  Old Note-Pad File is NOTES.$$N\n"
                           "  New Note-Pad File is NOTES.$N$\n"
                           "    Converting...\n"
                           "    File Conversion Completed\n");

    // A diary record is the 9-byte date, the 201-byte line and "|" CR LF;
    // line position p is record byte 9 + p. Hours are on the 12-hour clock
    // with the first letter of the profile's before- or after-noon text.
    const std::string diary = readFile(at("KESTREL.$D$"));
    // The exact size shows that the file was cut to the four new records: the earlier content was
    // 2130 bytes, the new one is 852.
    ASSERT_EQ(diary.size(), 4u * 213);
    // Compared with the short record, the end time moves from 15 to 16, the alarm from 21 to 23,
    // the description from 26 to 28 and the completion mark from 56 to 208. The extra room after
    // each time holds the letter.
    EXPECT_EQ(
        diary.substr(0, 213),
        put(put(put(put(put(blankDiary("26/12/22 "), 9, "09:30A"), 16, "10:45A"), 23, "10"), 28, "Dentist"), 208, "C"));
    EXPECT_EQ(diary.substr(213, 213), blankDiary("26/12/23 "));
    // 17:00 becomes 05:00P, while the blank start time stays blank and gets no letter.
    EXPECT_EQ(diary.substr(426, 213), put(put(blankDiary("26/12/24 "), 16, "05:00P"), 28, "Party"));
    // The half hour after midnight is the edge case: 00:30 becomes 12:30A, not 00:30A.
    EXPECT_EQ(diary.substr(639, 213),
              put(put(put(put(blankDiary("99/01/05 "), 9, "12:30A"), 16, "06:45P"), 23, "00"), 28, "Year end"));

    const std::string todo = readFile(at("TASKS.$T$"));
    ASSERT_EQ(todo.size(), 50u * 194);
    // The new to-do record is 191 characters and the end mark, 194 in all. The date moves from 1
    // to 2, the text from 9 to 10 and the completion mark from 59 to 190.
    EXPECT_EQ(todo.substr(0, 194),
              put(put(put(put(std::string(194, ' '), 0, "1"), 2, "24/12/26Buy presents"), 190, "C"), 191, "|\r\n"));
    // The last of the 50 records is checked as well, since blank lines must be kept and widened
    // like the others.
    EXPECT_EQ(todo.substr(49 * 194, 194), put(std::string(194, ' '), 191, "|\r\n"));

    const std::string notes = readFile(at("NOTES.$N$"));
    // Each 40-character line becomes a 180-character line with an end mark, so 2400 bytes grow to
    // 60 * 183 = 10980.
    ASSERT_EQ(notes.size(), 60u * 183);
    EXPECT_EQ(notes.substr(0, 183), put(put(std::string(183, ' '), 0, "Shopping list"), 180, "|\r\n"));
    EXPECT_EQ(notes.substr(59 * 183, 183), put(put(std::string(183, ' '), 0, "last line"), 180, "|\r\n"));

    // The old files stay where they were.
    for (const char* old : {"KESTREL.$$D", "KESTREL.D$$", "TASKS.$$T", "NOTES.$$N"})
        EXPECT_TRUE(std::filesystem::exists(at(old))) << old;
}

TEST_F(ConvertersSmoke, LiftKeepsTwentyFourHourTimesWithoutNationalSettings)
{
    // The "3" stands at 24, between the alarm and the description. The marks at 56 and 57 are the
    // last two characters before the end mark at 58.
    writeFile(at("WORK.D$$"),
              put(put(put(blankShort("26/12/22 "), 9, "18:45 19:00 05 3 " + padded("Meeting", 30)), 56, "C"), 57, "T"));

    // No profile was written in this test, so the hours must come through as they are.
    smoke::Finished lift = run(KESTREL_SMOKE_KSLIFT);
    ASSERT_TRUE(lift.ending.ended && lift.ending.exited) << lift.ending.describe() << "\n" << lift.errors;
    EXPECT_NE(lift.output.find("    1 Diary Entries Converted\n"), std::string::npos) << lift.output;
    EXPECT_NE(lift.output.find("No ToDo-List Files Found\n"), std::string::npos) << lift.output;
    EXPECT_NE(lift.output.find("No Note-Pad Files Found\n"), std::string::npos) << lift.output;
    // The output keeps the first part of the old name, here WORK. The times have no letter, the
    // "3" moves from 24 to 26, and both marks land side by side at 208 and 209.
    EXPECT_EQ(readFile(at("WORK.$D$")),
              put(put(put(put(put(blankDiary("26/12/22 "), 9, "18:45"), 16, "19:00"), 23, "05 3 Meeting"), 208, "CT"),
                  210, "|\r\n"));
}

TEST_F(ConvertersSmoke, EmptyFolderIsReportedAndLeftEmpty)
{
    smoke::Finished lift = run(KESTREL_SMOKE_KSLIFT);
    ASSERT_TRUE(lift.ending.ended && lift.ending.exited) << lift.ending.describe() << "\n" << lift.errors;
    EXPECT_EQ(lift.output, "No Diary File Found\nNo ToDo-List Files Found\nNo Note-Pad Files Found\n");

    smoke::Finished shift = run(KESTREL_SMOKE_KSSHIFT);
    ASSERT_TRUE(shift.ending.ended && shift.ending.exited) << shift.ending.describe() << "\n" << shift.errors;
    EXPECT_EQ(shift.output, "Kestrel - Diary File Converter\n\nOld Diary File not found!\nRun Aborted\n");

    // Neither program may leave an empty or half-made output file behind when it finds nothing to
    // convert.
    EXPECT_TRUE(std::filesystem::is_empty(box.work()));
}

}  // namespace
