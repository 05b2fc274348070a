// Profile readers' rules: Colours length rules per program, placements,
// printer control strings, page lengths, ToDoSort, ClockHed, and the
// national time and date formats.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/settings/colours.h"
#include "foundation/settings/national_formats.h"
#include "foundation/settings/settings.h"
#include "platform/os/profile.h"

namespace foundation {
namespace {

// A private profile file in a fresh temporary directory.
class SettingsTest : public ::testing::Test {
protected:
    // The process id and the test name make the directory unique, so tests running side by side do
    // not share a profile. The path must be set before a test reads or stores anything.
    void SetUp() override
    {
        m_dir =
            std::filesystem::temp_directory_path() / ("kst_settings_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        platform::profile::setPath((m_dir / "profile.ini").string());
    }
    // The profile path is changed first, so the layer no longer points at the file when its
    // directory is removed.
    void TearDown() override
    {
        platform::profile::setPath("");
        std::filesystem::remove_all(m_dir);
    }
    // Writes through the platform layer, so the readers are tested without relying on
    // writeProfileText. A failed assertion leaves only this helper; the calling test carries on.
    void store(const ProfileKey& key, std::string_view value)
    {
        ASSERT_TRUE(platform::profile::writeString(key.app, key.name, value));
    }
    std::filesystem::path m_dir;
};

// Nothing is stored first, so every value here comes from a default.
TEST_F(SettingsTest, AbsentKeysGiveTheirDefaults)
{
    EXPECT_EQ(readProfileText(keys::ClockHed), "2739485858");
    EXPECT_EQ(readProfileText(keys::DiaryPos), "198 30");
    // The caller's default takes the place of the key's own "1 2".
    EXPECT_EQ(readProfileText(keys::ClockPos, std::string_view("Junk")), "Junk");
    EXPECT_EQ(readToDoSort(), "0330");
    EXPECT_EQ(readToDoDefaults(), "   ");
    PrintSettings p = readPrintSettings();
    EXPECT_EQ(p.linesNarrow, 60);
    EXPECT_EQ(p.linesWide, 60);
    // The default texts pass through parseControlString like stored ones: "13 10" becomes carriage
    // return and line feed, and the 15 and 18 that lead the wide strings become 0x0f and 0x12.
    EXPECT_EQ(p.control.narrowPrologue.view(), "\r\n");
    EXPECT_EQ(p.control.narrowEpilogue.view(), "\r\n");
    EXPECT_EQ(p.control.widePrologue.view(), "\x0f\r\n");
    EXPECT_EQ(p.control.wideEpilogue.view(), "\x12\r\n");
    ColourTable c = readColours();
    EXPECT_EQ(c[ColourSlot::WindowBackground], 10);
    EXPECT_EQ(c.alarmSoundCount(), 30);
    // The same absent key gives another count under the customiser's rules, 10 instead of 30.
    EXPECT_EQ(readColours(kColourRulesCustomiser).alarmSoundCount(), 10);
}

TEST_F(SettingsTest, TextsAreCutToTheirBuffer)
{
    store(keys::ClockHed, std::string(50, 'x'));
    EXPECT_EQ(readProfileText(keys::ClockHed).size(), 40u);
    store(keys::ToDoDft, "!!!!!");
    EXPECT_EQ(readToDoDefaults(), "!!!");
}

// One Colours text, the rules it is read with and the values expected in four fields. In the cases
// below 10, -1, 9 and 2 are what fields 1, 2, 38 and 39 hold when the text does not set them.
struct ColourCase {
    const char* name;
    ColourReadRules rules;
    std::string text;
    int field1;
    int field2;
    int field38;
    int field39;
};

TEST_F(SettingsTest, ColoursLengthRulesPerProgram)
{
    // Field i is given i % 16, so field 38 becomes 6 and field 39 becomes 7. As 39 otherwise holds
    // 2, its value shows whether reading went past field 38.
    std::string all;
    for (int i = 1; i <= 54; ++i)
        all += std::to_string(i % 16) + " ";
    // The length cases sit on either side of each program's threshold: 10 and 11 characters for
    // the main program, 7 and 8 for the mini-base.
    const ColourCase cases[] = {
        {"main_length_10_ignored", kColourRulesMain, "1 2 3 4 5 ", 10, -1, 9, 2},
        {"main_length_11_parsed", kColourRulesMain, "1 2 3 4 5 6", 1, 2, 9, 2},
        {"minibase_length_8_parsed", kColourRulesMiniBase, "1 2 3 40", 1, 2, 9, 2},
        {"minibase_length_7_ignored", kColourRulesMiniBase, "1 2 3 4", 10, -1, 9, 2},
        {"rubbish_reads_nothing", kColourRulesMain, "Rubbish and more", 10, -1, 9, 2},
        {"stops_at_first_bad_field", kColourRulesMain, "3 4 x 5 6 7 8 9 10", 3, 4, 9, 2},
        {"minibase_reads_38_fields", kColourRulesMiniBase, all, 1, 2, 38 % 16, 2},
        {"main_reads_all_54", kColourRulesMain, all, 1, 2, 38 % 16, 39 % 16},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same key, so no case depends on the one before it.
        store(keys::Colours, c.text);
        ColourTable t = readColours(c.rules);
        EXPECT_EQ(t.field(1), c.field1);
        EXPECT_EQ(t.field(2), c.field2);
        EXPECT_EQ(t.field(38), c.field38);
        EXPECT_EQ(t.field(39), c.field39);
    }
}

TEST_F(SettingsTest, ColoursBufferLimitCutsTheText)
{
    // 254 characters of padding leave no room for a field in the mini-base's
    // 255-byte buffer, but the main program's 512 reach it.
    store(keys::Colours, std::string(260, ' ') + "5");
    // The 5 is character 261: past the 254 that fit the smaller buffer, within the 511 that fit
    // the larger.
    EXPECT_EQ(readColours(kColourRulesMiniBase).field(1), 10);
    EXPECT_EQ(readColours(kColourRulesMain).field(1), 5);
}

TEST_F(SettingsTest, ColourSlotTable)
{
    EXPECT_EQ(colourSlotInfo(ColourSlot::CalendarCurrentDayButton).name, "Calendar Current Day Button");
    EXPECT_EQ(colourSlotInfo(ColourSlot::CalendarCurrentDayButton).listPosition, 19);
    EXPECT_EQ(colourSlotInfo(ColourSlot::CalculatorTallyRollText).defaultValue, 11);
    ColourTable t;
    // A count of zero must be reported as zero and not replaced by a default.
    t.setField(36, 0);
    EXPECT_EQ(t.alarmSoundCount(), 0);
    ColourTable back;
    // Comparing the two texts checks that formatting and parsing undo each other for the whole
    // table, the changed field included.
    back.parse(t.format(), kColourRulesMain);
    EXPECT_EQ(back.format(), t.format());
}

TEST(PlacementScan, ValuesNotPresentKeepTheirContents)
{
    // The sevens are markers: a field that still holds 7 was not touched by the scan. The same `p`
    // goes through all the scans, so the order of the steps matters.
    WindowPlacement p{7, 7, 7, 7, -1, -1};
    EXPECT_EQ(scanPlacement("198 30", p), 2);
    EXPECT_EQ(p, (WindowPlacement{198, 30, 7, 7, -1, -1}));
    // The seventh number is left unread, and the result stays at 6.
    EXPECT_EQ(scanPlacement("1 2 300 -40 5 6 99", p), 6);
    EXPECT_EQ(p, (WindowPlacement{1, 2, 300, -40, 5, 6}));
    // With no number at the start nothing is assigned, so the placement from the previous scan
    // must survive whole.
    EXPECT_EQ(scanPlacement("Junk", p), 0);
    EXPECT_EQ(p, (WindowPlacement{1, 2, 300, -40, 5, 6}));
    EXPECT_EQ(formatPlacement(p), "1 2 300 -40 5 6");
}

// The expected bytes are a std::string because some of them contain a zero byte, at which a plain
// C string would end.
struct ControlCase {
    const char* name;
    const char* text;
    std::string bytes;
};

TEST(ControlStrings, Parsing)
{
    // Expected values with a zero byte are built with an explicit length for the same reason. In
    // the low-byte case 256 & 0xFF is 0 and 511 & 0xFF is 255.
    const ControlCase cases[] = {
        {"two_blanks_and_trailing_blank", "27  69 ", std::string("\x1b\x45", 2)},
        {"empty", "", ""},
        {"only_blanks", "    ", ""},
        {"low_byte_above_255", "256 511", std::string("\x00\xff", 2)},
        {"run_without_digits_gives_0", "x 7", std::string("\x00\x07", 2)},
        {"leading_digits_of_run", "12ab", "\x0c"},
        {"thirty_at_most", "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1",
         std::string(30, '\x01')},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::string(parseControlString(c.text).view()), c.bytes);
    }
}

// Sets a stored value that cannot be used against one that is merely empty: "abc" falls back to 60
// lines, while the empty PrintStr1 counts as present and gives no bytes instead of its default
// two.
TEST_F(SettingsTest, PrintSettingsFromProfile)
{
    store(keys::PrtLines, "20");
    store(keys::PrtLines2, "abc");
    store(keys::PrintStr1, "");
    store(keys::PrintStr3, "27  69 ");
    PrintSettings p = readPrintSettings();
    EXPECT_EQ(p.linesNarrow, 20);
    EXPECT_EQ(p.linesWide, 60);
    EXPECT_EQ(p.control.narrowPrologue.count, 0u);
    EXPECT_EQ(std::string(p.control.widePrologue.view()), "\x1b\x45");
}

TEST_F(SettingsTest, ControlStringAsLongAsTheCustomiserTakesIsReadWhole)
{
    // The customiser's entries hold 100 characters and store them as typed.
    std::string text;
    // 24 groups of four characters make 96, and the last four bring the text to exactly 100.
    for (int i = 0; i < 24; ++i)
        text += "255 ";
    text += "1 69";
    ASSERT_EQ(text.size(), 100u);
    store(keys::PrintStr4, text);
    PrinterControlString control = readPrintSettings().control.wideEpilogue;
    ASSERT_EQ(control.count, 26u);
    // The last number has two digits on purpose: a buffer one character shorter would still give
    // 26 bytes, but this one would be 6.
    EXPECT_EQ(control.bytes[25], 69);
}

// Covers both sides of the four characters: the short value is filled from the default's last
// place, the long one is cut by the key's limit of 5.
TEST_F(SettingsTest, ToDoSortFourthCharacter)
{
    store(keys::ToDoSort, "213");
    EXPECT_EQ(readToDoSort(), "2130");
    store(keys::ToDoSort, "21311");
    EXPECT_EQ(readToDoSort(), "2131");
}

TEST(ClockHeadingParse, OutlineHandsAndFields)
{
    // 'r' is '2' plus 64, so the first field must come back as plain '2' with the outline flag
    // set. The ten characters of pairs end just before "Hello".
    ClockHeading h = parseClockHeading("r739485858Hello");
    EXPECT_TRUE(h.outlineHands);
    EXPECT_EQ(h.fields[0].code, '2');
    EXPECT_EQ(h.fields[0].width, 7);
    EXPECT_EQ(h.fields[4].code, '5');
    EXPECT_EQ(h.freeText, "Hello");
    // Four characters hold two pairs only, so the third field keeps its initial code '5' and width
    // 0.
    ClockHeading plain = parseClockHeading("2739");
    EXPECT_FALSE(plain.outlineHands);
    EXPECT_EQ(plain.fields[1].code, '3');
    EXPECT_EQ(plain.fields[2].code, '5');
    EXPECT_EQ(plain.fields[2].width, 0);
}

// Sets only what the formatting tests vary. The time separator and the suffixes stay ":", "am" and
// "pm", and the date picture is not rebuilt to match the order, so it must not be checked on the
// result.
NationalFormats formats(char dateOrder, const char* dateSep, char timeFormat)
{
    NationalFormats f;
    f.dateOrder = dateOrder;
    f.dateSeparator = dateSep;
    f.timeFormat = timeFormat;
    return f;
}

struct DateCase {
    const char* name;
    char order;
    int day, month, year;
    const char* text;
};

// The unknown order 'x' must print like '2', and the years 2026 and 126 must both end as 26.
TEST(NationalFormatting, DatesInEachOrder)
{
    const DateCase cases[] = {
        {"month_day_year", '0', 21, 12, 1989, "12/21/89"},
        {"day_month_year", '1', 21, 12, 1989, "21/12/89"},
        {"year_month_day", '2', 21, 12, 1989, "89/12/21"},
        {"other_order_is_ymd", 'x', 21, 12, 1989, "89/12/21"},
        // Two digits for 2000 and later (never "126").
        {"year_2026_two_digits", '1', 3, 4, 2026, "03/04/26"},
        {"stored_year_126", '2', 3, 4, 126, "26/04/03"},
        {"year_2000", '0', 1, 1, 2000, "01/01/00"},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatDate(formats(c.order, "/", '1'), c.day, c.month, c.year), c.text);
    }
}

// A `minute` of -1 asks for the hour alone.
struct TimeCase {
    const char* name;
    char format;
    int hour, minute;
    const char* text;
};

// Midnight and noon are the cases to keep: both show 12 and are told apart by the suffix. The
// 12-hour form has no leading zero, the 24-hour form has one.
TEST(NationalFormatting, TwelveAndTwentyFourHour)
{
    const TimeCase cases[] = {
        {"12h_midnight", '0', 0, 5, "12:05am"},  {"12h_noon", '0', 12, 0, "12:00pm"},
        {"12h_afternoon", '0', 13, 7, "1:07pm"}, {"12h_morning", '0', 11, 59, "11:59am"},
        {"12h_hour_only", '0', 0, -1, "12am"},   {"24h", '1', 9, 5, "09:05"},
        {"24h_hour_only", '1', 23, -1, "23"},    {"other_is_24h", 'x', 13, 7, "13:07"},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatTime(formats('2', "-", c.format), c.hour, c.minute), c.text);
    }
}

TEST(NationalFormatting, DatePicture)
{
    EXPECT_EQ(buildDatePicture('0', "/"), "MM/DD/YY");
    EXPECT_EQ(buildDatePicture('1', "."), "DD.MM.YY");
    EXPECT_EQ(buildDatePicture('2', "-"), "YY-MM-DD");
}

// Follows stored values through reading and formatting together. "vorm" is cut to "vor" by the
// limit of 4, and hour 14 becomes 2 with the after-noon text "n".
TEST_F(SettingsTest, NationalValuesFromProfile)
{
    store(keys::iDate, "1");
    store(keys::sDate, ".");
    store(keys::iTime, "0");
    store(keys::sTime, ".");
    store(keys::s1159, "vorm");
    store(keys::s2359, "n");
    NationalFormats f = readNationalFormats();
    EXPECT_EQ(f.datePicture, "DD.MM.YY");
    EXPECT_EQ(f.beforeNoon, "vor");
    EXPECT_EQ(formatTime(f, 14, 30), "2.30n");
    EXPECT_EQ(formatDate(f, 22, 12, 2026), "22.12.26");
}

TEST(NationalFormatting, CollatingCompare)
{
    NationalFormats f;
    // Gives 'a' the weight of 'A', so the two letters compare equal although their bytes differ.
    f.collating['a'] = f.collating['A'];
    EXPECT_EQ(collatingCompare(f, "abc", "Abc", 3), 0);
    EXPECT_LT(collatingCompare(f, "abc", "abd", 3), 0);
    // The texts differ only in the third byte, which a length of 2 never reaches.
    EXPECT_EQ(collatingCompare(f, "abX", "abY", 2), 0);
    // The result is the difference of weights, not of bytes: 98 - 65 = 33, where the bytes
    // themselves would give 1.
    EXPECT_EQ(collatingCompare(f, "b", "a", 1), 'b' - 'A');
}

TEST(Scanner, IntegersAndLeadingNumbers)
{
    // The x ends the list after 3, and the 4 behind it is not picked up.
    EXPECT_EQ(scanIntegers(" 1  -2 +3x4", 10), (std::vector<int>{1, -2, 3}));
    EXPECT_EQ(scanIntegers("1 2 3", 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(leadingNumber("  42abc"), 42);
    EXPECT_EQ(leadingNumber("abc"), 0);
}

}  // namespace
}  // namespace foundation

namespace foundation {
namespace {

TEST(Writers, PageLengthAndControlStrings)
{
    EXPECT_EQ(formatPageLength(60), "60");
    EXPECT_EQ(formatPageLength(120), "120");
    // "%2d" sets a least width: 5 gains a blank, while 120 above keeps all three digits.
    EXPECT_EQ(formatPageLength(5), " 5");
    // The round trip keeps the byte values, not the typed text: the double and trailing blanks are
    // gone.
    EXPECT_EQ(formatControlString(parseControlString("27  69 ")), "27 69");
    EXPECT_EQ(formatControlString(parseControlString("")), "");
}

TEST_F(SettingsTest, AlarmsBlockWhateverItsStoredLength)
{
    EXPECT_FALSE(readAlarmsBlock());
    // Written past writeAlarmsBlock, which can store only full blocks, to get a value of three
    // bytes.
    ASSERT_TRUE(platform::profile::writeData("Kestrel", "Alarms", {1, 2, 3}));
    std::optional<AlarmsBlock> b = readAlarmsBlock();
    ASSERT_TRUE(b);
    EXPECT_EQ((*b)[0], 1);
    EXPECT_EQ((*b)[2], 3);
    EXPECT_EQ((*b)[3], 0);
    AlarmsBlock full{};
    // Marks the last byte of the block, so a copy that stops short would show up in the final
    // check.
    full[379] = 0x7f;
    ASSERT_TRUE(writeAlarmsBlock(full));
    EXPECT_EQ(readProfileData(keys::Alarms)->size(), 380u);
    EXPECT_EQ((*readAlarmsBlock())[379], 0x7f);
}

}  // namespace
}  // namespace foundation
