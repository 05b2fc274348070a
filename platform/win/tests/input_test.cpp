// Keyboard and mouse input: Qt keys into Char messages with their flags,
// virtual keys and CP437 characters; mouse messages at bottom-left client
// coordinates, double clicks and capture; accelerators and menus
// delivering commands; the menu resource format.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "platform/core/error.h"
#include "platform/testing/session.h"
#include "platform/win/frame.h"
#include "platform/win/keys.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/widget_host.h"
#include "platform/win/window.h"

namespace platform {
namespace {

using testing::kAlt;
using testing::kCtrl;
using testing::kShift;
using testing::MessageLog;
using testing::Modifiers;
using testing::posted;
using testing::received;
using testing::sent;
using testing::Session;

// Adds no behaviour of its own, so what the tests see in this window is the result of default
// message handling.
MResult clientProc(Hwnd h, Msg m, MParam a, MParam b) { return defaultWindowProc(h, m, a, b); }

// Needs a live Session, so the tests create one first. The class is registered again on each call,
// which is how a later call can give its window a different procedure under the same class name.
// Resource 400 supplies the menu and the accelerator table whose command numbers (402, 403 and so
// on) the tests expect.
StdWindow makeFrame(WindowProc proc = clientProc)
{
    registerClass("InputClient", std::move(proc));
    StdWindowParams p;
    p.frameFlags = 0x101B | kFrameMenu | kFrameAccelTable;
    p.clientClass = "InputClient";
    p.title = "Input";
    p.resourceId = 400;
    const StdWindow w = createStdWindow(p);
    // kSwpActivate matters here: the tests send keys straight after this call and expect the
    // client to have the focus.
    setWindowPos(w.frame, kZTop, 20, 20, 208, 148, kSwpMove | kSwpSize | kSwpShow | kSwpActivate);
    return w;
}

// Keeps the logged order and includes releases, so a full keystroke yields two entries, the press
// at an even index and its release right after it. Tests that send only presses get one entry per
// event.
std::vector<KeyInfo> charsOf(const MessageLog& log)
{
    std::vector<KeyInfo> out;
    for (const auto& e : log.entries())
        if (e.msg == Msg::Char)
            out.push_back(decodeChar(e.mp1, e.mp2));
    return out;
}

TEST(Keys, VirtualKeysArriveWithTheirFlags)
{
    Session s;
    const StdWindow w = makeFrame();
    // The log below watches the client, so without the focus there every case would fail for want
    // of messages.
    ASSERT_EQ(focusWindow(), w.client);
    struct Case {
        const char* name;
        VirtualKey key;
        Modifiers mods;
        std::uint16_t character;  // 0: none
    };
    // Enter, Backspace, Tab and Esc carry both a virtual key and a control character, while keys
    // such as Home carry only the virtual key. Keypad Enter differs from Enter in its key but
    // shares character 13.
    const Case cases[] = {
        {"Enter", VirtualKey::Enter, {}, 13},
        {"keypad Enter is Newline", VirtualKey::Newline, {}, 13},
        {"Backspace", VirtualKey::Backspace, {}, 8},
        {"Tab", VirtualKey::Tab, {}, 9},
        {"Backtab", VirtualKey::Backtab, kShift, 0},
        {"Esc", VirtualKey::Esc, {}, 27},
        {"Home", VirtualKey::Home, {}, 0},
        {"End", VirtualKey::End, {}, 0},
        {"Left", VirtualKey::Left, {}, 0},
        {"Ctrl+Right", VirtualKey::Right, kCtrl, 0},
        {"Up", VirtualKey::Up, {}, 0},
        {"Down", VirtualKey::Down, {}, 0},
        {"Page Up", VirtualKey::PageUp, {}, 0},
        {"Page Down", VirtualKey::PageDown, {}, 0},
        {"Insert", VirtualKey::Insert, {}, 0},
        {"Delete", VirtualKey::Delete, {}, 0},
        {"F1", VirtualKey::F1, {}, 0},
        {"F12", VirtualKey::F12, {}, 0},
    };
    for (const Case& c : cases) {
        // A fresh log per case keeps the count below at one press and one release, whatever the
        // previous case produced.
        MessageLog log(w.client, {Msg::Char});
        s.key(c.key, c.mods);
        const auto keys = charsOf(log);
        // Stops the test here if a message is missing, since the checks below index both entries.
        ASSERT_EQ(keys.size(), 2u) << c.name;
        EXPECT_TRUE(keys[0].isVirtual()) << c.name;
        EXPECT_EQ(keys[0].key, c.key) << c.name;
        EXPECT_FALSE(keys[0].keyUp()) << c.name;
        // For Tab both flags are expected, as its character is 9; for Home the character flag must
        // be clear and the character itself is not compared.
        EXPECT_EQ(keys[0].isChar(), c.character != 0) << c.name;
        if (c.character) {
            EXPECT_EQ(keys[0].character, c.character) << c.name;
        }
        EXPECT_EQ(keys[0].shift(), c.mods.shift) << c.name;
        EXPECT_EQ(keys[0].ctrl(), c.mods.ctrl) << c.name;
        EXPECT_TRUE(keys[1].keyUp()) << c.name;
        EXPECT_EQ(keys[1].key, c.key) << c.name;
    }
}

TEST(Keys, CharactersAreCodePage437)
{
    Session s;
    const StdWindow w = makeFrame();
    MessageLog log(w.client, {Msg::Char});
    // In code page 437 these two bytes are e acute and sharp s, which Unicode puts at 0xE9 and
    // 0xDF. Getting 0x82 and 0xE1 back shows that the message holds the code page value, without
    // sign extension of the high bytes.
    s.type("aZ5 \x82\xE1");
    std::vector<std::uint16_t> typed;
    for (const KeyInfo& k : charsOf(log)) {
        // Releases are dropped so that the list has one element per typed character.
        if (k.keyUp())
            continue;
        EXPECT_TRUE(k.isChar());
        EXPECT_FALSE(k.isVirtual());  // a blank is a character, not a key
        typed.push_back(k.character);
    }
    EXPECT_EQ(typed, (std::vector<std::uint16_t>{'a', 'Z', '5', ' ', 0x82, 0xE1}));
}

TEST(Keys, CtrlAndAltLettersComeAsTheLetter)
{
    Session s;
    const StdWindow w = makeFrame();
    MessageLog log(w.client, {Msg::Char});
    s.type("k", kCtrl);
    s.type("q", kAlt);
    const auto keys = charsOf(log);
    // Press and release of k, then press and release of q, hence the presses at 0 and 2. With Ctrl
    // down the character stays 'k' and does not turn into control code 11.
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].character, 'k');
    EXPECT_TRUE(keys[0].ctrl());
    EXPECT_EQ(keys[2].character, 'q');
    EXPECT_TRUE(keys[2].alt());
}

TEST(Keys, DeadKeysAndRepeatsAreFlagged)
{
    Session s;
    const StdWindow w = makeFrame();
    MessageLog log(w.client, {Msg::Char});
    QWidget* frame = windowWidget(w.frame);
    ASSERT_TRUE(frame);
    // The Qt events are built by hand to set the dead key code and the auto-repeat flag directly.
    // They live on the stack, which is fine because sendEvent delivers synchronously and does not
    // take ownership.
    QKeyEvent dead(QEvent::KeyPress, Qt::Key_Dead_Circumflex, Qt::NoModifier, QString());
    QCoreApplication::sendEvent(frame, &dead);
    // The last argument marks the event as auto-repeat, which must come out as kCharFlagRepeat.
    QKeyEvent held(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), true);
    QCoreApplication::sendEvent(frame, &held);
    s.pump();
    const auto keys = charsOf(log);
    // Only presses were sent, so there are two entries and no releases between them.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_TRUE(keys[0].deadKey());
    EXPECT_EQ(keys[0].character, '^');
    EXPECT_FALSE(keys[1].deadKey());
    EXPECT_TRUE(keys[1].flags & kCharFlagRepeat);
    EXPECT_EQ(keys[1].character, 'x');
}

TEST(Accelerators, DeliverCommandsInsteadOfKeys)
{
    Session s;
    const StdWindow w = makeFrame();
    struct Case {
        const char* name;
        std::function<void()> press;
        int command;  // 0: the key arrives as a Char, no command
    };
    // The lambdas hold the session by reference and run inside this test, while it is still alive.
    const Case cases[] = {
        {"Ctrl+O", [&] { s.type("O", kCtrl); }, 402},
        {"Ctrl+o either case", [&] { s.type("o", kCtrl); }, 402},
        {"F3", [&] { s.key(VirtualKey::F3); }, 426},
        {"Shift+Del", [&] { s.key(VirtualKey::Delete, kShift); }, 491},
        {"Ctrl+Ins", [&] { s.key(VirtualKey::Insert, kCtrl); }, 490},
        {"a character", [&] { s.type("+"); }, 407},
        {"Del without Shift", [&] { s.key(VirtualKey::Delete); }, 0},
    };
    for (const Case& c : cases) {
        // Watching both messages shows whether a press became a command or stayed a key, and that
        // it never did both.
        MessageLog log(w.client, {Msg::Command, Msg::Char});
        c.press();
        std::vector<int> commands;
        int downs = 0;
        for (const auto& e : log.entries()) {
            if (e.msg == Msg::Command) {
                commands.push_back(int(e.mp1));
                // The low half of the second parameter tells an accelerator's command from one
                // that came from another source.
                EXPECT_EQ(shortLow(e.mp2), std::uint16_t(CommandSource::Accelerator)) << c.name;
            } else if (!decodeChar(e.mp1, e.mp2).keyUp()) {
                // Only presses are counted, so the release of an accelerator key may still reach
                // the client without failing the case.
                ++downs;
            }
        }
        if (c.command) {
            // Comparing whole vectors also catches a command delivered twice.
            EXPECT_EQ(commands, std::vector<int>{c.command}) << c.name;
            EXPECT_EQ(downs, 0) << c.name;
        } else {
            EXPECT_TRUE(commands.empty()) << c.name;
            EXPECT_EQ(downs, 1) << c.name;
        }
    }
}

TEST(Accelerators, ASpaceAcceleratorMatchesTheSpaceBar)
{
    // The space bar arrives as the character " "; a table's "Space" entry
    // is that key.
    Session s;
    const StdWindow w = makeFrame();
    Accelerator space;
    space.key = VirtualKey::Space;
    space.ctrl = true;
    space.command = 601;
    // From here on the frame is tested with this one-entry table, set directly instead of through
    // a resource.
    ASSERT_TRUE(setFrameAccelerators(w.frame, {space}));
    MessageLog log(w.client, {Msg::Command});
    s.key(VirtualKey::Space, kCtrl);
    log.expect({posted(Msg::Command, w.client).with(601)});
    log.clear();
    s.key(VirtualKey::Space);  // without Ctrl it stays a typed space
    // Two modifiers held together must not match an entry that asks for Ctrl: modifiers are
    // compared exactly, not as a minimum.
    s.key(VirtualKey::Space, Modifiers{true, true, false});
    // The log watches only Command, so the typed space does not show up here; empty means that
    // neither press fired the accelerator.
    log.expect({});
}

TEST(Accelerators, DisabledItemRefusesItsAcceleratorAndAltF4Closes)
{
    Session s;
    const StdWindow w = makeFrame();
    MessageLog log(w.client, {Msg::Command, Msg::Close});
    s.key(VirtualKey::F2);  // item 403 is disabled
    log.expect({});
    // The same key is pressed before and after this call, so the item's enabled state is the only
    // thing that can change the result.
    enableMenuItem(frameMenu(w.frame), 403, true);
    s.key(VirtualKey::F2);
    log.expect({posted(Msg::Command, w.client).with(403)});
    log.clear();
    s.key(VirtualKey::F4, kAlt);
    // Command is watched too, so this also shows that Alt+F4 brings no command along with the
    // Close.
    log.expect({received(Msg::Close, w.client)});
}

TEST(Menus, ChoosingSendsInitMenuThenCommand)
{
    Session s;
    const StdWindow w = makeFrame();
    MessageLog log(w.client, {Msg::InitMenu, Msg::Command});
    EXPECT_TRUE(s.chooseMenu(w.frame, 402));
    // InitMenu names the submenu, 401, and is sent before the command of the item inside it is
    // posted. A program relies on that order to update its items in time.
    log.expect({sent(Msg::InitMenu, w.client).with(401), posted(Msg::Command, w.client).with(402)});
    log.clear();
    EXPECT_FALSE(s.chooseMenu(w.frame, 403));  // disabled
    EXPECT_FALSE(s.chooseMenu(w.frame, 404));  // opens a submenu
    EXPECT_FALSE(s.chooseMenu(w.frame, 999));  // missing
    // A refused choice may still have opened a menu and logged InitMenu, so the test rules out
    // only Command instead of expecting an empty log.
    for (const auto& e : log.entries())
        EXPECT_NE(e.msg, Msg::Command);

    const Hwnd bar = frameMenu(w.frame);
    EXPECT_TRUE(s.menuItem(w.frame, 405)->checked);
    checkMenuItem(bar, 405, false);
    // The tilde marks the mnemonic and the tab separates the accelerator text. The label drops
    // both, so this text is reduced to "Load...".
    setMenuItemText(bar, 402, "~Load...\tCtrl+O");
    EXPECT_FALSE(s.menuItem(w.frame, 405)->checked);
    EXPECT_EQ(menuItemLabel(s.menuItem(w.frame, 402)->text), "Load...");
    // The program's InitMenu can change states before the command goes.
    const StdWindow w2 = makeFrame([](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
        // The procedure runs for the client, but the menu belongs to the frame, hence frameOf. If
        // the item's state were read before this message, the choice of 402 below would still
        // succeed.
        if (m == Msg::InitMenu)
            enableMenuItem(frameMenu(frameOf(h)), 402, false);
        return defaultWindowProc(h, m, a, b);
    });
    EXPECT_FALSE(s.chooseMenu(w2.frame, 402));
}

TEST(Menus, AltMnemonicOpensTheMenu)
{
    Session s;
    const StdWindow w = makeFrame();
    MessageLog log(w.client, {Msg::InitMenu, Msg::Char});
    s.type("f", kAlt);
    ASSERT_FALSE(log.entries().empty());
    // Char is watched as well, so InitMenu in first place means that the letter was not delivered
    // as a character ahead of it.
    EXPECT_EQ(log.entries()[0].msg, Msg::InitMenu);
    EXPECT_EQ(log.entries()[0].mp1, 401u);
}

TEST(Menus, DropDownShowsTheItemsOfItsOwnSubmenu)
{
    // A menu bar with more items than the opened submenu: the drop-down
    // must list exactly that submenu, long texts included.
    Session s;
    // The resource must be loaded before the window is created, because creation looks up the menu
    // by resourceId 420.
    ASSERT_TRUE(loadMenuResources(
        "menu 420\n"
        "  submenu \"~Edit\" 421\n    item \"Copy\" 422\n  end\n"
        "  submenu \"~Print\" 423\n"
        "    item \"Print Tally Roll Now\" 424\n    separator\n    item \"Spool Tally Roll To File\" 425\n"
        "  end\n"
        "  item \"~Clear\" 426\n  item \"~Help\" 427\nend\n"));
    registerClass("InputClient", clientProc);
    StdWindowParams p;
    // Without kFrameAccelTable, since this resource defines only a menu and no accelerator table.
    p.frameFlags = 0x101B | kFrameMenu;
    p.clientClass = "InputClient";
    p.resourceId = 420;
    const StdWindow w = createStdWindow(p);
    ASSERT_TRUE(w.frame);
    setWindowPos(w.frame, kZTop, 20, 20, 208, 148, kSwpMove | kSwpSize | kSwpShow | kSwpActivate);
    s.type("p", kAlt);
    // QPointer becomes null if the popup is deleted when it closes, so the last check can accept
    // either a deleted or a hidden widget without a dangling pointer.
    QPointer<QWidget> dropDown;
    for (QWidget* child : windowWidget(w.frame)->findChildren<QWidget*>())
        if (child->isVisible() && child->windowType() == Qt::Popup)
            dropDown = child;
    ASSERT_TRUE(dropDown);
    // Two items and a separator (18 and 6 pels, a pel of border above and
    // below), as wide as the longest text.
    EXPECT_EQ(dropDown->height(), 2 + 2 * 18 + 6);
    // 24 characters at 8 pels give at least 192. It is a lower bound, leaving room for margins.
    EXPECT_GE(dropDown->width(), int(std::string("Spool Tally Roll To File").size()) * 8);
    EXPECT_EQ(menuTracking(w.frame).open, std::vector<int>{423});
    std::vector<int> highlighted;
    // The highlight is read before Down is pressed: it starts on 424, steps over the separator to
    // 425, then wraps back to 424.
    for (int i = 0; i < 3; ++i) {
        highlighted.push_back(menuTracking(w.frame).highlighted);
        s.key(VirtualKey::Down);
    }
    EXPECT_EQ(highlighted, (std::vector<int>{424, 425, 424}));
    // The bar itself is left as it was.
    ASSERT_EQ(menuItems(frameMenu(w.frame)).size(), 4u);
    // Index 1 is "~Print"; its three entries are two items and the separator, which counts as an
    // item.
    EXPECT_EQ(menuItems(frameMenu(w.frame))[1].submenu.size(), 3u);
    s.key(VirtualKey::Esc);
    s.key(VirtualKey::Esc);
    EXPECT_FALSE(menuTracking(w.frame).menu);
    EXPECT_TRUE(!dropDown || !dropDown->isVisible());
}

TEST(MenuResources, ParseAndReportBadLines)
{
    Session s;
    // The resource text holds a backslash followed by t, which the parser turns into a real tab,
    // as the text check below shows. One id, 7, names both the menu and the accelerator table.
    EXPECT_TRUE(loadMenuResources("menu 7\n  item \"~Go\\tF5\" 70\n  separator\nend\naccelerators 7\n  F5 70\nend\n"));
    registerClass("InputClient", clientProc);
    StdWindowParams p;
    p.frameFlags = 0x101B | kFrameMenu | kFrameAccelTable;
    p.clientClass = "InputClient";
    p.resourceId = 7;
    const StdWindow w = createStdWindow(p);
    ASSERT_TRUE(w.frame);
    ASSERT_EQ(menuItems(frameMenu(w.frame)).size(), 2u);
    EXPECT_EQ(menuItems(frameMenu(w.frame))[0].text, "~Go\tF5");

    struct Bad {
        const char* name;
        const char* text;
        const char* where;
    };
    // Errors inside a line must name that line. A missing end can only be noticed when the input
    // runs out, so there the message says that the table is not closed.
    const Bad bad[] = {
        {"item without id", "menu 8\n item \"x\"\nend\n", "line 2"},
        {"unclosed text", "menu 8\n item \"x 1\nend\n", "line 2"},
        {"unknown key", "accelerators 8\n Ctrl+Bogus 1\nend\n", "line 2"},
        {"table not ended", "menu 8\n item \"x\" 1\n", "not closed"},
        {"stray word", "hello 8\n", "line 1"},
    };
    for (const Bad& b : bad) {
        // Clearing first makes sure that the message examined comes from this case and not from an
        // earlier failure.
        clearLastError();
        EXPECT_FALSE(loadMenuResources(b.text)) << b.name;
        // If no error was recorded, value_or gives an empty string, the search finds nothing and
        // the case fails as it should.
        EXPECT_NE(takeLastError().value_or("").find(b.where), std::string::npos) << b.name;
    }
}

TEST(Mouse, ButtonsAtBottomLeftClientCoordinates)
{
    Session s;
    const StdWindow w = makeFrame();
    MessageLog log(w.client, {Msg::Button1Down, Msg::Button1Up, Msg::Button1DoubleClick, Msg::Button2Down,
                              Msg::Button2Up, Msg::MouseMove});
    s.click(w.client, 5, 7);
    log.expect({received(Msg::Button1Down, w.client).with(mpFromSShorts(5, 7)), received(Msg::Button1Up, w.client)});
    log.clear();
    s.click(w.client, 0, 0, 2, kShift);
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_EQ(log.entries()[0].msg, Msg::Button2Down);
    EXPECT_EQ(mousePoint(log.entries()[0].mp1), (Point{0, 0}));
    // Masking ignores other bits that may be set along with the shift state.
    EXPECT_EQ(shortLow(log.entries()[0].mp2) & kMouseShift, kMouseShift);
    log.clear();
    s.doubleClick(w.client, 10, 20);
    const MParam at = mpFromSShorts(10, 20);
    // The second press arrives as Button1DoubleClick in place of another Button1Down, while both
    // releases stay plain Button1Up.
    log.expect({received(Msg::Button1Down).with(at), received(Msg::Button1Up).with(at),
                received(Msg::Button1DoubleClick).with(at), received(Msg::Button1Up).with(at)});
    log.clear();
    s.moveMouse(w.client, 30, 40);
    log.expect({received(Msg::MouseMove, w.client).with(mpFromSShorts(30, 40))});
}

TEST(Mouse, CaptureTakesTheMouseWherever)
{
    Session s;
    const StdWindow w = makeFrame();
    registerClass("Child", clientProc);
    CreateParams p;
    p.parent = w.client;
    p.className = "Child";
    p.style = kStyleVisible;
    p.pos = {50, 40, 20, 20};
    const Hwnd child = createWindow(p);
    MessageLog log(w.client, {Msg::Button1Down});
    // With the capture set, a click on the child goes to the client in the client's coordinates:
    // the child's origin (50, 40) plus (1, 2) gives (51, 42). The single entry shows that the
    // child did not get the press as well.
    setCapture(w.client);
    s.click(child, 1, 2);
    log.expect({received(Msg::Button1Down, w.client).with(mpFromSShorts(51, 42))});
    // Released before the second click, which must then reach the child in its own coordinates.
    setCapture(kNoWindow);
    log.clear();
    s.click(child, 1, 2);
    log.expect({received(Msg::Button1Down, child).with(mpFromSShorts(1, 2))});
}

TEST(Mouse, PointsBetweenPelsBelongToThePelTheyFallIn)
{
    // Positions between pels (a scaled screen, a smooth pointing device)
    // just outside the left or top edge are outside the window, not on its
    // first column or top row.
    Session s;
    const StdWindow w = makeFrame();
    MessageLog log(w.client, {Msg::MouseMove});
    // Two of the points lie outside the window, and the capture makes sure that they are still
    // delivered to the client.
    setCapture(w.client);
    QWidget* widget = windowWidget(w.client);
    ASSERT_NE(widget, nullptr);
    const int cy = windowPos(w.client)->cy;
    struct Case {
        QPointF qt;
        Point expected;
    };
    // Qt counts y down from the top, so both coordinates are rounded down first and y is then
    // flipped as cy - 1 - y. A Qt y of -0.5 becomes -1 and gives cy, one row above the window; cy
    // - 1.2 becomes cy - 2 and gives 1. Truncating toward zero would turn x = -0.5 into column 0,
    // inside the window.
    const Case cases[] = {
        {{-0.5, cy - 0.5}, {-1, 0}},
        {{0.5, -0.5}, {0, cy}},
        {{3.7, cy - 1.2}, {3, 1}},
    };
    for (const Case& c : cases) {
        log.clear();
        // The global position is derived from the same point, so the event's local and global
        // coordinates agree.
        QMouseEvent e(QEvent::MouseMove, c.qt, widget->mapToGlobal(c.qt), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &e);
        s.pump();
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(mousePoint(log.entries()[0].mp1), c.expected) << c.qt.x() << ", " << c.qt.y();
    }
    setCapture(kNoWindow);
}

}  // namespace
}  // namespace platform
