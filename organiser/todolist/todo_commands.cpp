// The commands of the to-do window: files (open, create, next, save,
// asking to save), row commands, sorting and its panel, completion marks
// and the archive, Copy to Diary, printing and help.
#include <algorithm>
#include <cstring>

#include "foundation/panels/file_panels.h"
#include "foundation/panels/message_panel.h"
#include "foundation/print/print_output.h"
#include "foundation/settings/program_settings.h"
#include "foundation/settings/settings.h"
#include "foundation/symbols/graphic_symbols.h"
#include "organiser/archive/archive_file.h"
#include "organiser/diarymarks/diary_page_commands.h"
#include "organiser/startup/main_diary.h"
#include "organiser/startup/main_state.h"
#include "organiser/startup/startup_hooks.h"
#include "organiser/todolist/todo_copy.h"
#include "organiser/todolist/todo_print.h"
#include "organiser/todolist/todo_sort.h"
#include "organiser/todolist/todo_window.h"
#include "organiser/todolist/todo_window_state.h"
#include "platform/core/cp437.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/os/clock.h"
#include "platform/os/file.h"
#include "platform/os/sound.h"
#include "platform/win/window.h"

namespace organiser {

namespace todo {

using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;

namespace {

// Menu 403.
constexpr int kCmdOpen = 488;
constexpr int kCmdCreate = 489;
constexpr int kCmdNextFile = 546;
constexpr int kCmdSaveQuit = 479;
constexpr int kCmdSave = 478;
constexpr int kCmdView = 543;
constexpr int kCmdSetDate = 563;
constexpr int kCmdInsertBefore = 480;
constexpr int kCmdInsertAfter = 481;
constexpr int kCmdDeleteLine = 421;
constexpr int kCmdCopyToDiary = 545;
constexpr int kCmdResort = 498;
constexpr int kCmdSortSetup = 541;
constexpr int kCmdMark = 493;
constexpr int kCmdMarkDate = 542;
constexpr int kCmdMarkArchive = 494;
constexpr int kCmdArchiveDelete = 495;
constexpr int kCmdUnmark = 496;
constexpr int kCmdArchiveAll = 547;
constexpr int kCmdArchiveAllDelete = 548;
constexpr int kCmdPrint = 427;
constexpr int kCmdSpool = 537;
constexpr int kCmdHelp = 429;

constexpr int kMsgChanged = 729;
constexpr int kMsgListFull = 774;
constexpr int kMsgHelp = 727;
constexpr int kMsgDiaryFull = 715;

// The sort panel.
constexpr int kSortPanel = 298;
constexpr int kSortGo = 256;
constexpr int kSortSave = 300;
constexpr int kSortCancel = 257;
// The place of a button in its array is its code in the setting: 302 is index 1 and stands for
// '1', date. Changing the order would change what saved settings mean. The first field has no
// button for none; in the other two it is the last.
constexpr int kFirstField[] = {301, 302, 303};
constexpr int kSecondField[] = {304, 305, 306, 307};
constexpr int kThirdField[] = {308, 309, 310, 311};
constexpr int kCompletedYes = 339;
constexpr int kCompletedNo = 340;

void beep() { platform::alarm(platform::AlarmKind::Warning); }

// The reference is to the place in the list, not to the task: once rows are removed, inserted or
// sorted it shows another task.
ToDoRecord& currentRecord() { return state().list[state().editor.row()]; }

// The cursor to a row and position (no validation), the row shown.
void cursorTo(int row, int position)
{
    LineEditor& e = state().editor;
    e.setRow(row);
    e.click(row, position, 1);
}

ToDoDate today()
{
    const platform::DateTime now = platform::currentDateTime();
    return {now.year, now.month, now.day};
}

ArchiveStamp stamp()
{
    // One character is enough for the archive line, and an empty setting falls back to a colon.
    const std::string& sep = foundation::programSettings().national.timeSeparator;
    return {platform::currentDateTime(), sep.empty() ? ':' : sep[0]};
}

// Appends the row's archive line; false after message 713.
bool archiveRow(const ToDoRecord& r)
{
    // Nothing to archive counts as success, so that callers working through the list go on.
    if (!r.hasDescription())
        return true;
    // The text passed ends just before the completion mark.
    const std::string line = toDoArchiveLine(std::string_view(r.bytes, todo_pos::kCompletion), stamp());
    if (appendArchiveLine(archiveFileName(state().fileName), line))
        return true;
    foundation::messagePanel(kMsgArchiveOpenError, foundation::kPanelWarning, state().client, caption());
    return false;
}

// Closes the gap by moving the rows below up one, then blanks the last row, which would otherwise
// stand there twice. Drawing is left to the caller, so that many rows can be removed before one
// redraw.
void removeRow(int row)
{
    ToDoList& list = state().list;
    for (int i = row; i < kToDoRows - 1; ++i)
        std::memcpy(list[i].bytes, list[i + 1].bytes, todo_pos::kEdited);
    list[kToDoRows - 1].blank();
    changedList();
}

// File names are compared without regard to case, in code page 437.
bool sameName(const std::string& a, const std::string& b)
{
    return platform::cp437::toUpper(a) == platform::cp437::toUpper(b);
}

// --- Files ------------------------------------------------------------------------

void openExisting()
{
    // Asked before the panel opens, because loadFile replaces the list and clears the changed
    // flag.
    if (!askToSave())
        return;
    std::string name = state().fileName;
    // The panel starts from the current name and puts the chosen one in its place; any result but
    // 1 leaves the open list alone.
    if (foundation::filePickPanel(state().client, foundation::kToDoFiles, name, caption()) == 1)
        loadFile(name);
}

void createNew()
{
    if (!askToSave())
        return;
    std::string name = state().fileName;
    if (foundation::newFilePanel(state().client, foundation::kToDoFiles, name, caption()) != 1)
        return;
    State& s = state();
    // The old list is cleared only now that a name has been accepted, so a cancelled panel changes
    // nothing.
    clearToDoList(s.list);
    s.fileName = name;
    s.editor.reset();
    // The noted stamp still belongs to the former file name, so saveFile makes no comparison and
    // writes the empty list to the new file.
    if (saveFile())
        updateTitle();
    // The list of names is rebuilt from the disk to include the new file, without the four
    // characters of the extension: WORK.$T$ becomes WORK.
    foundation::fileNameList().clear();
    for (const std::string& f : platform::findFiles(foundation::kToDoFiles.pattern))
        foundation::fileNameList().push_back(f.substr(0, f.size() - 4));
    platform::invalidateRect(s.client);
}

void nextFile()
{
    if (!askToSave())
        return;
    const std::vector<std::string> files = platform::findFiles(foundation::kToDoFiles.pattern);
    if (files.empty()) {
        beep();
        return;
    }
    // If the current file is not among those found, this stays 0 and the first one is opened.
    // Otherwise the search wraps round: of two files, index 1 leads to (1 + 1) % 2 = 0.
    std::size_t next = 0;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (sameName(files[i], state().fileName))
            next = (i + 1) % files.size();
    loadFile(files[next]);
}

void saveCommand(bool quit)
{
    // The cursor's row may hold a date not yet checked. An invalid date or a failed write ends the
    // command here, with the window open and the list still marked as changed.
    if (!validateCurrentRow() || !saveFile())
        return;
    // saveFile leaves the flag to its callers. With it cleared, the window can be destroyed
    // without a question.
    state().changed = false;
    if (quit)
        platform::destroyWindow(state().frame);
}

// --- Rows ---------------------------------------------------------------------------

void setDateToday()
{
    const std::string date = formatToDoDate(today(), foundation::programSettings().national);
    // At most 8 bytes are copied, so the date cannot run on into the description.
    std::memcpy(currentRecord().bytes + todo_pos::kDate, date.data(), std::min<std::size_t>(date.size(), 8));
    changedList();
    drawRow(state().editor.row());
}

// Opens a blank row at the cursor or just below it: from row 3, before gives row 3 and after gives
// row 4. The last row drops off the end, so the user is asked first when it holds a task.
void insertLine(bool before)
{
    State& s = state();
    if (!validateCurrentRow())
        return;
    if (!s.list[kToDoRows - 1].isEmpty() && foundation::messagePanel(kMsgListFull, foundation::kPanelYesNo, s.client,
                                                                     caption()) != platform::MessageBoxResult::Yes)
        return;
    int row = s.editor.row();
    if (!before) {
        // Below the last row there is no room, so the last row itself is blanked and the others
        // stay where they are.
        if (row == kToDoRows - 1) {
            s.list[row].blank();
            changedList();
            drawAllRows();
            cursorTo(row, 0);
            return;
        }
        ++row;
    }
    // Runs from the bottom up, so that each row is copied down before it is overwritten. Going the
    // other way would repeat one task to the end.
    for (int i = kToDoRows - 1; i > row; --i)
        std::memcpy(s.list[i].bytes, s.list[i - 1].bytes, todo_pos::kEdited);
    s.list[row].blank();
    changedList();
    cursorTo(row, 0);
    drawAllRows();
}

void deleteLine()
{
    // The cursor keeps its row number and so stands on the task that moved up.
    removeRow(state().editor.row());
    drawAllRows();
}

// --- Marks and the archive ------------------------------------------------------------

bool markCurrent()
{
    // The result tells the caller whether a mark was set; Mark with Date writes no date when it is
    // false.
    ToDoRecord& r = currentRecord();
    if (!r.hasDescription()) {
        beep();
        return false;
    }
    r.bytes[todo_pos::kCompletion] = 'C';
    changedList();
    drawRow(state().editor.row());
    return true;
}

// The single commands act on the cursor's row, the two for all completed tasks on the whole list
// wherever the cursor is.
void markCommand(int id)
{
    State& s = state();
    ToDoRecord& r = currentRecord();
    switch (id) {
    case kCmdMark: markCurrent(); break;
    case kCmdMarkDate:
        if (markCurrent())
            setDateToday();
        break;
    case kCmdMarkArchive:
        // Archiving comes before marking, and in the next case before deleting: if the archive
        // cannot be written, the row stays as it was.
        if (!r.hasDescription())
            beep();
        else if (archiveRow(r))
            markCurrent();
        break;
    case kCmdArchiveDelete:
        if (!r.hasDescription())
            beep();
        else if (archiveRow(r))
            deleteLine();
        break;
    case kCmdUnmark:
        r.bytes[todo_pos::kCompletion] = ' ';
        changedList();
        drawRow(s.editor.row());
        break;
    case kCmdArchiveAll:
    case kCmdArchiveAllDelete:
        // The index moves on only past rows that stay. With completed tasks in rows 0 and 1,
        // deleting the first brings the second to row 0, where it is handled next. Each removal
        // blanks a row at the end, so the completed ones run out and the loop ends.
        for (int i = 0; i < kToDoRows;) {
            if (!s.list[i].isCompleted()) {
                ++i;
                continue;
            }
            if (!archiveRow(s.list[i]))
                break;  // nothing is deleted that was not archived
            if (id == kCmdArchiveAllDelete)
                removeRow(i);  // the row that moves up is looked at next
            else
                ++i;
        }
        // Also reached after a failed archive write, since some rows may already have been
        // removed.
        drawAllRows();
        break;
    default: break;
    }
}

// --- Sorting ---------------------------------------------------------------------------

void resort()
{
    State& s = state();
    // Checked before sorting, because afterwards the cursor's row holds a different task and a bad
    // date would be hard to find.
    if (!validateCurrentRow())
        return;
    sortToDoList(s.list, mainState().toDoSort, foundation::programSettings().national);
    changedList();
    // The rows have changed places, so the old cursor position no longer belongs to the task being
    // edited.
    s.editor.reset();
    s.owner.updateScrollBars();
    drawAllRows();
}

// Checks the button whose index equals the code and clears the others. A code outside the group
// clears them all: 'x' - '0' is 72, which matches no index.
void checkField(Hwnd dlg, const int* ids, int count, char code)
{
    for (int i = 0; i < count; ++i)
        platform::setButtonCheck(dlg, ids[i], code - '0' == i);
}

void enableThird(Hwnd dlg, bool enable)
{
    for (int id : kThirdField)
        platform::enableItem(dlg, id, enable);
}

// The reverse of checkField: the index of the checked button becomes its digit. The fallback
// serves a group with nothing checked, as the third is after none was chosen in the second.
char checkedCode(Hwnd dlg, const int* ids, int count, char fallback)
{
    for (int i = 0; i < count; ++i)
        if (platform::isButtonChecked(dlg, ids[i]))
            return static_cast<char>('0' + i);
    return fallback;
}

// Builds the four characters from the buttons: date, priority, none and completed to the end give
// "1031".
std::string panelSetting(Hwnd dlg)
{
    std::string s(4, '0');
    s[0] = checkedCode(dlg, kFirstField, 3, '0');
    s[1] = checkedCode(dlg, kSecondField, 4, kSortNone);
    // Without a second field a third has no meaning, so it is forced to none whatever its buttons
    // show.
    s[2] = s[1] == kSortNone ? kSortNone : checkedCode(dlg, kThirdField, 4, kSortNone);
    s[3] = platform::isButtonChecked(dlg, kCompletedYes) ? '1' : '0';
    return s;
}

void sortSetup()
{
    State& s = state();
    if (!validateCurrentRow())
        return;
    // A reference to the program's own setting, so the panel's changes take effect for later sorts
    // at once.
    std::string& setting = mainState().toDoSort;
    // The panel reads positions 0 to 3, so a shorter setting is replaced by the default first.
    if (setting.size() < 4)
        setting = std::string(kDefaultToDoSort);
    const std::string remembered = setting;
    // Capturing by reference works because the panel is modal: dialogBox returns only once it has
    // been dismissed, while these locals still exist.
    auto proc = [&](Hwnd dlg, Msg msg, MParam mp1, MParam mp2) -> MResult {
        switch (msg) {
        case Msg::InitDialog:
            checkField(dlg, kFirstField, 3, setting[0]);
            checkField(dlg, kSecondField, 4, setting[1]);
            checkField(dlg, kThirdField, 4, setting[2]);
            platform::setButtonCheck(dlg, kCompletedYes, setting[3] == '1');
            platform::setButtonCheck(dlg, kCompletedNo, setting[3] != '1');
            enableThird(dlg, setting[1] != kSortNone);
            return 0;
        case Msg::Control: {
            const int id = platform::shortLow(mp1);
            // The range test relies on the second field's ids being consecutive, 304 to 307.
            // Clicks on other buttons need no action, since they are read when the setting is
            // built.
            if (id >= kSecondField[0] && id <= kSecondField[3] &&
                platform::shortHigh(mp1) == static_cast<std::uint16_t>(platform::Notify::Clicked)) {
                const bool none = id == kSecondField[3];
                enableThird(dlg, !none);
                // None leaves the third field with no button checked. Any other choice sets it to
                // none, so an earlier third field has to be picked again after each click in the
                // second.
                checkField(dlg, kThirdField, 4, none ? 'x' : kSortNone);
            }
            return 0;
        }
        case Msg::Command:
            switch (platform::shortLow(mp1)) {
            case kSortGo:
                // Go keeps the setting in memory and closes the panel; the sort itself follows
                // after dialogBox returns.
                setting = panelSetting(dlg);
                platform::dismissDialog(dlg, kSortGo);
                return 0;
            case kSortSave:
                // Save writes the setting to the profile and leaves the panel open, without
                // sorting.
                setting = panelSetting(dlg);
                if (!foundation::writeToDoSort(setting))
                    foundation::errorPanel(dlg, "WinWriteProfileString - ToDoSort");
                return 0;
            default:
                // Cancel, and any command not handled above, puts back the setting the panel was
                // opened with.
                setting = remembered;
                platform::dismissDialog(dlg, kSortCancel);
                return 0;
            }
        default: break;
        }
        return platform::defaultDialogProc(dlg, msg, mp1, mp2);
    };
    const int result = platform::dialogBox(s.client, kSortPanel, proc);
    if (result == kSortGo) {
        sortToDoList(s.list, setting, foundation::programSettings().national);
        changedList();
        s.editor.reset();
        s.owner.updateScrollBars();
        drawAllRows();
    }
}

// --- Copy to Diary, printing ----------------------------------------------------------

void copyToDiary()
{
    State& s = state();
    ToDoRecord& r = currentRecord();
    // The missing fields are looked at first, so a row that cannot be copied anyway gets a beep
    // and no message. A date that fails validation has already been reported by the window and
    // gets no beep on top.
    if (!r.hasDate() || !r.hasDescription() || !validateCurrentRow()) {
        if (!r.hasDate() || !r.hasDescription())
            beep();
        return;
    }
    MainHooks& h = mainHooks();
    // An open diary page may hold edits of its own, and they are settled before the file is
    // written. The hook may be unset, in which case there is nothing to wait for; a false result
    // stops the copy.
    if (h.settleDiaryPage && !h.settleDiaryPage())
        return;
    // Filled by the copy, so that the diary's windows can be told which day to show anew.
    ToDoDate date;
    switch (copyTaskToDiary(r, mainState().toDoDefaults, foundation::programSettings().national, mainDiary(), &date)) {
    case CopyToDiaryResult::Copied:
        platform::alarm(platform::AlarmKind::Note);
        showDiaryWrittenOn(date.day, date.month, date.year);
        break;
    case CopyToDiaryResult::Refused: beep(); break;
    case CopyToDiaryResult::DiaryFull:
        foundation::messagePanel(kMsgDiaryFull, foundation::kPanelWarning, s.client, caption());
        break;
    case CopyToDiaryResult::OpenFailed: break;
    }
}

void print(foundation::PrintDestination destination)
{
    State& s = state();
    foundation::Report report;
    // A destination that cannot be opened is told by the clock (message 709).
    if (!report.begin(destination, foundation::ReportWidth::Wide, foundation::programSettings().print))
        return;
    // The report is made from the list in memory, so changes not yet saved are printed too.
    writeToDoReport(report, s.list, s.fileName, platform::currentDateTime());
    report.end();
}

}  // namespace

// --- Shared with the procedure ----------------------------------------------------------

void noteFileStamp()
{
    // Ties the stamp to the name it was taken from. It must be called after each load and each
    // write of our own; otherwise the next saveFile would take our write for another program's.
    State& s = state();
    s.stampedName = s.fileName;
    s.stamp = platform::fileStamp(s.fileName);
}

bool validateCurrentRow() { return state().owner.validateRow(state().editor.row()); }

// True means the list may now be replaced or the window closed. False means the caller must stop:
// the user cancelled, the current date is invalid or the save failed, and the changes are still in
// the list.
bool askToSave()
{
    State& s = state();
    if (!s.changed)
        return true;
    switch (foundation::messagePanel(kMsgChanged, foundation::kPanelYesNoCancel, s.client, caption())) {
    case platform::MessageBoxResult::Yes:
        if (!validateCurrentRow() || !saveFile())
            return false;
        break;
    case platform::MessageBoxResult::No:
        // The changes are dropped: the list is the file's again.
        clearToDoList(s.list);
        // A missing or short file leaves rows untouched, which is why the list was cleared just
        // before.
        loadToDoFile(s.fileName, s.list);
        // The file may have been replaced since it was last read. Having read it again, the window
        // takes over its present stamp, or the next save would be refused.
        noteFileStamp();
        break;
    default: return false;
    }
    s.changed = false;
    return true;
}

// Makes the name current and reads its file. When no such file exists the list stays as it is and
// only the name, stamp and cursor are renewed.
void loadFile(const std::string& name)
{
    State& s = state();
    s.fileName = name;
    if (platform::fileExists(name)) {
        // A file replaces the whole list: rows it does not hold are empty.
        ToDoList loaded;
        clearToDoList(loaded);
        // Read into a separate list, so that a failed read does not leave the shown one half
        // replaced.
        if (loadToDoFile(name, loaded) == ToDoFileStatus::Ok) {
            s.list = loaded;
            updateTitle();
        } else {
            foundation::messagePanel(kMsgToDoOpenError, foundation::kPanelWarning, s.client, caption());
        }
    }
    noteFileStamp();
    s.changed = false;
    s.editor.reset();
    s.owner.updateScrollBars();
    // The list can be loaded before the client window exists.
    if (s.client)
        platform::invalidateRect(s.client);
}

// Writes the list to the current file, unless that file has changed since its stamp was noted. It
// does not clear the changed flag; that is left to the callers.
bool saveFile()
{
    State& s = state();
    // The comparison is made only when the stamp was taken from this same name. After a switch to
    // a new name it says nothing about the file to be written.
    if (s.stampedName == s.fileName && platform::fileStamp(s.fileName) != s.stamp) {
        foundation::messagePanel(kMsgToDoChangedElsewhere, foundation::kPanelWarning, s.client, caption());
        return false;
    }
    if (saveToDoFile(s.fileName, s.list) != ToDoFileStatus::Ok) {
        foundation::messagePanel(kMsgToDoOpenError, foundation::kPanelWarning, s.client, caption());
        return false;
    }
    // Our own write changed the stamp, so it is noted again.
    noteFileStamp();
    updateTitle();
    return true;
}

void closeWindow()
{
    if (askToSave() && state().frame)
        platform::destroyWindow(state().frame);
}

// Menu items and buttons meet here, so both ways to a command run the same code.
void command(int id)
{
    State& s = state();
    switch (id) {
    case kCmdOpen: openExisting(); break;
    case kCmdCreate: createNew(); break;
    case kCmdNextFile:
    case kButtonNextFile: nextFile(); break;
    case kCmdSaveQuit:
    case kButtonSaveQuit: saveCommand(true); break;
    case kCmdSave:
    case kButtonSave: saveCommand(false); break;
    case kCmdView: s.owner.viewCompleteEntry(s.editor.row()); break;
    case kCmdSetDate: setDateToday(); break;
    case kCmdInsertBefore: insertLine(true); break;
    case kCmdInsertAfter: insertLine(false); break;
    case kCmdDeleteLine: deleteLine(); break;
    case kCmdCopyToDiary:
    case kButtonCopyToDiary: copyToDiary(); break;
    case kCmdResort: resort(); break;
    case kCmdSortSetup: sortSetup(); break;
    case kCmdMark:
    case kCmdMarkDate:
    case kCmdMarkArchive:
    case kCmdArchiveDelete:
    case kCmdUnmark:
    case kCmdArchiveAll:
    case kCmdArchiveAllDelete: markCommand(id); break;
    case kCmdPrint:
    case kButtonPrint: print(foundation::PrintDestination::Printer); break;
    case kCmdSpool: print(foundation::PrintDestination::Spool); break;
    case kCmdHelp: foundation::messagePanel(kMsgHelp, foundation::kPanelEnter, s.client, caption()); break;
    case kButtonExit: closeWindow(); break;
    default:
        // Ids not known here are offered to the line editor, and the cursor is drawn again when it
        // returns true.
        if (s.editor.command(id))
            drawCursor();
        break;
    }
}

}  // namespace todo

// Puts a diary line from the clipboard into the first empty row, with the given day as its date
// and no priority. False, with nothing changed, when the window is not open, the text is too short
// or the list is full.
bool copyDiaryLineIntoToDo(std::string_view diaryClipText, int day, int month, int year)
{
    using namespace todo;
    State& s = state();
    // The text must hold the 8-byte tag and a whole diary line, as the copy below takes a fixed
    // number of bytes.
    if (!s.frame || diaryClipText.size() < 8 + DiaryLine::kSize)
        return false;
    DiaryLine line;
    std::memcpy(line.text, diaryClipText.data() + 8, DiaryLine::kSize);
    // Turns the stored two-byte form of graphic symbols back into the pair used in memory, in
    // place and without moving the text behind it.
    foundation::decodeGraphicEscapes(line.text, DiaryLine::kSize);
    for (int i = 0; i < kToDoRows; ++i) {
        ToDoRecord& r = s.list[i];
        if (!r.isEmpty())
            continue;
        platform::alarm(platform::AlarmKind::Note);
        r.blank();
        const std::string date = formatToDoDate({year, month, day}, foundation::programSettings().national);
        std::memcpy(r.bytes + todo_pos::kDate, date.data(), std::min<std::size_t>(date.size(), 8));
        // The 181 bytes are the 180 of the description and the completion mark behind it: line
        // positions 19 to 199 go to record bytes 10 to 190, so a completed diary entry arrives as
        // a completed task.
        std::memcpy(r.bytes + todo_pos::kDescription, line.text + line_pos::kDescription, 181);
        changedList();
        // A minimised window shows no rows, so there is nothing to draw.
        if (!s.minimised)
            drawAllRows();
        return true;
    }
    return false;
}

}  // namespace organiser
