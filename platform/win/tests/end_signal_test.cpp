// The orderly end on SIGTERM, SIGINT and SIGHUP: every frame's client gets
// SaveApplication, then Quit ends the program's own loop; a second signal
// while ending ends the program at once; the handlers go when the session does.
#include <gtest/gtest.h>

#include <array>
#include <csignal>

#include "platform/testing/session.h"
#include "platform/win/end_signals.h"
#include "platform/win/frame.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace platform {
namespace {

using testing::MessageLog;
using testing::Session;

StdWindow makeFrame(const char* title)
{
    registerClass("EndClient", defaultWindowProc);
    StdWindowParams p;
    p.frameFlags = 0x101B;
    p.clientClass = "EndClient";
    p.title = title;
    const StdWindow w = createStdWindow(p);
    setWindowPos(w.frame, kZTop, 20, 20, 208, 148, kSwpMove | kSwpSize | kSwpShow | kSwpActivate);
    return w;
}

void (*handlerOf(int sig))(int)
{
    struct sigaction now {};
    ::sigaction(sig, nullptr, &now);
    return now.sa_handler;
}

// Sets the signals' handling for a test and puts what was there back (a
// test run in the background starts with SIGINT ignored).
class Dispositions {
public:
    explicit Dispositions(void (*handler)(int))
    {
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            struct sigaction sa {};
            sa.sa_handler = handler;
            sigemptyset(&sa.sa_mask);
            ::sigaction(kSignals[i], &sa, &m_saved[i]);
        }
    }
    ~Dispositions()
    {
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            ::sigaction(kSignals[i], &m_saved[i], nullptr);
    }
    static constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

private:
    std::array<struct sigaction, 3> m_saved{};
};

TEST(EndSignals, SaveEveryFrameThenQuit)
{
    Dispositions dfl(SIG_DFL);
    for (int sig : Dispositions::kSignals) {
        {
            Session s;
            const StdWindow clock = makeFrame("Clock");
            const StdWindow diary = makeFrame("Diary");
            ASSERT_TRUE(clock.frame && diary.frame);
            s.pump();
            MessageLog log(kNoWindow, {Msg::SaveApplication});
            ASSERT_EQ(std::raise(sig), 0);
            EXPECT_TRUE(win::endSignalSeen()) << sig;
            EXPECT_TRUE(log.entries().empty()) << sig;  // nothing runs inside the handler
            s.pump();
            std::vector<Hwnd> saved;
            for (const auto& e : log.entries())
                saved.push_back(e.hwnd);
            EXPECT_EQ(saved, (std::vector<Hwnd>{clock.client, diary.client})) << sig;
            EXPECT_TRUE(s.quitSeen()) << sig;
        }
        EXPECT_EQ(handlerOf(sig), SIG_DFL) << sig;  // put back with the session
    }
}

TEST(EndSignals, ASignalStartedIgnoredStaysIgnored)
{
    Dispositions ignored(SIG_IGN);
    Session s;
    const StdWindow w = makeFrame("Clock");
    MessageLog log(w.client, {Msg::SaveApplication});
    for (int sig : Dispositions::kSignals) {
        EXPECT_EQ(handlerOf(sig), SIG_IGN) << sig;
        ASSERT_EQ(std::raise(sig), 0);
    }
    s.pump();
    EXPECT_FALSE(win::endSignalSeen());
    EXPECT_TRUE(log.entries().empty());
    EXPECT_FALSE(s.quitSeen());
}

TEST(EndSignals, TheProgramsOwnLoopEnds)
{
    Dispositions dfl(SIG_DFL);
    Session s;
    const StdWindow w = makeFrame("Clock");
    MessageLog log(w.client, {Msg::SaveApplication});
    ASSERT_EQ(std::raise(SIGTERM), 0);
    Message m;
    int dispatched = 0;
    while (getMessage(m)) {
        dispatchMessage(m);
        ASSERT_LT(++dispatched, 1000);
    }
    EXPECT_EQ(m.msg, Msg::Quit);
    EXPECT_EQ(log.messages(), std::vector<Msg>{Msg::SaveApplication});
    EXPECT_TRUE(isWindow(w.frame));  // the program's own shutdown does the rest
}

TEST(EndSignalsDeathTest, ASecondSignalWhileEndingEndsAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Dispositions dfl(SIG_DFL);
            Session s;
            makeFrame("Clock");
            std::raise(SIGTERM);
            std::raise(SIGTERM);
            std::exit(0);  // not reached
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
}  // namespace platform
