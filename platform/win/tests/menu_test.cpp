// Working the menus from the keyboard and with the mouse: the messages the
// client receives for each sequence of keys on the menu bar and on the
// system menu, what is open and highlighted afterwards, and the bar item
// drawn highlighted.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

#include "platform/os/sound.h"
#include "platform/testing/session.h"
#include "platform/win/frame.h"
#include "platform/win/keys.h"
#include "platform/win/menu.h"
#include "platform/win/widget_host.h"
#include "platform/win/window.h"

namespace platform {
namespace {

using testing::kAlt;
using testing::MessageLog;
using testing::Modifiers;
using testing::Session;

// Each test opens a session, builds a standard frame, feeds it keys or clicks and then checks
// three things: the messages the client window logged, the tracking state of the menus, and in the
// drawing test the pixels of the bar. The two table tests run lists of cases, where keys go in
// through press, come out of the log through steps, and the final state is compared by
// expectTracking. The client procedure takes part as well, because it disables one item while File
// is opening and so changes which item gets highlighted. The log is attached after the frame
// exists, so messages from creating and showing the window stay out of the expected lists.
constexpr int kFile = 431, kNew = 432, kOpen = 433, kRecent = 434, kOne = 435, kTwo = 436;
constexpr int kPrint = 437, kPrintNow = 438, kSpool = 439, kHelp = 440, kAbout = 441;
// The system menu goes by one id in three roles: the menu named in InitMenu and MenuEnd, the entry
// in the list of open menus, and the selected button when nothing is open.
constexpr int kSys = kFrameSysMenuId;
constexpr int kMove = kSysMenuMove, kClose = kSysMenuClose;

// The numbers repeat the constants above and 430 is the resource id that makeFrame asks for, so
// both places have to change together. The tilde marks the mnemonic. The layout serves the cases:
// a disabled first item, separators to be skipped, a cascade, and Help as the last bar item for
// wrapping.
constexpr const char* kMenus = "menu 430\n"
                               "  submenu \"~File\" 431\n"
                               "    item \"~New\" 432\n"
                               "    item \"~Open\" 433\n"
                               "    separator\n"
                               "    submenu \"~Recent\" 434\n"
                               "      item \"~One\" 435\n"
                               "      item \"~Two\" 436\n"
                               "    end\n"
                               "  end\n"
                               "  submenu \"~Print\" 437\n"
                               "    item \"~Print Now\\tCtrl+P\" 438\n"
                               "    separator\n"
                               "    item \"~Spool\" 439\n"
                               "  end\n"
                               "  submenu \"~Help\" 440\n"
                               "    item \"~About\" 441\n"
                               "  end\n"
                               "end\n";

// The client disables "New" whenever File opens: the drop-down reads its
// items after InitMenu.
MResult clientProc(Hwnd h, Msg m, MParam a, MParam b)
{
    // The message reaches the client while the menu belongs to the frame, so the bar is looked up
    // through frameOf. Other menus, Recent and the system menu among them, arrive with a different
    // id and are left alone.
    if (m == Msg::InitMenu && a == MParam(kFile))
        enableMenuItem(frameMenu(frameOf(h)), kNew, false);
    // InitMenu goes on to the default procedure even after the item is disabled, so the client
    // adds to the normal handling and does not replace it.
    return defaultWindowProc(h, m, a, b);
}

// Builds the frame with or without a bar from the same menu resource. The caller has to check
// w.frame itself before using the windows.
StdWindow makeFrame(bool withBar)
{
    // EXPECT is used because the ASSERT macros return without a value, which does not compile in a
    // function that returns StdWindow.
    EXPECT_TRUE(loadMenuResources(kMenus));
    registerClass("MenuClient", clientProc);
    StdWindowParams p;
    // The bar is the only difference between the two kinds of frame. Without it, F10 and a lone
    // Alt have just the system menu button to select.
    p.frameFlags = 0x101B | (withBar ? kFrameMenu : 0);
    p.clientClass = "MenuClient";
    p.title = "Menus";
    p.resourceId = 430;
    const StdWindow w = createStdWindow(p);
    // The height of 148 is part of the mouse test's arithmetic: the topmost row is 147 counted
    // from the bottom. Changing the size here moves the point that test clicks.
    setWindowPos(w.frame, kZTop, 20, 20, 240, 148, kSwpMove | kSwpSize | kSwpShow | kSwpActivate);
    return w;
}

// One key of a sequence: a virtual key or a typed character.
struct Key {
    // Exactly one of key and character is meant to be set. A character other than 0 wins, so a key
    // given along with it would be ignored.
    VirtualKey key = VirtualKey::None;
    char character = 0;
    Modifiers mods{};
};
Key vk(VirtualKey k, Modifiers m = {}) { return Key{k, 0, m}; }
Key ch(char c, Modifiers m = {}) { return Key{VirtualKey::None, c, m}; }
const Key kDown = vk(VirtualKey::Down), kUp = vk(VirtualKey::Up), kLeft = vk(VirtualKey::Left),
          kRight = vk(VirtualKey::Right), kEnter = vk(VirtualKey::Enter), kEsc = vk(VirtualKey::Esc),
          kF10 = vk(VirtualKey::F10), kLoneAlt = vk(VirtualKey::Alt);

// Modifiers belong to the single key they are given with: in {ch('p', kAlt), kEnter} the Enter
// goes in without Alt.
void press(Session& s, const std::vector<Key>& keys)
{
    for (const Key& k : keys) {
        if (k.character)
            s.type(std::string(1, k.character), k.mods);
        else
            s.key(k.key, k.mods);
    }
}

using Step = std::pair<Msg, int>;  // message and its mp1
// Flattens the log into pairs that can be compared with a literal list. The second parameter of a
// message is dropped, so the cases say nothing about it.
std::vector<Step> steps(const MessageLog& log)
{
    std::vector<Step> out;
    for (const auto& e : log.entries()) {
        if (e.msg != Msg::Char) {
            // For the menu messages the first parameter is compared whole against a plain id, so
            // extra bits in it would fail the case.
            out.emplace_back(e.msg, int(e.mp1));
            continue;
        }
        // Typed keys as their characters; modifier keys and releases are left out.
        const KeyInfo k = decodeChar(e.mp1, e.mp2);
        // A typed character gives one step, not one for the press and another for the release.
        if (!k.keyUp() && k.isChar())
            out.emplace_back(Msg::Char, int(k.character));
    }
    return out;
}

// Char is logged although the bar cases expect none: a key that leaked past the menus to the
// client would show up as an extra step and fail the comparison.
const std::vector<Msg> kMenuMessages{Msg::InitMenu,   Msg::MenuSelect, Msg::MenuEnd, Msg::Command,
                                     Msg::SysCommand, Msg::Char,       Msg::Close};

// The defaults describe menus that are not in use, so a case that ends outside them writes just
// {}.
struct Expect {
    int menu = 0;  // 0 none, kFrameMenuId the bar, kSys the system menu
    int barItem = 0;
    std::vector<int> open;
    int highlighted = 0;
};

void expectTracking(Hwnd frame, const Expect& e, const char* name)
{
    const MenuTracking t = menuTracking(frame);
    // Translates the id into the window that tracking reports, which differs from frame to frame.
    // Any id other than the bar's or the system menu's becomes kNoWindow.
    const Hwnd menu = e.menu == kFrameMenuId ? frameMenu(frame) : e.menu == kSys ? systemMenu(frame) : kNoWindow;
    // All four fields are checked even if the first one differs, and the name tells which table
    // row failed.
    EXPECT_EQ(t.menu, menu) << name;
    EXPECT_EQ(t.barItem, e.barItem) << name;
    EXPECT_EQ(t.open, e.open) << name;
    EXPECT_EQ(t.highlighted, e.highlighted) << name;
}

constexpr int kBar = kFrameMenuId;
// MenuEnd names the menu that tracking ended in, not the drop-down that was open: choosing an item
// of Print, or of the Recent cascade, still ends with the bar's id.
const Step kEndBar{Msg::MenuEnd, kFrameMenuId};
const Step kEndSys{Msg::MenuEnd, kFrameSysMenuId};
Step init(int id) { return {Msg::InitMenu, id}; }
Step sel(int id) { return {Msg::MenuSelect, id}; }
Step cmd(int id) { return {Msg::Command, id}; }

// One table row: the keys to press, the full list of messages in order, and the state once the
// last key has been handled.
struct Case {
    const char* name;
    std::vector<Key> keys;
    std::vector<Step> messages;
    Expect after;
};

// Opening by mnemonic gives InitMenu, then MenuSelect for the bar item, then MenuSelect for the
// first enabled item. When F10 has already selected the bar item, opening it adds only InitMenu
// and the inner MenuSelect. A choice ends with MenuEnd before Command, so the client handles the
// command after the menus are gone.
TEST(MenuKeys, MenuBarSequences)
{
    // Take Alt+F, Up, Up: New is disabled during InitMenu, so Open is highlighted. The first Up
    // passes New and wraps to Recent, and the second skips the separator back to Open. For Alt+F,
    // r, t the mnemonic r selects Recent and opens it on One, then t selects Two and chooses it,
    // which leaves open and highlighted empty.
    const Case cases[] = {
        {"Alt+P highlights the first item, Enter chooses it",
         {ch('p', kAlt), kEnter},
         {init(kPrint), sel(kPrint), sel(kPrintNow), kEndBar, cmd(kPrintNow)},
         {}},
        {"Alt+P, Down skips the separator to the second item",
         {ch('p', kAlt), kDown, kEnter},
         {init(kPrint), sel(kPrint), sel(kPrintNow), sel(kSpool), kEndBar, cmd(kSpool)},
         {}},
        {"Down wraps from the last item to the first",
         {ch('p', kAlt), kDown, kDown},
         {init(kPrint), sel(kPrint), sel(kPrintNow), sel(kSpool), sel(kPrintNow)},
         {kBar, kPrint, {kPrint}, kPrintNow}},
        {"Up wraps from the first item to the last",
         {ch('p', kAlt), kUp},
         {init(kPrint), sel(kPrint), sel(kPrintNow), sel(kSpool)},
         {kBar, kPrint, {kPrint}, kSpool}},
        {"the first enabled item is highlighted, the one InitMenu disabled is passed",
         {ch('f', kAlt), kUp, kUp},
         {init(kFile), sel(kFile), sel(kOpen), sel(kRecent), sel(kOpen)},
         {kBar, kFile, {kFile}, kOpen}},
        {"F10 selects the bar with its first item, nothing open", {kF10}, {sel(kFile)}, {kBar, kFile, {}, 0}},
        {"F10, Right, Enter opens the next drop-down on its first item",
         {kF10, kRight, kEnter},
         {sel(kFile), sel(kPrint), init(kPrint), sel(kPrintNow)},
         {kBar, kPrint, {kPrint}, kPrintNow}},
        {"a lone Alt selects the bar, a second one leaves it",
         {kLoneAlt, kRight, kLoneAlt},
         {sel(kFile), sel(kPrint), kEndBar},
         {}},
        {"Down on the selected bar item opens it",
         {kF10, kDown, kEnter},
         {sel(kFile), init(kFile), sel(kOpen), kEndBar, cmd(kOpen)},
         {}},
        {"Right moves to the next drop-down",
         {ch('f', kAlt), kRight},
         {init(kFile), sel(kFile), sel(kOpen), init(kPrint), sel(kPrint), sel(kPrintNow)},
         {kBar, kPrint, {kPrint}, kPrintNow}},
        {"Left from the first drop-down goes into the system menu",
         {ch('f', kAlt), kLeft},
         {init(kFile), sel(kFile), sel(kOpen), init(kSys), sel(kMove)},
         {kSys, 0, {kSys}, kMove}},
        {"Right from the system menu comes back to the first drop-down",
         {ch('f', kAlt), kLeft, kRight},
         {init(kFile), sel(kFile), sel(kOpen), init(kSys), sel(kMove), init(kFile), sel(kFile), sel(kOpen)},
         {kBar, kFile, {kFile}, kOpen}},
        {"Right from the last drop-down wraps to the system menu",
         {ch('h', kAlt), kRight},
         {init(kHelp), sel(kHelp), sel(kAbout), init(kSys), sel(kMove)},
         {kSys, 0, {kSys}, kMove}},
        {"Esc steps back to the bar, a second Esc leaves",
         {ch('p', kAlt), kEsc},
         {init(kPrint), sel(kPrint), sel(kPrintNow), sel(kPrint)},
         {kBar, kPrint, {}, 0}},
        {"Esc on the bar leaves the menus",
         {ch('p', kAlt), kEsc, kEsc},
         {init(kPrint), sel(kPrint), sel(kPrintNow), sel(kPrint), kEndBar},
         {}},
        {"an item's mnemonic inside the drop-down chooses it",
         {ch('p', kAlt), ch('s')},
         {init(kPrint), sel(kPrint), sel(kPrintNow), sel(kSpool), kEndBar, cmd(kSpool)},
         {}},
        {"a bar mnemonic on the selected bar opens its drop-down",
         {kF10, ch('h')},
         {sel(kFile), init(kHelp), sel(kHelp), sel(kAbout)},
         {kBar, kHelp, {kHelp}, kAbout}},
        {"Right on a cascade item opens the cascade, Left closes it",
         {ch('f', kAlt), kDown, kRight},
         {init(kFile), sel(kFile), sel(kOpen), sel(kRecent), init(kRecent), sel(kOne)},
         {kBar, kFile, {kFile, kRecent}, kOne}},
        {"Left closes the cascade only",
         {ch('f', kAlt), kDown, kEnter, kLeft},
         {init(kFile), sel(kFile), sel(kOpen), sel(kRecent), init(kRecent), sel(kOne)},
         {kBar, kFile, {kFile}, kRecent}},
        {"Esc closes the cascade only",
         {ch('f', kAlt), kDown, kEnter, kDown, kEsc},
         {init(kFile), sel(kFile), sel(kOpen), sel(kRecent), init(kRecent), sel(kOne), sel(kTwo)},
         {kBar, kFile, {kFile}, kRecent}},
        {"an item of the cascade is chosen",
         {ch('f', kAlt), ch('r'), ch('t')},
         {init(kFile), sel(kFile), sel(kOpen), sel(kRecent), init(kRecent), sel(kOne), sel(kTwo), kEndBar, cmd(kTwo)},
         {}},
        {"F10 inside a drop-down leaves the menus",
         {ch('p', kAlt), kF10},
         {init(kPrint), sel(kPrint), sel(kPrintNow), kEndBar},
         {}},
        {"typing on the bar reaches no window", {kF10, ch('z'), ch('1')}, {sel(kFile)}, {kBar, kFile, {}, 0}},
    };
    for (const Case& c : cases) {
        // A new session and frame for each case keep a menu left open by one row from taking the
        // keys of the next.
        Session s;
        const StdWindow w = makeFrame(true);
        // ASSERT leaves the whole test, so a frame that cannot be created also skips the remaining
        // rows.
        ASSERT_TRUE(w.frame) << c.name;
        // Declared after the session, the log is destroyed before it at the end of each turn.
        MessageLog log(w.client, kMenuMessages);
        press(s, c.keys);
        EXPECT_EQ(steps(log), c.messages) << c.name;
        expectTracking(w.frame, c.after, c.name);
    }
}

// The same checks on a frame without a bar, where the title button plays the part of the bar item.
// Stepping back to it with Esc reports the system menu's own id as selected, just as a bar would
// report Print.
TEST(MenuKeys, SystemMenuSequences)
{
    // A choice from the system menu arrives as SysCommand, not Command, and choosing Close is
    // followed by a separate Close message with 0 as its first parameter.
    const Step sysClose{Msg::SysCommand, kClose};
    // Restore stands disabled ahead of Move, so opening highlights Move, and Up from there passes
    // Restore and wraps to Close. Left and Right add no message at all when there is no bar to go
    // to.
    const Case cases[] = {
        {"Alt+Space highlights its first enabled item",
         {ch(' ', kAlt)},
         {init(kSys), sel(kMove)},
         {kSys, 0, {kSys}, kMove}},
        {"Up wraps past the disabled Restore to Close, Enter closes",
         {ch(' ', kAlt), kUp, kEnter},
         {init(kSys), sel(kMove), sel(kClose), kEndSys, sysClose, {Msg::Close, 0}},
         {}},
        {"the mnemonic C closes",
         {ch(' ', kAlt), ch('c')},
         {init(kSys), sel(kMove), sel(kClose), kEndSys, sysClose, {Msg::Close, 0}},
         {}},
        {"Esc steps back to the button, a second leaves",
         {ch(' ', kAlt), kEsc, kEsc},
         {init(kSys), sel(kMove), sel(kSys), kEndSys},
         {}},
        {"F10 without a bar selects the system menu button", {kF10}, {sel(kSys)}, {kSys, 0, {}, 0}},
        {"Enter on the button opens it",
         {kLoneAlt, kEnter},
         {sel(kSys), init(kSys), sel(kMove)},
         {kSys, 0, {kSys}, kMove}},
        {"Left and Right have nowhere else to go",
         {ch(' ', kAlt), kRight, kLeft},
         {init(kSys), sel(kMove)},
         {kSys, 0, {kSys}, kMove}},
    };
    for (const Case& c : cases) {
        Session s;
        // Without the bar, Alt+Space, F10 and a lone Alt all lead to the system menu.
        const StdWindow w = makeFrame(false);
        ASSERT_TRUE(w.frame) << c.name;
        MessageLog log(w.client, kMenuMessages);
        press(s, c.keys);
        EXPECT_EQ(steps(log), c.messages) << c.name;
        expectTracking(w.frame, c.after, c.name);
    }
}

// Print has the mnemonics P and S, so x matches nothing in the open drop-down. The highlight has
// to stay on Print Now, where opening put it.
TEST(MenuKeys, RefusedMnemonicBeepsAndKeepsTheDropDown)
{
    Session s;
    const StdWindow w = makeFrame(true);
    press(s, {ch('p', kAlt), ch('x')});
    // The count is exact, so a second beep for the same key would fail too.
    EXPECT_EQ(s.alarms(AlarmKind::Warning), 1);
    expectTracking(w.frame, {kBar, kPrint, {kPrint}, kPrintNow}, "x refused");
}

// The first Esc closes the drop-down and the second leaves the bar. Only the key after them may
// arrive at the client.
TEST(MenuKeys, KeysAfterTheMenusAreLeftReachTheClientAgain)
{
    Session s;
    const StdWindow w = makeFrame(true);
    MessageLog log(w.client, {Msg::Char, Msg::Command});
    press(s, {ch('p', kAlt), kEsc, kEsc, ch('a')});
    std::vector<int> typed;
    // Unlike steps, this loop does not ask isChar, so an Alt or Esc press that reached the client
    // would add an entry as well and spoil the comparison with {'a'}.
    for (const auto& e : log.entries())
        if (e.msg == Msg::Char && !decodeChar(e.mp1, e.mp2).keyUp())
            typed.push_back(decodeChar(e.mp1, e.mp2).character);
    EXPECT_EQ(typed, std::vector<int>{'a'});
    // Accelerators work again too.
    EXPECT_FALSE(endMenuTracking(w.frame));
}

TEST(MenuKeys, AltHeldWhileTheWindowMovesIsNoLoneAlt)
{
    // Alt held to drag the window with the window manager: the keys show a
    // press and a release of Alt alone, but the window moved meanwhile.
    for (const bool moved : {false, true}) {
        Session s;
        const StdWindow w = makeFrame(true);
        // Qt events are sent straight to the client's widget because the window has to move
        // between the press and the release, and a key given to the session offers no such gap.
        QWidget* keys = windowWidget(w.client);
        s.pump();  // the window is shown and settled first
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        // sendEvent delivers at once and does not take ownership, which is why the event can live
        // on the stack.
        QCoreApplication::sendEvent(keys, &press);
        s.pump();
        if (moved) {
            // Only kSwpMove is passed, so the zero width and height do not resize the frame.
            setWindowPos(w.frame, kNoWindow, 200, 300, 0, 0, kSwpMove);
            s.pump();
        }
        // Qt reports the modifiers as they stand after the event, so releasing Alt carries none.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(keys, &release);
        s.pump();
        // Without a move the result is the same as after F10: the bar with File selected and
        // nothing open.
        expectTracking(w.frame, moved ? Expect{} : Expect{kBar, kFile, {}, 0}, moved ? "moved" : "not moved");
    }
}

// The click lands at y = 147 - 4 - 20 - 10 = 113, half way up the bar row. The same point is used
// twice, first to open and then to close.
TEST(MenuMouse, AClickOnTheBarOpensWithNothingHighlighted)
{
    Session s;
    const StdWindow w = makeFrame(true);
    MessageLog log(w.client, kMenuMessages);
    // The first bar item, in the middle of the menu bar row (frame pels,
    // bottom-left origin: 148 high, border 4, title 20, bar 20).
    s.click(w.frame, 20, 147 - 4 - 20 - 10);
    // Alt+F would add a MenuSelect for Open here. After a click the list stops at the bar item.
    EXPECT_EQ(steps(log), (std::vector<Step>{init(kFile), sel(kFile)}));
    expectTracking(w.frame, {kBar, kFile, {kFile}, 0}, "clicked open");
    // Down highlights the first enabled item from there; a second click
    // on the open item closes it.
    press(s, {kDown});
    expectTracking(w.frame, {kBar, kFile, {kFile}, kOpen}, "down");
    s.click(w.frame, 20, 147 - 4 - 20 - 10);
    expectTracking(w.frame, {}, "clicked shut");
}

// The leftmost column of the menu bar row drawn in the highlight colour, or -1.
int highlightedColumn(Hwnd frame)
{
    // The grabbed image counts rows from the top, so the middle of the bar is row 34, the same row
    // as 113 counted from the bottom.
    const QImage image = windowWidget(frame)->grab().toImage();
    const int row = 4 + 20 + 10;
    // The mask drops the alpha byte of the pixel and leaves red, green and blue for the
    // comparison. Scanning from the left returns the start of the highlight.
    for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, row) & 0xFFFFFF) == 0x000080)
            return x;
    return -1;
}

TEST(MenuDrawing, TheSelectedOrOpenBarItemIsDrawnHighlighted)
{
    Session s;
    const StdWindow w = makeFrame(true);
    // This baseline shows that the colour does not occur elsewhere in the row, without which the
    // later columns would prove nothing.
    EXPECT_EQ(highlightedColumn(w.frame), -1);
    press(s, {kF10});
    const int first = highlightedColumn(w.frame);
    // The frame's border is 4 wide, so a smaller column would mean that the border was painted
    // over.
    EXPECT_GE(first, 4);
    // Right selects Print and Down opens it, so the second reading covers an open item where the
    // first covered a merely selected one.
    press(s, {kRight, kDown});
    const int second = highlightedColumn(w.frame);
    EXPECT_GT(second, first);
    // One Esc would only close the drop-down and leave Print highlighted on the bar.
    press(s, {kEsc, kEsc});
    EXPECT_EQ(highlightedColumn(w.frame), -1);
}

}  // namespace
}  // namespace platform
