// Dialogs driven through the test driver: modal and modeless runs, the
// default dialog procedure's keys, Tab and arrows through the controls,
// nested modal loops with a ticking timer, and the scripted answers
// themselves.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QWidget>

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

// Two answers are queued for one panel. The first only looks at the open dialog and gives no
// result, so the second is used on the same run, and a single `dialogBox` call consumes both.
TEST_F(DialogTest, ModalDialogReturnsThePressedButtonAndIsGone)
{
    // The handle is copied out of the answer so that it can still be tested after `dialogBox` has
    // returned, when it must no longer name a window.
    Hwnd seen;
    m_dialogs.answerDialog(kPanel, DialogAnswer::run([&](Hwnd d) {
                               seen = d;
                               EXPECT_EQ(modalDepth(), 1);
                               EXPECT_TRUE(isWindowVisible(d));
                               EXPECT_EQ(dialogTitle(d), "TEST PANEL");
                           }));
    m_dialogs.answerDialog(kPanel, DialogAnswer::press(kCancel));
    // Only the address matters. It travels as the create parameter, and the recorder reads it back
    // from mp2 of InitDialog, so the check below compares pointers and not the 7.
    int data = 7;
    EXPECT_EQ(dialogBox(kDesktop, kPanel, recorder(), &data), kCancel);
    EXPECT_EQ(m_inits, 1);
    EXPECT_EQ(m_createData, &data);
    EXPECT_FALSE(isWindow(seen));
    ASSERT_EQ(m_dialogs.shown().size(), 1u);
    EXPECT_EQ(m_dialogs.shown()[0].templateId, kPanel);
    EXPECT_EQ(m_dialogs.shown()[0].title, "TEST PANEL");
    EXPECT_EQ(m_dialogs.shown()[0].result, kCancel);
    EXPECT_TRUE(m_dialogs.allAnswered());
    // Exactly one Command is expected. The recorder stores the button id from mp1 and the source
    // from mp2, and fills the last field with 0 for this message.
    EXPECT_EQ(got(Msg::Command), (std::vector<Received>{{Msg::Command, kCancel, int(CommandSource::PushButton), 0}}));
}

TEST_F(DialogTest, KeysOfTheDefaultDialogProcedure)
{
    struct Case {
        const char* name;
        int focusId;  // 0: leave the focus where the dialog put it
        VirtualKey key;
        int result;
    };
    // The third row separates focus from default. With the focus on kCancel, Enter returns 257
    // although kEnter, 256, is the default that the first two rows reach. Esc returns kDidCancel,
    // which is not the id of the pressed button.
    const Case cases[] = {
        {"Enter in an entry field presses the default button", 320, VirtualKey::Enter, kEnter},
        {"keypad Enter does the same", 321, VirtualKey::Newline, kEnter},
        {"Enter on a push button presses that one", kCancel, VirtualKey::Enter, kCancel},
        {"Esc cancels", 320, VirtualKey::Esc, kDidCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lambda holds `c` by reference. That works because `dialogBox` below runs the answer
        // within the same turn of the loop.
        m_dialogs.answerDialog(kPanel, DialogAnswer::run([&](Hwnd d) {
                                   if (c.focusId)
                                       setItemFocus(d, c.focusId);
                                   m_session.key(c.key);
                               }));
        EXPECT_EQ(dialogBox(kDesktop, kPanel, recorder()), c.result);
    }
    // The Close of the system menu cancels too.
    m_dialogs.answerDialog(kPanel, DialogAnswer::run([&](Hwnd d) { postMessage(d, Msg::Close); }));
    // Close is posted rather than sent, so it waits in the queue until the modal loop takes it.
    // The recorder does not note it and passes it to the default procedure, which gives the same
    // result as Esc.
    EXPECT_EQ(dialogBox(kDesktop, kPanel, recorder()), kDidCancel);
    EXPECT_TRUE(m_dialogs.allAnswered());
}

// The walk relies on the panel's order of controls: the radio group 301 to 303, a group starting
// at 304, then 320, 321 and 330, with kCancel as the last stop.
TEST_F(DialogTest, TabMovesThroughTabStopsAndArrowsThroughAGroup)
{
    m_dialogs.answerDialog(kPanel, DialogAnswer::run([&](Hwnd d) {
                               auto focused = [&] { return windowId(focusWindow()); };
                               // Checking 302, the middle button, lets the later step tell "the
                               // checked button of the group" from "the first button of the
                               // group", which would be 301.
                               setButtonCheck(d, 302, true);
                               setItemFocus(d, 320);
                               m_session.key(VirtualKey::Tab);
                               EXPECT_EQ(focused(), 321);
                               m_session.key(VirtualKey::Tab);
                               EXPECT_EQ(focused(), 330);
                               m_session.key(VirtualKey::Backtab);
                               EXPECT_EQ(focused(), 321);
                               // From the last stop round to the first group, at its checked button.
                               setItemFocus(d, kCancel);
                               // Tab leaves the last stop and wraps round. The group counts as one
                               // stop: Tab enters it at 302, and the next Tab skips 303 and goes
                               // on to 304.
                               m_session.key(VirtualKey::Tab);
                               EXPECT_EQ(focused(), 302);
                               m_session.key(VirtualKey::Tab);
                               EXPECT_EQ(focused(), 304);  // nothing checked there: its first
                               m_session.key(VirtualKey::Backtab);
                               EXPECT_EQ(focused(), 302);
                               // Arrows move within the group and choose the radio button.
                               m_session.key(VirtualKey::Down);
                               EXPECT_EQ(focused(), 303);
                               EXPECT_TRUE(isButtonChecked(d, 303));
                               EXPECT_FALSE(isButtonChecked(d, 302));
                               // The group is closed in a ring. Down from 303 gives 301, and Up
                               // from 301 gives 303 again, so the arrows never leave for 304 here.
                               m_session.key(VirtualKey::Down);  // round to the first
                               EXPECT_EQ(focused(), 301);
                               // `checkedRadio` is given the group's first id and answers with the
                               // id of the checked member, which here happens to be the same
                               // button.
                               EXPECT_EQ(checkedRadio(d, 301), 301);
                               m_session.key(VirtualKey::Up);
                               EXPECT_EQ(focused(), 303);
                               // A disabled control is passed over.
                               enableItem(d, 321, false);
                               // This is the same step as the first one in this test. Then Tab
                               // went from 320 to 321; with 321 disabled it must land on 330.
                               setItemFocus(d, 320);
                               m_session.key(VirtualKey::Tab);
                               EXPECT_EQ(focused(), 330);
                               // The run has to end with a result, because a modal dialog left
                               // open with no further answer makes the driver report a failure.
                               pt::pressButton(d, kEnter);
                           }));
    EXPECT_EQ(dialogBox(kDesktop, kPanel, recorder()), kEnter);
}

// A disabled default button keeps its default mark but cannot be pressed. An empty `dialogResult`
// after each attempt shows that the dialog is still running.
TEST_F(DialogTest, DisabledDefaultButtonIsNotPressedByEnter)
{
    m_dialogs.answerDialog(kPanel, DialogAnswer::run([&](Hwnd d) {
                               enableItem(d, kEnter, false);
                               setItemFocus(d, 320);
                               m_session.key(VirtualKey::Enter);
                               EXPECT_FALSE(dialogResult(d).has_value());
                               auto state = pt::controlState(d, kEnter);
                               // This guards the dereferences below. A failed ASSERT returns from
                               // the lambda only, so the test body carries on after `dialogBox`.
                               ASSERT_TRUE(state);
                               EXPECT_FALSE(state->enabled);
                               EXPECT_TRUE(state->isDefault);
                               EXPECT_FALSE(pt::pressButton(d, kEnter));  // nor with the pointer
                               EXPECT_FALSE(dialogResult(d).has_value());
                               pt::pressButton(d, kCancel);
                           }));
    EXPECT_EQ(dialogBox(kDesktop, kPanel, recorder()), kCancel);
}

// One timer is followed through three levels: 3 ticks while the dialog runs, 2 more inside the
// nested message box, and 1 after both have closed, which makes 6.
TEST_F(DialogTest, TimersTickWhileNestedModalLoopsRun)
{
    int ticks = 0;
    registerClass("DialogTestClock", [&](Hwnd h, Msg m, MParam a, MParam b) -> MResult {
        // The class procedure only counts and still hands every message on, so the window
        // otherwise behaves as a plain one.
        if (m == Msg::Timer)
            ++ticks;
        return defaultWindowProc(h, m, a, b);
    });
    StdWindowParams p;
    p.clientClass = "DialogTestClock";
    p.frameStyle = kStyleVisible;
    StdWindow clock = createStdWindow(p);
    ASSERT_TRUE(clock.client);
    setWindowPos(clock.frame, kNoWindow, 0, 0, 100, 100, kSwpSize | kSwpMove | kSwpShow);
    // The interval is 1000, so advancing the session's clock by 3000 must give exactly three
    // ticks.
    ASSERT_TRUE(startTimer(clock.client, 1, 1000));

    // No count can be -1, so this value would show that the answer inside the box never ran.
    int ticksInBox = -1;
    m_dialogs.answerDialog(kPanel, DialogAnswer::run([&](Hwnd d) {
                               // The client window is passed as owner, yet it is its frame that
                               // gets disabled. The frame must be enabled again once `dialogBox`
                               // returns.
                               EXPECT_FALSE(isWindowEnabled(clock.frame));  // the owner waits
                               m_session.advance(3000);
                               EXPECT_EQ(ticks, 3);
                               // A message box from inside the dialog: the clock goes on there too.
                               m_dialogs.answerMessage("Save changes?", DialogAnswer::run([&](Hwnd) {
                                                           // The depth is 2 because the panel's own modal loop
                                                           // is still running beneath this one. The box is
                                                           // opened from within the panel's answer.
                                                           EXPECT_EQ(modalDepth(), 2);
                                                           m_session.advance(2000);
                                                           ticksInBox = ticks;
                                                       }));
                               // The answer before this one leaves the box open, so a second is
                               // needed to close it. Both are queued before `messageBox` is
                               // called, since that call does not return until the box has a
                               // result.
                               m_dialogs.answerMessage("Save changes?", MessageBoxResult::No);
                               MessageBoxStyle style{MessageBoxButtons::YesNoCancel, MessageBoxIcon::Question};
                               EXPECT_EQ(messageBox(d, "Save changes?", "To-Do", style), MessageBoxResult::No);
                               pt::pressButton(d, kEnter);
                           }));
    EXPECT_EQ(dialogBox(clock.client, kPanel, recorder()), kEnter);
    EXPECT_EQ(ticksInBox, 5);
    EXPECT_TRUE(isWindowEnabled(clock.frame));
    m_session.advance(1000);
    EXPECT_EQ(ticks, 6);
    // Dialogs are listed in the order they were shown, so the outer panel is entry 0 and the
    // nested box is entry 1.
    ASSERT_EQ(m_dialogs.shown().size(), 2u);
    EXPECT_TRUE(m_dialogs.shown()[1].messageBox);
    EXPECT_EQ(m_dialogs.shown()[1].result, int(MessageBoxResult::No));
}

// Dismissing and destroying are separate steps for a dialog made with `loadDialog`. Dismissing
// sets the result and hides it, but the window lives on until its frame is destroyed.
TEST_F(DialogTest, ModelessDialogRunsBesideItsOwner)
{
    Hwnd d = loadDialog(kDesktop, kSmall, recorder());
    ASSERT_TRUE(d);
    EXPECT_TRUE(isWindowVisible(d));
    EXPECT_EQ(openDialogs(), std::vector<Hwnd>{d});
    EXPECT_EQ(pt::topDialog(), d);
    EXPECT_EQ(itemText(d, 201), "Line one\nLine two");
    pt::pressButton(d, 2);  // the default procedure dismisses it
    // The result is the id of the pressed button. It can still be read after the dismissal because
    // the window exists, although `openDialogs` no longer lists it.
    EXPECT_EQ(dialogResult(d), 2);
    EXPECT_FALSE(isWindowVisible(d));
    EXPECT_TRUE(openDialogs().empty());
    // processDialog runs it modal again; the script answers it.
    m_dialogs.answerDialog(kSmall, DialogAnswer::press(1));
    // The dismissed window can be run again, and the new result 1 is returned instead of the
    // earlier 2.
    EXPECT_EQ(processDialog(d), 1);
    // Destroying the frame takes the dialog window with it. The old handle then fails `isDialog`,
    // and `processDialog` answers kDidError for it.
    EXPECT_TRUE(destroyWindow(dialogFrame(d)));
    EXPECT_FALSE(isDialog(d));
    EXPECT_EQ(processDialog(d), kDidError);
}

TEST_F(DialogTest, MissingTemplateOrControlReportsAndFails)
{
    // An error left by earlier work would satisfy the checks below, so the last error is cleared
    // before each call whose message is examined.
    clearLastError();
    EXPECT_EQ(dialogBox(kDesktop, 4711, recorder()), kDidError);
    auto error = takeLastError();
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("4711"), std::string::npos);
    EXPECT_FALSE(loadDialog(kDesktop, 4711, recorder()));

    Hwnd d = loadDialog(kDesktop, kSmall, recorder());
    ASSERT_TRUE(d);
    clearLastError();
    EXPECT_FALSE(dialogItem(d, 999));
    error = takeLastError();
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("999"), std::string::npos);
    // The calls on an absent control fail softly. `isButtonChecked` gives false both for this and
    // for an unchecked button, so its result alone cannot tell them apart.
    EXPECT_FALSE(setItemText(d, 999, "x"));
    EXPECT_FALSE(itemText(d, 999).has_value());
    EXPECT_FALSE(isButtonChecked(d, 999));
    // The desktop is a window but not a dialog, so there is nothing to dismiss and the call
    // reports failure.
    EXPECT_FALSE(dismissDialog(kDesktop, 1));
    destroyWindow(dialogFrame(d));
}

TEST_F(DialogTest, QuitOrAnEarlyDismissEndsTheRun)
{
    // Quit ends the modal loop with an error and stays for the program's loop.
    m_dialogs.answerDialog(kSmall, DialogAnswer::run([](Hwnd) { postQuitMessage(); }));
    clearLastError();
    EXPECT_EQ(dialogBox(kDesktop, kSmall, recorder()), kDidError);
    EXPECT_TRUE(takeLastError().has_value());
    // Pumping after the dialog has ended shows that its loop did not use up the quit message. It
    // is cleared afterwards so that the second half starts without it.
    m_session.pump();
    EXPECT_TRUE(m_session.quitSeen());
    m_session.clearQuit();
    EXPECT_TRUE(openDialogs().empty());

    // A procedure that ends its dialog while it is being made: never shown.
    m_inner = [](Hwnd d, Msg msg, MParam mp1, MParam mp2) -> MResult {
        if (msg == Msg::InitDialog) {
            // The result is set during InitDialog, before any modal loop has begun. `dialogBox`
            // must notice it and return 42 at once; no answer is queued here, so a loop that did
            // start would be reported by the driver.
            dismissDialog(d, 42);
            return 1;
        }
        return defaultDialogProc(d, msg, mp1, mp2);
    };
    EXPECT_EQ(dialogBox(kDesktop, kSmall, recorder()), 42);
    EXPECT_EQ(m_dialogs.shown().size(), 1u);  // only the first run was shown
}

TEST_F(DialogTest, DialogDestroyedByItsProcedureWhileMadeFailsWithAReason)
{
    // The window disappears while its creation is still under way. Both ways of making a dialog
    // must cope: `dialogBox` returns kDidError, `loadDialog` returns kNoWindow, and each leaves an
    // error text.
    m_inner = [](Hwnd d, Msg msg, MParam mp1, MParam mp2) -> MResult {
        if (msg == Msg::InitDialog) {
            destroyWindow(dialogFrame(d));
            return 1;
        }
        return defaultDialogProc(d, msg, mp1, mp2);
    };
    clearLastError();
    EXPECT_EQ(dialogBox(kDesktop, kSmall, recorder()), kDidError);
    EXPECT_TRUE(takeLastError().has_value());
    // The error is cleared again so that the second check can only be met by `loadDialog`'s own
    // message.
    clearLastError();
    EXPECT_EQ(loadDialog(kDesktop, kSmall, recorder()), kNoWindow);
    EXPECT_TRUE(takeLastError().has_value());
    EXPECT_TRUE(openDialogs().empty());
    EXPECT_TRUE(m_dialogs.shown().empty());
}

TEST_F(DialogTest, DialogProcedureCanRefuseToClose)
{
    // A new-file panel that stays open on an empty name.
    m_inner = [](Hwnd d, Msg msg, MParam mp1, MParam mp2) -> MResult {
        // Returning 0 without calling the default procedure is what keeps the dialog open, since
        // the default is what dismisses on a Command. Other messages still go through.
        if (msg == Msg::Command && shortLow(mp1) == kEnter) {
            if (itemText(d, 320).value_or("").empty())
                return 0;
        }
        return defaultDialogProc(d, msg, mp1, mp2);
    };
    // With 320 empty this press is swallowed and the dialog asks for its next answer, which types
    // "work" and presses again. One run uses both answers.
    m_dialogs.answerDialog(kPanel, DialogAnswer::press(kEnter));
    m_dialogs.answerDialog(kPanel, DialogAnswer::type(320, "work", kEnter));
    EXPECT_EQ(dialogBox(kDesktop, kPanel, recorder()), kEnter);
    EXPECT_TRUE(m_dialogs.allAnswered());
    EXPECT_EQ(m_dialogs.shown().size(), 1u);
}

TEST_F(DialogTest, ScriptedAnswersSelectOrDoubleClickListItems)
{
    // A file pick panel: the list is filled on opening; Enter or a double
    // click takes the selected item.
    std::string chosen;
    m_inner = [&](Hwnd d, Msg msg, MParam mp1, MParam mp2) -> MResult {
        if (msg == Msg::InitDialog) {
            // The insertion order fixes the indexes that the answers use: KESTREL is 0, WORK is 1
            // and HOME is 2.
            for (const char* name : {"KESTREL", "WORK", "HOME"})
                listInsertItem(dialogItem(d, 330), kListEnd, name);
            return 0;
        }
        // A Control message packs two values in mp1, the control's id in the low half and the
        // notify code in the high half. Both must match, or other notifications of the list would
        // close the dialog.
        const bool enterInList =
            msg == Msg::Control && shortLow(mp1) == 330 && static_cast<Notify>(shortHigh(mp1)) == Notify::ListEnter;
        if (enterInList || (msg == Msg::Command && shortLow(mp1) == kEnter)) {
            int sel = listSelection(dialogItem(d, 330));
            // The outcomes stay distinct: an empty string means that nothing was selected, and "?"
            // means that the selected item's text could not be read.
            chosen = sel == kListNone ? "" : listItemText(dialogItem(d, 330), sel).value_or("?");
            dismissDialog(d, 1);
            return 0;
        }
        return defaultDialogProc(d, msg, mp1, mp2);
    };
    struct Case {
        const char* name;
        DialogAnswer answer;
        const char* chosen;
    };
    const Case cases[] = {
        {"double click", DialogAnswer::doubleClick(330, 2), "HOME"},
        {"select, then Enter", DialogAnswer::select(330, 1, kEnter), "WORK"},
        {"Enter without a selection", DialogAnswer::press(kEnter), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset keeps a name chosen by the previous case from passing for this one. All cases
        // return 1, so only `chosen` tells them apart.
        chosen = "?";
        m_dialogs.answerDialog(kPanel, c.answer);
        EXPECT_EQ(dialogBox(kDesktop, kPanel, recorder()), 1);
        EXPECT_EQ(chosen, c.chosen);
    }
    EXPECT_TRUE(m_dialogs.allAnswered());
}

// The driver's own guarantee: an unanswered modal dialog fails the test
// and ends, instead of hanging it.
int g_unscriptedResult = 0;
// It starts as Ok so that the later check for Error proves that the call returned and its value
// was assigned.
MessageBoxResult g_unscriptedBox = MessageBoxResult::Ok;

TEST_F(DialogTest, UnscriptedDialogFailsTheTestClearly)
{
    // The macro turns the expected failure into a pass. It requires exactly one non-fatal failure
    // whose text contains the given string, so a silent driver would fail here.
    EXPECT_NONFATAL_FAILURE(g_unscriptedResult = dialogBox(kDesktop, kSmall, defaultDialogProc),
                            "no scripted answer for dialog 200 \"SMALL \"ONE\"\"");
    EXPECT_EQ(g_unscriptedResult, kDidError);
    EXPECT_NONFATAL_FAILURE(g_unscriptedBox = messageBox(kDesktop, "Filename already exists!", "ToDo"),
                            "no scripted answer for message box \"ToDo\": \"Filename already exists!\"");
    EXPECT_EQ(g_unscriptedBox, MessageBoxResult::Error);
    EXPECT_EQ(m_dialogs.unanswered().size(), 2u);
}

}  // namespace

namespace {

// The panel is modeless here, so the test body can send keys directly and no scripted answer is
// needed.
TEST_F(DialogTest, ATabStopScrollBarStepsWithTheKeys)
{
    Hwnd d = loadDialog(kDesktop, kPanel, recorder());
    ASSERT_TRUE(d);
    scrollSetBar(dialogItem(d, 340), 5, 0, 14);
    // Tab from the list box (the stop before it) reaches the bar.
    setFocus(dialogItem(d, 330));
    m_session.key(VirtualKey::Tab);
    ASSERT_EQ(focusWindow(), dialogItem(d, 340));
    m_session.key(VirtualKey::Right);
    m_session.key(VirtualKey::Left);
    using S = ScrollCommand;
    // The recorder keeps the scroll command as `code`. EndScroll entries are dropped below so that
    // only the steps remain: Right gives LineDown and Left gives LineUp.
    const auto scrolls = got(Msg::HScroll);
    std::vector<int> steps;
    for (const Received& r : scrolls)
        if (r.code != int(S::EndScroll))
            steps.push_back(r.code);
    EXPECT_EQ(steps, (std::vector<int>{int(S::LineDown), int(S::LineUp)}));
    // The bar with the keyboard is framed in black; without it, it is not.
    const Hwnd bar = dialogItem(d, 340);
    // The point has x 0, so it lies in the bar's leftmost column, where the focus frame is drawn.
    const std::pair<int, int> edge{0, 6};
    EXPECT_EQ(detail::controlPel(bar, edge.first, edge.second), 0x000000u);
    m_session.key(VirtualKey::Tab);
    // The focus must really have left the bar, or the colour check that follows would say nothing
    // about the unfocused state.
    ASSERT_NE(focusWindow(), bar);
    EXPECT_NE(detail::controlPel(bar, edge.first, edge.second), 0x000000u);
    destroyWindow(dialogFrame(d));
}

}  // namespace
