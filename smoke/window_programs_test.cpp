// The window programs start as real processes on the offscreen platform
// and on a private X server, stay up and end when asked to terminate,
// without a crash; the clock starts the calculator and the
// mini-spreadsheet beside it.
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <ostream>
#include <signal.h>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "smoke/run_process.h"

namespace {

struct WindowProgram {
    std::string name;  // the test's name for the start
    std::string path;
    std::vector<std::string> arguments;
};

void PrintTo(const WindowProgram& p, std::ostream* os) { *os << p.name; }

// Each program as it is started from a menu, and minimised with the
// argument its command line has for that.
std::vector<WindowProgram> windowPrograms()
{
    const std::map<std::string, std::string> minimised = {
        {"kestrel", "/i"}, {"ksadder", "/c"}, {"kscards", "/m"}, {"ksledger", "/s"}};
    std::vector<WindowProgram> out;
    for (auto [name, path] : std::vector<std::pair<std::string, std::string>>{KESTREL_SMOKE_WINDOW_PROGRAMS}) {
        out.push_back({name, path, {}});
        if (auto m = minimised.find(name); m != minimised.end())
            out.push_back({name + "_minimised", path, {m->second}});
    }
    return out;
}

class WindowProgramSmoke : public ::testing::TestWithParam<WindowProgram> {};

// Starts the program in the sandbox, expects it still there after a while
// and ended without a crash after SIGTERM.
void startStayAndTerminate(const smoke::Sandbox& box, const WindowProgram& program, const smoke::Launch& launch)
{
    smoke::Child child(launch, box.captures());

    // A loaded machine may be slow to start the program: the program is
    // only expected still to be there after a while, never within a time.
    smoke::Ending early = child.waitFor(std::chrono::seconds(3));
    ASSERT_FALSE(early.ended) << program.name << " ended by itself: " << early.describe() << "\n" << child.errors();

    child.sendSignal(SIGTERM);
    smoke::Ending end = child.waitFor(std::chrono::seconds(60));
    ASSERT_TRUE(end.ended) << program.name << " did not end within a minute of SIGTERM";
    // Either its own orderly exit or the default end by the signal; a crash
    // (segmentation fault, abort) or an error status fails.
    const bool orderly = (end.exited && end.exitCode == 0) || (!end.exited && end.signal == SIGTERM);
    EXPECT_TRUE(orderly) << program.name << ": " << end.describe() << "\n" << child.errors();

    // Nothing was written outside the sandbox's own folders.
    EXPECT_FALSE(std::filesystem::exists(box.home() / ".config" / "kestrel"));
}

TEST_P(WindowProgramSmoke, StartsStaysUpAndEndsOnTerminate)
{
    smoke::Sandbox box;
    startStayAndTerminate(box, GetParam(), box.launch(GetParam().path, GetParam().arguments));
}

#ifdef KESTREL_SMOKE_XVFB
// The same on a real X server (a private Xvfb), through Qt's X11 platform
// that the suite uses on a desktop.
TEST_P(WindowProgramSmoke, RunsOnAnXServer)
{
    smoke::Sandbox box;
    // Xvfb picks a free display and writes its number to standard output.
    smoke::Launch server =
        box.launch(KESTREL_SMOKE_XVFB, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
    smoke::Child xvfb(server, box.captures());
    std::string display;
    for (int i = 0; i < 600 && xvfb.running(); ++i) {
        display = xvfb.output();
        if (!display.empty() && display.back() == '\n')
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(display.empty() || display.back() != '\n') << "Xvfb did not start\n" << xvfb.errors();
    display.pop_back();

    smoke::Launch launch = box.launch(GetParam().path, GetParam().arguments);
    launch.environment["QT_QPA_PLATFORM"] = std::string("xcb");
    launch.environment["DISPLAY"] = ":" + display;
    startStayAndTerminate(box, GetParam(), launch);
    xvfb.sendSignal(SIGTERM);
    xvfb.waitFor(std::chrono::seconds(10));
}
#endif

INSTANTIATE_TEST_SUITE_P(Programs, WindowProgramSmoke, ::testing::ValuesIn(windowPrograms()),
                         [](const ::testing::TestParamInfo<WindowProgram>& p) { return p.param.name; });

#if defined(KESTREL_SMOKE_KESTREL)
// The processes whose program is exe and whose working directory is dir.
std::vector<pid_t> processesOf(const std::filesystem::path& exe, const std::filesystem::path& dir)
{
    std::vector<pid_t> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (std::filesystem::read_symlink(entry.path() / "exe", ec) == exe &&
            std::filesystem::read_symlink(entry.path() / "cwd", ec) == dir)
            found.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return found;
}

// `argument` on the clock's command line starts the companion `program`,
// found beside the clock's own program, as a process of its own that runs
// on after the clock has ended.
void clockStartsCompanion(const std::string& program, const std::string& argument)
{
    smoke::Sandbox box;
    const auto companion = std::filesystem::canonical(program);
    // Whatever companion the clock started in the sandbox is ended with
    // the test, however it ends, and before the sandbox goes: it saves its
    // place there on the way out (a zombie is no longer listed, as its
    // program can no longer be read).
    struct EndCompanions {
        std::filesystem::path exe, dir;
        ~EndCompanions()
        {
            std::vector<pid_t> left = processesOf(exe, dir);
            for (pid_t pid : left)
                ::kill(pid, SIGTERM);
            for (int i = 0; i < 200 && !left.empty(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                left = processesOf(exe, dir);
            }
            for (pid_t pid : left)
                ::kill(pid, SIGKILL);
        }
    } endCompanions{companion, box.work()};
    std::vector<pid_t> started;
    {
        smoke::Child clock(box.launch(KESTREL_SMOKE_KESTREL, {argument}), box.captures());
        for (int i = 0; i < 600 && started.empty() && clock.running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            started = processesOf(companion, box.work());
        }
        ASSERT_EQ(started.size(), 1u) << "no " << companion << " in " << box.work() << " after 30 s\n"
                                      << clock.errors();
        clock.sendSignal(SIGTERM);
        EXPECT_TRUE(clock.waitFor(std::chrono::seconds(60)).ended);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(processesOf(companion, box.work()), started) << companion << " ended with the clock";
}

#if defined(KESTREL_SMOKE_KSADDER)
TEST(CompanionSmoke, ClockStartsTheCalculatorBesideIt) { clockStartsCompanion(KESTREL_SMOKE_KSADDER, "/C"); }
#endif

#if defined(KESTREL_SMOKE_KSLEDGER)
TEST(CompanionSmoke, ClockStartsTheMiniSpreadsheetBesideIt) { clockStartsCompanion(KESTREL_SMOKE_KSLEDGER, "/S"); }
#endif
#endif

}  // namespace
