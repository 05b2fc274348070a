// The to-do window through the test driver: typing through the line
// editor into the 9700-byte file, the list kept across openings, the
// questions (729, 730, 774), Copy to Diary, the sort panel and the marks.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/settings/program_settings.h"
#include "organiser/startup/main_diary.h"
#include "organiser/startup/main_state.h"
#include "organiser/todolist/todo_window.h"
#include "organiser/todolist/todo_window_state.h"
#include "platform/os/devices.h"
#include "platform/os/profile.h"
#include "platform/testing/dialog_script.h"
#include "platform/testing/session.h"
#include "platform/win/window.h"

namespace organiser {
namespace {

using platform::MessageBoxResult;
using platform::VirtualKey;
using platform::testing::DialogAnswer;
using platform::testing::DialogScript;
using platform::testing::Session;

// Read in binary mode, since the tests compare exact sizes and line endings. A missing file gives
// an empty string.
std::string readFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string trimmed(std::string_view s)
{
    const std::size_t end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

class ToDoWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        todo::forget();
        // Sort by priority alone with completed tasks left in place; the blank defaults below mean
        // no start time and no tune for Copy to Diary.
        mainState().toDoSort = "0330";
        mainState().toDoDefaults = "   ";
        openToDoWindow('T');
        // The waiting messages are handled before the client window is taken from the state.
        s.pump();
        client = todo::state().client;
        ASSERT_TRUE(client);
    }
    void TearDown() override { todo::forget(); }
    ToDoList& list() { return todo::state().list; }
    // Writes straight into the record, past the line editor: nothing is validated or redrawn and
    // the list does not count as changed. A test that needs the save question calls changedList()
    // itself. The date must already be in the YY-MM-DD form these tests run with.
    void setRow(int row, const char* priority, const char* date, const char* description)
    {
        ToDoRecord& r = list()[row];
        r.blank();
        std::memcpy(r.bytes, priority, std::strlen(priority));
        std::memcpy(r.bytes + 2, date, std::strlen(date));
        std::memcpy(r.bytes + 10, description, std::strlen(description));
    }
    Session s;
    DialogScript dialogs;
    platform::Hwnd client;
};

TEST_F(ToDoWindowTest, TypedTaskIsSavedAndShownAgainAfterReopening)
{
    s.type("1", {}, client);
    s.key(VirtualKey::Tab);
    // Six digits are enough, as the cursor passes over the separator positions.
    s.type("261224");  // the cursor is then on the description
    s.type("Wrap presents");
    s.key(VirtualKey::Enter);  // the date is checked and gets its separators
    // The priority is at byte 0, the date at 2 and the description at 10. The dashes were put in
    // by the validation that Enter set off.
    EXPECT_EQ(std::string(list()[0].bytes, 10), "1 26-12-24");
    EXPECT_EQ(todo::state().editor.row(), 1);

    s.type("s", platform::testing::kCtrl);  // Save to Current File
    const std::string bytes = readFile("KESTREL.$T$");
    ASSERT_EQ(bytes.size(), 9700u);
    EXPECT_EQ(bytes.substr(0, 23), "1 26-12-24Wrap presents");
    EXPECT_EQ(s.text(todo::state().frame), "ToDo-List - KESTREL.$T$");

    s.command(client, 611 /* Exit */);
    EXPECT_FALSE(toDoWindowOpen());
    // Saving cleared the changed flag, so Exit asks nothing.
    EXPECT_TRUE(dialogs.shown().empty());
    openToDoWindow('T');
    s.pump();
    EXPECT_EQ(trimmed(list()[0].description()), "Wrap presents");
}

TEST_F(ToDoWindowTest, InvalidDateKeepsTheCursorOnTheRow)
{
    // Answers are laid down before the key or command that opens the box, because the box is modal
    // and the call does not return until it is answered.
    dialogs.answerMessage("Please correct invalid Date Field", MessageBoxResult::Ok);
    s.key(VirtualKey::Tab, {}, client);
    s.type("261324");  // month 13
    s.key(VirtualKey::Down);
    // The row is not left, and the cursor is put at position 2, the first character of the date.
    EXPECT_EQ(todo::state().editor.row(), 0);
    EXPECT_EQ(todo::state().editor.position(), 2);
    ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
    // The format named in the message follows the date order and separator in force.
    EXPECT_EQ(dialogs.messageBoxes()[0].text, "Please correct invalid Date Field. Correct format is Blank or YY-MM-DD");
    EXPECT_EQ(dialogs.messageBoxes()[0].title, "ToDo-List");
}

TEST_F(ToDoWindowTest, InsertLineBeforeOnAFullList)
{
    for (int i = 0; i < kToDoRows; ++i)
        setRow(i, "", "", ("task " + std::to_string(i + 1)).c_str());
    dialogs.answerMessage("ToDo-List Full", MessageBoxResult::No);
    // Insert Line before Cursor-Line, from row 0. The last row is occupied, which is what raises
    // the question; No leaves the list as it was.
    s.command(client, 480);
    EXPECT_EQ(trimmed(list()[49].description()), "task 50");
    dialogs.answerMessage("ToDo-List Full", MessageBoxResult::Yes);
    s.command(client, 480);
    // After Yes a blank row opens at 0, the other rows move down one, and "task 50" drops off the
    // end.
    EXPECT_EQ(trimmed(list()[0].description()), "");
    EXPECT_EQ(trimmed(list()[1].description()), "task 1");
    EXPECT_EQ(trimmed(list()[49].description()), "task 49");
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_TRUE(todo::state().changed);
}

TEST_F(ToDoWindowTest, CopyToDiary)
{
    mainDiary().buildIndex();
    setRow(0, "1", "", "no date");
    // Earlier sounds are discarded, so the count below is that of this one command.
    s.clearSounds();
    s.command(client, 606);
    EXPECT_EQ(s.alarms(platform::AlarmKind::Warning), 1);
    EXPECT_FALSE(std::filesystem::exists("KESTREL.$D$"));

    setRow(0, "1", "26-12-24", "dated");
    // The menu's id this time; with date and description present the copy goes through.
    s.command(client, 545);
    EXPECT_EQ(s.alarms(platform::AlarmKind::Note), 1);
    const std::string diary = readFile("KESTREL.$D$");
    ASSERT_EQ(diary.size(), 213u);
    // The diary writes its date with slashes, although the task holds it with dashes.
    EXPECT_EQ(diary.substr(0, 9), "26/12/24 ");
    EXPECT_EQ(diary.substr(28, 5), "dated");
    // The new entry is in the diary's index at once, without building it again.
    EXPECT_EQ(mainDiary().index().entriesOn(24, 12, 2026).size(), 1u);
}

TEST_F(ToDoWindowTest, ClosingAsksAndNoDropsTheChanges)
{
    setRow(0, "1", "", "kept on disk");
    s.command(client, 478);
    setRow(0, "1", "", "dropped");
    // setRow does not set the changed flag, and without it Exit would close without a question.
    todo::changedList();
    dialogs.answerMessage("ToDo-List has changed", MessageBoxResult::Cancel);
    s.command(client, 611);
    // Cancel keeps the window and the changes, so the same command can ask a second time.
    EXPECT_TRUE(toDoWindowOpen());
    dialogs.answerMessage("ToDo-List has changed", MessageBoxResult::No);
    s.command(client, 611);
    EXPECT_FALSE(toDoWindowOpen());
    // The list outlives the window. No reads it back from the file, so the next opening does not
    // show the dropped text.
    EXPECT_EQ(trimmed(list()[0].description()), "kept on disk");
    // With the window closed and nothing changed, settling has nothing to ask.
    EXPECT_TRUE(settleToDoWindow());
}

// kssync replaces the file while the list is open: a save would drop the
// tasks it wrote, so it is refused until the list is read again.
TEST_F(ToDoWindowTest, ASaveOverAFileReplacedElsewhereIsRefused)
{
    setRow(0, "1", "", "mine");
    todo::changedList();
    // This save notes the file's stamp, against which the later one is compared.
    ASSERT_TRUE(todo::saveFile());
    ToDoList theirs;
    clearToDoList(theirs);
    std::memcpy(theirs[0].bytes + 10, "from the server", 15);
    // Calling saveToDoFile directly goes round noteFileStamp, so the window's stamp is out of
    // date, just as after a write by another program.
    ASSERT_EQ(saveToDoFile("KESTREL.$T$", theirs), ToDoFileStatus::Ok);
    const std::string written = readFile("KESTREL.$T$");

    setRow(1, "2", "", "typed meanwhile");
    todo::changedList();
    dialogs.answerMessage("The ToDo file was changed by another program", MessageBoxResult::Enter);
    EXPECT_FALSE(todo::saveFile());
    // The refused save leaves both sides intact: their file on disk and the typed row in the list.
    EXPECT_EQ(readFile("KESTREL.$T$"), written);
    EXPECT_EQ(trimmed(list()[1].description()), "typed meanwhile");
    // Closed without saving and opened again, the list shows their task,
    // and saves again.
    dialogs.answerMessage("ToDo-List has changed", MessageBoxResult::No);
    s.command(client, 611);
    openToDoWindow('T');
    s.pump();
    EXPECT_EQ(trimmed(list()[0].description()), "from the server");
    // Answering No read the file again and noted its new stamp, so this save is accepted.
    EXPECT_TRUE(todo::saveFile());
    // The refusal and the closing question; the last save raised no box.
    EXPECT_EQ(dialogs.messageBoxes().size(), 2u);
}

TEST_F(ToDoWindowTest, SortPanelNoneDisablesTheThirdFieldAndGoSorts)
{
    setRow(0, "2", "", "b");
    setRow(1, "1", "", "a");
    // Each answer runs once the panel has handled what the one before did.
    dialogs.answerDialog(298, DialogAnswer::run([](platform::Hwnd dlg) {
                             platform::testing::clickButton(dlg, 302);  // first field: date
                             // Choosing none in the second field disables the third and clears its
                             // buttons.
                             platform::testing::clickButton(dlg, 307);  // second: none
                         }));
    dialogs.answerDialog(298, DialogAnswer::run([](platform::Hwnd dlg) {
                             EXPECT_FALSE(platform::testing::controlState(dlg, 308)->enabled);
                             EXPECT_FALSE(platform::testing::controlState(dlg, 311)->checked);
                             // A real choice enables the third field again, set to none (311)
                             // until another is picked.
                             platform::testing::clickButton(dlg, 304);  // second: priority
                         }));
    dialogs.answerDialog(298, DialogAnswer::run([](platform::Hwnd dlg) {
                             EXPECT_TRUE(platform::testing::controlState(dlg, 308)->enabled);
                             EXPECT_TRUE(platform::testing::controlState(dlg, 311)->checked);
                             // Completed tasks to the end: the last character of the setting.
                             platform::testing::clickButton(dlg, 339);
                             platform::testing::pressButton(dlg, 256);
                         }));
    s.command(client, 541);
    // Date, then priority, then none, with completed tasks at the end.
    EXPECT_EQ(mainState().toDoSort, "1031");
    // Neither task has a date, so the first field ties and priority 1 comes before 2.
    EXPECT_EQ(trimmed(list()[0].description()), "a");
}

TEST_F(ToDoWindowTest, ArchiveAllCompletedThenDelete)
{
    setRow(0, "1", "", "done one");
    setRow(1, "1", "", "done two");
    setRow(2, "1", "", "open");
    // Byte 190 is the completion mark, the last byte of a record.
    list()[0].bytes[190] = 'C';
    list()[1].bytes[190] = 'C';
    s.command(client, 548);
    EXPECT_EQ(trimmed(list()[0].description()), "open");
    // Two completed tasks in a row test the loop: when the first is removed the second moves up to
    // row 0 and must be looked at there, not skipped.
    EXPECT_TRUE(list()[1].isEmpty());
    const std::string archive = readFile("KESTREL.$TA");
    // One archive line of 223 bytes for each task, in list order, with the description at byte 20.
    ASSERT_EQ(archive.size(), 2 * 223u);
    EXPECT_EQ(archive.substr(20, 8), "done one");
    EXPECT_EQ(archive.substr(223 + 20, 8), "done two");
}

TEST_F(ToDoWindowTest, CreateANewFileThenSwitchToTheNext)
{
    setRow(0, "1", "", "in the default file");
    // The file has to be on disk before leaving it, so that Next File can find it later.
    s.command(client, 478);
    dialogs.answerDialog(293, DialogAnswer::type(286, "work", 256));
    s.command(client, 489);
    // The typed name is put in capitals and given the extension.
    EXPECT_EQ(todo::state().fileName, "WORK.$T$");
    EXPECT_TRUE(list()[0].isEmpty());
    // The new file is written at once, at full size although the list is empty.
    EXPECT_EQ(readFile("WORK.$T$").size(), 9700u);
    EXPECT_EQ(s.text(todo::state().frame), "ToDo-List - WORK.$T$");
    // Next File goes round the two files, whichever comes first.
    s.command(client, 612);
    s.command(client, 612);
    EXPECT_EQ(todo::state().fileName, "WORK.$T$");
    s.command(client, 546);
    EXPECT_EQ(todo::state().fileName, "KESTREL.$T$");
    EXPECT_EQ(trimmed(list()[0].description()), "in the default file");
    // An existing name is refused and the panel stays.
    dialogs.answerDialog(293, DialogAnswer::type(286, "work", 256));
    dialogs.answerMessage("Filename already exists!", MessageBoxResult::Enter);
    // The refused name leaves the panel open, so a second answer is needed to cancel it.
    dialogs.answerDialog(293, DialogAnswer::press(257));
    s.command(client, 489);
    // After a cancel the command returns before the list or its name is touched.
    EXPECT_EQ(todo::state().fileName, "KESTREL.$T$");
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(ToDoWindowTest, PrintGoesToThePrinterWithTheWideControlStrings)
{
    const std::string printed = (s.directory() / "printer.out").string();
    // The LPT1 entry names a file, so what would go to the printer can be read back.
    ASSERT_TRUE(platform::profile::writeString(platform::kDeviceSection, "LPT1", printed));
    // The settings belong to the whole program, so they are put back after printing for the tests
    // that follow.
    const foundation::PrintSettings before = foundation::programSettings().print;
    foundation::programSettings().print = foundation::readPrintSettings();  // 15 13 10 and 18 13 10
    setRow(0, "1", "26-12-24", "first");
    setRow(2, "3", "", "after the gap");
    s.type("p", platform::testing::kCtrl, client);
    foundation::programSettings().print = before;
    const std::string out = readFile(printed);
    ASSERT_FALSE(out.empty());
    // Code 15 is 0F in hexadecimal and opens the output; 18 is 12 and closes it. CR and LF follow
    // each.
    EXPECT_EQ(out.substr(0, 3), "\x0F\r\n");
    EXPECT_EQ(out.substr(out.size() - 3), "\x12\r\n");
    EXPECT_NE(out.find("TODO-LIST: KESTREL.$T$"), std::string::npos);
    EXPECT_NE(out.find("first"), std::string::npos);
    // Row 1 is empty, and the report stops there.
    EXPECT_EQ(out.find("after the gap"), std::string::npos);
    // Without a printer the clock tells of it; the to-do list is then the
    // active window again, so typing goes on reaching it.
    ASSERT_TRUE(platform::profile::writeString(platform::kDeviceSection, "LPT1", "|false"));
    dialogs.answerMessage("Error Opening Print File!", MessageBoxResult::Enter);
    ASSERT_EQ(platform::activeWindow(), todo::state().frame);
    s.command(client, 610);
    // This box carries the program's title, not that of the to-do window.
    ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
    EXPECT_EQ(dialogs.messageBoxes()[0].title, "Kestrel");
    EXPECT_EQ(platform::activeWindow(), todo::state().frame);
}

TEST_F(ToDoWindowTest, DiaryLineCopiedIn)
{
    // The clipboard text is an 8-byte tag followed by the 201 bytes of a diary line.
    std::string clip = "KestrelD" + std::string(201, ' ');
    // The description starts at line position 19, and FE 'H' is the stored form of a graphic pair.
    clip.replace(8 + 19, 9, "From \xFEH x");
    EXPECT_TRUE(copyDiaryLineIntoToDo(clip, 3, 1, 2027));
    // Day 3, month 1 and year 2027 turned into the national format. The priority stays blank.
    EXPECT_EQ(std::string(list()[0].bytes, 10), "  27-01-03");
    EXPECT_EQ(std::string(list()[0].description().substr(0, 9)), "From \x0D\x0E x");
}

}  // namespace
}  // namespace organiser
