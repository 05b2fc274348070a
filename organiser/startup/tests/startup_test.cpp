// The main program's start-up driven through the test driver: the clock
// frame and its place, the system-menu items, the switch entry, timer 1,
// placements saved and restored, /i, the command line's openings and
// program starts in their order, the About panel and closing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/graphics/graphics_font.h"
#include "foundation/panels/placement.h"
#include "foundation/settings/program_settings.h"
#include "foundation/settings/settings.h"
#include "organiser/startup/command_line.h"
#include "organiser/startup/main_state.h"
#include "organiser/startup/startup.h"
#include "organiser/startup/startup_hooks.h"
#include "platform/os/process.h"
#include "platform/os/profile.h"
#include "platform/testing/dialog_script.h"
#include "platform/testing/session.h"
#include "platform/win/frame.h"
#include "platform/win/menu.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

namespace organiser {
namespace {

using platform::testing::DialogAnswer;
using platform::testing::DialogScript;
using platform::testing::Session;

// Checks start-up end to end: each test gets a new session, starts the program from a command line
// and reads the result back through window queries, the profile, recorded dialogs or hooks.
// start() carries the options from scanCommandLine through mainState() to initialise() and
// performStartRequests(). Hooks and window frames live outside the fixture, so SetUp clears them
// and TearDown shuts the program down. Whatever start-up itself reads or calls, such as profile
// values, companion scripts or scripted dialog answers, has to be in place before start().
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Hooks from an earlier test hold lambdas that refer to that test's locals, so they are
        // dropped before anything can call them.
        mainHooks() = MainHooks{};
        for (int i = 0; i < kMainWindowCount; ++i)
            setMainWindowFrame(static_cast<MainWindow>(i), platform::kNoWindow);
        // An empty folder as the running program's: no companion is found
        // there unless a test puts one in.
        m_programs = m_session.directory() / "programs";
        std::filesystem::create_directories(m_programs);
        platform::setRunningProgramFolder(m_programs.string());
    }
    void TearDown() override
    {
        // Runs after a failed assertion too, and while m_session still exists, since members are
        // destroyed only after TearDown.
        shutDown();
        platform::setRunningProgramFolder("");
    }
    // Starts as runKestrel does after the window system is up.
    bool start(const std::vector<std::string>& args)
    {
        mainState().options = scanCommandLine(args);
        if (!initialise(mainState().options.iconic == 'i'))
            return false;
        // The requests are carried out only once initialise() has succeeded; pumping last lets
        // messages posted meanwhile arrive before a test looks at the windows.
        performStartRequests(mainState().options);
        m_session.pump();
        return true;
    }
    // Closes and starts again within one session, so what the first run wrote to the profile is
    // there for the second. The assertion inside ends only this helper: after a failed start the
    // calling test still goes on.
    void restart(const std::vector<std::string>& args)
    {
        shutDown();
        m_session.pump();
        ASSERT_TRUE(start(args));
    }
    // A companion program that writes its arguments into `<name>.args`.
    void installProgram(const std::string& name)
    {
        std::filesystem::path p = m_programs / name;
        // The script writes to a relative path, so the file lands in its working directory;
        // waitForArgs expects that to be the session's directory. The temporary stream closes at
        // the end of this statement, so the script is complete before it is made executable.
        std::ofstream(p) << "#!/bin/sh\necho \"$@\" > \"" << name << ".args\"\n";
        ::chmod(p.c_str(), 0755);
    }
    // The companion is a process of its own, so its file is polled for, up to 200 times 25 ms or
    // five seconds. If it never appears, the read fails and the empty string returned makes the
    // caller's comparison fail.
    std::string waitForArgs(const std::string& name)
    {
        std::filesystem::path p = m_session.directory() / (name + ".args");
        for (int i = 0; i < 200 && !std::filesystem::exists(p); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        // The shell creates the file before echo fills it; this pause gives the line time to
        // arrive.
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::ifstream in(p);
        std::string line;
        std::getline(in, line);
        return line;
    }
    platform::Hwnd frame() const { return mainState().clockFrame; }

    Session m_session;
    std::filesystem::path m_programs;
};

TEST_F(StartupTest, NoArgumentsShowsTheClockTopRight)
{
    ASSERT_TRUE(start({}));
    platform::Hwnd f = frame();
    ASSERT_TRUE(f);
    EXPECT_EQ(platform::className(mainState().clockClient), "KESTREL");
    EXPECT_EQ(platform::frameOf(mainState().clockClient), f);
    EXPECT_TRUE(m_session.visible(f));
    EXPECT_FALSE(m_session.minimised(f));
    EXPECT_EQ(platform::frameFlags(f), 0x101Bu);
    // The client is 42 mm square at the driver's 3780 pels per metre.
    auto client = platform::windowRect(mainState().clockClient);
    ASSERT_TRUE(client);
    EXPECT_EQ(client->width(), 3780 * 42 / 1000);
    EXPECT_EQ(client->height(), 3780 * 42 / 1000);
    auto pos = m_session.position(f);
    ASSERT_TRUE(pos);
    platform::Size desk = platform::desktopSize();
    // x + cx is the right edge and, with y counted from the bottom, y + cy the top one; both stay
    // 3 pels inside the desktop.
    EXPECT_EQ(pos->x + pos->cx, desk.cx - 3);
    EXPECT_EQ(pos->y + pos->cy, desk.cy - 3);
    EXPECT_EQ(platform::switchEntryTitle(f), "Kestrel: Clock");
    EXPECT_EQ(mainState().clockFormat, 0);
    EXPECT_TRUE(platform::timerRunning(mainState().clockClient, kClockTimer));
}

TEST_F(StartupTest, SystemMenuItemsInOrder)
{
    ASSERT_TRUE(start({}));
    std::vector<platform::MenuItem> items = platform::menuItems(platform::systemMenu(frame()));
    // Keeps the unsigned n - 4 below from wrapping round. Counting from the end leaves open which
    // items come before the separator.
    ASSERT_GE(items.size(), 4u);
    std::size_t n = items.size();
    EXPECT_TRUE(items[n - 4].separator);
    EXPECT_EQ(items[n - 3].id, kCmdSavePosition);
    EXPECT_EQ(items[n - 3].text, "~Save Position");
    EXPECT_EQ(items[n - 2].id, kCmdOptions);
    EXPECT_EQ(items[n - 2].text, "~Options...");
    EXPECT_EQ(items[n - 1].id, kCmdAbout);
    EXPECT_EQ(items[n - 1].text, "~About (and Help)");
}

TEST_F(StartupTest, ClientFilledWithWindowBackground)
{
    ASSERT_TRUE(start({}));
    // ColourSlot 1 defaults to 10, dark red.
    EXPECT_EQ(m_session.pel(mainState().clockClient, 5, 5), 0x800000u);
    EXPECT_EQ(m_session.pel(mainState().clockClient, 150, 150), 0x800000u);
}

TEST_F(StartupTest, TimerTicksTheTitle)
{
    platform::DateTime t{2026, 12, 22, 14, 5, 0};
    m_session.setDateTime(t);
    ASSERT_TRUE(start({}));
    int ticks = 0;
    mainHooks().clockTick = [&](platform::Hwnd) { ++ticks; };
    m_session.advance(3000);
    EXPECT_EQ(ticks, 3);
    mainHooks().clockTick = nullptr;
    // Three plus sixty seconds after 14:05:00 is 14:06:03, so the minute in the title must have
    // moved on.
    m_session.advance(60000);
    // The default heading: time, day name, date, each followed by a blank.
    EXPECT_EQ(m_session.text(frame()), "14:06 Tuesday 26-12-22 ");
}

TEST_F(StartupTest, SavePositionWritesClockPosAndASecondStartRestoresIt)
{
    ASSERT_TRUE(start({}));
    platform::setWindowPos(frame(), platform::kNoWindow, 100, 120, 200, 210, platform::kSwpMove | platform::kSwpSize);
    ASSERT_TRUE(m_session.chooseMenu(frame(), kCmdSavePosition));
    // The text holds x, y, width, height and the icon's x and y; -1 -1 stands for an icon without
    // a saved place.
    EXPECT_EQ(foundation::readProfileText(foundation::keys::ClockPos), "100 120 200 210 -1 -1");
    restart({});
    auto pos = m_session.position(frame());
    ASSERT_TRUE(pos);
    EXPECT_EQ(*pos, (platform::WindowPos{100, 120, 200, 210}));
}

TEST_F(StartupTest, SaveApplicationSavesPlacements)
{
    ASSERT_TRUE(start({}));
    platform::setWindowPos(frame(), platform::kNoWindow, 50, 60, 170, 180, platform::kSwpMove | platform::kSwpSize);
    platform::sendSaveApplication();
    m_session.pump();
    EXPECT_EQ(foundation::readProfileText(foundation::keys::ClockPos), "50 60 170 180 -1 -1");
}

TEST_F(StartupTest, SavedPlacementWithoutSizeGetsTheDefault)
{
    ASSERT_TRUE(foundation::writeProfileText(foundation::keys::ClockPos, "100 200        "));
    // The shared placement outlives a single start, so it is blanked: a size left in it could hide
    // the one missing from the text.
    foundation::sharedPlacement() = foundation::WindowPlacement{};
    ASSERT_TRUE(start({}));
    auto pos = m_session.position(frame());
    ASSERT_TRUE(pos);
    EXPECT_GT(pos->cx, 0);
    // The saved 100 200 is not kept as the corner either: the frame goes to the default place at
    // the right edge.
    EXPECT_EQ(pos->x + pos->cx, platform::desktopSize().cx - 3);
}

TEST_F(StartupTest, IconicWithoutSavedPlacementStartsMinimised)
{
    ASSERT_TRUE(start({"/i"}));
    EXPECT_TRUE(m_session.minimised(frame()));
    EXPECT_TRUE(m_session.visible(frame()));
    EXPECT_TRUE(mainState().clockMinimised);
    // Unsaved (-1, -1): the layer puts the icon in the next free place on
    // the desktop.
    platform::Point icon = platform::iconPosition(frame());
    platform::Size desk = platform::desktopSize();
    EXPECT_GE(icon.x, 0);
    EXPECT_LT(icon.x, desk.cx);
    EXPECT_GE(icon.y, 0);
    // Restored, it has the default size and corner.
    platform::restoreWindow(frame());
    m_session.pump();
    auto pos = m_session.position(frame());
    ASSERT_TRUE(pos);
    EXPECT_EQ(pos->x + pos->cx, desk.cx - 3);
}

TEST_F(StartupTest, MinimisedPlacementKeepsRestoredSizeAndIcon)
{
    ASSERT_TRUE(start({}));
    platform::setWindowPos(frame(), platform::kNoWindow, 300, 310, 180, 190, platform::kSwpMove | platform::kSwpSize);
    platform::setIconPosition(frame(), {40, 8});
    platform::minimiseWindow(frame());
    m_session.pump();
    ASSERT_TRUE(mainState().clockMinimised);
    ASSERT_TRUE(m_session.chooseMenu(frame(), kCmdSavePosition));
    // The first four numbers are the open window's, not the icon's, although the frame is
    // minimised when it is saved.
    EXPECT_EQ(foundation::readProfileText(foundation::keys::ClockPos), "300 310 180 190 40 8");
    // /i then puts the icon back at its saved place.
    restart({"/i"});
    EXPECT_TRUE(m_session.minimised(frame()));
    EXPECT_EQ(platform::iconPosition(frame()), (platform::Point{40, 8}));
    EXPECT_EQ(platform::restorePosition(frame()), (platform::WindowPos{300, 310, 180, 190}));
}

TEST_F(StartupTest, OpeningsAndStartsInTheFixedOrder)
{
    // The hook calls share one list, so their order is compared; the companions are separate
    // processes and are checked just for the arguments they received.
    std::vector<std::string> calls;
    mainHooks().openCalendar = [&](char c) { calls.push_back(std::string("calendar ") + c); };
    mainHooks().openNotePad = [&](char c, const std::string& f) {
        calls.push_back(std::string("note ") + c + " " + f);
    };
    mainHooks().openToDoList = [&](char c, const std::string& f) {
        calls.push_back(std::string("todo ") + c + " " + f);
    };
    mainHooks().openMonthlySummary = [&](char c) { calls.push_back(std::string("monthly ") + c); };
    installProgram("ksadder");
    installProgram("kscards");
    installProgram("ksledger");
    // The switches are deliberately out of the expected order. Their letters reach the hooks in
    // the case typed, E and F but n and t. /n:WORK becomes WORK.$N$, while the nine letters after
    // /t: give KESTREL rather than a shortened name.
    ASSERT_TRUE(start({"/F", "/t:ABCDEFGHI", "/s", "/m:CARDS", "/n:WORK", "/d", "/E", "WORK", "/c"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"calendar E", "note n WORK.$N$", "todo t KESTREL.$T$", "monthly F"}));
    EXPECT_EQ(waitForArgs("ksadder"), "/c");
    EXPECT_EQ(waitForArgs("kscards"), "/m:CARDS");
    EXPECT_EQ(waitForArgs("ksledger"), "/s");
}

TEST_F(StartupTest, DigitalClockFlag)
{
    ASSERT_TRUE(start({"/1"}));
    EXPECT_EQ(mainState().clockFormat, 1);
}

TEST_F(StartupTest, NoArgumentsOpensNothingElse)
{
    int calls = 0;
    mainHooks().openCalendar = [&](char) { ++calls; };
    mainHooks().openNotePad = [&](char, const std::string&) { ++calls; };
    mainHooks().openToDoList = [&](char, const std::string&) { ++calls; };
    mainHooks().openMonthlySummary = [&](char) { ++calls; };
    // /cx has a letter too many to count as /c, and a bare word is no request, so this has to
    // behave like an empty command line.
    ASSERT_TRUE(start({"/cx", "stray"}));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(std::filesystem::exists(m_session.directory() / "ksadder.args"));
}

TEST_F(StartupTest, MissingCompanionShowsMessage770)
{
    DialogScript dialogs;
    // Scripted before start() because the message box appears during it.
    dialogs.answerMessage("Program not found!", platform::MessageBoxResult::Ok);
    ASSERT_TRUE(start({"/C"}));
    ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
    const platform::testing::ShownDialog box = dialogs.messageBoxes()[0];
    EXPECT_EQ(box.title, "E R R O R");
    EXPECT_EQ(box.icon, platform::MessageBoxIcon::Stop);
    EXPECT_NE(box.text.find("in your CONFIG.SYS - KSADDER.EXE - "), std::string::npos) << box.text;
    EXPECT_EQ(m_session.alarms(platform::AlarmKind::Error), 1);
    // The clock carries on.
    EXPECT_TRUE(m_session.visible(frame()));
}

TEST_F(StartupTest, AboutPanelShowsTheVersion)
{
    ASSERT_TRUE(start({}));
    DialogScript dialogs;
    std::string version;
    // Runs while the panel is open. The text is read before button 1 is pressed, as the press ends
    // the dialog.
    dialogs.answerDialog(282, DialogAnswer::run([&](platform::Hwnd dlg) {
                             if (auto s = platform::testing::controlState(dlg, 283))
                                 version = s->text;
                             platform::testing::pressButton(dlg, 1);
                         }));
    ASSERT_TRUE(m_session.chooseMenu(frame(), kCmdAbout));
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(version, "Version 1.21");
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].templateId, 282);
}

TEST_F(StartupTest, CancelWhileClosingKeepsTheClockTicking)
{
    ASSERT_TRUE(start({}));
    bool cancel = true;
    int asked = 0;
    // Returning false cancels the closing. The flag is captured by reference, so the same hook
    // lets the second close through once it is cleared.
    mainHooks().settleDiaryPage = [&] {
        ++asked;
        return !cancel;
    };
    int ticks = 0;
    mainHooks().clockTick = [&](platform::Hwnd) { ++ticks; };
    platform::postMessage(mainState().clockClient, platform::Msg::Close);
    m_session.pump();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(m_session.quitSeen());
    // The timer must have survived the refused close: two seconds, two ticks.
    m_session.advance(2000);
    EXPECT_EQ(ticks, 2);
    // Answered otherwise, the to-do list is asked next, then the note-pad saved.
    cancel = false;
    std::vector<std::string> order;
    mainHooks().settleToDoList = [&] {
        order.push_back("todo");
        return true;
    };
    mainHooks().saveNotePad = [&] { order.push_back("note"); };
    ASSERT_TRUE(m_session.chooseMenu(frame(), platform::kSysMenuClose));
    EXPECT_TRUE(m_session.quitSeen());
    EXPECT_EQ(order, (std::vector<std::string>{"todo", "note"}));
}

TEST_F(StartupTest, GraphicsFontAndBitmapReady)
{
    ASSERT_TRUE(start({}));
    EXPECT_TRUE(foundation::graphicsFont().found);
    EXPECT_EQ(foundation::graphicsFont().attributes.faceName.substr(0, 7), "KSTFont");
    platform::gfx::PresentationSpace& ps = foundation::graphicsBitmap().space();
    EXPECT_EQ(ps.selectedFont(), foundation::kGraphicsFontId);
    EXPECT_EQ(ps.logicalFontName(foundation::kGraphicsFontId), "PMAlarm");
    // The marker square in ColourSlot 43 (white by default), the rest not.
    EXPECT_EQ(ps.queryPel({0, 0}), -2);
    EXPECT_EQ(ps.queryPel({17, 15}), -2);
    // The square takes in x 17 and ends there: 18 is the first column outside.
    EXPECT_NE(ps.queryPel({18, 0}), -2);
}

TEST_F(StartupTest, TuneFileThatCannotBeOpenedShows768)
{
    plugInParts();
    // A directory under the tune file's name makes opening it fail without relying on file
    // permissions.
    std::filesystem::create_directory(m_session.directory() / "KESTREL.$$A");
    DialogScript dialogs;
    dialogs.answerMessage("Error Opening Tune File!", platform::MessageBoxResult::Enter);
    ASSERT_TRUE(start({}));
    ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
    EXPECT_EQ(dialogs.messageBoxes()[0].title, "Kestrel");
    EXPECT_TRUE(m_session.visible(frame()));
}

TEST_F(StartupTest, SettingsReadAtStartUp)
{
    platform::profile::writeString("Kestrel", "PrtLines", "20");
    platform::profile::writeString("Kestrel", "ToDoSort", "120");
    platform::profile::writeString("PM_National", "iTime", "0");
    bool twelve = false;
    mainHooks().setTwelveHourEntry = [&](bool on) { twelve = on; };
    ASSERT_TRUE(start({}));
    EXPECT_EQ(foundation::programSettings().print.linesNarrow, 20);
    // The three digits written come back filled up to four with a trailing 0, whereas the line
    // count is taken over as it stands.
    EXPECT_EQ(mainState().toDoSort, "1200");
    EXPECT_TRUE(twelve);
    EXPECT_EQ(foundation::programSettings().monthNames[11], "December");
    EXPECT_EQ(mainState().dayNames[0], "Saturday");
    EXPECT_EQ(mainState().dayNames[7], "Every Day");
}

}  // namespace
}  // namespace organiser
