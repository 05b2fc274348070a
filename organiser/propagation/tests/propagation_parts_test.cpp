// Propagation and duplication from the diary page's menu, with the
// calendar choosing the days of the duplication mode.
#include "organiser/propagation/propagation_parts.h"

#include <gtest/gtest.h>

#include "organiser/calendar/calendar.h"
#include "organiser/diarypage/diary_page.h"
#include "organiser/diarypage/diary_page_hooks.h"
#include "organiser/propagation/duplication.h"
#include "organiser/startup/main_diary.h"
#include "platform/testing/dialog_script.h"
#include "platform/testing/session.h"

using namespace organiser;
namespace pt = platform::testing;
using platform::AlarmKind;

namespace {

// Counts through the index, not the page, so a day can be checked without being shown. Month and
// year are fixed to October 1989.
std::size_t entriesOn(int day) { return mainDiary().index().entriesOn(day, 10, 1989).size(); }

}  // namespace

TEST(PropagationParts, TheCurrentLineIsPropagatedAndDuplicatedOntoChosenDays)
{
    pt::Session s;
    s.setDateTime({1989, 10, 6, 9, 0, 0});  // a Friday
    mainDiary().setFileName(kDefaultDiaryFile);
    plugInPropagation();
    openCalendar('E');
    s.pump();
    ASSERT_TRUE(diaryPageOpen());

    // An empty current line is refused with the warning beep.
    s.command(diaryPageClient(), diary_cmd::kPropagate);
    EXPECT_EQ(s.alarms(AlarmKind::Warning), 1);

    s.type("0900");
    s.key(platform::VirtualKey::Tab);
    s.key(platform::VirtualKey::Tab);
    s.type("10");
    s.key(platform::VirtualKey::Tab);
    s.type("Team");
    // The entry has to be saved before the command runs: the checks below count index entries, and
    // the 6th must hold exactly one.
    s.type("s", pt::kCtrl);
    ASSERT_EQ(entriesOn(6), 1u);
    setDiaryPageCurrentLine(0);

    {
        // Weekly, every week, twice.
        pt::DialogScript dialogs;
        // One scripted answer per click. The whole script is queued before the command is sent,
        // because the dialog runs inside that command.
        for (int id : {319, 329})
            dialogs.answerDialog(312, pt::DialogAnswer::run([id](platform::Hwnd d) { pt::clickButton(d, id); }));
        // Page left lowers the count by five but not below 1, then line right raises it to 2, so
        // the result doesn't hang on a starting count of 3 or 5.
        dialogs.answerDialog(312,
                             pt::DialogAnswer::run([](platform::Hwnd d) { pt::scroll(d, 314, platform::kPageLeft); }));
        dialogs.answerDialog(312,
                             pt::DialogAnswer::run([](platform::Hwnd d) { pt::scroll(d, 314, platform::kLineRight); }));
        dialogs.answerDialog(312, pt::DialogAnswer::press(256));
        s.command(diaryPageClient(), diary_cmd::kPropagate);
        EXPECT_TRUE(dialogs.allAnswered());
    }
    // From the 6th, two weekly steps give the 13th and the 20th; a third would have reached the
    // 27th.
    EXPECT_EQ(entriesOn(13), 1u);
    EXPECT_EQ(entriesOn(20), 1u);
    EXPECT_EQ(entriesOn(27), 0u);
    EXPECT_EQ(mainDiary().page().day, 6);

    // Duplication: onto the 9th, then off the 13th again.
    setDiaryPageCurrentLine(0);
    s.command(diaryPageClient(), diary_cmd::kDuplicate);
    ASSERT_TRUE(duplicationModeActive());
    const platform::Hwnd panel = duplicationPanel();
    // Drops the sounds made so far, so the Note counts below start from zero and run on: 1 after
    // adding, 2 after removing.
    s.clearSounds();
    ASSERT_TRUE(calendarChooseDate(9, 10, 1989));
    s.pump();
    EXPECT_EQ(entriesOn(9), 1u);
    EXPECT_EQ(mainDiary().page().day, 9);
    EXPECT_EQ(s.alarms(AlarmKind::Note), 1);
    // Switches the panel from adding to removing. The 13th holds the copy propagated above, and
    // only that day's copy goes.
    pt::clickButton(panel, 338);
    ASSERT_TRUE(calendarChooseDate(13, 10, 1989));
    s.pump();
    EXPECT_EQ(entriesOn(13), 0u);
    EXPECT_EQ(entriesOn(20), 1u);
    EXPECT_EQ(s.alarms(AlarmKind::Note), 2);
    pt::pressButton(panel, 256);
    EXPECT_FALSE(duplicationModeActive());
    // The mode was last set to removing, so an entry still present on the 20th shows that choosing
    // a date no longer edits the diary.
    ASSERT_TRUE(calendarChooseDate(20, 10, 1989));
    s.pump();
    EXPECT_EQ(entriesOn(20), 1u);
    closeDiaryPage();
}
