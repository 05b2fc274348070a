// The sheet window's commands through the test driver: the save question
// before New, Load and closing, the two saves and the name panel, the
// open panel, the command line's file, the recalculations, printing and
// spooling both layouts, help, About and the saved position.
#include "minispread/window/tests/window_test_support.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/message_box.h"
#include "platform/os/devices.h"
#include "platform/os/profile.h"
#include "platform/win/frame.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

namespace minispread::testing {
namespace {

using platform::MessageBoxResult;
using platform::VirtualKey;
using platform::testing::DialogAnswer;
using platform::testing::kCtrl;

// Just the first line of the question, enough for the test driver to recognise the message box.
// Each test queues its answers before the key or command that opens the box or panel, and
// allAnswered() then shows that they were really used.
constexpr const char* kQuestion = "SpreadSheet has changed.";

// The 53-byte file of a sheet whose only entry is A1.
std::string singleCellFile(std::string_view value)
{
    // The header holds the last column and last row, both 0 for A1, in 9 bytes with its line end.
    // The value takes 8 + 3 bytes and the blank formula 30 + 3, which makes 53.
    return std::string(" 0  0 |\r\n") + pad(value, 8) + "|\r\n" + pad("", 30) + "|\r\n";
}

// Cancel must stop New before anything is cleared: the value stays and the sheet still counts as
// modified, so the question would come again.
TEST_F(SheetWindowTest, SaveQuestionCancelKeepsTheSheet)
{
    s.type("1\r");
    dialogs.answerMessage(kQuestion, MessageBoxResult::Cancel);
    s.type("n", kCtrl);
    // An ASSERT, because the next line indexes the list.
    ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
    const auto question = dialogs.messageBoxes()[0];
    EXPECT_EQ(question.title, "Mini-Spread");
    EXPECT_EQ(question.buttons, platform::MessageBoxButtons::YesNoCancel);
    EXPECT_EQ(question.icon, platform::MessageBoxIcon::Question);
    // The text is stored with a ^ between its two sentences, and the box gets a carriage return
    // there; the sentence has 24 characters, so the 25th is the return.
    EXPECT_EQ(question.text.substr(0, 25), "SpreadSheet has changed.\r");
    EXPECT_EQ(value(0, 0), "       1");
    EXPECT_TRUE(windowSheet().sheetModified());
}

// No drops the changes, and New then has to put back the view, the scroll bar and the input line
// as well as the cells.
TEST_F(SheetWindowTest, SaveQuestionNoClearsTheSheetAndAnUnchangedSheetIsNotAsked)
{
    // Tab, Insert and seven moves right take the window away from its starting state; the moves
    // pass the six visible columns, so the view scrolls too. Without this the checks for zero and
    // Value mode below would prove nothing.
    s.type("\t");
    press(VirtualKey::Insert);
    press(VirtualKey::Right, {}, 7);
    s.type("1\r");
    dialogs.answerMessage(kQuestion, MessageBoxResult::No);
    s.type("N", kCtrl);
    EXPECT_EQ(value(6, 0), "        ");
    EXPECT_FALSE(windowSheet().sheetModified());
    EXPECT_EQ(currentColumn(), 0);
    EXPECT_EQ(windowView().columnScroll(), 0);
    // The scroll bar keeps a position of its own, so it is checked apart from the view's scroll.
    EXPECT_EQ(platform::scrollPos(platform::windowFromId(w.client, 492)), 0);
    EXPECT_EQ(mode(), InputMode::Value);
    EXPECT_FALSE(windowInputLine().insertMode());
    // The count stays at 1, the box answered above, because clearing also reset the modified
    // state.
    s.type("n", kCtrl);  // nothing to ask now
    EXPECT_EQ(dialogs.messageBoxes().size(), 1u);
}

TEST_F(SheetWindowTest, SaveQuestionYesOnANewSheetNamesTheFile)
{
    s.type("12\r");
    dialogs.answerMessage(kQuestion, MessageBoxResult::Yes);
    // The sheet has no name yet, so Yes leads on to the name panel before anything is written; the
    // typed name is put in upper case and given the extension.
    dialogs.answerDialog(kNamePanelId, DialogAnswer::type(kNamePanelEntry, "budget", kPanelEnter));
    s.type("n", kCtrl);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(readFile(s.directory() / "BUDGET.$$S"), singleCellFile("      12"));
    // New then empties the sheet and its name.
    EXPECT_EQ(value(0, 0), "        ");
    // The name goes with the contents; otherwise the next save would write over BUDGET.$$S without
    // asking.
    EXPECT_EQ(windowSheet().sheetFileName(), "");
    EXPECT_EQ(s.text(w.frame), "Mini-Spread");
}

// New may go on after Yes only if the save really took place. Two ways of not saving are tried, a
// cancelled name panel and a name already in use, and after both the sheet must be intact and
// still modified.
TEST_F(SheetWindowTest, SaveQuestionYesWhoseSaveDidNotHappenKeepsTheSheet)
{
    writeFile(s.directory() / "TAKEN.$$S", "x");
    s.type("12\r");
    dialogs.answerMessage(kQuestion, MessageBoxResult::Yes);
    dialogs.answerDialog(kNamePanelId, DialogAnswer::press(kPanelCancel));
    s.type("n", kCtrl);
    dialogs.answerMessage(kQuestion, MessageBoxResult::Yes);
    dialogs.answerDialog(kNamePanelId, DialogAnswer::type(kNamePanelEntry, "taken", kPanelEnter));
    dialogs.answerMessage("already being used", MessageBoxResult::Enter);
    s.type("n", kCtrl);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(value(0, 0), "      12");
    EXPECT_TRUE(windowSheet().sheetModified());
    // The file that already had the name is not overwritten.
    EXPECT_EQ(readFile(s.directory() / "TAKEN.$$S"), "x");
}

// The close message is only posted, so nothing happens until pump() runs the queue. After Cancel
// the same message can be sent again and asks again, since the sheet is still modified.
TEST_F(SheetWindowTest, ClosingAModifiedSheetAsksAndCancelKeepsItRunning)
{
    s.type("1\r");
    dialogs.answerMessage(kQuestion, MessageBoxResult::Cancel);
    platform::postMessage(w.client, platform::Msg::Close);
    s.pump();
    EXPECT_FALSE(s.quitSeen());
    EXPECT_TRUE(platform::isWindow(w.frame));
    EXPECT_EQ(value(0, 0), "       1");
    dialogs.answerMessage(kQuestion, MessageBoxResult::No);
    platform::postMessage(w.client, platform::Msg::Close);
    s.pump();
    EXPECT_TRUE(s.quitSeen());
}

TEST_F(SheetWindowTest, SavingNamesTheSheetOnceAndRefusesANameInUse)
{
    s.type("12\r");
    // The empty name is refused inside the panel, so the next queued answer supplies the usable
    // one; the single warning alarm below counts this refusal.
    dialogs.answerDialog(kNamePanelId, DialogAnswer::type(kNamePanelEntry, "", kPanelEnter));  // beeps, stays
    dialogs.answerDialog(kNamePanelId, DialogAnswer::type(kNamePanelEntry, "Work1", kPanelEnter));
    s.type("s", kCtrl);  // Save to Current File on a new sheet
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(s.alarms(platform::AlarmKind::Warning), 1);
    EXPECT_EQ(s.text(w.frame), "Mini-Spread - WORK1.$$S");
    EXPECT_EQ(readFile(s.directory() / "WORK1.$$S"), singleCellFile("      12"));
    EXPECT_FALSE(windowSheet().sheetModified());
    // Saved again under its name, without a panel; the line still holds
    // what was typed, the cursor at its start.
    s.type("7\r");
    // The 7 replaces the 1 of the typed "12", which gives 72, stored right-aligned in 8 positions.
    s.type("S", kCtrl);
    EXPECT_EQ(readFile(s.directory() / "WORK1.$$S"), singleCellFile("      72"));
    dialogs.answerDialog(kNamePanelId, DialogAnswer::type(kNamePanelEntry, "work1", kPanelEnter));
    dialogs.answerMessage("Sorry, that File Name is already being used!", MessageBoxResult::Enter);
    // This command asks for a name even though the sheet has one. "work1" becomes WORK1.$$S, which
    // exists, so it is refused although it is the sheet's own file.
    s.command(w.frame, kCmdSaveNew);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(windowSheet().sheetFileName(), "WORK1.$$S");
}

// The files are created out of alphabetical order so that the sorting shows, and the list gives
// names without their extension.
TEST_F(SheetWindowTest, OpenPanelListsSortedSheetsAndLoadsThePickedOne)
{
    writeFile(s.directory() / "ZED.$$S", singleCellFile("zed"));
    // Last column 1 and last row 2 make 2 x 3 = 6 cells: six values, then six formula records of
    // 30 + 3 bytes. The 42 is the last value and so belongs to B3.
    writeFile(s.directory() / "MID.$$S", " 1  2 |\r\n" + pad("", 8) + "|\r\n" + pad("", 8) + "|\r\n" + pad("", 8) +
                                             "|\r\n" + pad("", 8) + "|\r\n" + pad("", 8) + "|\r\n" +
                                             pad("      42", 8) + "|\r\n" + std::string(6 * 33, ' '));
    writeFile(s.directory() / "ALPHA.$$S", singleCellFile("alpha"));
    // Has another extension and must not appear in the list.
    writeFile(s.directory() / "NOTES.$N$", "");
    // Moves the current cell and scrolls the view, so that the return to A1 after the load can be
    // seen.
    press(VirtualKey::Right, {}, 7);
    std::vector<std::string> listed;
    bool stayedOpen = false;
    // The panel is worked from inside the callback because its list can only be read while it is
    // open. An empty dialogResult() means that it has not been closed.
    dialogs.answerDialog(kOpenPanelId, DialogAnswer::run([&](platform::Hwnd dlg) {
                             listed = platform::listItems(platform::dialogItem(dlg, kOpenPanelList));
                             platform::testing::pressButton(dlg, kPanelEnter);  // nothing selected: nothing happens
                             stayedOpen = !platform::dialogResult(dlg);
                             // Index 1 of the sorted list is MID.
                             platform::testing::selectItem(dlg, kOpenPanelList, 1);
                             platform::testing::pressButton(dlg, kPanelEnter);
                         }));
    s.type("o", kCtrl);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(listed, (std::vector<std::string>{"ALPHA", "MID", "ZED"}));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(s.text(w.frame), "Mini-Spread - MID.$$S");
    EXPECT_EQ(value(1, 2), "      42");
    EXPECT_EQ(windowSheet().lastColumn(), 1);
    EXPECT_EQ(currentColumn(), 0);  // A1 in the corner after a load
    EXPECT_EQ(windowView().columnScroll(), 0);
    // Cancel loads nothing.
    dialogs.answerDialog(kOpenPanelId, DialogAnswer::press(kPanelCancel));
    s.type("o", kCtrl);
    EXPECT_EQ(windowSheet().sheetFileName(), "MID.$$S");
}

// Recalculation passes over the cells once in a fixed order, so a formula that reads a cell
// reached later gets that cell's old value. The chain A1, A2 = A1+1, A3 = A2*10 and later B1 = A2
// makes the order visible.
TEST_F(SheetWindowTest, RecalculationsFollowTheirOrderAndRefillTheValueLine)
{
    s.type("1\r");
    press(VirtualKey::Down);
    s.type("\tA1+1\r");
    press(VirtualKey::Down);
    s.type("\tA2*10\r");
    EXPECT_EQ(value(0, 2), "      20");
    s.type("h", kCtrl);
    // Committing a value does not recalculate the cells that depend on it: with A1 at 5, A2 still
    // shows 2.
    s.type("5\r");
    s.command(w.frame, kCmdRecalcCurrent);  // A1 has no formula: nothing
    EXPECT_EQ(value(0, 1), "       2");
    press(VirtualKey::Down);
    // A2 becomes 5 + 1 = 6, but A3 is not touched and keeps 20.
    s.command(w.frame, kCmdRecalcCurrent);  // A2 alone
    EXPECT_EQ(value(0, 1), "       6");
    EXPECT_EQ(value(0, 2), "      20");
    // Going down column A, A2 gives 6 and then A3 gives 60 in the same pass.
    s.type("c", kCtrl);  // columns first
    EXPECT_EQ(value(0, 2), "      60");
    // B1 reads A2: the rows-first order reaches B1 before A2.
    press(VirtualKey::Up);
    press(VirtualKey::Right);
    s.type("\tA2\r");
    EXPECT_EQ(value(1, 0), "       6");
    press(VirtualKey::Left);
    s.type("9\r");
    s.type("77");  // typing that the recalculation replaces
    // With A1 at 9, row 1 comes first and B1 copies the old 6 from A2; then A2 becomes 10 and A3
    // 100.
    s.type("R", kCtrl);
    EXPECT_EQ(value(1, 0), "       6");
    EXPECT_EQ(value(0, 1), "      10");
    EXPECT_EQ(value(0, 2), "     100");
    // The uncommitted 77 is gone: the line is filled again from the stored value of the current
    // cell, A1.
    EXPECT_EQ(line(), "       9");
    // Now column A is finished before column B, so B1 reads the new 10.
    s.type("C", kCtrl);
    EXPECT_EQ(value(1, 0), "      10");
    EXPECT_TRUE(windowSheet().sheetModified());
}

// What the default control strings put around the two layouts.
const std::string kWidePrologue = "\x0F\r\n";
// The pair encloses the sheet layout only; the cell data is written without it.
const std::string kWideEpilogue = "\x12\r\n";

// The layout ends at the last used column and row, here B2. Each cell takes a blank and 8
// positions, and the empty cells A2 and B1 are printed as blanks to keep the columns in line.
TEST_F(SheetWindowTest, SpoolingWritesBothLayoutsOfASmallSheet)
{
    s.type("12\r");
    press(VirtualKey::Right);
    press(VirtualKey::Down);
    s.type("\tA1/4\r");
    ASSERT_TRUE(s.chooseMenu(w.frame, kCmdSpoolSheet));
    // The gap after "Mini-Spread:" is where the name of a named sheet would stand.
    const std::string sheet = kWidePrologue + "Mini-Spread:  at 00:00:00 on  1 January 2000\r\n\r\n" +
                              "         A        B    \r\n"
                              "   \xDA \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4 \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4 \r\n"
                              "1  \xB3       12         \r\n"
                              "2  \xB3                 3\r\n" +
                              kWideEpilogue;
    EXPECT_EQ(readFile(s.directory() / "KSTSPOOL.$$$"), sheet);
    ASSERT_TRUE(s.chooseMenu(w.frame, kCmdSpoolCellData));
    // Empty cells are left out. B2 appears twice, once with its value 12 / 4 = 3 and once with its
    // formula padded to 30 positions; A1 has no formula and gets one line.
    const std::string cellData = "\r\nMini-Spread:  (Formula) at 00:00:00 on  1 January 2000\r\n\r\n"
                                 "A1 :       12\r\n"
                                 "B2 :        3\r\n"
                                 "B2 : " +
                                 pad("A1/4", 30) + "\r\n\r\n";
    // The second job is added to the end of the spool file and the first stays as it was.
    EXPECT_EQ(readFile(s.directory() / "KSTSPOOL.$$$"), sheet + cellData);
}

TEST_F(SheetWindowTest, PrintingGoesToThePrinterAndAFailureIsShown)
{
    const std::string printed = (s.directory() / "printer.out").string();
    // The profile directs the printer port to a file, so the test can read what was printed. The
    // entry is changed again below and the next print follows it, with no new window needed.
    ASSERT_TRUE(platform::profile::writeString(platform::kDeviceSection, "LPT1", printed));
    s.type("x\r");
    ASSERT_TRUE(s.chooseMenu(w.frame, kCmdPrintCellData));
    // Text is stored left-aligned, unlike numbers, so x is followed by seven blanks.
    EXPECT_EQ(readFile(printed),
              "\r\nMini-Spread:  (Formula) at 00:00:00 on  1 January 2000\r\n\r\nA1 : x       \r\n\r\n");
    // A folder cannot take a print job.
    std::filesystem::create_directory(s.directory() / "nowhere");
    ASSERT_TRUE(platform::profile::writeString(platform::kDeviceSection, "LPT1", (s.directory() / "nowhere").string()));
    dialogs.answerMessage("Error Opening Print File!", MessageBoxResult::Enter);
    ASSERT_TRUE(s.chooseMenu(w.frame, kCmdPrintSheet));
    // One box in all also shows that the successful print above reported nothing.
    ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
    EXPECT_EQ(dialogs.messageBoxes()[0].title, "Mini-Spread");
    EXPECT_EQ(dialogs.messageBoxes()[0].icon, platform::MessageBoxIcon::Warning);
}

TEST_F(SheetWindowTest, HelpAboutAndSavePosition)
{
    dialogs.answerMessage("The following can used in a formula:-", MessageBoxResult::Enter);
    s.key(VirtualKey::F1);
    ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
    const auto help = dialogs.messageBoxes()[0];
    EXPECT_EQ(help.title, "Mini-Spread");
    EXPECT_EQ(help.buttons, platform::MessageBoxButtons::Enter);
    // The two carriage returns show that the line breaks of the help text reach the box.
    EXPECT_NE(help.text.find("formula:-\r\r(a) Operators"), std::string::npos);

    std::string version;
    dialogs.answerDialog(kAboutDialogId, DialogAnswer::run([&](platform::Hwnd dlg) {
                             // If the item were missing, the empty text would fail the comparison
                             // below instead of stopping the test inside the open panel.
                             version = platform::itemText(dlg, 283).value_or("");
                             platform::testing::pressButton(dlg, 1);
                         }));
    ASSERT_TRUE(platform::chooseMenuItem(platform::systemMenu(w.frame), kCmdAbout));
    s.pump();
    EXPECT_EQ(version, "Version 1.21");

    // With the move flag alone the zero width and height are not applied.
    platform::setWindowPos(w.frame, platform::kZTop, 30, 40, 0, 0, platform::kSwpMove);
    ASSERT_TRUE(platform::chooseMenuItem(platform::systemMenu(w.frame), kCmdSavePosition));
    s.pump();
    const auto saved = platform::profile::queryString("Kestrel", "SpreadPos");
    ASSERT_TRUE(saved);
    // Only the x and y at the front are compared; the size and icon position follow them in the
    // string.
    EXPECT_EQ(saved->substr(0, 6), "30 40 ");
    // The end of the session stores it too.
    platform::setWindowPos(w.frame, platform::kZTop, 50, 60, 0, 0, platform::kSwpMove);
    platform::sendSaveApplication();
    s.pump();
    EXPECT_EQ(platform::profile::queryString("Kestrel", "SpreadPos").value_or("").substr(0, 6), "50 60 ");
}

// These start-up tests build their own session instead of using the fixture, because the file and
// the profile must be in place before createSheetWindow() reads them.
TEST(SheetStartUp, CommandLineFileIsLoadedAndLowerCaseStartsAsAnIcon)
{
    platform::testing::Session s;
    writeFile(s.directory() / "PLAN.$$S", singleCellFile("plan"));
    // In order: the position 100, 120, the size 600 by 500 and the icon position 40, 8.
    ASSERT_TRUE(platform::profile::writeString("Kestrel", "SpreadPos", "100 120 600 500 40 8"));
    const SheetWindow w = createSheetWindow(scanArguments({"/s:plan"}));
    ASSERT_TRUE(w.frame);
    s.pump();
    EXPECT_TRUE(s.minimised(w.frame));
    EXPECT_EQ(platform::iconPosition(w.frame), (platform::Point{40, 8}));
    // The cursor timer does not run while the window is an icon.
    EXPECT_FALSE(platform::timerRunning(w.client, kCursorTimer));
    EXPECT_EQ(windowSheet().cell(0, 0).value(), "plan    ");
    EXPECT_EQ(s.text(w.frame), "Mini-Spread - PLAN.$$S");
    platform::restoreWindow(w.frame);
    s.pump();
    const auto client = platform::windowRect(w.client);
    ASSERT_TRUE(client);
    EXPECT_EQ(client->width(), 494);  // the stored size does not count
    const auto pos = s.position(w.frame);
    ASSERT_TRUE(pos);
    // The position is taken from the profile even though the size beside it is ignored.
    EXPECT_EQ(pos->x, 100);
}

TEST(SheetStartUp, ColoursComeFromTheProfile)
{
    platform::testing::Session s;
    // Field 4 "Input Area Background" pink, field 35 "MiniSpread Current
    // Cell" red.
    std::string colours;
    // Builds all 54 fields, separated by blanks, since a colour is found by its place in the
    // string; the fields not under test get -1.
    for (int field = 1; field <= 54; ++field) {
        const int value = field == 4 ? 3 : field == 35 ? 2 : field == 1 ? 10 : -1;
        colours += (field > 1 ? " " : "") + std::to_string(value);
    }
    ASSERT_TRUE(platform::profile::writeString("Kestrel", "Colours", colours));
    const SheetWindow w = createSheetWindow({});
    ASSERT_TRUE(w.frame);
    s.pump();
    // Both points lie in the first row of the view. A1 is the current cell at start and takes the
    // highlight colour, while its neighbour B1 shows the plain input background.
    EXPECT_EQ(s.colour(w.client, 32, 210), 2);   // A1, highlighted
    EXPECT_EQ(s.colour(w.client, 104, 210), 3);  // B1
    EXPECT_EQ(s.colour(w.client, 0, 0), 10);
}

// A name that cannot be loaded must not stay with the sheet: the window still opens, with the
// plain title and no file name, so a later save asks for one.
TEST(SheetStartUp, AMissingCommandLineFileStartsANewSheet)
{
    platform::testing::Session s;
    const SheetWindow w = createSheetWindow(scanArguments({"/S:NOFILE"}));
    ASSERT_TRUE(w.frame);
    s.pump();
    EXPECT_FALSE(s.minimised(w.frame));
    EXPECT_EQ(s.text(w.frame), "Mini-Spread");
    EXPECT_EQ(windowSheet().sheetFileName(), "");
}

}  // namespace
}  // namespace minispread::testing
