// Diary line validation: normalising the time fields, every fault, the
// 12-hour rules, the combined message and the complete-entry text.
#include <gtest/gtest.h>

#include <string>

#include "organiser/clock/tune_table.h"
#include "organiser/diarypage/line_check.h"
#include "platform/testing/session.h"

namespace organiser {
namespace {

// Table rows of typed input are turned into diary lines by lineOf, run through checkDiaryLine and
// compared twice: the returned fault bits and the 19 characters left in the line. The check
// rewrites the line it is given, so the text is read after the call. The single tests behind the
// table reuse lineOf for the shifted description and the complete-entry text, while the fault
// message is built from bits alone.
struct CheckCase {
    // Becomes part of the generated test's name through the lambda that closes the suite, so it
    // must be unique and hold just letters, digits or underscores: googletest rejects duplicates
    // and other characters.
    const char* name;
    bool twelveHour;
    // Start hour at 0-1, start minute at 3-4, end hour at 7-8, end minutes at 10-11, alarm at
    // 14-15, tune at 17. In the first case the 5 stands at position 8, so it is an end hour and
    // comes out as 05:00.
    const char* fields;  // positions 0-18 as typed
    const char* description;
    char mark;
    const char* fieldsAfter;  // positions 0-18 afterwards
    // Compared as a whole, so a fault too many fails as surely as one missing. SeveralFaults
    // expects 1 + 2 + 4 + 16 + 256 = 279: its end minutes were blank, become 00 and raise no
    // fault.
    unsigned faults;
};

// Copies without a terminator, so fields shorter than 19 characters leave the remaining positions
// as a new DiaryLine has them; "" gives a line without times.
DiaryLine lineOf(const char* fields, const char* description, char mark)
{
    DiaryLine line;
    std::memcpy(line.text, fields, std::strlen(fields));
    line.setDescription(description);
    line.text[line_pos::kDayMark] = mark;
    return line;
}

class LineChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(LineChecks, NormaliseAndReport)
{
    const CheckCase& c = GetParam();
    DiaryLine line = lineOf(c.fields, c.description, c.mark);
    LineRules rules;
    // The separator and the AM/PM letters keep the defaults of LineRules, which is where the ':',
    // 'a' and 'p' in the expected texts come from.
    rules.twelveHour = c.twelveHour;
    EXPECT_EQ(checkDiaryLine(line, rules), c.faults);
    EXPECT_EQ(std::string(line.text, 19), c.fieldsAfter);
}

//                      "0123456789012345678"
INSTANTIATE_TEST_SUITE_P(
    Diary, LineChecks,
    ::testing::Values(
        CheckCase{"SingleDigitsGetTheirZero", false, "9       5          ", "x", ' ', "09:00  05:00       ", 0},
        CheckCase{"EndBeforeStartIsAccepted", false, "10 00  09 00       ", "x", ' ', "10:00  09:00       ", 0},
        CheckCase{"MinuteWithoutHourIs00", false, "   30              ", "x", ' ', "00:30              ", 0},
        CheckCase{"Hour24", false, "24 00              ", "x", ' ', "24:00              ", kFaultStartHour},
        CheckCase{"StartMinute60", false, "10 60              ", "x", ' ', "10:60              ", kFaultStartMinute},
        CheckCase{"EndHour", false, "10 00  30 00       ", "x", ' ', "10:00  30:00       ", kFaultEndHour},
        CheckCase{"EndMinutes", false, "10 00  11 75       ", "x", ' ', "10:00  11:75       ", kFaultEndMinutes},
        CheckCase{"AlarmOf75", false, "10 00         75   ", "x", ' ', "10:00         75   ", kFaultAlarmTime},
        CheckCase{"AlarmWithoutStart", false, "              10   ", "x", ' ', "              10   ",
                  kFaultAlarmWithoutStart},
        CheckCase{"EndWithoutStart", false, "       11 00       ", "x", ' ', "       11:00       ",
                  kFaultEndWithoutStart},
        CheckCase{"TuneWithoutAlarm", false, "10 00            4 ", "x", ' ', "10:00            4 ",
                  kFaultTuneWithoutAlarm},
        CheckCase{"StartWithoutDescription", false, "10 00              ", "", ' ', "10:00              ",
                  kFaultNoDescription},
        CheckCase{"MarkStandsForDescription", false, "10 00              ", "", 'H', "10:00              ", 0},
        CheckCase{"DescriptionOnly", false, "                   ", "x", ' ', "                   ", 0},
        CheckCase{"EmptyLine", false, "                   ", "", ' ', "                   ", 0},
        CheckCase{"TwelveHourZero", true, "00 00              ", "x", ' ', "00:00p             ", kFaultStartHour},
        CheckCase{"TwelveHourNineIsMorning", true, "9                  ", "x", ' ', "09:00a             ", 0},
        CheckCase{"TwelveHourOneIsAfternoon", true, "1   5              ", "x", ' ', "01:05p             ", 0},
        CheckCase{"TwelveHourTypedLetterKept", true, "11 00p             ", "x", ' ', "11:00p             ", 0},
        CheckCase{"TwelveHourMinuteWithoutHour", true, "   30              ", "x", ' ', "  :30p             ",
                  kFaultStartHour},
        CheckCase{"TwelveHour13", true, "13 00              ", "x", ' ', "13:00p             ", kFaultStartHour},
        CheckCase{"SeveralFaults", false, "25 61  99     80 3 ", "", ' ', "25:61  99:00  80 3 ",
                  kFaultStartHour | kFaultStartMinute | kFaultEndHour | kFaultAlarmTime | kFaultNoDescription}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(LineCheckTest, DescriptionLosesItsLeadingBlanks)
{
    DiaryLine line = lineOf("", "   Dentist", ' ');
    EXPECT_EQ(checkDiaryLine(line, {}), 0u);
    EXPECT_EQ(line.description().substr(0, 10), "Dentist   ");
}

TEST(LineCheckTest, CombinedMessageListsTheFaultsInOrder)
{
    platform::testing::Session s;  // the string table
    // An OR keeps no order: the bits here are 256, 1 and 64, and the message lists them from the
    // lowest up, 1, 64, 256.
    EXPECT_EQ(diaryFaultMessage(kFaultNoDescription | kFaultStartHour | kFaultAlarmWithoutStart),
              "Please correct invalid Diary Field(s) - <Start-Hour> <Alarm-Time_but_No-Start-Time> <No-Description>");
    EXPECT_EQ(diaryFaultMessage(kFaultEndMinutes | kFaultTuneWithoutAlarm | kFaultEndWithoutStart),
              "Please correct invalid Diary Field(s) - <End-Minutes> <End-Time_but_No-Start-Time> "
              "<Tune-Selected-but-No-Alarm>");
}

TEST(LineCheckTest, CompleteEntryText)
{
    TuneTable tunes;
    tunes.tunes[3].setName("3: Westminster Chimes of the Hour");
    DiaryLine line = lineOf("09:00  10:30  10 3 ", "Dentist \x0D\x0E", 'T');
    line.text[line_pos::kCompletion] = 'C';
    // The stored pair 0D 0E is expected as FE followed by H, two characters for two, so the length
    // stays 8 + 2 + 170 = 180. H is no hex digit, which ends the escape after FE.
    const std::string description = "Dentist \xFEH" + std::string(170, ' ');
    EXPECT_EQ(completeEntryText(line, tunes), "Start: 09:00 \rEnd : 10:30 \rAlarm: 10\rTune : 3 - Westminster Chimes" +
                                                  std::string(6, ' ') + "\r\rDescription: \r" + description +
                                                  "\r\rStatus: Completed    \rComment: Out of Office");
    // Without an alarm the tune place is shown as it is; a blank tune with
    // an alarm is tune 0.
    DiaryLine plain = lineOf("              05   ", "x", ' ');
    const std::string text = completeEntryText(plain, tunes);
    EXPECT_NE(text.find("Tune : 0 - Default Tune"), std::string::npos);
    EXPECT_NE(text.find("Status: Not-Completed\rComment:              "), std::string::npos);
    DiaryLine noAlarm = lineOf("", "x", 'H');
    // The tune place is 28 characters wide with or without an alarm: here a blank tune and 27
    // blanks, above "3", " - " and a name of 24.
    EXPECT_NE(completeEntryText(noAlarm, tunes).find("Tune :  " + std::string(27, ' ') + "\r"), std::string::npos);
    EXPECT_NE(completeEntryText(noAlarm, tunes).find("Comment: Pers. Holiday"), std::string::npos);
}

}  // namespace
}  // namespace organiser
