// Standard frames: frame <-> client rectangles, creation and its failures,
// bottom-left placement, the system menu, minimising to icons at their
// places and restoring, the switch-list title, hosted widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QWidget>

#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "platform/core/error.h"
#include "platform/dialog/message_box.h"
#include "platform/gfx/colour.h"
#include "platform/os/icon_places.h"
#include "platform/testing/dialog_script.h"
#include "platform/testing/session.h"
#include "platform/win/frame.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/widget_host.h"
#include "platform/win/window.h"

namespace platform {
namespace {

using testing::MessageLog;
using testing::posted;
using testing::received;
using testing::sent;
using testing::Session;

MResult clientProc(Hwnd h, Msg m, MParam a, MParam b) { return defaultWindowProc(h, m, a, b); }

StdWindow makeFrame(std::uint32_t flags = 0x101B, int resource = 0)
{
    registerClass("FrameClient", clientProc, kClassSizeRedraw);
    StdWindowParams p;
    p.frameFlags = flags;
    p.clientClass = "FrameClient";
    p.title = "Clock";
    p.resourceId = resource;
    return createStdWindow(p);
}

TEST(CalcFrameRect, RoundTripsAndKnownSizes)
{
    struct Case {
        const char* name;
        std::uint32_t flags;
        Rect client;  // of frame (0, 0, 200, 150)
    };
    const Case cases[] = {
        {"sizing frame 101B", 0x101B, {4, 4, 196, 126}},
        {"dialog border, title, system menu", kFrameTitleBar | kFrameSysMenu | kFrameDlgBorder, {3, 3, 197, 127}},
        {"with menu bar",
         kFrameTitleBar | kFrameSysMenu | kFrameMenu | kFrameSizeBorder | kFrameMinButton,
         {4, 4, 196, 106}},
        {"thin border only", kFrameBorder, {1, 1, 199, 149}},
        {"both scroll bars", kFrameTitleBar | kFrameDlgBorder | kFrameVertScroll | kFrameHorzScroll, {3, 19, 181, 127}},
        {"nothing", 0, {0, 0, 200, 150}},
    };
    for (const Case& c : cases) {
        const Rect frame{0, 0, 200, 150};
        const Rect client = calcFrameRect(c.flags, frame, true);
        EXPECT_EQ(client, c.client) << c.name;
        EXPECT_EQ(calcFrameRect(c.flags, client, false), frame) << c.name;
    }
}

TEST(Frames, CreateWithClientMenusAndSystemMenu)
{
    Session s;
    const StdWindow w = makeFrame(0x101B | kFrameMenu | kFrameAccelTable, 400);
    ASSERT_TRUE(w.frame);
    ASSERT_TRUE(w.client);
    EXPECT_TRUE(isFrame(w.frame));
    EXPECT_EQ(frameClient(w.frame), w.client);
    EXPECT_EQ(frameOf(w.client), w.frame);
    EXPECT_EQ(windowFromId(w.frame, kFrameClientId), w.client);
    EXPECT_EQ(windowFromId(w.frame, kFrameMenuId), frameMenu(w.frame));
    EXPECT_EQ(windowText(w.frame), "Clock");
    ASSERT_TRUE(frameMenu(w.frame));
    EXPECT_EQ(menuItems(frameMenu(w.frame)).size(), 2u);
    EXPECT_EQ(frameAccelerators(w.frame).size(), 6u);

    // The system menu: Restore (disabled while not minimised), Move, Size,
    // Minimize, Close; then what the program appends.
    const Hwnd sys = systemMenu(w.frame);
    ASSERT_TRUE(sys);
    ASSERT_TRUE(menuItem(sys, kSysMenuRestore));
    EXPECT_FALSE(menuItem(sys, kSysMenuRestore)->enabled);
    EXPECT_TRUE(menuItem(sys, kSysMenuMinimise)->enabled);
    EXPECT_EQ(menuItemLabel(menuItem(sys, kSysMenuClose)->text), "Close");
    MenuItem separator;
    separator.separator = true;
    MenuItem save;
    save.id = 572;
    save.text = "~Save Position";
    ASSERT_TRUE(insertMenuItem(sys, separator));
    ASSERT_TRUE(insertMenuItem(sys, save));
    EXPECT_EQ(menuItems(sys).back().id, 572);

    MessageLog log(w.client, {Msg::Command, Msg::SysCommand});
    EXPECT_TRUE(s.chooseMenu(w.frame, 572));
    log.expect({posted(Msg::Command, w.client).with(572, mpFromShorts(std::uint16_t(CommandSource::Menu), 0))});
}

TEST(Frames, ScrollBarsBesideTheClientTalkToIt)
{
    Session s;
    const StdWindow w =
        makeFrame(kFrameTitleBar | kFrameSysMenu | kFrameDlgBorder | kFrameVertScroll | kFrameHorzScroll);
    ASSERT_TRUE(w.frame);
    setWindowPos(w.frame, kZTop, 0, 0, 200, 150, kSwpMove | kSwpSize | kSwpShow);
    const Hwnd vert = windowFromId(w.frame, kFrameVertScrollId);
    const Hwnd horz = windowFromId(w.frame, kFrameHorzScrollId);
    ASSERT_TRUE(vert);
    ASSERT_TRUE(horz);
    EXPECT_EQ(windowPos(w.client), (WindowPos{3, 19, 178, 108}));
    EXPECT_EQ(windowPos(vert), (WindowPos{181, 19, 16, 108}));
    EXPECT_EQ(windowPos(horz), (WindowPos{3, 3, 178, 16}));
    // Their notifications go to the client.
    EXPECT_EQ(ownerWindow(vert), w.client);
    EXPECT_EQ(ownerWindow(horz), w.client);
}

TEST(Frames, CreationFailuresLeaveNothingBehind)
{
    Session s;
    StdWindowParams p;
    p.frameFlags = 0x101B;
    p.clientClass = "NotRegistered";
    clearLastError();
    EXPECT_FALSE(createStdWindow(p).frame);
    EXPECT_NE(takeLastError().value_or("").find("not registered"), std::string::npos);

    registerClass("FrameClient", clientProc);
    p.clientClass = "FrameClient";
    p.frameFlags = 0x101B | kFrameMenu;
    p.resourceId = 999;
    EXPECT_FALSE(createStdWindow(p).frame);
    EXPECT_NE(takeLastError().value_or("").find("no menu 999"), std::string::npos);

    registerClass("RefusingClient", [](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
        return m == Msg::Create ? 1 : defaultWindowProc(h, m, a, b);
    });
    p.clientClass = "RefusingClient";
    p.frameFlags = 0x101B;
    EXPECT_FALSE(createStdWindow(p).frame);
    EXPECT_TRUE(takeLastError().has_value());
    EXPECT_TRUE(childWindows(kDesktop).empty());
}

TEST(Frames, PlacedInBottomLeftDesktopCoordinates)
{
    Session s;
    const StdWindow w = makeFrame();
    MessageLog log(w.client, {Msg::Size});
    ASSERT_TRUE(setWindowPos(w.frame, kZTop, 100, 50, 200, 150, kSwpMove | kSwpSize | kSwpShow | kSwpActivate));
    EXPECT_EQ(windowPos(w.frame), (WindowPos{100, 50, 200, 150}));
    EXPECT_EQ(windowPos(w.client), (WindowPos{4, 4, 192, 122}));
    log.expect({sent(Msg::Size, w.client).withMp2(mpFromShorts(192, 122))});
    // Qt counts from the top of the 768-pel desktop.
    QWidget* widget = windowWidget(w.frame);
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->geometry(), QRect(100, 768 - 50 - 150, 200, 150));
    EXPECT_EQ(windowRect(kDesktop), (Rect{0, 0, 1024, 768}));
    EXPECT_EQ(activeWindow(), w.frame);
    EXPECT_EQ(focusWindow(), w.client);
    EXPECT_TRUE(s.visible(w.client));
    EXPECT_EQ(windowSurface(w.client) ? windowSurface(w.client) != nullptr : false, true);
    auto desktopPoint = mapPoint(w.client, kDesktop, {0, 0});
    ASSERT_TRUE(desktopPoint);
    EXPECT_EQ(*desktopPoint, (Point{104, 54}));
    EXPECT_EQ(windowFromPoint({110, 60}), w.client);
}

TEST(Frames, MinimiseToIconAndRestore)
{
    Session s;
    const StdWindow w = makeFrame();
    setWindowPos(w.frame, kZTop, 300, 200, 120, 100, kSwpMove | kSwpSize | kSwpShow);
    s.pump();
    MessageLog log(w.client, {Msg::MinMax, Msg::Size, Msg::Paint});
    ASSERT_TRUE(s.chooseMenu(w.frame, kSysMenuMinimise));
    EXPECT_TRUE(s.minimised(w.frame));
    const Size icon = iconSize();
    // The client paints its icon.
    log.expect({sent(Msg::MinMax, w.client).with(1),
                sent(Msg::Size, w.client).withMp2(mpFromShorts(std::uint16_t(icon.cx), std::uint16_t(icon.cy))),
                posted(Msg::Paint, w.client)});
    // Never placed: the first free place along the bottom.
    const Point at = iconPosition(w.frame);
    EXPECT_NE(at.x, -1);
    EXPECT_LT(at.y, 20);
    EXPECT_EQ(windowPos(w.frame), (WindowPos{at.x, at.y, icon.cx, icon.cy}));
    EXPECT_EQ(restorePosition(w.frame), (WindowPos{300, 200, 120, 100}));
    EXPECT_TRUE(menuItem(systemMenu(w.frame), kSysMenuRestore)->enabled);
    EXPECT_FALSE(menuItem(systemMenu(w.frame), kSysMenuMinimise)->enabled);

    // A second icon takes another place.
    const StdWindow w2 = makeFrame();
    setWindowPos(w2.frame, kZTop, 10, 10, 100, 100, kSwpMove | kSwpSize | kSwpShow);
    minimiseWindow(w2.frame);
    EXPECT_NE(iconPosition(w2.frame), at);

    // A double click on the icon restores place and size.
    log.clear();
    s.doubleClick(w.client, 3, 3);
    EXPECT_FALSE(s.minimised(w.frame));
    EXPECT_EQ(windowPos(w.frame), (WindowPos{300, 200, 120, 100}));
    EXPECT_EQ(windowPos(w.client)->cx, 112);
    log.expect({sent(Msg::MinMax, w.client).with(0),
                sent(Msg::Size, w.client)
                    .with(mpFromShorts(std::uint16_t(icon.cx), std::uint16_t(icon.cy)), mpFromShorts(112, 72)),
                posted(Msg::Paint, w.client)});
    EXPECT_EQ(iconPosition(w.frame), at);  // remembered for the next time
}

TEST(Frames, IconsOfTheSuitesOtherProgramsKeepTheirPlaces)
{
    // Another running program of the suite (here: the parent of this test)
    // holds the first place along the bottom.
    Session s;
    const std::string other = std::to_string(::getppid()) + " 9 4 4\n";
    const std::string self = std::to_string(::getpid());
    std::ofstream(icon_places::recordPath()) << other;
    const StdWindow w = makeFrame();
    setWindowPos(w.frame, kZTop, 300, 200, 120, 100, kSwpMove | kSwpSize | kSwpShow);
    ASSERT_TRUE(minimiseWindow(w.frame));
    // Places along the bottom are as wide as an icon's name of 12
    // characters and 4 pels apart, the icon centred over its name.
    const int pitch = std::max(iconSize().cx, 12 * 8) + 4;
    const int indent = (pitch - 4 - iconSize().cx) / 2;
    const Point second{2 + indent + pitch, 2 + 16};
    EXPECT_EQ(iconPosition(w.frame), second);
    auto record = [] {
        std::ifstream in(icon_places::recordPath());
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string held = self + " " + std::to_string(w.frame.value) + " " + std::to_string(second.x) + " " +
                             std::to_string(second.y) + "\n";
    EXPECT_EQ(record(), other + held);
    // Restored, the place is free for the others; minimised again, the
    // remembered place is held again; moved, held where it went.
    ASSERT_TRUE(restoreWindow(w.frame));
    EXPECT_EQ(record(), other);
    ASSERT_TRUE(minimiseWindow(w.frame));
    EXPECT_EQ(record(), other + held);
    ASSERT_TRUE(setIconPosition(w.frame, {400, 4}));
    EXPECT_EQ(record(), other + self + " " + std::to_string(w.frame.value) + " 400 4\n");
    // Destroyed while minimised, it holds nothing.
    ASSERT_TRUE(destroyWindow(w.frame));
    EXPECT_EQ(record(), other);
}

TEST(Frames, AnIconAtItsSavedPlaceMovesAsideTheOneTheLayerPlacedThere)
{
    // The clock starts minimised on the first free place; the calendar then
    // minimises to its saved place, which is that same place.
    Session s;
    const StdWindow clock = makeFrame();
    ASSERT_TRUE(setWindowPos(clock.frame, kZTop, 50, 60, 140, 130, kSwpMove | kSwpSize | kSwpMinimise));
    ASSERT_TRUE(setWindowPos(clock.frame, kZTop, -1, -1, 0, 0, kSwpMove | kSwpShow));
    const Point first = iconPosition(clock.frame);
    const StdWindow calendar = makeFrame();
    setWindowPos(calendar.frame, kZTop, 10, 10, 100, 100, kSwpMove | kSwpSize | kSwpShow);
    ASSERT_TRUE(setIconPosition(calendar.frame, first));
    ASSERT_TRUE(minimiseWindow(calendar.frame));
    EXPECT_EQ(iconPosition(calendar.frame), first);
    const Point moved = iconPosition(clock.frame);
    EXPECT_NE(moved, first);
    EXPECT_EQ(moved.y, first.y);  // the next place along the same row

    // Restored and minimised again, the clock's remembered place is free:
    // it goes back there. The calendar's own chosen place is never taken
    // from it.
    ASSERT_TRUE(restoreWindow(clock.frame));
    ASSERT_TRUE(minimiseWindow(clock.frame));
    EXPECT_EQ(iconPosition(clock.frame), moved);
    EXPECT_EQ(iconPosition(calendar.frame), first);

    // Two saved places that are one (both icons were saved there): the icon
    // already standing there keeps it, the other takes a free place.
    ASSERT_TRUE(setIconPosition(clock.frame, {400, 4}));
    ASSERT_TRUE(restoreWindow(calendar.frame));
    ASSERT_TRUE(setIconPosition(calendar.frame, {400, 4}));
    ASSERT_TRUE(minimiseWindow(calendar.frame));
    EXPECT_EQ(iconPosition(clock.frame), (Point{400, 4}));
    EXPECT_EQ(iconPosition(calendar.frame), first);
}

TEST(Frames, MinimiseButtonWorksOnlyWhileTheFrameIsEnabled)
{
    Session s;
    const StdWindow w = makeFrame();
    setWindowPos(w.frame, kZTop, 100, 100, 160, 120, kSwpMove | kSwpSize | kSwpShow);
    // The minimise button is the last square of the title bar, in frame pels.
    const int x = 160 - 4 - 10, y = 120 - 4 - 10;
    enableWindow(w.frame, false);  // as under a modal dialog
    s.click(w.frame, x, y);
    EXPECT_FALSE(s.minimised(w.frame));
    enableWindow(w.frame, true);
    s.click(w.frame, x, y);
    EXPECT_TRUE(s.minimised(w.frame));
}

TEST(Frames, AnIconFrameWhoseClientDoesNotPaintShowsThePicture)
{
    Session s;
    const StdWindow w = makeFrame(0x101B | kFrameIcon);
    setWindowPos(w.frame, kZTop, 100, 100, 160, 120, kSwpMove | kSwpSize | kSwpShow);
    addSwitchEntry(w.frame, "Kestrel: Calendar");
    s.pump();
    minimiseWindow(w.frame);
    s.pump();  // the client only validates its paint
    const Size icon = iconSize();
    EXPECT_EQ(s.colour(w.client, 2, 2), gfx::colour::kPaleGray);
    EXPECT_EQ(s.colour(w.client, icon.cx / 2, icon.cy - 3), gfx::colour::kDarkBlue);
    EXPECT_EQ(s.colour(w.client, 0, 0), gfx::colour::kBlack);
}

TEST(Frames, MinimisedStartThenMoveToTheSavedIconPlace)
{
    Session s;
    const StdWindow w = makeFrame();
    // One call places the hidden frame and minimises it without showing it;
    // the next moves the icon to its saved place and shows it.
    ASSERT_TRUE(setWindowPos(w.frame, kZTop, 50, 60, 140, 130, kSwpMove | kSwpSize | kSwpMinimise));
    EXPECT_TRUE(isMinimised(w.frame));
    EXPECT_FALSE(s.visible(w.frame));
    ASSERT_TRUE(setWindowPos(w.frame, kZTop, 500, 8, 0, 0, kSwpMove | kSwpShow));
    EXPECT_TRUE(s.visible(w.frame));
    EXPECT_EQ(iconPosition(w.frame), (Point{500, 8}));
    EXPECT_EQ(restorePosition(w.frame), (WindowPos{50, 60, 140, 130}));
    restoreWindow(w.frame);
    EXPECT_EQ(windowPos(w.frame), (WindowPos{50, 60, 140, 130}));
}

TEST(Frames, ActivationReturnsToTheOwnerWhenAnOwnedFrameGoes)
{
    Session s;
    const StdWindow main = makeFrame();
    setWindowPos(main.frame, kZTop, 0, 0, 100, 100, kSwpMove | kSwpSize | kSwpShow | kSwpActivate);
    for (bool destroy : {false, true}) {
        registerClass("FrameClient", clientProc);
        StdWindowParams p;
        p.frameFlags = kFrameTitleBar | kFrameSysMenu | kFrameDlgBorder;
        p.clientClass = "FrameClient";
        p.owner = main.frame;
        const StdWindow panel = createStdWindow(p);
        setWindowPos(panel.frame, kZTop, 10, 10, 60, 60, kSwpMove | kSwpSize | kSwpShow | kSwpActivate);
        EXPECT_EQ(activeWindow(), panel.frame);
        MessageLog log(main.client, {Msg::Activate, Msg::SetFocus});
        if (destroy)
            destroyWindow(panel.frame);
        else
            showWindow(panel.frame, false);
        EXPECT_EQ(activeWindow(), main.frame) << (destroy ? "destroyed" : "hidden");
        EXPECT_EQ(focusWindow(), main.client) << (destroy ? "destroyed" : "hidden");
        EXPECT_EQ(log.messages(), (std::vector<Msg>{Msg::Activate, Msg::SetFocus}));
        if (!destroy)
            destroyWindow(panel.frame);
    }
}

TEST(Frames, AFrameUnderAModalBoxPassesTheActivationToTheBox)
{
    // The window manager gives the focus to the frame under a modal box
    // (the user clicked it): the box comes forward again, so its keys
    // reach it; once it is answered, the frame is active as before.
    Session s;
    const StdWindow a = makeFrame();
    setWindowPos(a.frame, kZTop, 20, 20, 200, 120, kSwpMove | kSwpSize | kSwpShow | kSwpActivate);
    s.pump();
    testing::DialogScript dialogs;
    Hwnd activeUnderBox = kNoWindow, box = kNoWindow;
    dialogs.answerMessage("Save", testing::DialogAnswer::run([&](Hwnd dlg) {
                              box = frameOf(dlg) ? frameOf(dlg) : dlg;
                              windowWidget(a.frame)->activateWindow();
                              s.pump();
                              activeUnderBox = activeWindow();
                          }));
    dialogs.answerMessage("Save", MessageBoxResult::No);
    EXPECT_EQ(messageBox(a.frame, "Save the changes?", "Frame", {MessageBoxButtons::YesNo}), MessageBoxResult::No);
    EXPECT_NE(box, kNoWindow);
    EXPECT_EQ(activeUnderBox, box);
    EXPECT_EQ(activeWindow(), a.frame);
}

TEST(Frames, SystemMenuCloseReachesTheClient)
{
    Session s;
    const StdWindow w = makeFrame();
    MessageLog log(w.client, {Msg::SysCommand, Msg::Close});
    ASSERT_TRUE(s.chooseMenu(w.frame, kSysMenuClose));
    EXPECT_EQ(log.messages(), (std::vector<Msg>{Msg::SysCommand, Msg::Close}));
    EXPECT_TRUE(s.quitSeen());  // the default answer to Close
}

TEST(Frames, SwitchEntryTitlesTheTaskBarEntry)
{
    Session s;
    const StdWindow w = makeFrame();
    ASSERT_TRUE(addSwitchEntry(w.frame, "Kestrel: Clock"));
    EXPECT_EQ(switchEntryTitle(w.frame), "Kestrel: Clock");
    EXPECT_EQ(windowWidget(w.frame)->windowTitle(), QStringLiteral("Kestrel: Clock"));
    EXPECT_EQ(windowText(w.frame), "Clock");
    clearLastError();
    EXPECT_FALSE(addSwitchEntry(w.client, "x"));
    EXPECT_TRUE(takeLastError().has_value());
}

TEST(HostedWidgets, FollowTheWindow)
{
    Session s;
    const StdWindow w = makeFrame();
    setWindowPos(w.frame, kZTop, 0, 0, 208, 128, kSwpMove | kSwpSize | kSwpShow);
    registerClass("Button", [](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
        if (m == Msg::Create)
            attachWidget(h, new QPushButton(QStringLiteral("OK")));
        return defaultWindowProc(h, m, a, b);
    });
    CreateParams p;
    p.parent = w.client;
    p.className = "Button";
    p.style = kStyleVisible;
    p.pos = {10, 5, 30, 20};
    p.id = 256;
    const Hwnd button = createWindow(p);
    ASSERT_TRUE(button);
    QPointer<QWidget> widget = attachedWidget(button);
    ASSERT_TRUE(widget);
    EXPECT_EQ(windowFromWidget(widget), button);
    EXPECT_EQ(windowSurface(button), nullptr);
    // The client is 200 x 100: y 5 from the bottom is 75 from the top.
    EXPECT_EQ(widget->geometry(), QRect(10, 100 - 5 - 20, 30, 20));
    // The icon of a minimised frame shows the client alone.
    minimiseWindow(w.frame);
    EXPECT_TRUE(widget->isHidden());
    EXPECT_TRUE(s.visible(button));
    restoreWindow(w.frame);
    EXPECT_FALSE(widget->isHidden());
    EXPECT_EQ(widget->geometry(), QRect(10, 100 - 5 - 20, 30, 20));
    enableWindow(button, false);
    EXPECT_FALSE(widget->isEnabled());
    enableWindow(button, true);
    setFocus(button);
    EXPECT_EQ(focusWindow(), button);
    destroyWindow(button);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(widget.isNull());
}

TEST(HostedWidgets, TheLastFocusChangeOfAMessageStands)
{
    // A program that moves the focus twice while handling one message ends
    // where it moved it last, however the Qt focus events come back.
    Session s;
    static Hwnd first, second;
    registerClass("FocusClient", [](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
        if (m == Msg::User) {
            setFocus(first);
            setFocus(second);
            return 0;
        }
        return defaultWindowProc(h, m, a, b);
    });
    registerClass("FocusEntry", [](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
        if (m == Msg::Create)
            attachWidget(h, new QLineEdit);
        return defaultWindowProc(h, m, a, b);
    });
    StdWindowParams fp;
    fp.frameFlags = 0x101B;
    fp.clientClass = "FocusClient";
    fp.title = "Focus";
    const StdWindow w = createStdWindow(fp);
    ASSERT_TRUE(w.frame);
    setWindowPos(w.frame, kZTop, 0, 0, 208, 128, kSwpMove | kSwpSize | kSwpShow | kSwpActivate);
    QWidget* top = windowWidget(w.frame);
    top->activateWindow();
    QApplication::setActiveWindow(top);
    CreateParams p;
    p.parent = w.client;
    p.className = "FocusEntry";
    p.style = kStyleVisible;
    p.pos = {10, 5, 60, 20};
    const Hwnd entryA = createWindow(p);
    p.pos = {10, 40, 60, 20};
    const Hwnd entryB = createWindow(p);
    ASSERT_TRUE(entryA && entryB);
    s.pump();

    struct Case {
        const char* name;
        Hwnd from;
        Hwnd to;
    };
    const Case cases[] = {
        {"entry field, then the plain client", entryA, w.client},
        {"one entry field, then another", entryA, entryB},
        {"back to the first entry field", entryB, entryA},
    };
    for (const Case& c : cases) {
        setFocus(w.client);
        s.pump();
        first = c.from;
        second = c.to;
        MessageLog log(kNoWindow, {Msg::SetFocus});
        postMessage(w.client, Msg::User, 0, 0);
        s.pump();
        EXPECT_EQ(focusWindow(), c.to) << c.name;
        // Nothing took the focus back after the message: the last SetFocus
        // (gained) went to where the program put it.
        int gained = 0;
        Hwnd last;
        for (const auto& e : log.entries())
            if (e.mp2 == 1) {
                ++gained;
                last = e.hwnd;
            }
        EXPECT_EQ(last, c.to) << c.name;
        EXPECT_LE(gained, 2) << c.name;
        if (QWidget* qt = attachedWidget(c.to)) {
            EXPECT_TRUE(qt->hasFocus()) << c.name;
        }
    }
    // The Qt focus taken by the widget itself (a click) still moves the window focus.
    setFocus(w.client);
    s.pump();
    attachedWidget(entryB)->setFocus(Qt::MouseFocusReason);
    s.pump();
    EXPECT_EQ(focusWindow(), entryB);
}

// The title bar's colour where no text is drawn: active or not.
std::uint32_t titleColour(Hwnd frame) { return windowWidget(frame)->grab().toImage().pixel(24, 6) & 0xFFFFFF; }

// A new title repaints the title bar alone, never the client below it; the
// same title again repaints nothing (a clock sets its title each minute).
TEST(Frames, ANewTitleRepaintsTheTitleBarAloneAndTheSameTitleNothing)
{
    struct PaintLog : QObject {
        QRegion painted;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    };
    Session s;
    const StdWindow w = makeFrame();
    setWindowPos(w.frame, kZTop, 20, 20, 200, 120, kSwpMove | kSwpSize | kSwpShow);
    s.pump();
    PaintLog frameLog, clientLog;
    windowWidget(w.frame)->installEventFilter(&frameLog);
    windowWidget(w.client)->installEventFilter(&clientLog);
    s.pump();
    frameLog.painted = clientLog.painted = QRegion();

    ASSERT_TRUE(setWindowText(w.frame, "21:10 Thursday"));
    s.pump();
    EXPECT_FALSE(frameLog.painted.isEmpty());
    EXPECT_LT(frameLog.painted.boundingRect().bottom(), 30);
    EXPECT_TRUE(clientLog.painted.isEmpty());

    frameLog.painted = QRegion();
    ASSERT_TRUE(setWindowText(w.frame, "21:10 Thursday"));
    s.pump();
    EXPECT_TRUE(frameLog.painted.isEmpty());
    EXPECT_EQ(windowText(w.frame), "21:10 Thursday");
    windowWidget(w.frame)->removeEventFilter(&frameLog);
    windowWidget(w.client)->removeEventFilter(&clientLog);
}

TEST(Frames, OnlyTheFrameWithTheKeyboardFocusDrawsItsTitleActive)
{
    constexpr std::uint32_t kActive = 0x000080, kInactive = 0x808080;
    Session s;
    const StdWindow a = makeFrame(), b = makeFrame();
    ASSERT_TRUE(a.frame && b.frame);
    setWindowPos(a.frame, kZTop, 20, 20, 200, 120, kSwpMove | kSwpSize | kSwpShow);
    setWindowPos(b.frame, kZTop, 300, 20, 200, 120, kSwpMove | kSwpSize | kSwpShow | kSwpActivate);
    s.pump();
    EXPECT_EQ(titleColour(a.frame), kInactive);
    EXPECT_EQ(titleColour(b.frame), kActive);
    // The window manager moves the focus to a.
    windowWidget(a.frame)->activateWindow();
    s.pump();
    EXPECT_EQ(activeWindow(), a.frame);
    EXPECT_EQ(titleColour(a.frame), kActive);
    EXPECT_EQ(titleColour(b.frame), kInactive);
    // Another program's window takes the focus: the program still has its
    // active window, but its title shows that the keys go elsewhere.
    QWidget other;
    other.setGeometry(600, 20, 100, 100);
    other.show();
    other.activateWindow();
    s.pump();
    EXPECT_EQ(activeWindow(), a.frame);
    EXPECT_EQ(titleColour(a.frame), kInactive);
    EXPECT_EQ(titleColour(b.frame), kInactive);
    // And back.
    windowWidget(a.frame)->activateWindow();
    s.pump();
    EXPECT_EQ(titleColour(a.frame), kActive);
}

TEST(Frames, IconsShowTheirNamesUnderThem)
{
    struct Case {
        const char* title;  // switch-list title
        const char* name;   // under the icon
    };
    const Case cases[] = {
        {"Kestrel: Calculator", "Calculator"},
        {"Clock", "Clock"},
        {"Kestrel:  Monthly Summary ", "Monthly Summ"},  // cut to the place's width
        {"", "Clock"},                                   // no switch-list title: the title bar's
        {"   ", ""},                                     // nothing to show: no strip
    };
    for (const Case& c : cases) {
        Session s;
        const StdWindow w = makeFrame();
        setWindowPos(w.frame, kZTop, 300, 200, 120, 100, kSwpMove | kSwpSize | kSwpShow);
        ASSERT_TRUE(addSwitchEntry(w.frame, c.title)) << c.title;
        ASSERT_TRUE(setIconPosition(w.frame, {100, 300}));
        ASSERT_TRUE(minimiseWindow(w.frame));
        s.pump();
        EXPECT_EQ(iconTitle(w.frame), c.name) << c.title;
        // The icon stays at its place with its name below it.
        EXPECT_EQ(iconPosition(w.frame), (Point{100, 300})) << c.title;
        QWidget* icon = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && t->height() == iconSize().cy + 16)
                icon = t;
        ASSERT_TRUE(icon) << c.title;
        const int nameWidth = std::string(c.name).empty() ? 0 : int(std::string(c.name).size()) * 8 + 4;
        EXPECT_EQ(icon->width(), std::max(iconSize().cx, nameWidth)) << c.title;
        // Text pels on the strip under the icon, as many columns as the name has.
        const QImage image = icon->grab().toImage();
        int left = image.width(), right = -1;
        for (int y = iconSize().cy; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == 0x000000)
                    left = std::min(left, x), right = std::max(right, x);
        if (nameWidth == 0) {
            EXPECT_EQ(right, -1) << c.title;
        } else {
            EXPECT_GE(left, (icon->width() - nameWidth) / 2) << c.title;
            EXPECT_GT(right - left, nameWidth / 2) << c.title;
        }
    }
}

}  // namespace
}  // namespace platform
