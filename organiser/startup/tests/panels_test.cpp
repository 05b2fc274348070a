// The common panels with the main program's strings and dialogs: message
// joins and line breaks, the error panel, the file pick and new file
// panels, print output that fails to open or to arrive, and the placement
// defaults.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>

#include "foundation/panels/file_panels.h"
#include "foundation/panels/message_panel.h"
#include "foundation/panels/placement.h"
#include "foundation/print/print_output.h"
#include "platform/core/error.h"
#include "platform/core/strings.h"
#include "platform/os/devices.h"
#include "platform/os/profile.h"
#include "platform/testing/dialog_script.h"
#include "platform/testing/session.h"
#include "platform/win/window.h"

namespace foundation {
namespace {

using platform::MessageBoxResult;
using platform::testing::DialogAnswer;
using platform::testing::DialogScript;
using platform::testing::Session;

TEST(MessagePanelText, PieceEndingInABlankContinues)
{
    // The texts come from the real string table, so this test depends on 723 ending in a blank and
    // 724 not doing so.
    std::string a = *platform::loadString(723);
    std::string b = *platform::loadString(724);
    // Checked first because the blank is what makes the loading go on to the next string; without
    // it the comparison below would test nothing.
    ASSERT_EQ(a.back(), ' ');
    std::string joined = a + b;
    for (char& c : joined)
        if (c == '^')
            c = '\r';
    // The expected text is put together by hand: both pieces in a row, with each caret turned into
    // a line break.
    EXPECT_EQ(messagePanelText(723), joined);
    // 724 does not end in a blank: loading stops there.
    EXPECT_EQ(messagePanelText(724).find("Start Time."), 0u);
}

TEST(MessagePanelText, DoubleCaretGivesAnEmptyLine)
{
    // Each caret becomes one line break, so two in a row leave an empty line between the
    // sentences. An id without a string gives an empty text rather than an error.
    EXPECT_EQ(messagePanelText(771), "About to clear current Note-Pad page!\r\rContinue?");
    EXPECT_EQ(messagePanelText(1), "");
}

// The limit cuts the loaded string to its first five characters, here the opening word of "Error
// Opening Print File!".
TEST(MessagePanelText, PieceLimit) { EXPECT_EQ(messagePanelText(709, 5), "Error"); }

TEST(MessagePanel, ShowsTheBoxAndReturnsTheButton)
{
    Session s;
    DialogScript dialogs;
    // The scripted answer is tied to a part of the message text and must be set before the panel
    // opens, as messagePanel returns only once the box has been answered.
    dialogs.answerMessage("Diary has changed", MessageBoxResult::No);
    EXPECT_EQ(messagePanel(714, kPanelYesNoCancel, platform::kNoWindow, "Diary Display"), MessageBoxResult::No);
    ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
    platform::testing::ShownDialog box = dialogs.messageBoxes()[0];
    EXPECT_EQ(box.title, "Diary Display");
    EXPECT_EQ(box.text, "Diary has changed.\rSave current changes?");
    // The call names just the panel kind; the icon and the set of buttons both follow from it.
    EXPECT_EQ(box.icon, platform::MessageBoxIcon::Question);
    EXPECT_EQ(box.buttons, platform::MessageBoxButtons::YesNoCancel);
}

TEST(ErrorPanel, TextWithAndWithoutErrorInformation)
{
    // The last error is shared by the whole process, so it is cleared first to keep one left by an
    // earlier test out of the text.
    platform::clearLastError();
    EXPECT_EQ(errorPanelText("GpiCreatePS - Clock"), "GpiCreatePS - Clock - Error Info Block is Empty");
    // Reading the information also uses it up: the first text after this shows "no display", and
    // the next one reports an empty block again.
    platform::setLastError("no display");
    EXPECT_EQ(errorPanelText("WinCreateStdWindow - Calendar"), "WinCreateStdWindow - Calendar - no display");
    // The information is taken once.
    EXPECT_EQ(errorPanelText("X"), "X - Error Info Block is Empty");
}

TEST(ErrorPanel, StopBoxWithTheErrorAlarm)
{
    Session s;
    DialogScript dialogs;
    dialogs.answerMessage("DosOpen for Comm Port", MessageBoxResult::Ok);
    platform::clearLastError();
    errorPanel(platform::kNoWindow, "DosOpen for Comm Port");
    ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
    platform::testing::ShownDialog box = dialogs.messageBoxes()[0];
    EXPECT_EQ(box.title, "E R R O R");
    EXPECT_EQ(box.text, "DosOpen for Comm Port - Error Info Block is Empty");
    EXPECT_EQ(box.icon, platform::MessageBoxIcon::Stop);
    EXPECT_EQ(box.buttons, platform::MessageBoxButtons::Ok);
    // The panel sounds the alarm as well as showing the box, and exactly once.
    EXPECT_EQ(s.alarms(platform::AlarmKind::Error), 1);
}

// Makes a small file in the current directory. The stream is a temporary, so the file is closed
// and complete before the next statement runs.
void touch(const std::string& name) { std::ofstream(name) << "x"; }

TEST(NewFilePanel, NameRule)
{
    // The name is turned to upper case, cut to eight characters and given the extension of its
    // kind, so the ten letters of "abcdefghij" end as "ABCDEFGH.$N$". An empty entry stays empty
    // instead of becoming a bare extension.
    EXPECT_EQ(newFileName("work", kToDoFiles), "WORK.$T$");
    EXPECT_EQ(newFileName("abcdefghij", kNoteFiles), "ABCDEFGH.$N$");
    EXPECT_EQ(newFileName("", kDiaryFiles), "");
    EXPECT_EQ(newFileName("a", kDiaryFiles), "A.$D$");
}

TEST(NewFilePanel, LowerCaseNameBecomesUpperCase)
{
    Session s;
    DialogScript dialogs;
    dialogs.answerDialog(293, DialogAnswer::type(kNewFileEntry, "work", kPanelEnterButton));
    // The name is passed in and out: it holds the current file before the call and is replaced
    // only when the panel returns 1.
    std::string name = "KESTREL.$T$";
    EXPECT_EQ(newFilePanel(platform::kNoWindow, kToDoFiles, name), 1);
    EXPECT_EQ(name, "WORK.$T$");
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].title, "ToDo File Name");
}

TEST(NewFilePanel, ExistingToDoNameRefusedAndPanelStays)
{
    Session s;
    // The existing file has the name that the typed "work" turns into, so the clash shows only
    // after the entry has been put in upper case.
    touch("WORK.$T$");
    DialogScript dialogs;
    dialogs.answerDialog(293, DialogAnswer::type(kNewFileEntry, "work", kPanelEnterButton));
    dialogs.answerMessage("Filename already exists!", MessageBoxResult::Enter);
    // A second answer for the same dialog is needed because the panel comes back after the
    // refusal; allAnswered below proves that it did.
    dialogs.answerDialog(293, DialogAnswer::press(kPanelCancelButton));
    std::string name = "KESTREL.$T$";
    EXPECT_EQ(newFilePanel(platform::kNoWindow, kToDoFiles, name), 0);
    EXPECT_EQ(name, "KESTREL.$T$");
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(dialogs.messageBoxes().size(), 1u);
}

// Diary files differ from to-do files here: the name of an existing one is taken without a
// message.
TEST(NewFilePanel, ExistingDiaryNameAccepted)
{
    Session s;
    touch("WORK.$D$");
    DialogScript dialogs;
    dialogs.answerDialog(343, DialogAnswer::type(kNewFileEntry, "work", kPanelEnterButton));
    std::string name = "KESTREL.$D$";
    EXPECT_EQ(newFilePanel(platform::kNoWindow, kDiaryFiles, name), 1);
    EXPECT_EQ(name, "WORK.$D$");
    EXPECT_TRUE(dialogs.messageBoxes().empty());
}

TEST(NewFilePanel, EmptyDiaryNameBeepsAndStays)
{
    Session s;
    DialogScript dialogs;
    // Enter is pressed with nothing typed. The panel answers with a warning sound and stays open,
    // so the script needs the Cancel that follows to end it.
    dialogs.answerDialog(343, DialogAnswer::press(kPanelEnterButton));
    dialogs.answerDialog(343, DialogAnswer::press(kPanelCancelButton));
    std::string name = "KESTREL.$D$";
    EXPECT_EQ(newFilePanel(platform::kNoWindow, kDiaryFiles, name), 0);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(s.alarms(platform::AlarmKind::Warning), 1);
}

TEST(NewFilePanel, NameThatWouldLeaveTheDirectoryIsRefused)
{
    Session s;
    DialogScript dialogs;
    // A name with a path in it is refused in the same way as an empty one, by a warning sound and
    // an open panel, and the caller's name stays as it was.
    dialogs.answerDialog(285, DialogAnswer::type(kNewFileEntry, "../x", kPanelEnterButton));
    dialogs.answerDialog(285, DialogAnswer::press(kPanelCancelButton));
    std::string name = "KESTREL.$N$";
    EXPECT_EQ(newFilePanel(platform::kNoWindow, kNoteFiles, name), 0);
    EXPECT_EQ(name, "KESTREL.$N$");
    EXPECT_EQ(s.alarms(platform::AlarmKind::Warning), 1);
}

TEST(FilePickPanel, EmptyDirectoryKeepsTheNameAndReturnsOne)
{
    Session s;
    DialogScript dialogs;
    std::vector<std::string> items;
    // The list is read from inside the dialog, because its controls exist only while the panel is
    // open.
    dialogs.answerDialog(292, DialogAnswer::run([&](platform::Hwnd dlg) {
                             items = platform::testing::controlState(dlg, kFilePickList)->items;
                             platform::testing::pressButton(dlg, kPanelEnterButton);
                         }));
    std::string name = "KESTREL.$T$";
    // Enter with nothing to choose from still counts as accepted: the result is 1 and the name
    // passed in is kept.
    EXPECT_EQ(filePickPanel(platform::kNoWindow, kToDoFiles, name), 1);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(name, "KESTREL.$T$");
    EXPECT_TRUE(fileNameList().empty());
}

TEST(FilePickPanel, ListsNamesWithoutExtensionAndTakesTheChoice)
{
    Session s;
    touch("ONE.$N$");
    touch("TWO.$N$");
    // A file of another kind, there to show that the list is filtered by extension.
    touch("OTHER.$T$");
    DialogScript dialogs;
    std::vector<std::string> items;
    dialogs.answerDialog(284, DialogAnswer::run([&](platform::Hwnd dlg) {
                             items = platform::testing::controlState(dlg, kFilePickList)->items;
                             platform::testing::doubleClickItem(dlg, kFilePickList, 1);
                         }));
    std::string name = "KESTREL.$N$";
    EXPECT_EQ(filePickPanel(platform::kNoWindow, kNoteFiles, name), 1);
    // Must hold before items[1] is read. The expected name is taken from the list itself because
    // the order in which the files are listed is not fixed by this test.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(name, items[1] + ".$N$");
    EXPECT_EQ(fileNameList(), items);
}

TEST(FilePickPanel, ChoiceNamesTheListedFileWhateverTheCaseOfItsExtension)
{
    // The listing matches without regard to case; the file taken must be
    // the one listed, not a name that does not exist beside it.
    Session s;
    touch("work.$t$");
    DialogScript dialogs;
    dialogs.answerDialog(292, DialogAnswer::select(kFilePickList, 0, kPanelEnterButton));
    std::string name = "KESTREL.$T$";
    EXPECT_EQ(filePickPanel(platform::kNoWindow, kToDoFiles, name), 1);
    // The name comes back as it stands on the disk, in lower case, where a name typed into the new
    // file panel would have been turned to upper case.
    EXPECT_EQ(name, "work.$t$");
    EXPECT_EQ(fileNameList(), (std::vector<std::string>{"work"}));
}

TEST(FilePickPanel, TheOpenFileIsChosenAtFirstAndTheArrowKeysMoveOn)
{
    // A keyboard user sees the open file chosen; Enter keeps it, an arrow
    // key chooses the file beside it.
    Session s;
    touch("ONE.$T$");
    touch("TWO.$T$");
    // Both rounds use the same two files and differ only in the arrow key; each has its own script
    // so that its answers and captured values start afresh.
    for (const bool moveOn : {false, true}) {
        DialogScript dialogs;
        std::vector<std::string> items;
        int chosenAtFirst = platform::kListNone;
        dialogs.answerDialog(292, DialogAnswer::run([&](platform::Hwnd dlg) {
                                 const auto list = platform::testing::controlState(dlg, kFilePickList);
                                 items = list->items;
                                 chosenAtFirst = list->selection;
                                 // With two files in an order the test does not assume, the arrow
                                 // has to point at the other one: down from index 0, up from index
                                 // 1.
                                 if (moveOn)
                                     platform::testing::pressKeyIn(dlg, kFilePickList,
                                                                   chosenAtFirst == 0 ? platform::VirtualKey::Down
                                                                                      : platform::VirtualKey::Up);
                                 platform::testing::pressKeyIn(dlg, kFilePickList, platform::VirtualKey::Enter);
                             }));
        // Given in lower case on purpose: the open file must be found in the list without regard
        // to case.
        std::string name = "two.$t$";
        EXPECT_EQ(filePickPanel(platform::kNoWindow, kToDoFiles, name), 1);
        ASSERT_EQ(items.size(), 2u);
        ASSERT_NE(chosenAtFirst, platform::kListNone);
        EXPECT_EQ(items[static_cast<std::size_t>(chosenAtFirst)], "TWO");
        // Even when Enter just keeps the choice, the name changes from "two.$t$" to the spelling
        // of the listed file.
        EXPECT_EQ(name, moveOn ? "ONE.$T$" : "TWO.$T$") << moveOn;
    }
}

TEST(FilePickPanel, CancelReturnsZero)
{
    Session s;
    touch("ONE.$D$");
    DialogScript dialogs;
    // A file is selected before Cancel is pressed, so the test shows that a choice made in the
    // list is dropped and the caller's name is left alone.
    dialogs.answerDialog(342, DialogAnswer::select(kFilePickList, 0, kPanelCancelButton));
    std::string name = "KESTREL.$D$";
    EXPECT_EQ(filePickPanel(platform::kNoWindow, kDiaryFiles, name), 0);
    EXPECT_EQ(name, "KESTREL.$D$");
}

TEST(PrintOutput, DestinationThatCannotBeOpenedShows709)
{
    Session s;
    // A folder of the spool file's name cannot be opened as the file.
    std::filesystem::create_directory(std::string(kSpoolFileName));
    DialogScript dialogs;
    dialogs.answerMessage("Error Opening Print File!", MessageBoxResult::Enter);
    Report r;
    // A failed begin shows the message itself and leaves the report closed, so the caller has only
    // the result to act on.
    EXPECT_FALSE(r.begin(PrintDestination::Spool, ReportWidth::Narrow, PrintSettings{}));
    EXPECT_FALSE(r.isOpen());
    ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
    EXPECT_EQ(dialogs.messageBoxes()[0].title, "Kestrel");
    EXPECT_EQ(dialogs.messageBoxes()[0].icon, platform::MessageBoxIcon::Warning);
}

// While it lives, files of this process cannot grow past `bytes` (a
// write beyond fails as on a full disk).
class FileSizeLimit {
public:
    // The limit holds for the whole process, not just for the report, so an object of this class
    // should live no longer than the writes it is meant to stop.
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default, the signal sent for a write past the limit ends the process. It must be
        // ignored before the limit is set, so that the write fails with an error instead.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        // Only the soft limit is lowered. The hard limit stays as it was, which lets the
        // destructor raise the soft one again without special rights.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        // The handler goes back last, after the old limit is in force again, so that no write can
        // meet the low limit with the default signal action.
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST(PrintOutput, ReportThatDoesNotReachItsDestinationShows709)
{
    // A printer that refuses the job when it is delivered, and a spool file
    // that cannot grow: the report is lost, and the user is told so.
    struct Case {
        const char* name;
        PrintDestination destination;
    };
    for (const Case& c :
         {Case{"printer_refuses_job", PrintDestination::Printer}, Case{"spool_disk_full", PrintDestination::Spool}}) {
        SCOPED_TRACE(c.name);
        Session s;
        // Written for both rows to keep the set-up the same, though it is the printer row that
        // needs a device which refuses the job.
        ASSERT_TRUE(platform::profile::writeString(platform::kDeviceSection, "LPT1", "|false"));
        DialogScript dialogs;
        dialogs.answerMessage("Error Opening Print File!", MessageBoxResult::Enter);
        Report r;
        {
            // Empty for the printer row. For the spool row it holds a limit of 4 bytes, which the
            // six characters of "a line" exceed, and it is lifted again at the end of this block.
            std::optional<FileSizeLimit> full;
            if (c.destination == PrintDestination::Spool)
                full.emplace(4);
            // Opening succeeds in both rows and shows nothing; the loss comes to light only later.
            ASSERT_TRUE(r.begin(c.destination, ReportWidth::Narrow, PrintSettings{}));
            EXPECT_TRUE(dialogs.messageBoxes().empty());
            r.writeLine("a line");
        }
        // The limit is already gone here, so for the spool row end has to report a failure that
        // happened during the writing.
        EXPECT_FALSE(r.end());
        EXPECT_FALSE(r.isOpen());
        ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
        EXPECT_EQ(dialogs.messageBoxes()[0].title, "Kestrel");
    }
}

TEST(PrintOutput, DeliveredReportShowsNoMessage)
{
    Session s;
    DialogScript dialogs;
    Report r;
    ASSERT_TRUE(r.begin(PrintDestination::Spool, ReportWidth::Narrow, PrintSettings{}));
    r.writeLine("a line");
    // The counterpart of the failing cases: without it, a report that showed its message on every
    // ending would pass the tests above.
    EXPECT_TRUE(r.end());
    EXPECT_TRUE(dialogs.messageBoxes().empty());
}

TEST(PrintOutput, BusyPointerWhileWriting)
{
    Session s;
    // Starts from a known pointer, so that the arrow seen after end proves the wait pointer was
    // taken away again.
    platform::setPointer(platform::Pointer::Arrow);
    Report r;
    ASSERT_TRUE(r.begin(PrintDestination::Spool, ReportWidth::Narrow, PrintSettings{}));
    EXPECT_EQ(platform::queryPointer(), platform::Pointer::Wait);
    r.end();
    EXPECT_EQ(platform::queryPointer(), platform::Pointer::Arrow);
}

TEST(Placement, RestoreWithoutSavedDiaryPos)
{
    Session s;
    WindowPlacement& p = sharedPlacement();
    // Filled with values unlike the defaults to show which fields a missing entry overwrites: the
    // position becomes 198, 30 and the icon position -1, -1, while the size 7, 8 is left as it
    // was.
    p = WindowPlacement{5, 5, 7, 8, 9, 9};
    EXPECT_FALSE(restorePlacement(platform::kNoWindow, keys::DiaryPos, false));
    EXPECT_EQ(p, (WindowPlacement{198, 30, 7, 8, -1, -1}));
}

TEST(Placement, TenCharactersCountAsNoneSaved)
{
    Session s;
    // This text is ten characters long and counts as nothing saved, although it holds five
    // numbers. One more digit makes eleven, and the same five numbers are accepted.
    ASSERT_TRUE(writeProfileText(keys::NotePos, "1 2 3 4 56"));
    EXPECT_FALSE(restorePlacement(platform::kNoWindow, keys::NotePos, false));
    ASSERT_TRUE(writeProfileText(keys::NotePos, "1 2 3 4 567"));
    EXPECT_TRUE(restorePlacement(platform::kNoWindow, keys::NotePos, false));
    // The numbers fill the fields in order, so 567 becomes the icon's x, and the missing sixth
    // number leaves the icon's y at -1.
    EXPECT_EQ(sharedPlacement(), (WindowPlacement{1, 2, 3, 4, 567, -1}));
}

}  // namespace
}  // namespace foundation
