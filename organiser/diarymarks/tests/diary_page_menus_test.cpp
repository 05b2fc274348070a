// The diary page's Mark, Tidy and Print menus through the test driver: a
// line marked and archived, a tidy asked and carried out behind the page,
// a 7-day diary spooled with the page shown again afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "organiser/calendar/calendar.h"
#include "organiser/diarymarks/diary_page_commands.h"
#include "organiser/diarypage/diary_page_hooks.h"
#include "organiser/startup/main_diary.h"
#include "organiser/startup/startup_hooks.h"
#include "platform/testing/dialog_script.h"
#include "platform/testing/session.h"

namespace organiser {
namespace {

using platform::MessageBoxResult;
using platform::testing::DialogScript;
using platform::testing::Session;

// Drives the menus from end to end: a command is sent to the page's client window, passes through
// the plugged-in hooks, and the result is read from the files in the session's directory and from
// the main diary's page. The fixture sets up hooks, clock and diary file before it opens the
// calendar, because the page loads its entries when it opens. Message boxes are answered by the
// dialog script.
std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string record(const char* date, const char* description, char completion = ' ')
{
    DiaryRecord r;
    std::memcpy(r.bytes, date, 8);
    DiaryLine line;
    line.setDescription(description);
    line.text[line_pos::kCompletion] = completion;
    r.setLine(line);
    return std::string(r.bytes, DiaryRecord::kSize);
}

class DiaryPageMenusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hooks outlive a single test, so both sets are emptied before the commands are
        // plugged in.
        mainHooks() = MainHooks{};
        diaryPageHooks() = DiaryPageHooks{};
        plugInDiaryPageCommands();
        mainDiary().setFileName(kDefaultDiaryFile);
        s.setDateTime({2026, 12, 24, 19, 0, 0});
        // Two entries lie before the shown date, one of them completed, one is on it, and one
        // falls within the seven days that follow.
        std::ofstream(s.directory() / "KESTREL.$D$", std::ios::binary)
            << record("26/12/20", "earlier open") << record("26/12/21", "earlier done", 'C')
            << record("26/12/24", "today") << record("26/12/26", "two days on");
        openCalendar('E');
        s.pump();
        ASSERT_TRUE(diaryPageOpen());
    }
    // Takes the handlers out again so that a later test does not find them.
    void TearDown() override { diaryPageHooks() = DiaryPageHooks{}; }
    Session s;
    DialogScript dialogs;
};

TEST_F(DiaryPageMenusTest, MarkLineAndAddToArchive)
{
    // The page opens on the first line after the loaded ones: empty.
    s.clearSounds();
    // 493 is Mark Line; on an empty line it is refused with one warning beep.
    s.command(diaryPageClient(), 493);
    EXPECT_EQ(s.alarms(platform::AlarmKind::Warning), 1);
    setDiaryPageCurrentLine(0);
    // 494 marks the line and archives it. The mark is only in the page and waits for a save, while
    // the archive file is written at once.
    s.command(diaryPageClient(), 494);
    EXPECT_EQ(mainDiary().page().lines[0].completion(), 'C');
    EXPECT_TRUE(mainDiary().page().isModified(0));
    const std::string archive = readFile(s.directory() / "KESTREL.$DA");
    ASSERT_EQ(archive.size(), 243u);
    EXPECT_EQ(archive.substr(0, 21), "24 Dec 2026 Thu      ");
    EXPECT_EQ(archive.substr(40, 5), "today");
}

TEST_F(DiaryPageMenusTest, TidyCompletedEarlierAsksThenFreesOnlyTheCompleted)
{
    dialogs.answerMessage("About to DELETE all COMPLETED", MessageBoxResult::No);
    // 497 tidies the completed entries. After the answer No the second record, at byte 213, must
    // be untouched.
    s.command(diaryPageClient(), 497);
    EXPECT_EQ(readFile(s.directory() / "KESTREL.$D$").substr(213, 8), "26/12/21");
    dialogs.answerMessage("About to DELETE all COMPLETED", MessageBoxResult::Yes);
    s.command(diaryPageClient(), 497);
    const std::string file = readFile(s.directory() / "KESTREL.$D$");
    EXPECT_EQ(file.substr(0, 8), "26/12/20");
    // The completed record now carries the date of a freed one, while the open one before it keeps
    // its own.
    EXPECT_EQ(file.substr(213, 8), "89/07/29");
    EXPECT_TRUE(dialogs.allAnswered());
    // The page still shows its date's entry.
    EXPECT_EQ(mainDiary().page().day, 24);
    // Only the entry of 24 December is loaded again.
    EXPECT_EQ(mainDiary().page().loadedCount, 1);
}

TEST_F(DiaryPageMenusTest, SpoolSevenDays)
{
    // 538 spools seven days from the shown date, 24 to 30 December, so the entry of the 26th is in
    // and those of the 20th and 21st are out.
    s.command(diaryPageClient(), 538);
    const std::string spool = readFile(s.directory() / "KSTSPOOL.$$$");
    EXPECT_NE(spool.find("DIARY: KESTREL.$D$"), std::string::npos);
    EXPECT_NE(spool.find("24 December 2026 Thursday"), std::string::npos);
    EXPECT_NE(spool.find("26 December 2026 Saturday"), std::string::npos);
    EXPECT_EQ(spool.find("earlier"), std::string::npos);
    // The page is back on its own date after the report has run through the other days.
    EXPECT_EQ(mainDiary().page().day, 24);
    EXPECT_EQ(mainDiary().page().loadedCount, 1);
}

}  // namespace
}  // namespace organiser
