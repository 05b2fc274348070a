// The main window and the File Deletion/Rename Panel through the test
// driver: the buttons and menu, the kinds and their lists, Enter without
// an action or a file, deleting (the question, No, a file another
// program holds), renaming (upper case, no name, a name in use, names
// that would leave the working directory) and the saved positions.
#include <functional>
#include <vector>

#include "platform/dialog/controls.h"
#include "platform/os/file.h"
#include "platform/os/profile.h"
#include "platform/win/window.h"
#include "utilities/window/tests/utils_test_support.h"

namespace utilities::testing {
namespace {

using platform::MessageBoxResult;
using platform::testing::clickButton;
using platform::testing::controlState;
using platform::testing::DialogAnswer;
using platform::testing::pressButton;
using platform::testing::selectItem;
using platform::testing::typeInto;

// file_panel.cpp keeps its control ids in an unnamed namespace, so they are written out again
// here; 261 to 270 and 272 must stay equal to the ones there.
constexpr int kPanel = 261;
constexpr int kList = 262;
constexpr int kDiary = 263;
constexpr int kMiniBase = 266;
constexpr int kMiniSpread = 267;
constexpr int kRename = 268;
constexpr int kDelete = 269;
constexpr int kEnter = 257;
constexpr int kQuit = 258;
constexpr int kRenameDialog = 270;
constexpr int kNewName = 272;

// The rows as shown, which are names without their four-character extension: CARDS.$$F reads back
// as CARDS. The list control must exist, as its state is dereferenced unchecked.
std::vector<std::string> listed(platform::Hwnd dlg) { return controlState(dlg, kList)->items; }

using Step = std::function<void(platform::Hwnd)>;

// Everything is scripted ahead: a test queues its message-box answers first, then calls inPanel()
// or rename(), which queue the dialog steps and run the panel to its end.
class FilePanelTest : public UtilsTest {
protected:
    // Opens the panel and takes the steps in it, each once the panel has
    // handled what the one before did; then the panel is quit.
    void inPanel(std::vector<Step> steps)
    {
        // A rename or deletion leaves the panel open, so without this last step nothing would
        // dismiss it.
        steps.push_back([](platform::Hwnd dlg) { pressButton(dlg, kQuit); });
        // One answer is queued per step, all for the same panel id, before the command below opens
        // the dialog.
        for (Step& step : steps)
            dialogs.answerDialog(kPanel, DialogAnswer::run(step));
        s.command(w.client, kCmdFilePanel, platform::CommandSource::PushButton);
        EXPECT_TRUE(dialogs.allAnswered());
    }
    // The first file of `kindButton` chosen for `action`, then Enter.
    std::vector<Step> chooseFirst(int kindButton, int action, std::vector<Step> after = {})
    {
        // The ids are captured by value because the step runs after this function has returned.
        // Choosing a kind refills the list, so the selection has to come in a later step.
        std::vector<Step> steps{[=](platform::Hwnd dlg) {
                                    clickButton(dlg, kindButton);
                                    clickButton(dlg, action);
                                },
                                [](platform::Hwnd dlg) { selectItem(dlg, kList, 0); },
                                [](platform::Hwnd dlg) { pressButton(dlg, kEnter); }};
        // These run after enter() has listed the files afresh, so a step that wants to act on a
        // file selects it again first.
        steps.insert(steps.end(), after.begin(), after.end());
        return steps;
    }
    // Renames the first file of `kindButton` to `typed` in the Rename dialog.
    void rename(int kindButton, std::string typed)
    {
        // The Rename dialog opens from within the panel's Enter step, so its answer has to be
        // waiting before the panel starts.
        dialogs.answerDialog(kRenameDialog, DialogAnswer::type(kNewName, typed, kEnter));
        inPanel(chooseFirst(kindButton, kRename));
    }
};

TEST_F(FilePanelTest, MainWindowButtonsAndMenu)
{
    EXPECT_EQ(s.text(w.frame), "Kestrel Utilities");
    EXPECT_EQ(s.menuItem(w.frame, 405)->text, "View Diary Archive\tCtrl+A");
    EXPECT_EQ(s.menuItem(w.frame, 429)->text, "~Save Position");
    EXPECT_EQ(s.menuItem(w.frame, 408)->text, "~About");
    EXPECT_EQ(platform::windowText(platform::windowFromId(w.client, kCmdToDoViewer)), "View ToDo-List Archive");
    // Tab walks the buttons and Enter presses the one reached.
    s.key(platform::VirtualKey::Tab);
    // A single Tab is enough to reach the diary viewer's button, which the open viewer confirms.
    s.key(platform::VirtualKey::Enter);
    EXPECT_TRUE(viewer(ArchiveKind::Diary).open);
    s.type("t", platform::testing::kCtrl, w.client);
    EXPECT_TRUE(viewer(ArchiveKind::ToDo).open);
    // Queued before the menu choice, since the dialog comes up while that choice is being handled.
    dialogs.answerDialog(kAboutDialogId, DialogAnswer::run([](platform::Hwnd dlg) {
                             EXPECT_EQ(controlState(dlg, kAboutVersionId)->text, "Version 1.21");
                             pressButton(dlg, 1);
                         }));
    ASSERT_TRUE(s.chooseMenu(w.frame, kCmdAbout));
    EXPECT_TRUE(dialogs.allAnswered());
    // Quitting comes last because the checks above need the running window.
    s.command(w.client, kCmdQuit, platform::CommandSource::PushButton);
    EXPECT_TRUE(s.quitSeen());
}

TEST_F(FilePanelTest, EnterWithoutActionOrFileBeeps)
{
    writeFile(file("CARDS.$$F"), "x");
    inPanel({[](platform::Hwnd dlg) { pressButton(dlg, kEnter); },  // nothing chosen, empty list
             [](platform::Hwnd dlg) { clickButton(dlg, kMiniBase); },
             [](platform::Hwnd dlg) { selectItem(dlg, kList, 0); },
             [](platform::Hwnd dlg) { pressButton(dlg, kEnter); },  // no action
             [](platform::Hwnd dlg) {
                 // Changing the kind keeps the action: Delete is still set when the empty
                 // Mini-Spread list makes Enter beep.
                 clickButton(dlg, kDelete);
                 clickButton(dlg, kMiniSpread);
             },
             [](platform::Hwnd dlg) { pressButton(dlg, kEnter); }});  // no file selected
    // One alarm for each Enter: no action and no file, a file without an action, an action without
    // a file.
    EXPECT_EQ(s.alarms(platform::AlarmKind::Warning), 3);
    EXPECT_TRUE(exists("CARDS.$$F"));
}

TEST_F(FilePanelTest, KindsListTheirFilesAndDirectoriesInOrder)
{
    // Written out of order so that the sorting shows. KESTREL.$DA belongs to the archive kind and
    // must stay out of the Diary list, although its extension also starts with .$D.
    for (const char* name : {"WORK.$D$", "ALPHA.$D$", "KESTREL.$DA", "CARDS.$$F"})
        writeFile(file(name), "x");
    std::filesystem::create_directory(file("FOLDER.$D$"));
    inPanel({[](platform::Hwnd dlg) { clickButton(dlg, kDiary); },
             [](platform::Hwnd dlg) {
                 // The directory FOLDER.$D$ is sorted in among the files by its stem.
                 EXPECT_EQ(listed(dlg), (std::vector<std::string>{"ALPHA", "FOLDER", "WORK"}));
                 clickButton(dlg, kMiniBase);
             },
             [](platform::Hwnd dlg) {
                 EXPECT_EQ(listed(dlg), std::vector<std::string>{"CARDS"});
                 // No file matches *.$$S, so the next step also shows that CARDS was cleared from
                 // the list.
                 clickButton(dlg, kMiniSpread);
             },
             [](platform::Hwnd dlg) { EXPECT_TRUE(listed(dlg).empty()); }});
}

TEST_F(FilePanelTest, DeleteAsksAndNoKeepsTheFile)
{
    writeFile(file("CARDS.$$F"), "x");
    writeFile(file("OTHER.$$F"), "x");
    // Both answers match the same question and are used in order: No for the first Enter, Yes for
    // the second.
    dialogs.answerMessage("delete", MessageBoxResult::No);
    dialogs.answerMessage("delete", MessageBoxResult::Yes);
    inPanel(chooseFirst(kMiniBase, kDelete,
                        {[](platform::Hwnd dlg) {
                             // After No the list is read again and still holds both files.
                             EXPECT_EQ(listed(dlg), (std::vector<std::string>{"CARDS", "OTHER"}));
                             selectItem(dlg, kList, 0);
                         },
                         [](platform::Hwnd dlg) { pressButton(dlg, kEnter); },
                         [](platform::Hwnd dlg) { EXPECT_EQ(listed(dlg), std::vector<std::string>{"OTHER"}); }}));
    const auto boxes = dialogs.messageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    // Built from the table's string, the kind text "Mini-Base File", a colon and the stem, so the
    // extension is not shown.
    EXPECT_EQ(boxes[0].text, "Are you sure you want to delete the Mini-Base File: CARDS?");
    EXPECT_EQ(boxes[0].title, "Kestrel Utilities");
    EXPECT_EQ(boxes[0].buttons, platform::MessageBoxButtons::YesNo);
    EXPECT_EQ(boxes[0].icon, platform::MessageBoxIcon::Question);
    EXPECT_FALSE(exists("CARDS.$$F"));
    EXPECT_TRUE(exists("OTHER.$$F"));
}

TEST_F(FilePanelTest, DeletingAFileAnotherProgramHoldsIsRefused)
{
    writeFile(file("WORK.$D$"), "kept");
    platform::File held;
    ASSERT_EQ(held.open("WORK.$D$", platform::OpenMode::Existing, platform::Access::ReadWrite),
              platform::FileStatus::Ok);
    // Two boxes follow one Enter: the question, then the error panel once the deletion has failed.
    dialogs.answerMessage("Diary File: WORK?", MessageBoxResult::Yes);
    dialogs.answerMessage("DosDelete - Utils", MessageBoxResult::Ok);
    inPanel(chooseFirst(kDiary, kDelete,
                        {[](platform::Hwnd dlg) { EXPECT_EQ(listed(dlg), std::vector<std::string>{"WORK"}); }}));
    // Box 0 is the question, box 1 the error.
    EXPECT_EQ(dialogs.messageBoxes().at(1).title, "E R R O R");
    held.close();
    EXPECT_EQ(readFile(file("WORK.$D$")), "kept");
}

TEST_F(FilePanelTest, RenameTakesTheTypedNameInUpperCase)
{
    writeFile(file("OLD.$D$"), "diary");
    // Scripted by hand instead of through rename(), so that the dialog's title, current name and
    // entry limit can be checked while it is open.
    dialogs.answerDialog(kRenameDialog, DialogAnswer::run([](platform::Hwnd dlg) {
                             EXPECT_EQ(platform::dialogTitle(dlg), "Rename a Diary File");
                             EXPECT_EQ(controlState(dlg, 271)->text, "OLD");
                             // The limit covers the stem alone; the panel appends the extension
                             // itself, turning "work" into WORK.$D$.
                             EXPECT_EQ(controlState(dlg, kNewName)->textLimit, 8);
                             typeInto(dlg, kNewName, "work");
                             pressButton(dlg, kEnter);
                         }));
    inPanel(chooseFirst(kDiary, kRename,
                        {[](platform::Hwnd dlg) { EXPECT_EQ(listed(dlg), std::vector<std::string>{"WORK"}); }}));
    EXPECT_FALSE(exists("OLD.$D$"));
    // The old contents under the new name show that the file was moved.
    EXPECT_EQ(readFile(file("WORK.$D$")), "diary");
}

TEST_F(FilePanelTest, RenameToNoNameChangesNothing)
{
    writeFile(file("OLD.$D$"), "diary");
    // With nothing typed the target is just ".$D$", 4 characters and not more than the extension
    // length, so moveFile() is not called and no box appears.
    rename(kDiary, "");
    EXPECT_TRUE(exists("OLD.$D$"));
    EXPECT_TRUE(dialogs.messageBoxes().empty());
}

TEST_F(FilePanelTest, RenameOntoAnExistingNameAsksFirst)
{
    writeFile(file("OLD.$D$"), "old");
    writeFile(file("TAKEN.$D$"), "taken");
    dialogs.answerMessage("already exists", MessageBoxResult::No);
    rename(kDiary, "taken");
    EXPECT_EQ(readFile(file("OLD.$D$")), "old");
    EXPECT_EQ(readFile(file("TAKEN.$D$")), "taken");
    ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
    // The question shows the name after conversion to upper case, although "taken" was typed.
    EXPECT_EQ(dialogs.messageBoxes()[0].text, "A file of that name already exists. Replace the Diary File: TAKEN?");

    dialogs.answerMessage("already exists", MessageBoxResult::Yes);
    rename(kDiary, "taken");  // OLD is listed first
    EXPECT_FALSE(exists("OLD.$D$"));
    // After Yes the taken file is deleted first and OLD is then moved into its place.
    EXPECT_EQ(readFile(file("TAKEN.$D$")), "old");
}

TEST_F(FilePanelTest, ReplacingRefusedWhileTheFileToRenameIsHeld)
{
    writeFile(file("OLD.$D$"), "old");
    writeFile(file("TAKEN.$D$"), "taken");
    platform::File held;
    // Even a read-only hold makes the panel's trial open of OLD fail, and that trial comes before
    // TAKEN would be deleted.
    ASSERT_EQ(held.open("OLD.$D$", platform::OpenMode::Existing, platform::Access::Read), platform::FileStatus::Ok);
    dialogs.answerMessage("already exists", MessageBoxResult::Yes);
    dialogs.answerMessage("DosMove - Utils", MessageBoxResult::Ok);
    rename(kDiary, "taken");
    held.close();
    // The other file is not deleted for a rename that cannot happen.
    EXPECT_EQ(readFile(file("TAKEN.$D$")), "taken");
    EXPECT_EQ(readFile(file("OLD.$D$")), "old");
}

TEST_F(FilePanelTest, TypedNamesNeverLeaveTheWorkingDirectory)
{
    writeFile(file("OLD.$D$"), "old");
    // A target such as "../OUT.$D$" is not a plain file name, so the replace question is skipped
    // and the move itself is refused: one error box for each name. All three fit in 8 characters
    // and are not cut.
    for (const char* typed : {"../OUT", "a/b", "/tmp/x"}) {
        dialogs.answerMessage("DosMove - Utils", MessageBoxResult::Ok);
        rename(kDiary, typed);
        EXPECT_EQ(readFile(file("OLD.$D$")), "old") << typed;
    }
    EXPECT_FALSE(std::filesystem::exists(s.directory().parent_path() / "OUT.$D$"));
    EXPECT_TRUE(dialogs.allAnswered());
    // ".." stays a name of the directory: "...$D$".
    rename(kDiary, "..");
    EXPECT_TRUE(exists("...$D$"));
}

TEST_F(FilePanelTest, SavePositionWritesTheOpenViewersOnly)
{
    open(ArchiveKind::Diary);
    ASSERT_TRUE(s.chooseMenu(w.frame, kCmdSavePosition));
    EXPECT_GT(platform::profile::queryString("Kestrel", "UtilsPos").value_or("").size(), 10u);
    EXPECT_GT(platform::profile::queryString("Kestrel", "VDiaryPos").value_or("").size(), 10u);
    // The to-do viewer was not opened, so its key has no value at all, not even an empty one.
    EXPECT_FALSE(platform::profile::queryString("Kestrel", "VToDoPos"));
}

}  // namespace
}  // namespace utilities::testing
