// The test driver's own services: the fake clock and its date arithmetic,
// the sound recorder, the temporary directory and profile, and putting
// everything back when a session ends.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/os/clock.h"
#include "platform/os/profile.h"
#include "platform/os/sound.h"
#include "platform/testing/session.h"
#include "platform/win/frame.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace platform::testing {
namespace {

// Each test makes a Session, calls the ordinary platform functions for time, sound, files or
// menus, and reads the effect back through those functions or the session. The session must exist
// before these calls, since it is what stands behind the clock, the sounds and the profile. One
// test ends a session in an inner block to compare the state outside with that before it, then
// starts a second one to look for leftovers.
TEST(Session, FakeClockDrivesDateAndTime)
{
    Session s;
    const DateTime start = currentDateTime();
    EXPECT_EQ(start.year, 2000);
    EXPECT_EQ(start.weekday, 6);  // 1 January 2000 was a Saturday
    // The weekday is passed as 0 and worked out from the date. From 23:59:59.50, 700 ms lead to
    // 00:00:00.20 on the next day, which carries through second, minute, hour, day, month and year
    // at once.
    s.setDateTime(DateTime{2088, 12, 31, 23, 59, 59, 50, 0});
    const std::int64_t before = monotonicMilliseconds();
    s.advance(700);  // over midnight into 2089
    const DateTime after = currentDateTime();
    EXPECT_EQ(monotonicMilliseconds() - before, 700);
    EXPECT_EQ(after.year, 2089);
    EXPECT_EQ(after.month, 1);
    EXPECT_EQ(after.day, 1);
    EXPECT_EQ(after.hour, 0);
    EXPECT_EQ(after.second, 0);
    EXPECT_EQ(after.hundredths, 20);
    // From 1 January 2000 to 1 January 2089 there are 89 years with 23 leap days; 89 + 23 = 112 is
    // a multiple of 7, so the day is a Saturday again.
    EXPECT_EQ(after.weekday, 6);
    s.setDateTime(DateTime{2024, 2, 29, 12, 0, 0, 0, 0});
    EXPECT_EQ(s.now().weekday, 4);  // a Thursday, weekday computed
}

TEST(Session, RecordsAlarmsAndTones)
{
    Session s;
    alarm(AlarmKind::Warning);
    tone(440, 125);
    tone(32767, 60);
    alarm(AlarmKind::Note);
    // Alarms and tones were made in turn, so these counts show that each query picks out its own
    // kind from the one list.
    EXPECT_EQ(s.alarms(), 2);
    EXPECT_EQ(s.alarms(AlarmKind::Warning), 1);
    EXPECT_EQ(s.alarms(AlarmKind::Error), 0);
    ASSERT_EQ(s.tones().size(), 2u);
    // The comparison includes the alarm kind, which holds Warning in a tone's entry.
    EXPECT_EQ(s.tones()[0], (SoundEvent{true, AlarmKind::Warning, 440, 125}));
    EXPECT_EQ(s.tones()[1].frequency, 32767);
    s.clearSounds();
    EXPECT_TRUE(s.sounds().empty());
}

TEST(Session, WorksInATemporaryDirectoryAndPutsItAllBack)
{
    // Both are read before the session starts, as it changes them.
    const auto outside = std::filesystem::current_path();
    const std::string outsideProfile = profile::path();
    std::filesystem::path dir;
    {
        Session s;
        dir = s.directory();
        EXPECT_EQ(std::filesystem::current_path(), dir);
        EXPECT_EQ(std::filesystem::path(profile::path()).parent_path(), dir);
        EXPECT_TRUE(profile::writeString("Kestrel", "Test", "1"));
        registerClass("Leftover", defaultWindowProc);
        CreateParams p;
        p.className = "Leftover";
        // Left open on purpose: the session's end has to destroy it, which the second session
        // checks.
        EXPECT_TRUE(createWindow(p));
    }
    EXPECT_EQ(std::filesystem::current_path(), outside);
    EXPECT_EQ(profile::path(), outsideProfile);
    EXPECT_FALSE(std::filesystem::exists(dir));
    Session again;
    EXPECT_TRUE(childWindows(kDesktop).empty());  // no window survives its session
    EXPECT_NE(again.directory(), dir);
}

TEST(Session, ChoosesMenuItemsOnTheMenuThatHoldsThem)
{
    Session s;
    // Must come before createStdWindow, which fails for a frame with kFrameMenu when menu 30 is
    // not loaded.
    ASSERT_TRUE(loadMenuResources("menu 30\n  submenu \"~File\" 31\n    item \"~Open\" 32\n  end\nend\n"));
    registerClass("ChooseClient", defaultWindowProc);
    StdWindowParams p;
    p.frameFlags = 0x101B | kFrameMenu;
    p.clientClass = "ChooseClient";
    p.resourceId = 30;
    const StdWindow w = createStdWindow(p);
    ASSERT_TRUE(w.frame);
    ASSERT_TRUE(frameMenu(w.frame));
    // Item 33 is the program's own, so choosing it must give Command although it sits among items
    // that give SysCommand.
    ASSERT_TRUE(insertMenuItem(systemMenu(w.frame), MenuItem{33, "~Save Position", false, true, false, {}}));
    MessageLog log(w.client, {Msg::InitMenu, Msg::Command, Msg::SysCommand});
    struct Case {
        int id;
        int initMenu;  // mp1 of the InitMenu that comes first
        Msg command;
    };
    // InitMenu names the menu that directly holds the item: for 32 that is submenu 31, not the
    // menu bar's resource 30.
    const Case cases[] = {
        {32, 31, Msg::Command},               // menu bar
        {33, kFrameSysMenuId, Msg::Command},  // a program's item on the system menu
        {kSysMenuMinimise, kFrameSysMenuId, Msg::SysCommand},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_TRUE(s.chooseMenu(w.frame, c.id)) << c.id;
        // Exactly two entries, so a choice cannot send both Command and SysCommand. Stopping here
        // also protects the indexing below.
        ASSERT_EQ(log.entries().size(), 2u) << c.id;
        EXPECT_EQ(log.entries()[0].msg, Msg::InitMenu) << c.id;
        EXPECT_EQ(log.entries()[0].mp1, MParam(c.initMenu)) << c.id;
        EXPECT_EQ(log.entries()[1].msg, c.command) << c.id;
        EXPECT_EQ(log.entries()[1].mp1, MParam(c.id)) << c.id;
    }
    // Through the client, and refused when disabled.
    ASSERT_TRUE(enableMenuItem(systemMenu(w.frame), 33, false));
    log.clear();
    EXPECT_FALSE(s.chooseMenu(w.client, 33));
    // Only Command is ruled out; an InitMenu before the refusal would be accepted.
    for (const auto& e : log.entries())
        EXPECT_NE(e.msg, Msg::Command);
    // No item has the id 34 on either menu.
    EXPECT_FALSE(s.chooseMenu(w.frame, 34));
}

}  // namespace
}  // namespace platform::testing
