// The diary page through the test driver.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "organiser/calendar/calendar.h"
#include "organiser/diarypage/diary_page.h"
#include "organiser/diarypage/diary_page_window.h"
#include "organiser/startup/main_diary.h"
#include "organiser/startup/main_state.h"
#include "organiser/startup/startup_hooks.h"
#include "platform/testing/dialog_script.h"
#include "platform/testing/session.h"
#include "platform/win/window.h"

namespace organiser {
namespace {

using platform::testing::Session;

std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DiaryPageTest, TypedEntryIsSaved)
{
    Session s;
    s.setDateTime({2026, 12, 24, 19, 0, 0});
    mainDiary().setFileName(kDefaultDiaryFile);
    openCalendar('E');
    s.pump();
    ASSERT_TRUE(diaryPageOpen());
    s.type("0900");
    s.key(platform::VirtualKey::Tab);
    s.key(platform::VirtualKey::Tab);
    s.type("10");
    s.key(platform::VirtualKey::Tab);
    s.type("Dentist");
    EXPECT_EQ(std::string(mainDiary().page().lines[0].text, 26), "09 00         10   Dentist");
    s.type("s", platform::testing::kCtrl);
    const std::string file = readFile(s.directory() / "KESTREL.$D$");
    EXPECT_EQ(file.size(), 213u);
    EXPECT_EQ(file.substr(0, 35), "26/12/24 09:00         10   Dentist");
    closeDiaryPage();
}

}  // namespace
}  // namespace organiser
