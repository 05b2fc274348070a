// The message queue: order of posted messages, timers and paint, sending,
// peeking with filters, quit, nested modal loops with a ticking timer,
// timers from the fake clock, window words and failures' error texts.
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

MResult plainProc(Hwnd h, Msg m, MParam a, MParam b) { return defaultWindowProc(h, m, a, b); }

Hwnd makeWindow(std::uint32_t style = kStyleVisible, const char* cls = "Plain", Hwnd parent = kDesktop)
{
    registerClass(cls, plainProc, 0, 2);
    CreateParams p;
    p.parent = parent;
    p.className = cls;
    p.style = style;
    p.pos = {10, 10, 40, 30};
    return createWindow(p);
}

TEST(MessageQueue, PostedBeforePaintBeforeTimers)
{
    Session s;
    const Hwnd w = makeWindow();
    ASSERT_TRUE(w);
    s.pump();   // the first paint
    startTimer(w, 1, 100);
    MessageLog log(w, {Msg::Paint, Msg::Timer, userMessage(1), userMessage(2)});
    invalidateRect(w);
    postMessage(w, userMessage(1));
    s.stepClock(100);   // the timer falls due with work queued before it
    postMessage(w, userMessage(2));
    s.pump();
    log.expect({posted(userMessage(1), w), posted(userMessage(2), w), received(Msg::Paint, w), received(Msg::Timer, w).with(1)});
}

TEST(MessageQueue, SendCallsAtOnceAndPostWaits)
{
    Session s;
    std::vector<int> seen;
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
    EXPECT_EQ(seen.size(), 1u);
    s.pump();
    EXPECT_EQ(seen, (std::vector<int>{21, 1, 2}));
}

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
    EXPECT_EQ(m.hwnd, child);
    ASSERT_TRUE(peekMessage(m, MessageFilter{a}, true));
    EXPECT_EQ(m.msg, userMessage(2));
    ASSERT_TRUE(peekMessage(m, MessageFilter{kNoWindow, userMessage(3), userMessage(9)}, true));
    EXPECT_EQ(m.msg, userMessage(3));
    ASSERT_TRUE(peekMessage(m, {}, true));
    EXPECT_EQ(m.hwnd, b);
    EXPECT_FALSE(peekMessage(m, {}, true));
}

TEST(MessageQueue, QuitEndsGetMessage)
{
    Session s;
    const Hwnd w = makeWindow(0);
    postMessage(w, userMessage(1));
    postQuitMessage();
    Message m;
    EXPECT_TRUE(getMessage(m));
    EXPECT_EQ(m.msg, userMessage(1));
    EXPECT_FALSE(getMessage(m));
    EXPECT_EQ(m.msg, Msg::Quit);
}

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
    EXPECT_EQ(s.milliseconds(), 1000);
}

TEST(MessageQueue, FilteredWaitSleepsPastATimerItWouldNotTake)
{
    Session s;
    const Hwnd a = makeWindow(0, "PlainA");
    const Hwnd b = makeWindow(0, "PlainB");
    startTimer(b, 1, 10);
    s.stepClock(20);   // b's timer is due, but the wait is for a alone
    int looks = 0;
    IdleHook previous = setIdleHook([&] {
        ++looks;
        return false;
    });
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
    setIdleHook(std::move(previous));
    ASSERT_TRUE(peekMessage(m));
    EXPECT_EQ(m.msg, Msg::Timer);   // still there for an unfiltered look
}

TEST(MessageQueue, AProgramsOwnLoopRunsForSimulatedTime)
{
    Session s;
    int ticks = 0;
    registerClass("LoopTicker", [&](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
        if (m == Msg::Timer) ++ticks;
        return defaultWindowProc(h, m, a, b);
    });
    CreateParams p;
    p.className = "LoopTicker";
    startTimer(createWindow(p), 1, 1000);
    s.quitAfter(10'500);
    Message m;
    while (getMessage(m)) dispatchMessage(m);
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(s.milliseconds(), 10'500);
}

TEST(Timers, TickFromTheFakeClockOnly)
{
    Session s;
    int ticks1 = 0, ticks2 = 0;
    registerClass("Ticker", [&](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
        if (m == Msg::Timer) (a == 1 ? ticks1 : ticks2)++;
        return defaultWindowProc(h, m, a, b);
    });
    CreateParams p;
    p.className = "Ticker";
    const Hwnd w = createWindow(p);
    ASSERT_TRUE(startTimer(w, 1, 1000));
    ASSERT_TRUE(startTimer(w, 2, 300));
    s.pump();
    EXPECT_EQ(ticks1, 0);
    s.advance(999);
    EXPECT_EQ(ticks1, 0);
    EXPECT_EQ(ticks2, 3);
    s.advance(1);
    EXPECT_EQ(ticks1, 1);
    s.advance(4000);
    EXPECT_EQ(ticks1, 5);
    EXPECT_EQ(ticks2, 16);
    // Restarting keeps one timer per id with the new period.
    ASSERT_TRUE(startTimer(w, 1, 500));
    s.advance(1000);
    EXPECT_EQ(ticks1, 7);
    EXPECT_TRUE(stopTimer(w, 1));
    EXPECT_FALSE(timerRunning(w, 1));
    s.advance(5000);
    EXPECT_EQ(ticks1, 7);
}

TEST(Timers, LateTimerFiresOnceAndDestroyStopsIt)
{
    Session s;
    const Hwnd w = makeWindow(0);
    MessageLog log(w, {Msg::Timer});
    startTimer(w, 1, 100);
    s.stepClock(1000);   // ten periods pass while the program is busy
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
    EXPECT_FALSE(nextTimerDue().has_value());
}

TEST(Timers, StoppingAMissingTimerFails)
{
    Session s;
    const Hwnd w = makeWindow(0);
    clearLastError();
    EXPECT_FALSE(stopTimer(w, 9));
    EXPECT_TRUE(takeLastError().has_value());
    EXPECT_FALSE(startTimer(Hwnd{99999}, 1, 10));
    EXPECT_NE(takeLastError().value_or("").find("no such window"), std::string::npos);
}

TEST(ModalLoops, NestedLoopsKeepTimersTicking)
{
    Session s;
    int ticks = 0;
    bool innerDone = false, outerDone = false;
    registerClass("Clock", [&](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
        if (m == Msg::Timer) ++ticks;
        return defaultWindowProc(h, m, a, b);
    });
    registerClass("Dialog", [&](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
        if (m == userMessage(1)) {
            // The first dialog opens a second one over it.
            CreateParams p;
            p.className = "Dialog";
            p.id = 2;
            const Hwnd inner = createWindow(p);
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
        EXPECT_EQ(windowId(w), modalDepth() == 2 ? 2 : 1);
        if (windowId(w) == 2) {
            // Time passes while the inner dialog waits: the clock ticks.
            s.advance(3000);
            innerDone = true;
        }
    });
    postMessage(outer, userMessage(0));
    bool ended = runModalLoop(outer, [&] {
        if (!outerDone && modalDepth() == 1 && !innerDone) sendMessage(outer, userMessage(1));
        return outerDone;
    });
    EXPECT_TRUE(ended);
    EXPECT_EQ(depths, (std::vector<int>{1, 2}));
    EXPECT_EQ(ticks, 3);
    EXPECT_GE(idleCalls, 1);
    EXPECT_EQ(modalDepth(), 0);
    EXPECT_FALSE(s.quitSeen());
}

TEST(ModalLoops, QuitEndsTheLoopAndStaysForTheOuterOne)
{
    Session s;
    const Hwnd w = makeWindow(0);
    postQuitMessage();
    EXPECT_FALSE(runModalLoop(w, [] { return false; }));
    s.pump();
    EXPECT_TRUE(s.quitSeen());
}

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

TEST(Painting, PaintWhenIdleWithTheUpdateRectangle)
{
    Session s;
    std::vector<Rect> painted;
    registerClass("Painter", [&](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
        if (m == Msg::Paint) {
            painted.push_back(beginPaint(h));
            endPaint(h);
            return 0;
        }
        return defaultWindowProc(h, m, a, b);
    });
    CreateParams p;
    p.className = "Painter";
    p.style = kStyleVisible;
    p.pos = {0, 0, 50, 40};
    const Hwnd w = createWindow(p);
    s.pump();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0], (Rect{0, 0, 50, 40}));
    // Two invalidations merge into one paint of their bounding rectangle.
    invalidateRect(w, Rect{2, 3, 5, 6});
    invalidateRect(w, Rect{10, 1, 12, 4});
    s.pump();
    ASSERT_EQ(painted.size(), 2u);
    EXPECT_EQ(painted[1], (Rect{2, 1, 12, 6}));
    // Hidden windows are not painted until shown.
    showWindow(w, false);
    invalidateRect(w);
    s.pump();
    EXPECT_EQ(painted.size(), 2u);
    showWindow(w, true);
    s.pump();
    EXPECT_EQ(painted.size(), 3u);
}

TEST(Painting, InvalidatingWhilePaintingPaintsAgain)
{
    Session s;
    int paints = 0;
    registerClass("Repainter", [&](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
        if (m == Msg::Paint) {
            beginPaint(h);
            if (++paints == 1) invalidateRect(h, Rect{0, 0, 2, 2});   // something changed meanwhile
            endPaint(h);
            return 0;
        }
        return defaultWindowProc(h, m, a, b);
    });
    CreateParams p;
    p.className = "Repainter";
    p.style = kStyleVisible;
    p.pos = {0, 0, 10, 10};
    const Hwnd w = createWindow(p);
    s.pump();
    EXPECT_EQ(paints, 2);
    EXPECT_TRUE(updateRect(w).empty());
}

TEST(Painting, AProcedureThatIgnoresPaintIsNotAskedForeverAndSyncPaintIsAtOnce)
{
    Session s;
    MessageLog log(kNoWindow, {Msg::Paint});
    registerClass("Lazy", [](Hwnd, Msg, MParam, MParam) -> MResult { return 0; });
    CreateParams p;
    p.className = "Lazy";
    p.style = kStyleVisible;
    p.pos = {0, 0, 10, 10};
    const Hwnd lazy = createWindow(p);
    EXPECT_EQ(s.pump(), 1);
    log.expect({posted(Msg::Paint, lazy)});

    registerClass("Sync", defaultWindowProc, kClassSyncPaint);
    p.className = "Sync";
    log.clear();
    const Hwnd w = createWindow(p);
    log.expect({received(Msg::Paint, w)});
    invalidateRect(w);
    log.expect({received(Msg::Paint, w), received(Msg::Paint, w)});
    s.pump();
    log.expect({received(Msg::Paint, w), received(Msg::Paint, w)});
}

TEST(Painting, ShowingAParentWhoseSyncPaintChildrenGoAwayWhilePainting)
{
    // Each child paints at once when the parent is shown, and is destroyed
    // by its own Paint: the showing goes on through the rest.
    Session s;
    int painted = 0;
    registerClass("SelfEnding", [&](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
        if (m == Msg::Paint) {
            ++painted;
            destroyWindow(h);
            return 0;
        }
        return defaultWindowProc(h, m, a, b);
    }, kClassSyncPaint);
    const Hwnd parent = makeWindow(0, "ParentOfSelfEnding");
    for (int i = 0; i < 3; ++i) {
        CreateParams c;
        c.parent = parent;
        c.className = "SelfEnding";
        c.style = kStyleVisible;
        c.pos = {i * 10, 0, 10, 10};
        ASSERT_TRUE(createWindow(c));
    }
    EXPECT_TRUE(showWindow(parent, true));
    EXPECT_EQ(painted, 3);
    EXPECT_TRUE(childWindows(parent).empty());

    // The same window gone in its first paint, in an invalidation and in a
    // growth in both directions.
    CreateParams c;
    c.className = "SelfEnding";
    c.pos = {0, 0, 10, 10};
    c.style = kStyleVisible;
    EXPECT_FALSE(createWindow(c));
    c.style = 0;
    Hwnd h = createWindow(c);
    ASSERT_TRUE(h);
    showWindow(h, true);
    EXPECT_FALSE(isWindow(h));
    registerClass("SelfEndingOnSecond", [&](Hwnd hh, Msg m, MParam a, MParam b) -> MResult {
        if (m == Msg::Paint) {
            validateRect(hh);
            if (++painted == 2) destroyWindow(hh);
            return 0;
        }
        return defaultWindowProc(hh, m, a, b);
    }, kClassSyncPaint);
    c.className = "SelfEndingOnSecond";
    c.style = kStyleVisible;
    painted = 0;
    h = createWindow(c);   // the first paint comes with the creation
    ASSERT_TRUE(h);
    EXPECT_TRUE(invalidateRect(h, std::nullopt, true));
    EXPECT_FALSE(isWindow(h));
    painted = 0;
    h = createWindow(c);
    ASSERT_TRUE(h);
    setWindowPos(h, kNoWindow, 0, 0, 20, 20, kSwpSize);
    EXPECT_FALSE(isWindow(h));
}

TEST(Painting, SizeRedrawInvalidatesAllAndEraseFillsWhite)
{
    Session s;
    std::vector<Rect> painted;
    registerClass("Sized", [&](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
        if (m == Msg::Paint) {
            painted.push_back(beginPaint(h));
            endPaint(h);
            return 0;
        }
        if (m == Msg::EraseBackground) return 1;
        return defaultWindowProc(h, m, a, b);
    }, kClassSizeRedraw);
    CreateParams p;
    p.className = "Sized";
    p.style = kStyleVisible;
    p.pos = {0, 0, 20, 20};
    const Hwnd w = createWindow(p);
    s.pump();
    EXPECT_EQ(s.pel(w, 5, 5), 0xFFFFFFu);
    painted.clear();
    setWindowPos(w, kNoWindow, 0, 0, 30, 25, kSwpSize);
    s.pump();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0], (Rect{0, 0, 30, 25}));
    EXPECT_EQ(s.pel(w, 29, 24), 0xFFFFFFu);
    // A size gone wrong is kept within bounds instead of exhausting memory.
    setWindowPos(w, kNoWindow, 0, 0, -5, 1000000, kSwpSize);
    EXPECT_EQ(windowPos(w), (WindowPos{0, 0, 0, 8192}));
    setWindowPos(w, kNoWindow, 0, 0, 30, 25, kSwpSize);
    s.pump();
    EXPECT_TRUE(s.saveImage(w, s.directory() / "sized.png"));
    EXPECT_TRUE(std::filesystem::exists(s.directory() / "sized.png"));
}

TEST(Windows, WordsTextsAndTree)
{
    Session s;
    const Hwnd w = makeWindow(0);
    EXPECT_TRUE(setWindowWord(w, 0, 1234));
    EXPECT_TRUE(setWindowWord(w, 1, -5));
    EXPECT_TRUE(setWindowWord(w, kWindowUserWord, 77));
    EXPECT_EQ(windowWord(w, 0), 1234);
    EXPECT_EQ(windowWord(w, 1), -5);
    EXPECT_EQ(windowWord(w, kWindowUserWord), 77);
    clearLastError();
    EXPECT_FALSE(setWindowWord(w, 2, 1));
    EXPECT_NE(takeLastError().value_or("").find("index 2"), std::string::npos);

    EXPECT_TRUE(setWindowText(w, "Caf\x82"));
    EXPECT_EQ(windowText(w), "Caf\x82");

    registerClass("Kid", plainProc);
    CreateParams p;
    p.parent = w;
    p.className = "Kid";
    p.id = 17;
    p.pos = {1, 2, 3, 4};
    const Hwnd kid = createWindow(p);
    EXPECT_EQ(windowFromId(w, 17), kid);
    EXPECT_EQ(parentWindow(kid), w);
    EXPECT_TRUE(isChildOf(kid, w));
    EXPECT_FALSE(windowFromId(w, 18));
    EXPECT_TRUE(takeLastError().has_value());
    auto mapped = mapPoint(kid, kDesktop, {0, 0});
    ASSERT_TRUE(mapped);
    EXPECT_EQ(*mapped, (Point{11, 12}));
    EXPECT_TRUE(destroyWindow(w));
    EXPECT_FALSE(isWindow(kid));
}

TEST(Windows, ZOrderOfChildren)
{
    Session s;
    const Hwnd parent = makeWindow(kStyleVisible, "ZParent");
    const Hwnd a = makeWindow(kStyleVisible, "ZA", parent);
    const Hwnd b = makeWindow(kStyleVisible, "ZB", parent);
    const Hwnd c = makeWindow(kStyleVisible, "ZC", parent);
    EXPECT_EQ(childWindows(parent), (std::vector<Hwnd>{c, b, a}));   // the newest on top
    setWindowPos(c, kZBottom, 0, 0, 0, 0, kSwpZOrder);
    EXPECT_EQ(childWindows(parent), (std::vector<Hwnd>{b, a, c}));
    setWindowPos(c, kZTop, 0, 0, 0, 0, kSwpZOrder);
    setWindowPos(a, b, 0, 0, 0, 0, kSwpZOrder);   // just behind b
    EXPECT_EQ(childWindows(parent), (std::vector<Hwnd>{c, b, a}));
    // The children overlap: the point finds the one on top.
    EXPECT_EQ(windowFromPoint({25, 25}), c);
}

TEST(Windows, FailuresLeaveErrorTexts)
{
    Session s;
    struct Case {
        const char* name;
        std::function<bool()> call;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"unknown class", [] { CreateParams p; p.className = "Nope"; return bool(createWindow(p)); }, "not registered"},
        {"send to nothing", [] { return sendMessage(Hwnd{4242}, Msg::Null) != 0; }, "no such window"},
        {"post to nothing", [] { return postMessage(Hwnd{4242}, Msg::Null); }, "no such window"},
        {"destroy nothing", [] { return destroyWindow(Hwnd{4242}); }, "no such window"},
        {"bad class name", [] { return registerClass("", plainProc); }, "bad class name"},
        {"end paint unpainted", [] { return endPaint(makeWindow(0, "EP")); }, "not painting"},
    };
    for (const Case& c : cases) {
        clearLastError();
        EXPECT_FALSE(c.call()) << c.name;
        EXPECT_NE(takeLastError().value_or("").find(c.text), std::string::npos) << c.name;
    }
}

TEST(Windows, CreateRefusedDestroysTheWindow)
{
    Session s;
    int destroyed = 0;
    registerClass("Refuser", [&](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
        if (m == Msg::Create) return 1;
        if (m == Msg::Destroy) ++destroyed;
        return defaultWindowProc(h, m, a, b);
    });
    CreateParams p;
    p.className = "Refuser";
    EXPECT_FALSE(createWindow(p));
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(childWindows(kDesktop).empty());
}

TEST(Windows, OwnedWindowsDestroyingEachOtherAreEachDestroyedOnce)
{
    // The first owned window takes the second (its own child, also owned
    // by the owner) with it while the owner's windows are being destroyed.
    Session s;
    int destroyed = 0;
    registerClass("OwnedPlain", [&](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
        if (m == Msg::Destroy) ++destroyed;
        return defaultWindowProc(h, m, a, b);
    });
    const Hwnd owner = makeWindow(kStyleVisible, "OwnerPlain");
    CreateParams p;
    p.className = "OwnedPlain";
    p.owner = owner;
    const Hwnd first = createWindow(p);
    p.parent = first;
    const Hwnd second = createWindow(p);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(destroyWindow(owner));
    EXPECT_FALSE(isWindow(first));
    EXPECT_FALSE(isWindow(second));
    EXPECT_EQ(destroyed, 2);
}

TEST(Windows, FocusIsNotGivenToAWindowDestroyedOnItsWay)
{
    // The window's frame-level window is destroyed while it is activated
    // for the focus: the focus must not name a window that is gone.
    Session s;
    registerClass("GoneOnActivate", [](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
        if (m == Msg::Activate && a == 1) {
            destroyWindow(h);
            return 0;
        }
        return defaultWindowProc(h, m, a, b);
    });
    const Hwnd keep = makeWindow(kStyleVisible, "KeepFocus");
    ASSERT_TRUE(setFocus(keep));
    CreateParams p;
    p.className = "GoneOnActivate";
    p.style = kStyleVisible;
    p.pos = {10, 10, 40, 30};
    const Hwnd gone = createWindow(p);
    ASSERT_TRUE(gone);
    EXPECT_FALSE(setFocus(gone));
    EXPECT_FALSE(isWindow(gone));
    EXPECT_TRUE(focusWindow() == kNoWindow || isWindow(focusWindow()));
    EXPECT_TRUE(activeWindow() == kNoWindow || isWindow(activeWindow()));
}

TEST(Windows, ResetDestroysWindowsMadeWhileOthersWereDestroyed)
{
    // A window's Destroy makes a new window with a child; the reset takes
    // both, the child with its parent.
    Session s;
    registerClass("HeirChild", plainProc);
    registerClass("Heir", [](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
        if (m == Msg::Create) {
            CreateParams c;
            c.parent = h;
            c.className = "HeirChild";
            createWindow(c);
        }
        return defaultWindowProc(h, m, a, b);
    });
    registerClass("Bequeather", [](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
        if (m == Msg::Destroy) {
            CreateParams c;
            c.className = "Heir";
            createWindow(c);
        }
        return defaultWindowProc(h, m, a, b);
    });
    CreateParams p;
    p.className = "Bequeather";
    ASSERT_TRUE(createWindow(p));
    resetWindows();
    EXPECT_TRUE(childWindows(kDesktop).empty());
}

TEST(Windows, FocusMessagesAndDisabledWindowsGetNoInput)
{
    Session s;
    const Hwnd a = makeWindow(kStyleVisible, "FA");
    const Hwnd b = makeWindow(kStyleVisible, "FB");
    MessageLog log(kNoWindow, {Msg::SetFocus});
    setFocus(a);
    setFocus(b);
    log.expect({sent(Msg::SetFocus, a).with(mpFromHwnd(kNoWindow), 1), sent(Msg::SetFocus, a).with(mpFromHwnd(b), 0),
                sent(Msg::SetFocus, b).with(mpFromHwnd(a), 1)});
    EXPECT_EQ(focusWindow(), b);

    MessageLog clicks(b, {Msg::Button1Down});
    enableWindow(b, false);
    s.click(b, 3, 3);
    clicks.expect({});
    enableWindow(b, true);
    s.click(b, 3, 3);
    clicks.expect({received(Msg::Button1Down, b).with(mpFromSShorts(3, 3))});
}

}  // namespace
}  // namespace platform
