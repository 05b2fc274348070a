// The message queue: order of posted messages, timers and paint, sending,
// peeking with filters, quit, nested modal loops with a ticking timer, and
// timers from the fake clock.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QTimer>

#include <vector>

#include "platform/core/error.h"
#include "platform/testing/session.h"
#include "platform/win/message.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

namespace platform {
namespace {

using testing::MessageLog;
using testing::posted;
using testing::received;
using testing::sent;
using testing::Session;

// Windows of small test classes receive posted, sent and timer messages, and the tests check in
// which order and how often these arrive. Time comes from the session's fake clock: stepClock
// moves it without running the queue, which makes timers late, while advance lets them tick along
// the way. Messages are then taken by the session's pump, by a getMessage loop in the test or by a
// modal loop, and the results are read from a MessageLog or from counters captured by the window
// procedures.
MResult plainProc(Hwnd h, Msg m, MParam a, MParam b) { return defaultWindowProc(h, m, a, b); }

// Passing 0 as the style leaves out kStyleVisible, for tests where a pending paint would get in
// the way of what they look for in the queue.
Hwnd makeWindow(std::uint32_t style = kStyleVisible, const char* cls = "Plain", Hwnd parent = kDesktop)
{
    // The class is registered on each call. Tests with several windows pass different names so
    // that each window has a class of its own.
    registerClass(cls, plainProc, 0, 2);
    CreateParams p;
    p.parent = parent;
    p.className = cls;
    p.style = style;
    p.pos = {10, 10, 40, 30};
    return createWindow(p);
}

// The requests are made in the order paint, first message, timer, second message. They are
// delivered as both posted messages, then the paint, then the timer.
TEST(MessageQueue, PostedBeforePaintBeforeTimers)
{
    Session s;
    const Hwnd w = makeWindow();
    ASSERT_TRUE(w);
    s.pump();  // the first paint
    startTimer(w, 1, 100);
    MessageLog log(w, {Msg::Paint, Msg::Timer, userMessage(1), userMessage(2)});
    // Invalidating comes before both posts on purpose: if paint were an ordinary queue entry, it
    // would be delivered first.
    invalidateRect(w);
    postMessage(w, userMessage(1));
    s.stepClock(100);  // the timer falls due with work queued before it
    postMessage(w, userMessage(2));
    s.pump();
    log.expect({posted(userMessage(1), w), posted(userMessage(2), w), received(Msg::Paint, w),
                received(Msg::Timer, w).with(1)});
}

TEST(MessageQueue, SendCallsAtOnceAndPostWaits)
{
    Session s;
    std::vector<int> seen;
    // Doubling the parameter makes the return value recognisable: sending 21 must give the sender
    // 42, while a posted message has nobody to return to.
    registerClass("Counter", [&](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
        if (m == userMessage(0)) {
            seen.push_back(int(a));
            return a * 2;
        }
        return defaultWindowProc(h, m, a, b);
    });
    CreateParams p;
    p.className = "Counter";
    const Hwnd w = createWindow(p);
    EXPECT_EQ(sendMessage(w, userMessage(0), 21), 42u);
    EXPECT_EQ(seen, std::vector<int>{21});
    postMessage(w, userMessage(0), 1);
    postMessage(w, userMessage(0), 2);
    // The size is still 1 after two posts, which shows that posting alone does not run the
    // procedure.
    EXPECT_EQ(seen.size(), 1u);
    s.pump();
    EXPECT_EQ(seen, (std::vector<int>{21, 1, 2}));
}

// The queue holds b's message, the child's and a's, in that order. Each filter has to pass over
// earlier entries without losing them, and b's message, posted first, is taken last.
TEST(MessageQueue, PeekFiltersAndKeeps)
{
    Session s;
    const Hwnd a = makeWindow(0, "PlainA");
    const Hwnd b = makeWindow(0, "PlainB");
    const Hwnd child = makeWindow(0, "PlainC", a);
    postMessage(b, userMessage(1));
    postMessage(child, userMessage(2));
    postMessage(a, userMessage(3));
    Message m;
    // Filtering by window takes its descendants too.
    ASSERT_TRUE(peekMessage(m, MessageFilter{a}, false));
    // Looking without removing leaves the entry in place, so the next call with the same filter
    // finds the child's message again.
    EXPECT_EQ(m.hwnd, child);
    ASSERT_TRUE(peekMessage(m, MessageFilter{a}, true));
    EXPECT_EQ(m.msg, userMessage(2));
    // With no window given, only the message range decides: 3 lies within 3 to 9, while b's
    // message 1 does not.
    ASSERT_TRUE(peekMessage(m, MessageFilter{kNoWindow, userMessage(3), userMessage(9)}, true));
    EXPECT_EQ(m.msg, userMessage(3));
    ASSERT_TRUE(peekMessage(m, {}, true));
    EXPECT_EQ(m.hwnd, b);
    // On an empty queue peekMessage returns false, where getMessage would wait.
    EXPECT_FALSE(peekMessage(m, {}, true));
}

TEST(MessageQueue, QuitEndsGetMessage)
{
    Session s;
    const Hwnd w = makeWindow(0);
    postMessage(w, userMessage(1));
    // Quit does not overtake the message posted before it, so the first getMessage still succeeds.
    postQuitMessage();
    Message m;
    EXPECT_TRUE(getMessage(m));
    EXPECT_EQ(m.msg, userMessage(1));
    EXPECT_FALSE(getMessage(m));
    // The message is filled in even when getMessage returns false, so a caller can see what ended
    // its loop.
    EXPECT_EQ(m.msg, Msg::Quit);
}

// The window's procedure handles nothing itself, so it is the default procedure that turns Close
// into Quit.
TEST(MessageQueue, CloseByDefaultPostsQuit)
{
    Session s;
    const Hwnd w = makeWindow(0);
    postMessage(w, Msg::Close);
    s.pump();
    EXPECT_TRUE(s.quitSeen());
}

TEST(MessageQueue, GetMessageWaitsForTimersOnTheFakeClock)
{
    Session s;
    const Hwnd w = makeWindow(0);
    startTimer(w, 3, 1000);
    Message m;
    // The program's own loop: the session moves time to the next due timer.
    ASSERT_TRUE(getMessage(m));
    EXPECT_EQ(m.msg, Msg::Timer);
    EXPECT_EQ(m.mp1, 3u);
    // Nothing in the test moves the clock. Waiting in getMessage takes it to exactly the moment
    // the timer falls due.
    EXPECT_EQ(s.milliseconds(), 1000);
}

TEST(MessageQueue, FilteredWaitSleepsPastATimerItWouldNotTake)
{
    Session s;
    const Hwnd a = makeWindow(0, "PlainA");
    const Hwnd b = makeWindow(0, "PlainB");
    startTimer(b, 1, 10);
    s.stepClock(20);  // b's timer is due, but the wait is for a alone
    int looks = 0;
    // The hook counts how often the wait wakes. A loop that kept seeing b's due timer without
    // being able to take it would spin and push the count far past 20.
    IdleHook previous = setIdleHook([&] {
        ++looks;
        return false;
    });
    // QTimer runs on real time, not on the fake clock, so the wait really sleeps until this post
    // arrives from Qt's event loop.
    QTimer::singleShot(100, [a] { postMessage(a, userMessage(5)); });
    Message m;
    ASSERT_TRUE(getMessage(m, MessageFilter{a}));
    EXPECT_EQ(m.msg, userMessage(5));
    // Once per wakening, not once per turn of a spinning loop.
    EXPECT_LT(looks, 20);
    // Timers outside the filter's message range are no reason to wake either.
    looks = 0;
    QTimer::singleShot(100, [a] { postMessage(a, userMessage(6)); });
    ASSERT_TRUE(getMessage(m, MessageFilter{kNoWindow, userMessage(6), userMessage(6)}));
    EXPECT_EQ(m.msg, userMessage(6));
    EXPECT_LT(looks, 20);
    // The hook refers to a local counter, so the previous one has to be back in place before the
    // test returns.
    setIdleHook(std::move(previous));
    ASSERT_TRUE(peekMessage(m));
    EXPECT_EQ(m.msg, Msg::Timer);  // still there for an unfiltered look
}

TEST(MessageQueue, AProgramsOwnLoopRunsForSimulatedTime)
{
    Session s;
    int ticks = 0;
    registerClass("LoopTicker", [&](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
        if (m == Msg::Timer)
            ++ticks;
        return defaultWindowProc(h, m, a, b);
    });
    CreateParams p;
    p.className = "LoopTicker";
    startTimer(createWindow(p), 1, 1000);
    s.quitAfter(10'500);
    Message m;
    while (getMessage(m))
        dispatchMessage(m);
    // Ticks fall at 1000, 2000 and so on up to 10000. The end at 10500 lies half a period after
    // the tenth, so the count does not depend on which of two simultaneous events comes first.
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(s.milliseconds(), 10'500);
}

TEST(Timers, TickFromTheFakeClockOnly)
{
    Session s;
    int ticks1 = 0, ticks2 = 0;
    registerClass("Ticker", [&](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
        if (m == Msg::Timer)
            (a == 1 ? ticks1 : ticks2)++;
        return defaultWindowProc(h, m, a, b);
    });
    CreateParams p;
    p.className = "Ticker";
    const Hwnd w = createWindow(p);
    ASSERT_TRUE(startTimer(w, 1, 1000));
    ASSERT_TRUE(startTimer(w, 2, 300));
    // Pumping without moving the clock must not produce a tick, however much real time goes by.
    s.pump();
    EXPECT_EQ(ticks1, 0);
    s.advance(999);
    EXPECT_EQ(ticks1, 0);
    // By 999 the 300 timer has fired at 300, 600 and 900.
    EXPECT_EQ(ticks2, 3);
    s.advance(1);
    EXPECT_EQ(ticks1, 1);
    s.advance(4000);
    EXPECT_EQ(ticks1, 5);
    // At 5000 in total, 5000 / 300 gives 16 whole periods, and the 1000 timer has reached 5.
    EXPECT_EQ(ticks2, 16);
    // Restarting keeps one timer per id with the new period.
    ASSERT_TRUE(startTimer(w, 1, 500));
    s.advance(1000);
    // Two ticks in 1000 at the new period of 500 take 5 to 7. Had the old timer survived beside
    // the new one, there would be a third.
    EXPECT_EQ(ticks1, 7);
    EXPECT_TRUE(stopTimer(w, 1));
    EXPECT_FALSE(timerRunning(w, 1));
    s.advance(5000);
    EXPECT_EQ(ticks1, 7);
}

// The timer is due at 100 but is first looked at when the clock stands at 1000. The missed periods
// collapse into one tick, and the next is due at 1100, so nothing comes at 1099.
TEST(Timers, LateTimerFiresOnceAndDestroyStopsIt)
{
    Session s;
    const Hwnd w = makeWindow(0);
    MessageLog log(w, {Msg::Timer});
    startTimer(w, 1, 100);
    s.stepClock(1000);  // ten periods pass while the program is busy
    s.pump();
    log.expect({received(Msg::Timer, w).with(1)});
    // It keeps its rhythm from the late tick.
    s.stepClock(99);
    s.pump();
    log.expect({received(Msg::Timer, w).with(1)});
    s.stepClock(1);
    s.pump();
    log.expect({received(Msg::Timer, w).with(1), received(Msg::Timer, w).with(1)});
    EXPECT_TRUE(destroyWindow(w));
    // Destroying the window has to remove its timer too. No other timer runs here, so no due time
    // may remain.
    EXPECT_FALSE(nextTimerDue().has_value());
}

TEST(Timers, StoppingAMissingTimerFails)
{
    Session s;
    const Hwnd w = makeWindow(0);
    // Clearing first makes sure that the error found afterwards comes from stopTimer and not from
    // an earlier call.
    clearLastError();
    EXPECT_FALSE(stopTimer(w, 9));
    EXPECT_TRUE(takeLastError().has_value());
    EXPECT_FALSE(startTimer(Hwnd{99999}, 1, 10));
    EXPECT_NE(takeLastError().value_or("").find("no such window"), std::string::npos);
}

// The outer loop's condition sends the message that opens the inner dialog, and the inner loop
// runs inside that send. Its idle callback advances the clock by 3000, giving 3 ticks, and sets
// innerDone. The inner loop ends, outerDone is set, and the condition returns true to end the
// outer loop.
TEST(ModalLoops, NestedLoopsKeepTimersTicking)
{
    Session s;
    int ticks = 0;
    bool innerDone = false, outerDone = false;
    registerClass("Clock", [&](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
        if (m == Msg::Timer)
            ++ticks;
        return defaultWindowProc(h, m, a, b);
    });
    registerClass("Dialog", [&](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
        if (m == userMessage(1)) {
            // The first dialog opens a second one over it.
            CreateParams p;
            p.className = "Dialog";
            p.id = 2;
            const Hwnd inner = createWindow(p);
            // This call blocks within the window procedure until innerDone is set, so the inner
            // window can be destroyed straight after it.
            runModalLoop(inner, [&] { return innerDone; });
            destroyWindow(inner);
            outerDone = true;
            return 0;
        }
        return defaultWindowProc(h, m, a, b);
    });
    CreateParams c;
    c.className = "Clock";
    const Hwnd clock = createWindow(c);
    startTimer(clock, 1, 1000);
    CreateParams d;
    d.className = "Dialog";
    d.id = 1;
    const Hwnd outer = createWindow(d);

    std::vector<int> depths;
    s.onModal([&](Hwnd w) { depths.push_back(windowId(w)); });
    int idleCalls = 0;
    s.onModalIdle([&](Hwnd w) {
        ++idleCalls;
        // The idle callback gets the window of the innermost loop: id 2 while two loops are
        // nested, id 1 otherwise.
        EXPECT_EQ(windowId(w), modalDepth() == 2 ? 2 : 1);
        if (windowId(w) == 2) {
            // Time passes while the inner dialog waits: the clock ticks.
            s.advance(3000);
            innerDone = true;
        }
    });
    postMessage(outer, userMessage(0));
    bool ended = runModalLoop(outer, [&] {
        // The guard keeps the second dialog from being opened again: it needs a depth of 1 and an
        // inner dialog that has not yet finished.
        if (!outerDone && modalDepth() == 1 && !innerDone)
            sendMessage(outer, userMessage(1));
        return outerDone;
    });
    EXPECT_TRUE(ended);
    // The modal callback runs once for each loop entered, outermost first.
    EXPECT_EQ(depths, (std::vector<int>{1, 2}));
    EXPECT_EQ(ticks, 3);
    EXPECT_GE(idleCalls, 1);
    EXPECT_EQ(modalDepth(), 0);
    EXPECT_FALSE(s.quitSeen());
}

// The modal loop returns false because its condition was never met. Quit stays in the queue, so
// the next pump sees it and the program can end as well.
TEST(ModalLoops, QuitEndsTheLoopAndStaysForTheOuterOne)
{
    Session s;
    const Hwnd w = makeWindow(0);
    postQuitMessage();
    EXPECT_FALSE(runModalLoop(w, [] { return false; }));
    s.pump();
    EXPECT_TRUE(s.quitSeen());
}

// A function of its own, so that the session is also torn down within the statement whose failures
// are being collected.
void runUnansweredModalLoop()
{
    Session s;
    const Hwnd w = makeWindow(0, "Unanswered");
    EXPECT_FALSE(runModalLoop(w, [] { return false; }));
}

TEST(ModalLoops, UnansweredDialogFailsInsteadOfHanging)
{
    // An unanswered modal loop in a test is reported, not waited on forever.
    EXPECT_NONFATAL_FAILURE(runUnansweredModalLoop(), "waits for an answer");
}

}  // namespace
}  // namespace platform
