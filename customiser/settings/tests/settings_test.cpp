// The customiser's settings: what it reads at start-up (colours and the
// alarm count, the clock placement, the pictures), the `Colours` text it
// writes, and its writes meeting the main program's in the shared profile.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "customiser/settings/customiser_settings.h"
#include "foundation/settings/profile_keys.h"
#include "foundation/settings/settings.h"
#include "platform/os/profile.h"
#include "platform/testing/work_directory.h"

using namespace customiser;
namespace keys = foundation::keys;

namespace {

// Checks the customiser's settings by storing profile texts and reading them back through
// readCustomiserSettings, and by calling the formatting functions directly. googletest builds a
// new fixture for each test, so a test has its own WorkDirectory for as long as it runs. The
// helper below splits a `Colours` text into integers, which puts field n at index n - 1. The last
// test forks, so that two processes write to one profile at the same time.
class CustomiserSettingsTest : public ::testing::Test {
protected:
    platform::testing::WorkDirectory dir{"ksadapt-settings"};
};

// Fields 1..54 of a `Colours` text.
std::vector<int> fields(const std::string& text) { return foundation::scanIntegers(text, 60); }

TEST_F(CustomiserSettingsTest, WithoutColoursTheCompiledColoursAndCountTenHold)
{
    const CustomiserSettings s = readCustomiserSettings();
    EXPECT_EQ(s.alarmCount, 10);
    // Field 36 is left out because reading starts it at 30, three times the default count,
    // whatever default the slot itself lists.
    for (const auto& info : foundation::colourSlots()) {
        if (info.field != 36) {
            EXPECT_EQ(s.colours.field(info.field), info.defaultValue) << info.name;
        }
    }
    // Written back, field 36 holds three times the count shown.
    EXPECT_EQ(fields(formatColours(s.colours, s.alarmCount)).at(35), 30);
}

TEST_F(CustomiserSettingsTest, ColoursAndCountAreReadFromTheStoredText)
{
    foundation::ColourTable stored;
    stored.setField(39, 6);
    // 21 is three times 7, so the count read below must be 7.
    stored.setField(36, 21);
    ASSERT_TRUE(foundation::writeProfileText(keys::Colours, stored.format()));
    const CustomiserSettings s = readCustomiserSettings();
    EXPECT_EQ(s.alarmCount, 7);
    EXPECT_EQ(s.colours.field(39), 6);
}

TEST_F(CustomiserSettingsTest, ColoursTextHoldsFiftyFourFieldsWithThreeTimesTheCount)
{
    // The table starts with 30 in field 36, so the cases also show that the count passed in
    // replaces the table's own value.
    foundation::ColourTable colours(30);
    // Fields 1 and 54 are the two ends of the text. A wrong order or a lost minus sign would show
    // at index 0 or 53.
    colours.setField(1, -2);
    colours.setField(54, 15);
    struct Case {
        const char* name;
        int count;
        int field36;
    } const cases[] = {{"seven", 7, 21}, {"none: alarms do not sound", 0, 0}, {"most", 30, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> f = fields(formatColours(colours, c.count));
        ASSERT_EQ(f.size(), 54u);
        EXPECT_EQ(f[0], -2);
        EXPECT_EQ(f[35], c.field36);
        EXPECT_EQ(f[53], 15);
    }
    // Single blanks, no trailing one.
    const std::string text = formatColours(colours, 7);
    EXPECT_EQ(text.find("  "), std::string::npos);
    EXPECT_NE(text.back(), ' ');
}

TEST_F(CustomiserSettingsTest, ClockPosOfSixCharactersOrFewerIsNoPlacement)
{
    struct Case {
        const char* name;
        const char* stored;  // nullptr: absent
        bool known;
        foundation::WindowPlacement expected;
    } const cases[] = {
        {"absent", nullptr, false, {0, 0, 0, 0, -1, -1}},
        {"six characters", "1 2 34", false, {0, 0, 0, 0, -1, -1}},
        {"seven characters", "1 2 3 4", true, {1, 2, 3, 4, -1, -1}},
        {"with the icon", "10 20 150 160 5 6", true, {10, 20, 150, 160, 5, 6}},
    };
    // The cases share one fixture, so each stores its own `ClockPos` before reading. A text of
    // four numbers leaves the last two values of the placement at -1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::profile::writeString(keys::ClockPos.app, keys::ClockPos.name,
                                       c.stored ? std::optional<std::string_view>(c.stored) : std::nullopt);
        const CustomiserSettings s = readCustomiserSettings();
        EXPECT_EQ(s.clockPlacementKnown, c.known);
        EXPECT_EQ(s.clockPlacement, c.expected);
    }
}

TEST_F(CustomiserSettingsTest, SamplePicturesFollowTheNationalFormats)
{
    foundation::NationalFormats n;
    n.dateSeparator = "/";
    n.timeSeparator = ".";
    n.timeFormat = '1';
    EXPECT_EQ(buildSampleDatePicture(n), "88/88/88 ");
    EXPECT_EQ(buildSampleTimePicture(n), "88.88    ");
    // '0' selects the 12-hour picture. With a two-character before-noon text both pictures are
    // nine characters long, since the 24-hour one has four blanks where this one has "AM" and two
    // blanks.
    n.timeFormat = '0';
    n.beforeNoon = "AM";
    EXPECT_EQ(buildSampleTimePicture(n), "88.88AM  ");
}

// The customiser saving its keys while the main program saves its own at
// the same moment, from another process: no write of either is lost.
TEST_F(CustomiserSettingsTest, TwoProcessesWritingAtOnceLoseNoKey)
{
    constexpr int kRounds = 40;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child reports only through its exit code. It leaves with _exit so that it neither
    // returns into googletest nor runs the fixture's destructor, which is the parent's to run.
    if (pid == 0) {
        // The main program: its placement and alarms, over and over.
        bool ok = true;
        for (int i = 0; i < kRounds; ++i) {
            // The call stands before `&& ok` so that it is made even after an earlier failure; the
            // other order would skip it.
            ok = foundation::writeProfileText(keys::ClockPos, "1 2 3 " + std::to_string(i) + " -1 -1") && ok;
            ok = foundation::writeProfileText(keys::CalenPos, "5 6 7 " + std::to_string(i) + " -1 -1") && ok;
        }
        ::_exit(ok ? 0 : 1);
    }
    CustomiserSettings s = readCustomiserSettings();
    bool ok = true;
    for (int i = 0; i < kRounds; ++i) {
        // The counts run from 0 to 30 and start again. The last round, 39, stores count 8, so
        // field 36 must end as 24.
        s.alarmCount = i % 31;
        ok = writeColours(s) && ok;
        ok = foundation::writeProfileText(keys::ClockHed, "2739485858 " + std::to_string(i)) && ok;
    }
    int status = 0;
    // The child has to be finished before the final values are read, or its last writes might
    // still be to come.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(ok);
    // Each process writes its keys in rising order of i, so the values of round 39 must be the
    // ones left in all four keys.
    const int last = kRounds - 1;
    EXPECT_EQ(foundation::readProfileText(keys::ClockPos), "1 2 3 " + std::to_string(last) + " -1 -1");
    EXPECT_EQ(foundation::readProfileText(keys::CalenPos), "5 6 7 " + std::to_string(last) + " -1 -1");
    EXPECT_EQ(foundation::readProfileText(keys::ClockHed), "2739485858 " + std::to_string(last));
    EXPECT_EQ(fields(foundation::readProfileText(keys::Colours)).at(35), 3 * (last % 31));
}

}  // namespace
