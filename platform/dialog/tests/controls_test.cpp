// The controls driven through the test driver: radio groups, manual
// buttons, list boxes, entry fields, scroll bars, controls in an ordinary
// window, window texts on the widgets, and the system font they show.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QWidget>
#include <cmath>

#include "platform/core/cp437.h"
#include "platform/core/error.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_internal.h"
#include "platform/dialog/message_box.h"
#include "platform/gfx/font.h"
#include "platform/gfx/font_qt.h"
#include "platform/testing/dialog_script.h"
#include "platform/testing/session.h"
#include "platform/win/frame.h"
#include "platform/win/message.h"
#include "platform/win/timer.h"
#include "platform/win/widget_host.h"
#include "platform/win/window.h"

#include "dialog_test_support.h"

namespace {

using namespace platform;
using namespace dialog_tests;
namespace pt = platform::testing;
using pt::DialogAnswer;
using pt::DialogScript;

// Radio buttons 301 to 303 form one group, 304 and 305 another. checkedRadio takes the id of a
// member and gives the checked one of that member's group, so asking with 303 yields 302.
TEST_F(DialogTest, RadioButtonsCheckWithinTheirGroupOnly)
{
    // The answer is registered before dialogBox runs. The lambda works on the dialog while it is
    // up and must end by pressing a button, whose id dialogBox then returns.
    m_dialogs.answerDialog(kPanel, DialogAnswer::run([&](Hwnd d) {
                               // Both groups start with a choice, so the click on 302 has one to
                               // take away (301) and one it must leave alone (304).
                               setButtonCheck(d, 301, true);
                               setButtonCheck(d, 304, true);
                               pt::clickButton(d, 302);
                               m_session.pump();
                               EXPECT_FALSE(isButtonChecked(d, 301));
                               EXPECT_TRUE(isButtonChecked(d, 302));
                               EXPECT_FALSE(isButtonChecked(d, 303));
                               EXPECT_TRUE(isButtonChecked(d, 304));  // the other group keeps its choice
                               EXPECT_EQ(checkedRadio(d, 303), 302);
                               EXPECT_EQ(checkedRadio(d, 305), 304);
                               // Clicking the checked one leaves it checked.
                               pt::clickButton(d, 302);
                               m_session.pump();
                               EXPECT_TRUE(isButtonChecked(d, 302));
                               // The check box toggles on each click.
                               pt::clickButton(d, 310);
                               m_session.pump();
                               EXPECT_TRUE(isButtonChecked(d, 310));
                               pt::clickButton(d, 310);
                               m_session.pump();
                               EXPECT_FALSE(isButtonChecked(d, 310));
                               pt::pressButton(d, kEnter);
                           }));
    EXPECT_EQ(dialogBox(kDesktop, kPanel, recorder()), kEnter);
    const int clicked = int(Notify::Clicked);
    // There is one Control message for each click, in click order. The click on the already
    // checked 302 notifies again, while the two setButtonCheck calls at the start leave no entry:
    // setting a state from the program is silent.
    EXPECT_EQ(got(Msg::Control), (std::vector<Received>{{Msg::Control, 302, clicked, 0},
                                                        {Msg::Control, 302, clicked, 0},
                                                        {Msg::Control, 310, clicked, 0},
                                                        {Msg::Control, 310, clicked, 0}}));
}

// A radio button and a check box reached by Tab show that they have the
// keyboard: they look different from when the focus has moved on.
TEST_F(DialogTest, ButtonsReachedByTabShowTheFocus)
{
    // loadDialog returns with the dialog up instead of waiting for a result, so the test drives it
    // directly and has to destroy it at the end.
    Hwnd d = loadDialog(kDesktop, kPanel, recorder());
    ASSERT_TRUE(d);
    // Copies a block of 120 by 14 pels of the control, row by row. A pel that cannot be read
    // counts as 1, so two looks have the same length and can be compared as whole vectors.
    auto look = [](Hwnd control) {
        std::vector<std::uint32_t> pels;
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 120; ++x)
                pels.push_back(detail::controlPel(control, x, y).value_or(1));
        return pels;
    };
    for (int id : {301, 310}) {
        const Hwnd control = dialogItem(d, id);
        // The focus is parked on the push button first, so the reference picture is taken without
        // it. In the second round this also takes the focus away from 301.
        setFocus(dialogItem(d, kEnter));
        m_session.pump();
        const auto unfocused = look(control);
        // Backtab from the control after it comes back to it.
        setFocus(control);
        // Tab leaves the control and Backtab returns to it, so the focus arrives by keyboard.
        // Styles may draw the focus mark only then, and a bare setFocus would not test that.
        m_session.key(VirtualKey::Tab);
        m_session.key(VirtualKey::Backtab);
        // Checked before comparing pictures: if the focus had landed elsewhere, a missing focus
        // mark would be blamed on the drawing.
        ASSERT_EQ(focusWindow(), control) << id;
        EXPECT_NE(look(control), unfocused) << id << " shows no focus";
    }
    // loadDialog handed back the dialog itself; the frame around it is what has to be destroyed.
    destroyWindow(dialogFrame(d));
}

// A manual button reports clicks but keeps its state, so the owner's setButtonCheck is the one
// thing that changes it here. The exclusion within a group is off as well.
TEST_F(DialogTest, ManualButtonsOnlyNotifyAndTheOwnerSetsThem)
{
    std::vector<DialogTemplate> parsed;
    // The dialog is written in the text form because its buttons need the manual style. The word
    // group on 301 opens a group that 302 joins, and the one on 339 ends it.
    ASSERT_TRUE(parseDialogTemplates("dialog 500 \"SORT\" 0 0 200 100 titlebar border centre\n"
                                     "  radio 301 \"Priority\" 8 70 90 14 group manual\n"
                                     "  radio 302 \"Date\" 8 54 90 14 manual\n"
                                     "  check 339 \"Yes\" 100 70 90 14 group manual\n"
                                     "  button 256 \"Go\" 8 8 60 22 default group\n"
                                     "end\n",
                                     parsed));
    // The answer is matched by dialog id, so 500 has to agree with the id in the text above.
    m_dialogs.answerDialog(500, DialogAnswer::run([&](Hwnd d) {
                               pt::clickButton(d, 302);
                               pt::clickButton(d, 339);
                               m_session.pump();
                               // A button that checked itself would show it by now, as the pump
                               // has let the clicks take effect.
                               EXPECT_FALSE(isButtonChecked(d, 302));
                               EXPECT_FALSE(isButtonChecked(d, 339));
                               // The owner decides, and may check two of a group.
                               setButtonCheck(d, 301, true);
                               setButtonCheck(d, 302, true);
                               EXPECT_TRUE(isButtonChecked(d, 301));
                               EXPECT_TRUE(isButtonChecked(d, 302));
                               pt::clickButton(d, 301);
                               m_session.pump();
                               EXPECT_TRUE(isButtonChecked(d, 301));  // a click does not uncheck it either
                               pt::pressButton(d, kEnter);
                           }));
    // This dialogBox takes the parsed template itself rather than an id, so no resource needs to
    // hold dialog 500.
    EXPECT_EQ(dialogBox(kDesktop, parsed.at(0), recorder()), kEnter);
    const int clicked = int(Notify::Clicked);
    // Three clicks give three messages. The owner's two setButtonCheck calls add none, so an owner
    // can set states inside its Control handler without being notified again.
    EXPECT_EQ(got(Msg::Control),
              (std::vector<Received>{
                  {Msg::Control, 302, clicked, 0}, {Msg::Control, 339, clicked, 0}, {Msg::Control, 301, clicked, 0}}));
}

TEST_F(DialogTest, ListBoxSearchAndTopItem)
{
    m_dialogs.answerDialog(
        kPanel, DialogAnswer::run([&](Hwnd d) {
            Hwnd list = dialogItem(d, 330);
            for (int i = 0; i < 20; ++i)
                listInsertItem(list, kListEnd, "ITEM" + std::to_string(i));
            // The message carries the address of the string_view, so the text needs a named
            // variable that lives until sendMessage returns.
            std::string_view wanted = "item1";
            // Case is ignored, and the first match wins: ITEM1 at index 1 is found before ITEM10
            // to ITEM19, which begin the same way. The reply is turned back into a signed number
            // before it is compared with an index or kListNone.
            EXPECT_EQ(int(std::int32_t(sendMessage(list, kMsgListSearch, 0, mpFromPointer(&wanted)))), 1);
            std::string_view missing = "none";
            EXPECT_EQ(int(std::int32_t(sendMessage(list, kMsgListSearch, 0, mpFromPointer(&missing)))), kListNone);
            EXPECT_EQ(sendMessage(list, kMsgListQueryTopIndex), 0u);
            // The reply is 1 when the index is accepted. With 20 items 12 is a valid top line,
            // while 99 below names no item and gives 0.
            EXPECT_EQ(sendMessage(list, kMsgListSetTopIndex, 12), 1u);
            EXPECT_EQ(sendMessage(list, kMsgListQueryTopIndex), 12u);
            EXPECT_EQ(sendMessage(list, kMsgListSetTopIndex, 99), 0u);
            std::string_view renamed = "RENAMED";
            // The first parameter is the index and the second the address of the new text; the
            // item is renamed in place, so index 3 still finds it.
            EXPECT_EQ(sendMessage(list, kMsgListSetItemText, 3, mpFromPointer(&renamed)), 1u);
            EXPECT_EQ(listItemText(list, 3), "RENAMED");
            pt::pressButton(d, kEnter);
        }));
    EXPECT_EQ(dialogBox(kDesktop, kPanel, recorder()), kEnter);
}

TEST_F(DialogTest, EntryFieldKeepsItsLimitAndUpperCase)
{
    m_dialogs.answerDialog(kPanel, DialogAnswer::run([&](Hwnd d) {
                               EXPECT_EQ(itemText(d, 321), "comment");
                               // Typed through the keyboard: upper-cased, cut at 8 characters.
                               setItemFocus(d, 320);
                               // Letters go in at the keyboard focus, which setItemFocus has just
                               // given to field 320.
                               m_session.type("work");
                               EXPECT_EQ(itemText(d, 320), "WORK");
                               // Four of the eight places are taken by WORK. The umlaut, x, y and
                               // z fill the rest and the digits are refused, which is where the
                               // EntryOverflow looked for below comes from. The hex escape ends
                               // before the x because x is no hex digit.
                               m_session.type("\x84xyz12345");  // a-umlaut has an upper-case partner in the code page
                               EXPECT_EQ(itemText(d, 320), "WORK\x8EXYZ");
                               // The other field keeps the case and takes 30.
                               pt::typeInto(d, 321, "Lower case kept, 30 characters at most!");
                               // The typed text takes the place of the old "comment" instead of
                               // following it. The first 30 characters end with the word
                               // "characters"; " at most!" is dropped.
                               EXPECT_EQ(itemText(d, 321), "Lower case kept, 30 characters");
                               // A program sets the text itself; the limit can change.
                               setEntryLimit(d, 320, 3);
                               // Text set by the program passes through the same rules as typed
                               // text: "abcdef" becomes upper case and is cut at the new limit of
                               // 3.
                               setItemText(d, 320, "abcdef");
                               EXPECT_EQ(itemText(d, 320), "ABC");
                               auto state = pt::controlState(d, 320);
                               ASSERT_TRUE(state);
                               EXPECT_EQ(state->textLimit, 3);
                               pt::pressButton(d, kEnter);
                           }));
    EXPECT_EQ(dialogBox(kDesktop, kPanel, recorder()), kEnter);
    auto changes = got(Msg::Control);
    // Only the presence of the two notifications is checked, not their number or order, since
    // several edits of field 320 can each report a change.
    EXPECT_TRUE(std::any_of(changes.begin(), changes.end(),
                            [](const Received& r) { return r.id == 320 && r.code == int(Notify::EntryChanged); }));
    EXPECT_TRUE(std::any_of(changes.begin(), changes.end(),
                            [](const Received& r) { return r.id == 320 && r.code == int(Notify::EntryOverflow); }));
}

TEST_F(DialogTest, ListBoxItemsSelectionAndEnterNotifications)
{
    m_dialogs.answerDialog(
        kPanel, DialogAnswer::run([&](Hwnd d) {
            Hwnd list = dialogItem(d, 330);
            // listInsertItem returns the index the item ended up at. Inserting at 0 pushes the
            // others down, giving FIRST, KESTREL, WORK before the sorted insert puts home at 1.
            EXPECT_EQ(listInsertItem(list, kListEnd, "KESTREL"), 0);
            EXPECT_EQ(listInsertItem(list, kListEnd, "WORK"), 1);
            EXPECT_EQ(listInsertItem(list, 0, "FIRST"), 0);
            // Sorted without regard to case.
            EXPECT_EQ(listInsertItem(list, kListSortAscending, "home"), 1);
            EXPECT_EQ(listItems(list), (std::vector<std::string>{"FIRST", "home", "KESTREL", "WORK"}));
            // The return value is the number of items left, not the index deleted. Valid indexes
            // are now 0 to 2, so asking for the text of item 3 yields nothing.
            EXPECT_EQ(listDeleteItem(list, 0), 3);
            EXPECT_EQ(listItemCount(list), 3);
            EXPECT_FALSE(listItemText(list, 3).has_value());
            // Neither inserting nor deleting selects anything; a program that wants a first choice
            // has to set it.
            EXPECT_EQ(listSelection(list), kListNone);
            // Drops what was recorded while the list was filled, so the messages examined after
            // the dialog closes come from the user actions below.
            m_got.clear();

            pt::selectItem(d, 330, 1);
            EXPECT_EQ(listSelection(list), 1);
            // The list is now home, KESTREL, WORK. The double click both selects WORK and reports
            // ListEnter.
            pt::doubleClickItem(d, 330, 2);
            EXPECT_EQ(listSelection(list), 2);
            pt::pressKeyIn(d, 330, VirtualKey::Enter);
            // Enter in the list box is the list's: the dialog stays open.
            EXPECT_FALSE(dialogResult(d).has_value());
            // The state is taken while the list still has its three items, before listDeleteAll
            // empties it.
            auto state = pt::controlState(d, 330);
            ASSERT_TRUE(state);
            EXPECT_EQ(state->items.size(), 3u);
            EXPECT_EQ(state->selection, 2);
            EXPECT_TRUE(listDeleteAll(list));
            EXPECT_EQ(listItemCount(list), 0);
            pt::pressButton(d, kEnter);
        }));
    EXPECT_EQ(dialogBox(kDesktop, kPanel, recorder()), kEnter);

    std::vector<Received> enters, selects;
    for (const Received& r : got(Msg::Control)) {
        if (r.id == 330 && r.code == int(Notify::ListEnter))
            enters.push_back(r);
        if (r.id == 330 && r.code == int(Notify::ListSelect))
            selects.push_back(r);
    }
    const int enter = int(Notify::ListEnter);
    // Both ways of choosing an item report ListEnter; the last value tells them apart, 1 for the
    // double click and 0 for the Enter key.
    EXPECT_EQ(enters, (std::vector<Received>{{Msg::Control, 330, enter, 1}, {Msg::Control, 330, enter, 0}}));
    // A lower bound, as the two changes of selection must be reported but further ListSelect
    // messages are allowed.
    EXPECT_GE(selects.size(), 2u);
}

// While nothing is selected, the first arrow key selects the item under the
// cursor (the first item) instead of moving past it; after that the arrows
// move the selection.
TEST_F(DialogTest, ListBoxArrowKeysSelectFromNoSelection)
{
    struct Case {
        std::vector<VirtualKey> keys;
        int selected;
    };
    using K = VirtualKey;
    // The first key goes from no selection to an item, the second moves on from there. Down twice
    // gives 0 and then 1, not 2; End then Up gives 2 and then 1. Up alone selects item 0 just as
    // Down does.
    const std::vector<Case> cases = {
        {{K::Down}, 0},          {{K::Up}, 0},           {{K::Home}, 0},       {{K::End}, 2},
        {{K::Down, K::Down}, 1}, {{K::Down, K::End}, 2}, {{K::End, K::Up}, 1}, {{K::End, K::Home}, 0},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, because a selection left from the case before would defeat
        // the test. The lambda holds the case by reference, which is fine as dialogBox below runs
        // it within the same round.
        m_dialogs.answerDialog(kPanel, DialogAnswer::run([&](Hwnd d) {
                                   Hwnd list = dialogItem(d, 330);
                                   for (const char* name : {"AAA", "PHONES", "ZED"})
                                       listInsertItem(list, kListEnd, name);
                                   ASSERT_EQ(listSelection(list), kListNone);
                                   for (VirtualKey k : c.keys)
                                       ASSERT_TRUE(pt::pressKeyIn(d, 330, k));
                                   EXPECT_EQ(listSelection(list), c.selected) << "after " << c.keys.size() << " keys";
                                   pt::pressButton(d, kEnter);
                               }));
        EXPECT_EQ(dialogBox(kDesktop, kPanel, recorder()), kEnter);
    }
}

// A scroll bar only tells its owner what the user asked for. The owner works out the new position
// and sets it, so an owner that ignores the messages has a bar that stays put under line and page
// commands.
TEST_F(DialogTest, ScrollBarsNotifyAndLeaveMovingToTheOwner)
{
    m_dialogs.answerDialog(kPanel, DialogAnswer::run([&](Hwnd d) {
                               Hwnd bar = dialogItem(d, 340);
                               // The arguments are position, first and last: position 3 in the
                               // range 0 to 14. The thumb below fits this, since 24 lines with 10
                               // visible leave 14 positions to scroll through.
                               ASSERT_TRUE(scrollSetBar(bar, 3, 0, 14));
                               ASSERT_TRUE(scrollSetThumb(bar, 10, 24));
                               scrollSetBar(dialogItem(d, 341), 0, 0, 40);
                               pt::scroll(d, 340, ScrollCommand::LineDown);
                               pt::scroll(d, 340, ScrollCommand::PageUp);
                               EXPECT_EQ(scrollPos(bar), 3);  // nobody moved it
                               pt::dragThumb(d, 340, 9);
                               pt::scroll(d, 341, ScrollCommand::PageDown);
                               pt::dragThumb(d, 341, 99);  // beyond the range: the end of it
                               auto state = pt::controlState(d, 340);
                               ASSERT_TRUE(state);
                               EXPECT_EQ(state->first, 0);
                               EXPECT_EQ(state->last, 14);
                               EXPECT_EQ(state->thumbVisible, 10);
                               EXPECT_EQ(state->thumbTotal, 24);
                               scrollSetPos(bar, 20);
                               EXPECT_EQ(scrollPos(bar), 14);  // held in the range
                               pt::pressButton(d, kEnter);
                           }));
    EXPECT_EQ(dialogBox(kDesktop, kPanel, recorder()), kEnter);
    using S = ScrollCommand;
    // The expected messages are built by these two: the horizontal bar 340 sends HScroll, the
    // vertical bar 341 sends VScroll, with the command and a position.
    auto h = [](S c, int pos) { return Received{Msg::HScroll, 340, int(c), pos}; };
    auto v = [](S c, int pos) { return Received{Msg::VScroll, 341, int(c), pos}; };
    // Line and page commands carry the current position, 3, not the one asked for. A drag carries
    // the new one, 9, first as SliderTrack and then as SliderPosition. An EndScroll closes every
    // action.
    EXPECT_EQ(got(Msg::HScroll),
              (std::vector<Received>{h(S::LineDown, 3), h(S::EndScroll, 3), h(S::PageUp, 3), h(S::EndScroll, 3),
                                     h(S::SliderTrack, 9), h(S::SliderPosition, 9), h(S::EndScroll, 9)}));
    // The drag to 99 is reported as 40, so an owner can use the position without checking the
    // range itself.
    EXPECT_EQ(got(Msg::VScroll), (std::vector<Received>{v(S::PageDown, 0), v(S::EndScroll, 0), v(S::SliderTrack, 40),
                                                        v(S::SliderPosition, 40), v(S::EndScroll, 40)}));
}

TEST_F(DialogTest, ControlsInAnOrdinaryWindowNotifyThatWindow)
{
    // This local list hides the fixture's got() inside the test. The window procedure writes to it
    // by reference.
    std::vector<Received> got;
    registerClass("DialogTestClient", [&](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
        // Here the parts of a message are unpacked by hand. For a scroll the id is in the low half
        // of the first parameter, the position in the low half of the second (read as signed) and
        // the command in its high half.
        if (m == Msg::VScroll)
            got.push_back({m, shortLow(a), shortHigh(b), sshortLow(b)});
        if (m == Msg::Command)
            got.push_back({m, shortLow(a), shortLow(b), 0});
        return defaultWindowProc(h, m, a, b);
    });
    StdWindowParams p;
    p.clientClass = "DialogTestClient";
    p.title = "Calculator";
    p.frameStyle = kStyleVisible;
    StdWindow w = createStdWindow(p);
    ASSERT_TRUE(w.client);
    setWindowPos(w.frame, kNoWindow, 10, 10, 220, 260, kSwpSize | kSwpMove | kSwpShow);
    // The last argument asks for a vertical bar, as the kind read back below confirms. dialogItem
    // finds the bar by id although the parent is no dialog.
    Hwnd bar = createScrollBar(w.client, 480, {186, 132, 12, 89}, true);
    ASSERT_TRUE(bar);
    EXPECT_EQ(controlKind(bar), ControlKind::VScrollBar);
    EXPECT_EQ(dialogItem(w.client, 480), bar);
    scrollSetBar(bar, 195, 0, 195);
    scrollSetThumb(bar, 5, 200);
    pt::scroll(w.client, 480, ScrollCommand::LineUp);
    // LineUp at the end of the range still reports 195, because the window procedure above never
    // moves the bar.
    EXPECT_EQ(got, (std::vector<Received>{{Msg::VScroll, 480, int(ScrollCommand::LineUp), 195},
                                          {Msg::VScroll, 480, int(ScrollCommand::EndScroll), 195}}));
    // A push button whose label the program changes.
    ControlTemplate add;
    add.kind = ControlKind::PushButton;
    add.id = 471;
    add.text = "Add";
    add.x = 12, add.y = 8, add.cx = 60, add.cy = 22;
    Hwnd button = createControl(w.client, add);
    ASSERT_TRUE(button);
    EXPECT_TRUE(setControlText(button, "Save"));
    // The Qt widget is looked at as well as the handle, so a label changed only in the window's
    // own record would be noticed.
    auto* qtButton = qobject_cast<QAbstractButton*>(attachedWidget(button));
    ASSERT_NE(qtButton, nullptr);
    EXPECT_EQ(qtButton->text(), QStringLiteral("Save"));
    EXPECT_EQ(controlText(button), "Save");
    // A label as wide as its button less the border fits whole: "Copy to
    // Diary" in the to-do list's 108-pel button, "Next File" in 78 pels.
    for (const auto& [label, width] : {std::pair{"Copy to Diary", 108}, std::pair{"Next File", 78}}) {
        ControlTemplate t = add;
        t.id = 472;
        t.text = label;
        t.cx = width;
        const Hwnd wide = createControl(w.client, t);
        auto* qw = qobject_cast<QAbstractButton*>(attachedWidget(wide));
        ASSERT_NE(qw, nullptr);
        // Style and font are settled before measuring; otherwise the text width could be taken in
        // another font than the one shown.
        qw->ensurePolished();
        QStyleOptionButton option;
        option.initFrom(qw);
        option.text = qw->text();
        // The style gives the rectangle left for the label inside the button's border. A label
        // wider than that would be cut, so its width is held against this and not against the full
        // button width.
        const QRect inside = qw->style()->subElementRect(QStyle::SE_PushButtonContents, &option, qw);
        EXPECT_GE(inside.width(), qw->fontMetrics().horizontalAdvance(qw->text())) << label;
        // The next round uses id 472 again, so this button has to go first.
        destroyWindow(wide);
    }
    got.clear();
    pt::pressButton(w.client, 471);
    // A push button reports by Command, with its id and PushButton as the source, where the scroll
    // bar used VScroll. The scroll messages were cleared above, so this is the whole list.
    EXPECT_EQ(got, (std::vector<Received>{{Msg::Command, 471, int(CommandSource::PushButton), 0}}));
    // Hidden and disabled as any window.
    EXPECT_TRUE(showItem(w.client, 480, false));
    // A hidden control can still be found by id; only its visible state changes.
    EXPECT_FALSE(pt::controlState(w.client, 480)->visible);
    EXPECT_TRUE(showItem(w.client, 480, true));
    EXPECT_TRUE(pt::controlState(w.client, 480)->visible);
}

TEST_F(DialogTest, ScrollBarThumbsAreInProportionDownToAGrip)
{
    // A tally roll of 200 lines with 5 visible: a thumb of its share of the
    // track, but never under 8 pels; everything visible: the whole track.
    // The same at either end of the range.
    registerClass("DialogTestClient", defaultWindowProc);
    StdWindowParams p;
    p.clientClass = "DialogTestClient";
    p.frameStyle = kStyleVisible;
    StdWindow w = createStdWindow(p);
    ASSERT_TRUE(w.client);
    setWindowPos(w.frame, kNoWindow, 10, 10, 300, 460, kSwpSize | kSwpMove | kSwpShow);
    struct Case {
        const char* name;
        int height;          // of the bar
        int last;            // range 0..last
        int visible, total;  // of the thumb
        // Values below -1 stand for the share worked out from the real track further down; -2 and
        // -3 are treated alike.
        int thumb;           // expected pels; -1: the whole track
        int track;           // expected track; 0: not checked
    };
    // In the first case 5 of 200 lines would be about 2 pels even on the whole 89, so the minimum
    // of 8 applies. In the second the share is a tenth of the track, well above it.
    const Case cases[] = {
        {"a full tally roll: the shortest thumb", 89, 195, 5, 200, 8, 0},
        {"a long track: its share", 400, 195, 20, 200, -2, 0},
        {"half visible", 89, 100, 100, 200, -3, 0},
        {"everything visible", 89, 0, 5, 5, -1, 0},
        {"a thumb never set", 89, 195, 0, 0, 8, 0},
    };
    int id = 490;
    for (const Case& c : cases) {
        const Hwnd bar = createScrollBar(w.client, ++id, {10, 10, 12, c.height}, true);
        ASSERT_TRUE(bar) << c.name;
        // A total of 0 marks the case where scrollSetThumb is never called, so the bar keeps what
        // it was created with; the shortest thumb is expected then.
        if (c.total) {
            ASSERT_TRUE(scrollSetThumb(bar, c.visible, c.total)) << c.name;
        }
        std::vector<std::pair<int, int>> seen;
        // Measured once at the start and once at the end of the range, so a thumb squeezed at
        // either end shows up as two different sizes.
        for (int at : {0, c.last}) {
            ASSERT_TRUE(scrollSetBar(bar, at, 0, c.last)) << c.name;
            const auto pels = detail::scrollThumbPels(bar);
            ASSERT_TRUE(pels) << c.name;
            seen.push_back(*pels);
        }
        EXPECT_EQ(seen[0], seen[1]) << c.name << ": the thumb changes size along the range";
        const auto [thumb, track] = seen[0];
        // More than twice the shortest thumb: on a smaller track the 8-pel minimum could hardly be
        // told from a thumb that fills it.
        ASSERT_GT(track, 16) << c.name;
        int expected = c.thumb;
        if (c.thumb == -1)
            expected = track;
        // A track of 300 pels with 20 of 200 lines visible would give 30; a share below 8 is
        // raised to 8.
        if (c.thumb < -1)
            expected = std::max(8, int(std::lround(double(track) * c.visible / c.total)));
        // One pel either way is allowed for rounding.
        EXPECT_NEAR(thumb, expected, 1) << c.name << " (track " << track << ")";
        destroyWindow(bar);
    }
}


TEST_F(DialogTest, WindowTextCallsReachTheControlsWidgets)
{
    // setWindowText and windowText on a control handle mean the same as the
    // control helpers: what the widget shows and what the user typed.
    registerClass("DialogTestClient", defaultWindowProc);
    StdWindowParams p;
    p.clientClass = "DialogTestClient";
    p.title = "Address";
    p.frameStyle = kStyleVisible;
    StdWindow w = createStdWindow(p);
    ASSERT_TRUE(w.client);
    setWindowPos(w.frame, kNoWindow, 10, 10, 220, 160, kSwpSize | kSwpMove | kSwpShow | kSwpActivate);
    ControlTemplate entry;
    entry.kind = ControlKind::EntryField;
    entry.id = 500;
    entry.text = "old";
    entry.x = 10, entry.y = 60, entry.cx = 120, entry.cy = 16;
    entry.textLimit = 8;
    const Hwnd field = createControl(w.client, entry);
    ControlTemplate label;
    label.kind = ControlKind::StaticText;
    label.id = 501;
    label.text = "Name:";
    label.x = 10, label.y = 90, label.cx = 120, label.cy = 16;
    const Hwnd text = createControl(w.client, label);
    ASSERT_TRUE(field && text);
    // The widgets behind the handles let the test compare what Qt shows with what the window calls
    // return.
    auto* edit = qobject_cast<QLineEdit*>(attachedWidget(field));
    auto* qtLabel = qobject_cast<QLabel*>(attachedWidget(text));
    ASSERT_TRUE(edit && qtLabel);

    // Window texts are in code page 437 and the widget's in Unicode. The byte 0x81 must become the
    // u-umlaut in the widget and come back as 0x81 when read.
    EXPECT_TRUE(setWindowText(field, "Ma\x81ller"));  // code page 437 u-umlaut
    EXPECT_EQ(edit->text().toStdString(), "Ma\u00FCller");
    EXPECT_EQ(windowText(field), "Ma\x81ller");
    EXPECT_EQ(controlText(field), "Ma\x81ller");
    // Beyond the field's limit: both sides keep what the field holds.
    EXPECT_TRUE(setWindowText(field, "0123456789"));
    // Ten characters meet a limit of 8. The call still succeeds, and reading the text gives the
    // eight that were kept, not the ten that were passed.
    EXPECT_EQ(edit->text().toStdString(), "01234567");
    EXPECT_EQ(windowText(field), "01234567");
    // What the user types is the window text as well.
    setWindowText(field, "");
    m_session.type("abc", {}, field);
    EXPECT_EQ(windowText(field), "abc");
    EXPECT_EQ(itemText(w.client, 500), "abc");
    // Typing inside the text leaves the cursor where the user types.
    edit->setCursorPosition(1);
    m_session.type("X", {}, field);
    EXPECT_EQ(windowText(field), "aXbc");
    // The X went in at position 1, so the cursor stands just after it. Writing the text back with
    // QLineEdit's setText on each key would send the cursor to the end, at 4.
    EXPECT_EQ(edit->cursorPosition(), 2);

    EXPECT_TRUE(setWindowText(text, "Street:"));
    EXPECT_EQ(qtLabel->text().toStdString(), "Street:");
    EXPECT_EQ(windowText(text), "Street:");
    // The same label set through its parent and id; windowText must follow this route too.
    EXPECT_TRUE(setItemText(w.client, 501, "Town:"));
    EXPECT_EQ(qtLabel->text().toStdString(), "Town:");
    EXPECT_EQ(windowText(text), "Town:");
}

TEST_F(DialogTest, EntryFieldSelectionAndChangedFlag)
{
    m_dialogs.answerDialog(kPanel, DialogAnswer::run([&](Hwnd d) {
                               Hwnd entry = dialogItem(d, 321);
                               // Asking for the changed flag also resets it, so whatever was set
                               // while the dialog was filled does not count below.
                               sendMessage(entry, kMsgEntryQueryChanged);  // clears the flag
                               // The pair is a start and an end, the end not included: 2 and 5
                               // select "mme" in "comment".
                               EXPECT_EQ(sendMessage(entry, kMsgEntrySetSelection, mpFromShorts(2, 5)), 1u);
                               MResult sel = sendMessage(entry, kMsgEntryQuerySelection);
                               EXPECT_EQ(shortLow(sel), 2);
                               EXPECT_EQ(shortHigh(sel), 5);
                               // Typing replaces the selection.
                               setItemFocus(d, 321);
                               m_session.type("X");
                               // "co" and "nt" remain around the X, which also shows that moving
                               // the focus to the field left the selection as it was set.
                               EXPECT_EQ(itemText(d, 321), "coXnt");
                               // The typing set the flag; the first query reports 1 and clears it,
                               // so the second gives 0.
                               EXPECT_EQ(sendMessage(entry, kMsgEntryQueryChanged), 1u);
                               EXPECT_EQ(sendMessage(entry, kMsgEntryQueryChanged), 0u);
                               // A selection beyond the text is held to it.
                               sendMessage(entry, kMsgEntrySetSelection, mpFromShorts(4, 99));
                               sel = sendMessage(entry, kMsgEntryQuerySelection);
                               // The text "coXnt" is five characters long, so the end is held at 5
                               // while the start stays at 4.
                               EXPECT_EQ(shortLow(sel), 4);
                               EXPECT_EQ(shortHigh(sel), 5);
                               pt::pressButton(d, kEnter);
                           }));
    EXPECT_EQ(dialogBox(kDesktop, kPanel, recorder()), kEnter);
}

TEST_F(DialogTest, ControlTextsShowTheSystemFontGlyphs)
{
    const QFont& font = gfx::systemQtFont();
    // Qt silently puts another font in place of one it cannot find. Without this check the
    // comparison below could be made against a substitute.
    ASSERT_TRUE(QFontInfo(font).exactMatch());
    // Every glyph drawn at its baseline gives the system font's own pels.
    const auto& face = gfx::systemFont();
    // The image is exactly one character cell, so image columns and rows are those of the font's
    // own glyph.
    QImage image(gfx::kCellWidth, gfx::kCellHeight, QImage::Format_RGB32);
    for (int code : {int('A'), int('g'), 0xB3 /* box line */, 0x84 /* a-umlaut */, 0x01 /* face picture */}) {
        SCOPED_TRACE(code);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        char32_t u = cp437::toUnicode(static_cast<unsigned char>(code));
        // drawText takes the baseline, not the top. Placing it kAscender rows down makes the top
        // of the glyph cell fall on row 0.
        p.drawText(0, gfx::kAscender, QString::fromUcs4(&u, 1));
        // Painting must be finished before the pels are read from the image.
        p.end();
        // Anything that is not pure white counts as set, so smoothed edges would fail the test as
        // well as misplaced pels.
        for (int row = 0; row < gfx::kCellHeight; ++row)
            for (int col = 0; col < gfx::kCellWidth; ++col)
                EXPECT_EQ(image.pixel(col, row) != 0xFFFFFFFF, face.pelSet(static_cast<unsigned char>(code), col, row))
                    << "column " << col << ", row " << row;
    }
    // The controls of a dialog use it.
    Hwnd d = loadDialog(kDesktop, kSmall, recorder());
    ASSERT_TRUE(d);
    QWidget* label = attachedWidget(dialogItem(d, 201));
    ASSERT_NE(label, nullptr);
    // The glyphs were compared above, so for a real control it is enough that its widget uses the
    // same font family.
    EXPECT_EQ(label->font().family(), font.family());
    destroyWindow(dialogFrame(d));
}

}  // namespace
