// The defaults panels' stored forms: to-do -> diary defaults and their
// texts, the dialling texts and the printer string check.
#include <gtest/gtest.h>

#include <string>

#include "customiser/defaults/defaults.h"

using namespace customiser;

namespace {

// Covers the stored forms and the texts made from them, mostly through tables of named cases. The
// to-do tests encode, decode back where the form is reversible, and then feed in damaged text. The
// dialling and printer tests try both sides of the limits: ports, 19 characters, 255 and 30
// numbers.
TEST(ToDoDefaultsTest, StoredCharactersAreValuesPlus32)
{
    struct Case {
        const char* name;
        ToDoDefaults values;
        std::string stored;
    } const cases[] = {
        {"hour 9, minutes blank, tune 2", {10, 0, 3}, "*!#"},
        {"hour blank hides the others", {0, 31, 5}, "   "},
        {"hour 0 minute 30 no tune", {1, 31, 0}, "!? "},
        {"hour 23 minute 59 tune 9", {24, 60, 10}, "8\\*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encodeToDoDefaults(c.values), c.stored);
        // A Blank minute comes back as value 1 and a Blank hour wipes the rest, so these cases do
        // not survive the round trip.
        if (c.values.hour != 0 && c.values.minute != 0) {
            EXPECT_EQ(decodeToDoDefaults(c.stored), c.values);
        }
    }
    // Blanks, a short text and characters beyond the ranges.
    EXPECT_EQ(decodeToDoDefaults("   "), (ToDoDefaults{0, 0, 0}));
    EXPECT_EQ(decodeToDoDefaults("*"), (ToDoDefaults{10, 0, 0}));
    // 0x7f is 127, and 127 - 32 = 95 is cut to 24 and 60; 1 - 32 is negative and becomes 0.
    EXPECT_EQ(decodeToDoDefaults("\x7f\x7f\x01"), (ToDoDefaults{24, 60, 0}));
}

TEST(ToDoDefaultsTest, ValueTextsFollowTheNationalClock)
{
    foundation::NationalFormats twelve;
    twelve.timeFormat = '0';
    // Left as constructed: the expected texts rely on the 24-hour clock being the default.
    foundation::NationalFormats twentyFour;
    struct Case {
        int value;
        const char* twelveHour;
        const char* twentyFourHour;
    } const cases[] = {
        {0, "Blank", "Blank"}, {1, "12am", "00"}, {10, "9am", "09"},
        {13, "12pm", "12"},    {14, "1pm", "13"}, {24, "11pm", "23"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(hourValueText(c.value, twelve), c.twelveHour);
        EXPECT_EQ(hourValueText(c.value, twentyFour), c.twentyFourHour);
    }
    EXPECT_EQ(minuteValueText(0), "Blank");
    // The minute is padded to two places with a blank, not a zero.
    EXPECT_EQ(minuteValueText(1), " 0");
    EXPECT_EQ(minuteValueText(60), "59");
    EXPECT_EQ(tuneValueText(0), "Blank");
    EXPECT_EQ(tuneValueText(10), "9");
}

TEST(DialParmTest, PortDigitAndTextUpTo19Characters)
{
    EXPECT_EQ(dialPort("3ATDT"), 3);
    EXPECT_EQ(dialText("3ATDT"), "ATDT");
    EXPECT_EQ(dialPort("9x"), 1);
    EXPECT_EQ(dialPort(""), 1);
    // The port digit comes on top of the 19 characters, so the result has 20.
    EXPECT_EQ(encodeDialParm(4, std::string(25, 'a')), "4" + std::string(19, 'a'));
}

TEST(PrinterStringCheckTest, RefusalsAndAcceptedForms)
{
    std::string thirty, thirtyOne;
    for (int i = 0; i < 30; ++i)
        thirty += "27 ";
    // The 31st number has no blank after it, so it is counted by the closing step at the end of
    // the text.
    thirtyOne = thirty + "1";
    // In "27,69 300" the comma sets 310 first, then 300 is closed at the end and replaces it with
    // 311. In "300 x" the order is reversed and 310 remains.
    struct Case {
        const char* name;
        std::string text;
        int message;
    } const cases[] = {
        {"value above 255", "27 69 300", kMsgValueTooLarge},
        {"comma between numbers", "27,69", kMsgInvalidCharacter},
        {"31 numbers", thirtyOne, kMsgTooManyValues},
        {"30 numbers", thirty, 0},
        {"255 is a byte", "255 0", 0},
        {"blanks anywhere", "  15   27 69  ", 0},
        {"empty", "", 0},
        {"the last error found wins", "27,69 300", kMsgValueTooLarge},
        {"a letter after a large value", "300 x", kMsgInvalidCharacter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkControlText(c.text), c.message);
    }
}

}  // namespace
