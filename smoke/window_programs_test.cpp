// The window programs start as real processes on the offscreen platform,
// stay up and end when asked to terminate, without a crash.
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>
#include <vector>

#include "smoke/run_process.h"

namespace {

struct WindowProgram {
    const char* name;
    const char* path;
};

void PrintTo(const WindowProgram& p, std::ostream* os) { *os << p.name; }

std::vector<WindowProgram> windowPrograms() { return {KESTREL_SMOKE_WINDOW_PROGRAMS}; }

class WindowProgramSmoke : public ::testing::TestWithParam<WindowProgram> {};

TEST_P(WindowProgramSmoke, StartsStaysUpAndEndsOnTerminate)
{
    smoke::Sandbox box;
    smoke::Child child(box.launch(GetParam().path), box.captures());

    // A loaded machine may be slow to start the program: the program is
    // only expected still to be there after a while, never within a time.
    smoke::Ending early = child.waitFor(std::chrono::seconds(3));
    ASSERT_FALSE(early.ended) << GetParam().name << " ended by itself: " << early.describe() << "\n"
                              << child.errors();

    child.sendSignal(SIGTERM);
    smoke::Ending end = child.waitFor(std::chrono::seconds(60));
    ASSERT_TRUE(end.ended) << GetParam().name << " did not end within a minute of SIGTERM";
    // Either its own orderly exit or the default end by the signal; a crash
    // (segmentation fault, abort) or an error status fails.
    const bool orderly = (end.exited && end.exitCode == 0) || (!end.exited && end.signal == SIGTERM);
    EXPECT_TRUE(orderly) << GetParam().name << ": " << end.describe() << "\n" << child.errors();

    // Nothing was written outside the sandbox's own folders.
    EXPECT_FALSE(std::filesystem::exists(box.home() / ".config" / "kestrel"));
}

INSTANTIATE_TEST_SUITE_P(Programs, WindowProgramSmoke, ::testing::ValuesIn(windowPrograms()),
                         [](const ::testing::TestParamInfo<WindowProgram>& p) { return std::string(p.param.name); });

}  // namespace
