// Message boxes: the buttons each style shows and returns, icons, the
// keys, application-modal waiting, and what the driver records of them.
#include <gtest/gtest.h>

#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/message_box.h"
#include "platform/testing/dialog_script.h"
#include "platform/testing/session.h"
#include "platform/win/frame.h"
#include "platform/win/window.h"

namespace {

using namespace platform;
namespace pt = platform::testing;
using pt::DialogAnswer;
using pt::DialogScript;
using R = MessageBoxResult;

// Each test gets a new fixture object, so answers and records do not carry over. The session is
// declared first and therefore exists before the script and outlives it.
class MessageBoxTest : public ::testing::Test {
protected:
    pt::Session m_session;
    DialogScript m_dialogs;
};

TEST_F(MessageBoxTest, EachStyleShowsItsButtonsAndReturnsThePressedOne)
{
    // `shown` and `texts` are compared in order, so they fix the sequence of the buttons as well
    // as which ones exist. `press` is both the scripted answer and the expected return value.
    struct Case {
        const char* name;
        MessageBoxButtons buttons;
        MessageBoxIcon icon;
        std::vector<R> shown;
        std::vector<std::string> texts;
        R press;
    };
    const Case cases[] = {
        {"Enter only", MessageBoxButtons::Enter, MessageBoxIcon::None, {R::Enter}, {"Enter"}, R::Enter},
        {"Enter with exclamation", MessageBoxButtons::Enter, MessageBoxIcon::Warning, {R::Enter}, {"Enter"}, R::Enter},
        {"OK with stop", MessageBoxButtons::Ok, MessageBoxIcon::Stop, {R::Ok}, {"OK"}, R::Ok},
        {"Yes/No", MessageBoxButtons::YesNo, MessageBoxIcon::Question, {R::Yes, R::No}, {"Yes", "No"}, R::No},
        {"Yes/No/Cancel yes",
         MessageBoxButtons::YesNoCancel,
         MessageBoxIcon::Question,
         {R::Yes, R::No, R::Cancel},
         {"Yes", "No", "Cancel"},
         R::Yes},
        {"Yes/No/Cancel cancel",
         MessageBoxButtons::YesNoCancel,
         MessageBoxIcon::Information,
         {R::Yes, R::No, R::Cancel},
         {"Yes", "No", "Cancel"},
         R::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> texts;
        // The first answer only inspects the box and leaves it open; the one queued after it
        // presses the button. Both match the same text, so they are used in the order they were
        // queued.
        m_dialogs.answerMessage("Message", DialogAnswer::run([&](Hwnd d) {
                                    auto info = messageBoxInfo(d);
                                    // On failure this leaves the lambda only. `texts` then stays
                                    // empty and the comparison after the box fails too.
                                    ASSERT_TRUE(info);
                                    EXPECT_EQ(info->buttonIds, c.shown);
                                    // The result values double as the control ids of the buttons,
                                    // which is why a result can be cast and passed to `itemText`.
                                    for (R id : info->buttonIds)
                                        texts.push_back(itemText(d, int(id)).value_or("?"));
                                }));
        m_dialogs.answerMessage("Message", c.press);
        EXPECT_EQ(messageBox(kDesktop, "Message", "Title", {c.buttons, c.icon}), c.press);
        EXPECT_EQ(texts, c.texts);
        // The record grows with every case, so the box just closed is the last entry.
        const pt::ShownDialog& shown = m_dialogs.shown().back();
        EXPECT_TRUE(shown.messageBox);
        EXPECT_EQ(shown.icon, c.icon);
        EXPECT_EQ(shown.buttons, c.buttons);
        EXPECT_EQ(shown.result, int(c.press));
    }
    EXPECT_TRUE(m_dialogs.allAnswered());
}

// Esc has two meanings here. It picks Cancel where there is one, and otherwise closes a box whose
// only button leaves no choice. With Yes and No alone it does nothing.
TEST_F(MessageBoxTest, EnterPressesTheDefaultAndEscCancelsOrClosesAOneButtonBox)
{
    struct Case {
        const char* name;
        MessageBoxStyle style;
        VirtualKey key;
        R result;  // Error: the key leaves the box open
    };
    // The second row's trailing 1 picks the default counting from 0, so Enter gives No, where the
    // first row without it gives Yes.
    const Case cases[] = {
        {"Enter: first button", {MessageBoxButtons::YesNoCancel, MessageBoxIcon::Question}, VirtualKey::Enter, R::Yes},
        {"Enter: chosen default",
         {MessageBoxButtons::YesNo, MessageBoxIcon::Question, true, 1},
         VirtualKey::Enter,
         R::No},
        {"Esc with Cancel", {MessageBoxButtons::YesNoCancel, MessageBoxIcon::Question}, VirtualKey::Esc, R::Cancel},
        {"Esc without Cancel", {MessageBoxButtons::YesNo, MessageBoxIcon::Question}, VirtualKey::Esc, R::Error},
        {"Esc on Enter only", {MessageBoxButtons::Enter, MessageBoxIcon::None}, VirtualKey::Esc, R::Enter},
        {"Esc on OK only", {MessageBoxButtons::Ok, MessageBoxIcon::Stop}, VirtualKey::Esc, R::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialogs.answerMessage("Keys", DialogAnswer::run([&](Hwnd d) {
                                    m_session.key(c.key);
                                    // For these rows the missing result shows that the key was
                                    // ignored. The box is then dismissed with Error, so it does
                                    // not stay open and the comparison after `messageBox` holds
                                    // for every row.
                                    if (c.result == R::Error) {
                                        EXPECT_FALSE(dialogResult(d).has_value());
                                        dismissDialog(d, int(R::Error));
                                    }
                                }));
        EXPECT_EQ(messageBox(kDesktop, "Keys", "Title", c.style), c.result);
    }
}

// The first letter of a button's text presses it, in either case; a letter
// no button starts with leaves the box open.
TEST_F(MessageBoxTest, ButtonLettersPressTheirButtons)
{
    struct Case {
        MessageBoxButtons buttons;
        const char* typed;
        R result;  // Error: the box stays open
    };
    // The same "c" appears against two button sets: it presses Cancel where that button exists and
    // does nothing in a Yes/No box. "n" and "Y" cover both cases of letter.
    const Case cases[] = {
        {MessageBoxButtons::YesNoCancel, "n", R::No},     {MessageBoxButtons::YesNoCancel, "Y", R::Yes},
        {MessageBoxButtons::YesNoCancel, "c", R::Cancel}, {MessageBoxButtons::YesNo, "c", R::Error},
        {MessageBoxButtons::OkCancel, "o", R::Ok},        {MessageBoxButtons::Enter, "e", R::Enter},
        {MessageBoxButtons::Enter, "x", R::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_dialogs.answerMessage("Letters", DialogAnswer::run([&](Hwnd d) {
                                    m_session.type(c.typed);
                                    // An unmatched letter leaves no result, so the box is closed
                                    // by hand with the value that the row expects.
                                    if (c.result == R::Error) {
                                        EXPECT_FALSE(dialogResult(d).has_value());
                                        dismissDialog(d, int(R::Error));
                                    }
                                }));
        EXPECT_EQ(messageBox(kDesktop, "Letters", "Title", {c.buttons, MessageBoxIcon::Question}), c.result);
    }
}

TEST_F(MessageBoxTest, TextKeepsItsLinesAndAnswersMatchByText)
{
    // An answer matches when its string occurs in the text or in the title. "second" is found in
    // the middle of the first box's text, whose title is "Help".
    m_dialogs.answerMessage("second", R::Ok);     // matches the text, not the title
    m_dialogs.answerMessage("E R R O R", R::Ok);  // matches the title
    EXPECT_EQ(messageBox(kDesktop, "first\rsecond\nthird\r\n\rfifth", "Help"), R::Ok);
    EXPECT_EQ(messageBox(kDesktop, "WinCreateStdWindow - Calendar - Error Info Block is Empty", "E R R O R",
                         {MessageBoxButtons::Ok, MessageBoxIcon::Stop}),
              R::Ok);
    auto boxes = m_dialogs.messageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    // The record keeps the text exactly as the caller passed it, with its mixed line breaks. The
    // normalised form is seen only in the control, which the second half reads.
    EXPECT_EQ(boxes[0].text, "first\rsecond\nthird\r\n\rfifth");
    EXPECT_EQ(boxes[0].title, "Help");
    EXPECT_EQ(boxes[1].icon, MessageBoxIcon::Stop);

    // What the box shows: one line per break, an empty one for "\r\r".
    std::string shownText;
    m_dialogs.answerMessage("a", DialogAnswer::run([&](Hwnd d) {
                                // The text control is found by its kind, so the test does not
                                // depend on the id the box gives it.
                                for (Hwnd child : childWindows(d))
                                    if (controlKind(child) == ControlKind::StaticText)
                                        shownText = windowText(child);
                                dismissDialog(d, int(R::Enter));
                            }));
    messageBox(kDesktop, "a\r\rb", "T", {MessageBoxButtons::Enter});
    // Each "\r" became one "\n", so the empty line between the two letters is kept and not folded
    // away.
    EXPECT_EQ(shownText, "a\n\nb");
}

TEST_F(MessageBoxTest, ApplicationModalBoxDisablesEveryWindowUntilAnswered)
{
    registerClass("BoxTestClient", defaultWindowProc);
    StdWindowParams p;
    p.clientClass = "BoxTestClient";
    p.frameStyle = kStyleVisible;
    // Window a will own the boxes and b has no relation to them, so only b can show the difference
    // between the two kinds of modality.
    StdWindow a = createStdWindow(p);
    StdWindow b = createStdWindow(p);
    ASSERT_TRUE(a.frame && b.frame);
    setWindowPos(a.frame, kNoWindow, 0, 0, 100, 100, kSwpSize | kSwpShow);
    setWindowPos(b.frame, kNoWindow, 200, 0, 100, 100, kSwpSize | kSwpShow);
    // Both start as true, so the false values expected after the first box prove that the answer
    // ran.
    bool aEnabled = true, bEnabled = true;
    // The state has to be read while the box is open, because the frames are enabled again by the
    // time `messageBox` returns. The answer also closes the box, and it is queued twice.
    auto look = DialogAnswer::run([&](Hwnd d) {
        aEnabled = isWindowEnabled(a.frame);
        bEnabled = isWindowEnabled(b.frame);
        dismissDialog(d, int(R::Ok));
    });
    m_dialogs.answerMessage("modal", look);
    messageBox(a.client, "application modal", "T");
    EXPECT_FALSE(aEnabled);
    EXPECT_FALSE(bEnabled);
    EXPECT_TRUE(isWindowEnabled(a.frame));
    EXPECT_TRUE(isWindowEnabled(b.frame));
    // Modal to its owner only.
    m_dialogs.answerMessage("modal", look);
    MessageBoxStyle ownerOnly;
    // The flag is on by default, as the first box shows by disabling b without asking for it. Here
    // `look` overwrites the false left in `bEnabled`, so the true below is a fresh reading.
    ownerOnly.applicationModal = false;
    messageBox(a.client, "owner modal", "T", ownerOnly);
    EXPECT_FALSE(aEnabled);
    EXPECT_TRUE(bEnabled);
}

TEST(MessageBoxLayout, LongLinesWrapAtABlank)
{
    pt::Session session;
    DialogScript dialogs;
    std::string shownText;
    dialogs.answerMessage("Program not found!", DialogAnswer::run([&](Hwnd d) {
                              for (Hwnd child : childWindows(d))
                                  if (controlKind(child) == ControlKind::StaticText)
                                      shownText = windowText(child);
                              dismissDialog(d, int(R::Ok));
                          }));
    // The text is 160 characters with no line break of its own. At 60 to a line it cannot fit in
    // fewer than three, which is the count expected below.
    const std::string text =
        "Program not found! Please place following program in the Kestrel Work Directory or in a Library "
        "specified in the PATH statement in your CONFIG.SYS - KSADDER.EXE";
    messageBox(kDesktop, text, "E R R O R", {MessageBoxButtons::Ok, MessageBoxIcon::Stop});
    std::size_t start = 0, lines = 0;
    // The comparison includes the end position, so an empty last line after a final break would
    // still be counted and checked.
    while (start <= shownText.size()) {
        std::size_t end = shownText.find('\n', start);
        std::string line = shownText.substr(start, end == std::string::npos ? std::string::npos : end - start);
        EXPECT_LE(line.size(), 60u) << line;
        ++lines;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    EXPECT_EQ(lines, 3u);
    std::string rejoined = shownText;
    // Turning the breaks back into blanks must restore the input exactly. This shows that each
    // break replaced one blank and that no word was split or lost.
    std::replace(rejoined.begin(), rejoined.end(), '\n', ' ');
    EXPECT_EQ(rejoined, text);
}

}  // namespace
