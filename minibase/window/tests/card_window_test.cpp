// The mini-base window driven as a user would: browsing and searching, the
// edit states and their keys, save and quit, copy and paste, the "|"
// refusal, a new file through its headings, closing, and the dialling
// flow with its hand-off when no modem is there.
#include "minibase/window/card_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "minibase/dial/tel_handoff.h"
#include "minibase/window/card_clipboard.h"
#include "platform/gfx/clipboard.h"
#include "platform/os/devices.h"
#include "platform/os/profile.h"
#include "platform/testing/dialog_script.h"
#include "platform/testing/session.h"
#include "platform/win/frame.h"
#include "platform/win/window.h"

namespace minibase {
namespace {

using platform::VirtualKey;
using platform::testing::kCtrl;
using platform::testing::kShift;

std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::filesystem::path& p, std::string_view bytes)
{
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// Fits text to a fixed width: shorter text gets blanks, longer text is cut. The default is the
// width of a card line, 30 characters.
std::string pad(std::string_view text, std::size_t width = kLineWidth)
{
    std::string s(text);
    s.resize(width, ' ');
    return s;
}

// The 180-character header with three headings of 8 positions each; the layout area is left blank.
const std::string kHeader = pad("Name    Phone   Town", 180) + "|\r\n";

// Drives the real window through keys, clicks and commands. A test calls open() first, since the
// helpers below use the window it creates; dialog answers are queued before the command that
// raises the dialog.
class CardWindowTest : public ::testing::Test {
protected:
    // Kept out of SetUp() so that a test can supply its own file. Without an argument it writes
    // three cards in the order Smith, Adams, Jones, which the window shows as Adams, Jones, Smith.
    void open(std::string_view bytes = {})
    {
        writeFile(s.directory() / "PHONES.$$F", bytes.empty() ? kHeader + "Smith|(0123) 456-789|London|||||\r\n" +
                                                                    "Adams|0171 222|Bath|||||\r\n" + "Jones|||||||\r\n"
                                                              : std::string(bytes));
        StartOptions options;
        options.fileName = "PHONES.$$F";
        w = createCardWindow(options);
        ASSERT_TRUE(w.frame);
        s.pump();
    }
    // While editing, the typed text is in the editor's lines; otherwise the shown card is read. A
    // test can therefore use the same call before and after a save.
    std::string line(int k) const { return windowEditor().editing() ? windowEditor().lines()[k] : windowCard()[k]; }
    std::string fileBytes() const { return readFile(s.directory() / "PHONES.$$F"); }
    bool buttonVisible(int id) const { return s.visible(platform::windowFromId(w.client, id)); }
    std::string buttonText(int id) const { return s.text(platform::windowFromId(w.client, id)); }

    platform::testing::Session s;
    platform::testing::DialogScript dialogs;
    CardWindow w;
};

TEST_F(CardWindowTest, BrowsesAndSearchesTheSortedCards)
{
    open();
    EXPECT_EQ(s.text(w.frame), "Mini-Base - PHONES.$$F");
    EXPECT_EQ(line(0), pad("Adams"));
    s.key(VirtualKey::Down);
    EXPECT_EQ(line(0), pad("Jones"));
    // The search ignores case: "sm" finds Smith.
    s.type("sm");
    EXPECT_EQ(windowBrowser().searchKey(), "sm");
    EXPECT_EQ(line(0), pad("Smith"));
    // Two backspaces empty the search key, which returns to the first card.
    s.type("\b\b");
    EXPECT_EQ(line(0), pad("Adams"));
    // No card begins with "k". The key would sort between Jones and Smith, and the browser settles
    // on Jones, the one before it.
    s.type("k");
    EXPECT_EQ(line(0), pad("Jones"));
    s.key(VirtualKey::Esc);
    EXPECT_EQ(windowBrowser().searchKey(), "");
    // A click on the third row of the key list.
    s.click(w.client, 400, 32 + 14 * 8 + 2);
    EXPECT_EQ(line(0), pad("Smith"));
    // The View menu shows the headings and sorts by the line chosen.
    EXPECT_EQ(s.menuItem(w.frame, kCmdFirstView + 1)->text, "Phone   ");
    // The fifth heading is blank, so the menu falls back to the line's number.
    EXPECT_EQ(s.menuItem(w.frame, kCmdFirstView + 4)->text, "Line 5");
    ASSERT_TRUE(s.chooseMenu(w.frame, kCmdFirstView + 2));
    EXPECT_EQ(line(0), pad("Jones"));  // the blank town sorts first
}

TEST_F(CardWindowTest, EditStatesSwitchButtonsAndMenus)
{
    open();
    EXPECT_EQ(buttonText(kCmdAddButton), "Add");
    EXPECT_TRUE(buttonVisible(kCmdDialButton));
    EXPECT_FALSE(s.menuItem(w.frame, kEditMenu)->enabled);

    s.type("a", kCtrl);
    EXPECT_EQ(windowEditor().state(), EditState::Adding);
    EXPECT_EQ(line(0), pad(""));
    // The two buttons keep their ids and change their texts. While editing, kCmdAddButton
    // therefore means Save and kCmdEditButton means Quit, as used further down.
    EXPECT_EQ(buttonText(kCmdAddButton), "Save");
    EXPECT_EQ(buttonText(kCmdEditButton), "Quit");
    EXPECT_FALSE(buttonVisible(kCmdDialButton));
    EXPECT_FALSE(buttonVisible(kCmdExitButton));
    EXPECT_TRUE(s.menuItem(w.frame, kEditMenu)->enabled);
    EXPECT_TRUE(s.menuItem(w.frame, kGraphicsMenu)->enabled);
    EXPECT_FALSE(s.menuItem(w.frame, kViewMenu)->enabled);
    EXPECT_FALSE(s.menuItem(w.frame, kFileMenu)->enabled);

    // Next File beeps while editing.
    s.clearSounds();
    s.type("n", kCtrl);
    EXPECT_EQ(s.alarms(platform::AlarmKind::Warning), 1);
    EXPECT_EQ(windowEditor().state(), EditState::Adding);

    // Closing while editing does nothing; Quit shows the card shown before.
    s.type("Zed");
    platform::postMessage(w.client, platform::Msg::Close, 0, 0);
    s.pump();
    EXPECT_FALSE(s.quitSeen());
    s.command(w.frame, kCmdEditButton, platform::CommandSource::PushButton);
    EXPECT_EQ(windowEditor().state(), EditState::Browsing);
    EXPECT_EQ(line(0), pad("Adams"));
    // Quit dropped the typed "Zed" without adding a card.
    EXPECT_EQ(windowStore().cardCount(), 3);

    // Edit, change, Save: the card is rewritten and stays current.
    s.type("e", kCtrl);
    EXPECT_EQ(windowEditor().state(), EditState::Editing);
    // Editing starts in overtype mode at column 0, so the B replaces the A.
    s.type("B");
    s.command(w.frame, kCmdAddButton, platform::CommandSource::PushButton);
    EXPECT_EQ(line(0), pad("Bdams"));
    EXPECT_NE(fileBytes().find("Bdams|0171 222|Bath"), std::string::npos);

    // The headings: edited in 8 positions, saved into the header.
    ASSERT_TRUE(s.chooseMenu(w.frame, kCmdEditHeadings));
    EXPECT_EQ(windowEditor().state(), EditState::Headings);
    EXPECT_EQ(windowEditor().lastColumn(), 7);
    s.key(VirtualKey::Down);
    // Overtyping three letters of "Phone" leaves its last two: "Telne".
    s.type("Tel");
    s.type("s", kCtrl);
    EXPECT_EQ(fileBytes().substr(0, 24), "Name    Telne   Town    ");
    // Saving the headings also renews the View menu's text.
    EXPECT_EQ(s.menuItem(w.frame, kCmdFirstView + 1)->text, "Telne   ");
}

TEST_F(CardWindowTest, EditingKeys)
{
    open();
    s.type("e", kCtrl);
    // Overtype past the last position keeps replacing it and beeps.
    s.key(VirtualKey::End);
    // End goes to the position after the last character, column 5 for "Adams".
    EXPECT_EQ(windowEditor().column(), 5);
    s.clearSounds();
    s.type(std::string(26, 'x'));
    EXPECT_EQ(windowEditor().column(), 29);
    // From column 5, 24 characters bring the cursor to column 29, the last. The 25th and 26th both
    // land there and each one beeps.
    EXPECT_EQ(s.alarms(platform::AlarmKind::Warning), 2);
    EXPECT_EQ(line(0), "Adams" + std::string(25, 'x'));
    // Insert mode pushes the rest right; the last character is lost.
    s.key(VirtualKey::Home);
    s.key(VirtualKey::Insert);
    // The line was full with 30 characters, so pushing it right by one drops one of the 25 x's.
    s.type("M");
    EXPECT_EQ(line(0), "MAdams" + std::string(24, 'x'));
    // The cursor stands after the M, so Delete takes the A and the backspace below takes the M.
    // Each time the line closes up and a blank enters at its end.
    s.key(VirtualKey::Delete);
    EXPECT_EQ(line(0), "Mdams" + std::string(24, 'x') + " ");
    s.type("\b");
    EXPECT_EQ(line(0), "dams" + std::string(24, 'x') + "  ");
    // Tab stops every 5 columns, Back-tab back; Enter goes to the next line.
    s.key(VirtualKey::Tab);
    s.key(VirtualKey::Tab);
    EXPECT_EQ(windowEditor().column(), 10);
    s.key(VirtualKey::Right);
    s.key(VirtualKey::Right);
    // From column 12 Back-tab goes to 5, not to the nearer stop at 10.
    s.key(VirtualKey::Backtab);
    EXPECT_EQ(windowEditor().column(), 5);
    s.key(VirtualKey::Enter);
    EXPECT_EQ(windowEditor().line(), 1);
    EXPECT_EQ(windowEditor().column(), 0);
    // A click on line 3, column 4.
    s.click(w.client, 78 + 4 * 8 + 3, 198 - 22 * 3);
    EXPECT_EQ(windowEditor().line(), 3);
    EXPECT_EQ(windowEditor().column(), 4);
    // Clear Line, Clear ALL lines and Home Cursor.
    s.type("l", kCtrl);
    s.key(VirtualKey::Up);
    s.type("c", kCtrl);
    EXPECT_EQ(line(0), pad(""));
    EXPECT_EQ(line(1), pad(""));
    EXPECT_EQ(windowEditor().line(), 0);
}

TEST_F(CardWindowTest, APipeCannotReachACardLine)
{
    open();
    s.type("e", kCtrl);
    s.clearSounds();
    s.type("a|b");
    // The refused pipe neither changes the text nor moves the cursor, so the b replaces the d of
    // "Adams" and the rest stays.
    EXPECT_EQ(line(0), "abams" + pad("", 25));
    EXPECT_EQ(s.alarms(platform::AlarmKind::Warning), 1);
    platform::clipboard::setText("one|two\r\nthree");
    // Pasting drops the pipe without splitting the line, and it replaces the whole card: the saved
    // record below has no town any more.
    s.key(VirtualKey::Insert, kShift);
    EXPECT_EQ(line(0), pad("onetwo"));
    EXPECT_EQ(line(1), pad("three"));
    s.type("s", kCtrl);
    EXPECT_NE(fileBytes().find("onetwo|three|||||||\r\n"), std::string::npos);
    // The heading line keeps the pipe it may hold (it is no field).
    ASSERT_TRUE(s.chooseMenu(w.frame, kCmdEditHeadings));
    s.type("|");
    EXPECT_EQ(windowEditor().lines()[0], "|ame    ");
}

TEST_F(CardWindowTest, PasteReadsTheKindsOfClipboardText)
{
    open();
    struct Case {
        const char* name;
        std::string text;
        std::string first, second;
    };
    // A marker of 8 characters names the kind of text. The expected results show what is skipped
    // after it: 19 characters for a diary entry, 10 for a to-do item and none for a note.
    const std::string diaryHeader = "KestrelD" + std::string(19, '0');
    const Case cases[] = {
        {"diary", diaryHeader + "Meet Bob\r\nat noon", "Meet Bob", "at noon"},
        {"to-do", "KestrelT" + std::string(10, '1') + "Buy milk", "Buy milk", ""},
        {"note", "KestrelNnote text\r\n", "note text", ""},
        {"plain", "Plain text that is longer than thirty characters\r\nsecond", "Plain text that is longer than",
         "second"},
        {"line feeds alone", "one\ntwo", "onetwo", ""},
        {"plain lines", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni", "a", "b"},
    };
    // The cases are pasted into the same new card one after another. An empty second line is thus
    // also proof that the previous paste was cleared away.
    s.type("a", kCtrl);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::clipboard::setText(c.text);
        s.clearSounds();
        s.command(w.frame, kCmdPaste);
        EXPECT_EQ(line(0), pad(c.first));
        EXPECT_EQ(line(1), pad(c.second));
        EXPECT_EQ(s.alarms(platform::AlarmKind::Note), 1);
    }
    // Eight lines fit a card, so the ninth, "i", is dropped.
    EXPECT_EQ(line(7), pad("h"));
}

TEST_F(CardWindowTest, CopyThenPasteReproducesTheCard)
{
    // The House symbol's first glyph is a carriage return.
    open(kHeader + "Home \xFEH|0123|x    y|||||\r\n");
    s.key(VirtualKey::Insert, kCtrl);
    const auto copied = platform::clipboard::text();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->substr(0, 8), "KestrelM");
    // A copy is taken here because the Add command that follows leaves the browsing state.
    const CardLines before = windowCard();
    // The stored pair \xFE and H is shown as the two glyphs 0D and 0E. Pasting must not take the
    // 0D for a line end, nor shrink the blanks inside "x    y".
    EXPECT_EQ(before[0], pad("Home \x0D\x0E"));
    s.type("a", kCtrl);
    s.key(VirtualKey::Insert, kShift);
    for (int k = 0; k < kCardLines; ++k)
        EXPECT_EQ(line(k), before[k]) << k;
}

TEST_F(CardWindowTest, ANewFileLeadsThroughItsHeadingsIntoItsFirstCard)
{
    open();
    // The entry is turned into upper case and given the extension, so "work" becomes WORK.$$F.
    dialogs.answerDialog(kNamePanelId, platform::testing::DialogAnswer::type(kNamePanelEntry, "work", kPanelEnter));
    ASSERT_TRUE(s.chooseMenu(w.frame, kCmdCreate));
    EXPECT_EQ(windowStore().fileName(), "WORK.$$F");
    EXPECT_EQ(windowEditor().state(), EditState::NewFileHeadings);
    EXPECT_EQ(s.text(w.frame), "Mini-Base - WORK.$$F");
    s.type("Title");
    s.type("s", kCtrl);
    // Saving the headings of a new file goes straight on to its first card, in the Editing state
    // rather than Adding.
    EXPECT_EQ(windowEditor().state(), EditState::Editing);
    s.type("First card");
    s.type("s", kCtrl);
    EXPECT_EQ(windowEditor().state(), EditState::Browsing);
    // The header adds up to 180 characters: 64 of headings, 14 of layout and 102 blanks. Unlike a
    // file written with a blank layout area, a new one has the default layout stored.
    EXPECT_EQ(readFile(s.directory() / "WORK.$$F"), pad("Title", 64) + std::string(kDefaultLayout) +
                                                        std::string(102, ' ') + "|\r\n" + "First card||||||||\r\n");
    // A name in use creates nothing, and the loaded file stays.
    dialogs.answerDialog(kNamePanelId, platform::testing::DialogAnswer::type(kNamePanelEntry, "phones", kPanelEnter));
    dialogs.answerMessage("already being used", platform::MessageBoxResult::Enter);
    ASSERT_TRUE(s.chooseMenu(w.frame, kCmdCreate));
    // The refused name leaves the window on the file loaded before, in the browsing state.
    EXPECT_EQ(windowStore().fileName(), "WORK.$$F");
    EXPECT_EQ(windowEditor().state(), EditState::Browsing);
    EXPECT_TRUE(dialogs.allAnswered());
    // Next File goes round the files.
    s.command(w.frame, kCmdNextFileButton, platform::CommandSource::PushButton);
    const std::string next = windowStore().fileName();
    s.command(w.frame, kCmdNextFileButton, platform::CommandSource::PushButton);
    // The directory holds two files, so a second step must move on from the one the first step
    // reached.
    EXPECT_NE(windowStore().fileName(), next);
}

TEST_F(CardWindowTest, DeleteAsksFirstAndKeepsACurrentCard)
{
    open();
    // With three cards one page down reaches the last, Smith.
    s.key(VirtualKey::PageDown);
    EXPECT_EQ(line(0), pad("Smith"));
    dialogs.answerMessage("Delete the current record?", platform::MessageBoxResult::No);
    ASSERT_TRUE(s.chooseMenu(w.frame, kCmdDelete));
    EXPECT_EQ(windowStore().cardCount(), 3);
    dialogs.answerMessage("Delete the current record?", platform::MessageBoxResult::Yes);
    ASSERT_TRUE(s.chooseMenu(w.frame, kCmdDelete));
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(windowStore().cardCount(), 2);
    // Smith was last in the sort order, so the card before it becomes current.
    EXPECT_EQ(line(0), pad("Jones"));
    // The remaining records are unchanged byte for byte. They keep the seven pipes the test wrote,
    // where a record saved by the editor has eight.
    EXPECT_EQ(fileBytes(), kHeader + "Adams|0171 222|Bath|||||\r\n" + "Jones|||||||\r\n");
}

TEST_F(CardWindowTest, NoModemOffersTheDesktopTelephoneProgram)
{
    open();
    // The port name is mapped to a path that does not exist, so opening the modem fails and the
    // offer of the telephone program follows.
    platform::profile::writeString(platform::kDeviceSection, "COM1", "/nonexistent/modem");
    std::vector<std::vector<std::string>> started;
    ProgramStarter previous = telStarter();
    // Records the arguments instead of starting a program. The starter is shared by the whole
    // process and this one refers to a local variable, so the previous one has to be put back
    // before the test ends.
    telStarter() = [&](std::string_view, const std::vector<std::string>& arguments) {
        started.push_back(arguments);
        return platform::StartStatus::Ok;
    };
    s.key(VirtualKey::PageDown);  // Smith: (0123) 456-789
    // The answers are queued in the order the windows appear: the dial panel, the error about the
    // port, then the offer.
    dialogs.answerDialog(kDialPanelId, platform::testing::DialogAnswer::press(kPanelEnter));
    dialogs.answerMessage("E R R O R", platform::MessageBoxResult::Ok);
    dialogs.answerMessage("telephone program", platform::MessageBoxResult::Yes);
    s.type("d", kCtrl);
    telStarter() = previous;
    EXPECT_TRUE(dialogs.allAnswered());
    ASSERT_EQ(started.size(), 1u);
    // The brackets, the blank and the dash of the number on the card are left out of the address.
    EXPECT_EQ(started[0], std::vector<std::string>{"tel:0123456789"});
    const auto boxes = dialogs.messageBoxes();
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("DosOpen for Comm Port"), std::string::npos);

    // A card without numbers says so and dials nothing.
    s.key(VirtualKey::Up);  // Jones
    dialogs.answerMessage("No telephone numbers", platform::MessageBoxResult::Enter);
    s.type("d", kCtrl);
    EXPECT_TRUE(dialogs.allAnswered());
}

}  // namespace
}  // namespace minibase

namespace minibase {
namespace {

// Checks the command line on its own, without a session or a window.
TEST(ScanArgumentsTest, MiniBaseArguments)
{
    struct Case {
        std::vector<std::string> arguments;
        bool minimised;
        std::optional<std::string> file;
    };
    // A name has 1 to 8 characters, since "/M:" takes 3 of the 4 to 11 allowed. The last case
    // shows that the two results are kept apart: a later "/M" overrides the minimised start but
    // leaves the file named earlier.
    const Case cases[] = {
        {{}, false, std::nullopt},
        {{"/M"}, false, std::nullopt},
        {{"/m"}, true, std::nullopt},
        {{"/M:phones"}, false, "PHONES.$$F"},
        {{"/m:a"}, true, "A.$$F"},
        {{"/M:"}, false, std::nullopt},           // 3 characters: no name
        {{"/M:abcdefghi"}, false, std::nullopt},  // 12 characters: no name
        {{"/S:sheet", "/x", "/M:cards"}, false, "CARDS.$$F"},
        {{"/m:one", "/M"}, false, "ONE.$$F"},
    };
    for (const Case& c : cases) {
        const StartOptions o = scanArguments(c.arguments);
        // The arguments are printed on failure, because the cases share these two lines.
        EXPECT_EQ(o.minimised, c.minimised) << testing::PrintToString(c.arguments);
        EXPECT_EQ(o.fileName, c.file) << testing::PrintToString(c.arguments);
    }
}

TEST_F(CardWindowTest, SavedPositionAndTheMinimisedWindow)
{
    open();
    ASSERT_TRUE(s.chooseMenu(w.frame, kCmdSavePosition));
    const auto stored = platform::profile::queryString("Kestrel", "MBasePos");
    ASSERT_TRUE(stored);
    const auto at = s.position(w.frame);
    ASSERT_TRUE(at);
    // The entry begins with x and y, followed by further text. The inner find gives the first
    // blank and the outer one the second, so the part before it is "x y".
    EXPECT_EQ(stored->substr(0, stored->find(' ', stored->find(' ') + 1)),
              std::to_string(at->x) + " " + std::to_string(at->y));
    EXPECT_TRUE(buttonVisible(kCmdAddButton));
    platform::minimiseWindow(w.frame);
    s.pump();
    // The buttons are hidden while the window is an icon and return when it is restored.
    EXPECT_FALSE(buttonVisible(kCmdAddButton));
    platform::restoreWindow(w.frame);
    s.pump();
    EXPECT_TRUE(buttonVisible(kCmdAddButton));
}

}  // namespace
}  // namespace minibase
