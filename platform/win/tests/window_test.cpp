// Windows: painting (the update area, painting again, windows that paint
// at once or ignore Paint, erasing), window words, texts and the tree, the
// z-order, destruction, focus, and failures' error texts.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <vector>

#include "platform/core/error.h"
#include "platform/gfx/presentation_space.h"
#include "platform/testing/session.h"
#include "platform/win/message.h"
#include "platform/win/timer.h"
#include "platform/win/widget_host.h"
#include "platform/win/window.h"
#include "platform/win/window_state.h"

namespace platform {
namespace {

using testing::MessageLog;
using testing::posted;
using testing::received;
using testing::sent;
using testing::Session;

// Drives the window layer through its public calls and checks what window procedures, widgets and
// error texts show afterwards. A test opens a Session, registers classes whose procedures count or
// record messages, changes windows, and usually pumps the queue before looking. Paint for an
// ordinary class comes only out of that pump, while a kClassSyncPaint class gets it inside the
// call that caused it, so the place of each pump is part of what is tested. Several procedures
// destroy or create windows in the middle of a message, and the tests then check handles, counts
// and the window tree.
MResult plainProc(Hwnd h, Msg m, MParam a, MParam b) { return defaultWindowProc(h, m, a, b); }

// Registers the class on each call, so a test can ask for a window in one line. The style defaults
// to visible; passing 0 gives a hidden window that gets no Paint until it is shown.
Hwnd makeWindow(std::uint32_t style = kStyleVisible, const char* cls = "Plain", Hwnd parent = kDesktop)
{
    // The last argument is the number of window words: indexes 0 and 1 can be set, and
    // WordsTextsAndTree expects index 2 to be refused.
    registerClass(cls, plainProc, 0, 2);
    CreateParams p;
    p.parent = parent;
    p.className = cls;
    p.style = style;
    // Tests calculate with this place: a child at (1, 2) maps to (11, 12) on the desktop, and a
    // surface 30 high turns row y into Qt row 30 - 1 - y.
    p.pos = {10, 10, 40, 30};
    return createWindow(p);
}

TEST(Painting, PaintWhenIdleWithTheUpdateRectangle)
{
    Session s;
    std::vector<Rect> painted;
    registerClass("Painter", [&](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
        if (m == Msg::Paint) {
            // beginPaint returns the update rectangle, which is how the test learns what the layer
            // wanted repainted.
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
    // The class has no kClassSyncPaint, so Paint waits until the queue is otherwise empty; without
    // the pump nothing would be recorded yet.
    s.pump();
    ASSERT_EQ(painted.size(), 1u);
    // A new visible window starts out wholly invalid, so its first paint covers all of its 50 x 40
    // pels.
    EXPECT_EQ(painted[0], (Rect{0, 0, 50, 40}));
    // Two invalidations merge into one paint of their bounding rectangle.
    invalidateRect(w, Rect{2, 3, 5, 6});
    // Left and bottom take the smaller values and right and top the larger: min(2, 10) = 2, min(3,
    // 1) = 1, max(5, 12) = 12, max(6, 4) = 6.
    invalidateRect(w, Rect{10, 1, 12, 4});
    s.pump();
    ASSERT_EQ(painted.size(), 2u);
    EXPECT_EQ(painted[1], (Rect{2, 1, 12, 6}));
    // Hidden windows are not painted until shown.
    showWindow(w, false);
    invalidateRect(w);
    s.pump();
    EXPECT_EQ(painted.size(), 2u);
    // Showing makes a paint due without a further invalidateRect, and the call made while hidden
    // adds no second one: the count goes from 2 to 3.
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
            // Only the first paint invalidates. Doing so in each one would keep a Paint due for
            // ever and the pump would not come to rest.
            if (++paints == 1)
                invalidateRect(h, Rect{0, 0, 2, 2});  // something changed meanwhile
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
    // The rectangle invalidated between beginPaint and endPaint must outlive endPaint; if endPaint
    // cleared the whole update area, the count would stay at 1.
    EXPECT_EQ(paints, 2);
    EXPECT_TRUE(updateRect(w).empty());
}

TEST(Painting, AProcedureThatIgnoresPaintIsNotAskedForeverAndSyncPaintIsAtOnce)
{
    Session s;
    // With kNoWindow the log is not tied to one window, which is needed here because the windows
    // do not exist yet.
    MessageLog log(kNoWindow, {Msg::Paint});
    // Returning 0 without beginPaint leaves the update area unanswered by the procedure. The layer
    // has to drop it itself, or the pump would hand out Paint endlessly.
    registerClass("Lazy", [](Hwnd, Msg, MParam, MParam) -> MResult { return 0; });
    CreateParams p;
    p.className = "Lazy";
    p.style = kStyleVisible;
    p.pos = {0, 0, 10, 10};
    const Hwnd lazy = createWindow(p);
    // One message in all: the single Paint, not repeated although nobody validated the window.
    EXPECT_EQ(s.pump(), 1);
    log.expect({posted(Msg::Paint, lazy)});

    registerClass("Sync", defaultWindowProc, kClassSyncPaint);
    p.className = "Sync";
    log.clear();
    const Hwnd w = createWindow(p);
    // No pump has run since the creation, so this Paint can only have come from within
    // createWindow.
    log.expect({received(Msg::Paint, w)});
    invalidateRect(w);
    // The log was not cleared, so the list is cumulative: one Paint from the creation and one from
    // the invalidation.
    log.expect({received(Msg::Paint, w), received(Msg::Paint, w)});
    s.pump();
    // The pump adds nothing: a window that has painted at once must not be painted again from the
    // queue.
    log.expect({received(Msg::Paint, w), received(Msg::Paint, w)});
}

TEST(Painting, ShowingAParentWhoseSyncPaintChildrenGoAwayWhilePainting)
{
    // Each child paints at once when the parent is shown, and is destroyed
    // by its own Paint: the showing goes on through the rest.
    Session s;
    int painted = 0;
    registerClass(
        "SelfEnding",
        [&](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
            if (m == Msg::Paint) {
                ++painted;
                // The window goes away inside its own Paint, so code that sent the message must
                // look the window up again before touching it.
                destroyWindow(h);
                return 0;
            }
            return defaultWindowProc(h, m, a, b);
        },
        kClassSyncPaint);
    // The parent is hidden, so the children, though visible by style, do not paint on creation and
    // survive until showWindow.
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
    // Each child paints exactly once. Walking a live child list while it shrinks could skip one,
    // giving fewer than 3.
    EXPECT_EQ(painted, 3);
    EXPECT_TRUE(childWindows(parent).empty());

    // The same window gone in its first paint, in an invalidation and in a
    // growth in both directions.
    CreateParams c;
    c.className = "SelfEnding";
    c.pos = {0, 0, 10, 10};
    c.style = kStyleVisible;
    // The Paint comes during creation and ends the window, so createWindow must return no window
    // instead of a handle that is already dead.
    EXPECT_FALSE(createWindow(c));
    // Created hidden, the window outlives its creation and meets its first Paint in showWindow.
    c.style = 0;
    Hwnd h = createWindow(c);
    ASSERT_TRUE(h);
    showWindow(h, true);
    EXPECT_FALSE(isWindow(h));
    registerClass(
        "SelfEndingOnSecond",
        [&](Hwnd hh, Msg m, MParam a, MParam b) -> MResult {
            if (m == Msg::Paint) {
                // Validating empties the update area, so the surviving first paint leaves nothing
                // due that could be counted as the second.
                validateRect(hh);
                // The counter is shared with the class above and must be set to 0 before each
                // creation: the paint in createWindow makes it 1, the next one makes it 2 and
                // destroys the window.
                if (++painted == 2)
                    destroyWindow(hh);
                return 0;
            }
            return defaultWindowProc(hh, m, a, b);
        },
        kClassSyncPaint);
    c.className = "SelfEndingOnSecond";
    c.style = kStyleVisible;
    painted = 0;
    h = createWindow(c);  // the first paint comes with the creation
    ASSERT_TRUE(h);
    // The call still reports success although the window is gone by the time it returns.
    EXPECT_TRUE(invalidateRect(h, std::nullopt, true));
    EXPECT_FALSE(isWindow(h));
    painted = 0;
    h = createWindow(c);
    ASSERT_TRUE(h);
    // Growing from 10 x 10 to 20 x 20 causes the second paint, so the window disappears while
    // setWindowPos is still at work on it.
    setWindowPos(h, kNoWindow, 0, 0, 20, 20, kSwpSize);
    EXPECT_FALSE(isWindow(h));
}

// Drawing on a window reaches the screen through a repaint of the pels it
// touched alone: a clock hand drawn each second repaints its thin box,
// never the whole window.
TEST(Painting, DrawingRepaintsOnlyTheTouchedRectangleOnTheScreen)
{
    Session s;
    const Hwnd w = makeWindow();  // 40 x 30
    s.pump();
    QWidget* widget = windowWidget(w);
    ASSERT_TRUE(widget);
    // Sits in front of the widget as an event filter and adds up the regions Qt asks it to paint.
    // Returning false lets the event go on, so the widget still paints normally.
    struct PaintLog : QObject {
        QRegion painted;
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) {
                painted += static_cast<QPaintEvent*>(e)->region();
                ++paints;
            }
            return false;
        }
    } log;
    widget->installEventFilter(&log);
    // Whatever is still due is painted first and then wiped from the log, so that only the line
    // drawn below is measured.
    s.pump();
    log.painted = QRegion();
    log.paints = 0;

    // The drawing goes straight to the window's surface, with no beginPaint or invalidateRect; the
    // touched box has to be tracked by the surface itself.
    gfx::PresentationSpace ps(*windowSurface(w));
    ps.setColour(gfx::colour::kRed);
    ps.setMix(gfx::Mix::ExclusiveOr);
    ps.move({5, 4});
    ps.line({12, 20});
    s.pump();
    // Surface rows count from the bottom: y 4..20 are Qt rows 9..25.
    EXPECT_EQ(log.painted, QRegion(5, 30 - 1 - 20, 8, 17));
    EXPECT_EQ(log.paints, 1);
    const QImage shown = widget->grab().toImage();
    // The mask removes Qt's alpha byte, leaving the RGB value that pelRgb is compared with.
    EXPECT_EQ(shown.pixel(12, 30 - 1 - 20) & 0xFFFFFFu, windowSurface(w)->pelRgb(12, 20));
    EXPECT_EQ(shown.pixel(5, 30 - 1 - 4) & 0xFFFFFFu, windowSurface(w)->pelRgb(5, 4));
    // A pel outside the repainted box, Qt row 5 being surface row 24, shows that the rest of the
    // widget still matches the surface.
    EXPECT_EQ(shown.pixel(30, 5) & 0xFFFFFFu, windowSurface(w)->pelRgb(30, 30 - 1 - 5));

    // Nothing drawn, nothing repainted.
    log.paints = 0;
    // A second passes on the layer clock, so anything repainting by time would show up in the
    // count.
    s.stepClock(1000);
    s.pump();
    EXPECT_EQ(log.paints, 0);
    widget->removeEventFilter(&log);
}

TEST(Painting, SizeRedrawInvalidatesAllAndEraseFillsWhite)
{
    Session s;
    std::vector<Rect> painted;
    registerClass(
        "Sized",
        [&](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
            if (m == Msg::Paint) {
                painted.push_back(beginPaint(h));
                endPaint(h);
                return 0;
            }
            // Returning 1 leaves the filling to the layer, which paints the erased area white; the
            // pel checks below depend on it.
            if (m == Msg::EraseBackground)
                return 1;
            return defaultWindowProc(h, m, a, b);
        },
        kClassSizeRedraw);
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
    // The growth from 20 x 20 to 30 x 25 must invalidate the whole new area, not just the strips
    // that were added.
    EXPECT_EQ(painted[0], (Rect{0, 0, 30, 25}));
    // (29, 24) is the last pel inside the new size and lies in the added part, so the erasing has
    // to reach the new corner.
    EXPECT_EQ(s.pel(w, 29, 24), 0xFFFFFFu);
    // A size gone wrong is kept within bounds instead of exhausting memory.
    setWindowPos(w, kNoWindow, 0, 0, -5, 1000000, kSwpSize);
    // Width -5 is raised to 0 and height 1000000 is cut to 8192; the call clamps the values and
    // does not refuse them.
    EXPECT_EQ(windowPos(w), (WindowPos{0, 0, 0, 8192}));
    // The window needs an area again before its image is saved, since the clamped width was 0.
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
    // Old texts are cleared first, so the one found below must come from this refusal.
    clearLastError();
    EXPECT_FALSE(setWindowWord(w, 2, 1));
    EXPECT_NE(takeLastError().value_or("").find("index 2"), std::string::npos);

    // The byte 0x82 lies outside ASCII; it has to come back unchanged, with no conversion on the
    // way.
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
    // A missing id gives the zero handle and also leaves an error text, which the next line
    // checks.
    EXPECT_FALSE(windowFromId(w, 18));
    EXPECT_TRUE(takeLastError().has_value());
    auto mapped = mapPoint(kid, kDesktop, {0, 0});
    ASSERT_TRUE(mapped);
    // The child's corner (1, 2) is added to its parent's (10, 10): 10 + 1 = 11 and 10 + 2 = 12.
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
    EXPECT_EQ(childWindows(parent), (std::vector<Hwnd>{c, b, a}));  // the newest on top
    setWindowPos(c, kZBottom, 0, 0, 0, 0, kSwpZOrder);
    EXPECT_EQ(childWindows(parent), (std::vector<Hwnd>{b, a, c}));
    setWindowPos(c, kZTop, 0, 0, 0, 0, kSwpZOrder);
    // The second argument is the window to go behind. With c back on top the order is already c,
    // b, a, so this must leave it as it is.
    setWindowPos(a, b, 0, 0, 0, 0, kSwpZOrder);  // just behind b
    EXPECT_EQ(childWindows(parent), (std::vector<Hwnd>{c, b, a}));
    // The children overlap: the point finds the one on top.
    EXPECT_EQ(windowFromPoint({25, 25}), c);
}

TEST(Windows, FailuresLeaveErrorTexts)
{
    Session s;
    // Each call turns its outcome into a bool that is false on failure, so calls with different
    // result types fit one loop. The text is only a part of the expected message.
    struct Case {
        const char* name;
        std::function<bool()> call;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"unknown class",
         [] {
             CreateParams p;
             p.className = "Nope";
             return bool(createWindow(p));
         },
         "not registered"},
        {"send to nothing", [] { return sendMessage(Hwnd{4242}, Msg::Null) != 0; }, "no such window"},
        {"post to nothing", [] { return postMessage(Hwnd{4242}, Msg::Null); }, "no such window"},
        {"destroy nothing", [] { return destroyWindow(Hwnd{4242}); }, "no such window"},
        {"bad class name", [] { return registerClass("", plainProc); }, "bad class name"},
        {"end paint unpainted", [] { return endPaint(makeWindow(0, "EP")); }, "not painting"},
    };
    for (const Case& c : cases) {
        // Without this, a text left by the previous case could satisfy the check for this one.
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
        // A result of 1 from Create refuses the window, so createWindow returns no window.
        if (m == Msg::Create)
            return 1;
        if (m == Msg::Destroy)
            ++destroyed;
        return defaultWindowProc(h, m, a, b);
    });
    CreateParams p;
    p.className = "Refuser";
    EXPECT_FALSE(createWindow(p));
    // A refused window still gets its Destroy, exactly once, so a procedure can release there what
    // it set up in Create.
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
        if (m == Msg::Destroy)
            ++destroyed;
        return defaultWindowProc(h, m, a, b);
    });
    const Hwnd owner = makeWindow(kStyleVisible, "OwnerPlain");
    CreateParams p;
    p.className = "OwnedPlain";
    p.owner = owner;
    const Hwnd first = createWindow(p);
    // The owner is still set in p, so the second window is reachable twice: as a child of the
    // first and as one of the owner's windows.
    p.parent = first;
    const Hwnd second = createWindow(p);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(destroyWindow(owner));
    EXPECT_FALSE(isWindow(first));
    EXPECT_FALSE(isWindow(second));
    // Two windows, two Destroy messages: the second must not get another when the owner's list
    // reaches it after the first has taken it along.
    EXPECT_EQ(destroyed, 2);
}

TEST(Windows, FocusIsNotGivenToAWindowDestroyedOnItsWay)
{
    // The window's frame-level window is destroyed while it is activated
    // for the focus: the focus must not name a window that is gone.
    Session s;
    registerClass("GoneOnActivate", [](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
        // Parameter 1 is 1 when the window gains the activation, so it vanishes after setFocus has
        // begun but before the focus is settled.
        if (m == Msg::Activate && a == 1) {
            destroyWindow(h);
            return 0;
        }
        return defaultWindowProc(h, m, a, b);
    });
    const Hwnd keep = makeWindow(kStyleVisible, "KeepFocus");
    // Another window holds the focus beforehand, so the call under test is a real change from one
    // window to another.
    ASSERT_TRUE(setFocus(keep));
    CreateParams p;
    p.className = "GoneOnActivate";
    p.style = kStyleVisible;
    p.pos = {10, 10, 40, 30};
    const Hwnd gone = createWindow(p);
    ASSERT_TRUE(gone);
    EXPECT_FALSE(setFocus(gone));
    EXPECT_FALSE(isWindow(gone));
    // The test leaves open whether the focus falls back to another window or to none; it rules out
    // only a dead handle.
    EXPECT_TRUE(focusWindow() == kNoWindow || isWindow(focusWindow()));
    EXPECT_TRUE(activeWindow() == kNoWindow || isWindow(activeWindow()));
}

TEST(Windows, FollowingTheDesktopsActivationAsksTheDesktopNothing)
{
    // The program asking for a window to be active asks the desktop to
    // raise and activate it; following an activation the desktop made does
    // not ask again, or two windows would take the activation from each
    // other for ever under a window manager.
    Session s;
    const Hwnd first = makeWindow(kStyleVisible, "FirstTop");
    const Hwnd second = makeWindow(kStyleVisible, "SecondTop");
    ASSERT_TRUE(setActiveWindow(first));
    // The count is compared with this starting value, as the calls above may already have raised
    // it.
    const int asked = win::desktopActivationRequests();
    win::followDesktopActivation(second);
    EXPECT_EQ(activeWindow(), second);
    EXPECT_EQ(win::desktopActivationRequests(), asked);
    ASSERT_TRUE(setActiveWindow(first));
    EXPECT_EQ(activeWindow(), first);
    // The activation has to move back from second, so the program's own request reaches the
    // desktop exactly once more.
    EXPECT_EQ(win::desktopActivationRequests(), asked + 1);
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
        // The new window is born while the reset is destroying this one, so a single pass over a
        // list taken beforehand would miss it.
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
    // From no focus, only a gains. Moving to b first tells a that it loses to b (second parameter
    // 0), then tells b that it gains from a (1).
    log.expect({sent(Msg::SetFocus, a).with(mpFromHwnd(kNoWindow), 1), sent(Msg::SetFocus, a).with(mpFromHwnd(b), 0),
                sent(Msg::SetFocus, b).with(mpFromHwnd(a), 1)});
    EXPECT_EQ(focusWindow(), b);

    MessageLog clicks(b, {Msg::Button1Down});
    // The disabled window keeps the focus it was given, but the click at (3, 3) must not reach it.
    enableWindow(b, false);
    s.click(b, 3, 3);
    clicks.expect({});
    enableWindow(b, true);
    s.click(b, 3, 3);
    // The position is packed as x | y << 16, so (3, 3) travels as 0x00030003. Only the click after
    // enabling is in the log.
    clicks.expect({received(Msg::Button1Down, b).with(mpFromSShorts(3, 3))});
}

}  // namespace
}  // namespace platform
