// The diary page's commands of menu 406 and its buttons: saving, closing,
// the editor's commands, the day marks, View Complete Entry, Copy to ToDo,
// Select Alarm Tune and the commands other parts own (through the hooks);
// and the page's services to the calendar and those parts.
#include <string>

#include "foundation/panels/message_panel.h"
#include "organiser/clock/tune_table.h"
#include "organiser/diarypage/diary_page_window.h"
#include "organiser/startup/main_diary.h"
#include "organiser/startup/startup_hooks.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/message_box.h"
#include "platform/os/sound.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace organiser {

namespace {

using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;

// Routes the diary page's menu and button commands and gives the rest of the program its access to
// the page. A command is tried in turn against the window's own actions, the line editor and the
// hooks filled elsewhere. Actions on a line change the main diary's page, flag the row as modified
// and redraw it, so the file changes only when the page is saved. The free functions at the end
// reach the one window through diaryPageWindow() and mostly allow for it being closed.
constexpr int kHelpString = 723;
constexpr int kTunePanel = 299;
constexpr int kTuneList = 294;
constexpr int kPanelEnter = 256;
constexpr int kPanelCancel = 257;

void beep() { platform::alarm(platform::AlarmKind::Warning); }

DiaryPage& page() { return mainDiary().page(); }

bool descriptionBlank(const DiaryLine& line)
{
    const std::string_view d = line.description();
    // An empty description and one of spaces only both give npos, so both count as blank.
    return d.find_first_not_of(' ') == std::string_view::npos;
}

// A command another part owns: its hook, or the warning beep until it is there.
void viaHook(const std::function<void(int)>& hook, int id)
{
    if (hook)
        hook(id);
    else
        beep();
}

void viaHook(const std::function<void()>& hook)
{
    if (hook)
        hook();
    else
        beep();
}

bool isMarkCommand(int id)
{
    namespace c = diary_cmd;
    // Two ranges and two single ids. A new command numbered inside either range would go to the
    // mark hook too.
    return (id >= c::kMarkCompleted && id <= c::kUnmarkCompleted) || id == c::kArchiveAllCompleted ||
           id == c::kArchiveAllCompletedThenDelete || (id >= c::kMarkAll && id <= c::kUnmarkAll);
}

bool isTidyCommand(int id)
{
    namespace c = diary_cmd;
    return id == c::kTidyAll || id == c::kTidyCompleted || id == c::kTidyArchiveAll || id == c::kTidyArchiveCompleted;
}

bool isPrintCommand(int id)
{
    namespace c = diary_cmd;
    // Printing and spooling share one hook, which tells them apart by the id it is given.
    return id == c::kPrintPage || id == c::kPrint7Days || id == c::kPrint28Days ||
           (id >= c::kSpoolPage && id <= c::kSpool28Days);
}

}  // namespace

MResult DiaryPageWindow::onCommand(MParam mp1, MParam)
{
    // The command id is in the low half of the first parameter.
    command(platform::shortLow(mp1));
    return 0;
}

// A button acts as its menu command.
void DiaryPageWindow::pressButton(int id)
{
    namespace l = diary_layout;
    switch (id) {
    case l::kButtonCopyToDo: command(diary_cmd::kCopyToToDo); break;
    case l::kButtonSaveQuit: command(diary_cmd::kSaveAndQuit); break;
    case l::kButtonSave: command(diary_cmd::kSave); break;
    case l::kButtonPrint: command(diary_cmd::kPrintPage); break;
    case l::kButtonExit: close(); break;
    default: break;
    }
}

void DiaryPageWindow::command(int id)
{
    namespace c = diary_cmd;
    DiaryPageHooks& hooks = diaryPageHooks();
    switch (id) {
    case c::kSaveAndQuit:
        // The window goes only after a successful save; otherwise it stays open with its changes.
        if (save())
            destroy();
        return;
    case c::kSave: save(); return;
    case c::kExit: close(); return;
    case c::kViewEntry: showCompleteEntry(editor.row()); return;
    case c::kClearAll: clearAll(); return;
    case c::kCopyToToDo: copyToToDo(); return;
    case c::kSelectTune: selectTune(); return;
    case c::kMarkOutOfOffice: setDayMark(kOutOfOffice, true); return;
    // A line has a single day mark position, so either unmark command clears whatever mark is
    // there.
    case c::kUnmarkOutOfOffice:
    case c::kUnmarkHoliday: setDayMark(' ', false); return;
    case c::kMarkPersonalHoliday: setDayMark(kPersonalHoliday, false); return;
    case c::kMarkNationalHoliday: setDayMark(kNationalHoliday, false); return;
    case c::kHelp: foundation::messagePanel(kHelpString, foundation::kPanelEnter, client, title); return;
    case c::kDuplicate: viaHook(hooks.duplicate); return;
    case c::kPropagate: viaHook(hooks.propagate); return;
    default: break;
    }
    // The editor is asked before the hooks and returns true for a command it has taken. An id that
    // nobody knows is dropped without a beep.
    if (editor.command(id))
        return;
    if (isMarkCommand(id))
        viaHook(hooks.markCommand, id);
    else if (isTidyCommand(id))
        viaHook(hooks.tidyCommand, id);
    else if (isPrintCommand(id))
        viaHook(hooks.printCommand, id);
}

void DiaryPageWindow::setDayMark(char mark, bool needsDescription)
{
    DiaryLine& line = page().lines[editor.row()];
    // Only the out-of-office mark asks for a description; a holiday mark may stand on a line
    // without text.
    if (needsDescription && descriptionBlank(line)) {
        beep();
        return;
    }
    line.text[line_pos::kDayMark] = mark;
    page().markModified(editor.row());
    drawRow(editor.row());
}

void DiaryPageWindow::clearAll()
{
    // This clears the page in memory only. Rows past loadedCount have no record to free, so they
    // are not flagged here.
    DiaryPage& p = page();
    for (int i = 0; i < kDiaryPageLines; ++i) {
        p.lines[i].clear();
        // A loaded line saved blank frees its record.
        if (i < p.loadedCount)
            p.markModified(i);
    }
    editor.command(kCmdHomeCursor);
}

void DiaryPageWindow::showCompleteEntry(int row)
{
    const DiaryLine& line = page().lines[row];
    if (descriptionBlank(line)) {
        beep();
        return;
    }
    platform::messageBox(client, completeEntryText(line, mainTuneTable()), title, foundation::kPanelEnter);
}

void DiaryPageWindow::copyToToDo()
{
    const DiaryLine& line = page().lines[editor.row()];
    const auto& hook = mainHooks().copyDiaryLineToToDo;
    // The order matters: the hook is tested before it is called. A blank line, a missing hook and
    // a hook that returns false all end in the same beep.
    if (descriptionBlank(line) || !hook || !hook(editor.clipText(editor.row())))
        beep();
}

void DiaryPageWindow::selectTune()
{
    // The row is fixed before the dialog opens, so the tune goes to the line it was asked for.
    const int row = editor.row();
    const char current = page().lines[row].text[line_pos::kTune];
    // Stays at -1 unless a selection is taken, which the check after the dialog treats as no
    // choice.
    int chosen = -1;
    auto take = [&](Hwnd dlg) {
        // The selection is read before the dialog is dismissed, while its list still exists.
        chosen = platform::listSelection(platform::dialogItem(dlg, kTuneList));
        platform::dismissDialog(dlg, kPanelEnter);
    };
    auto proc = [&](Hwnd dlg, Msg msg, MParam mp1, MParam mp2) -> MResult {
        switch (msg) {
        case Msg::InitDialog: {
            const Hwnd list = platform::dialogItem(dlg, kTuneList);
            // Names are added at the end in table order, so a list position is also the tune
            // number that gets stored.
            for (const std::string& name : mainTuneTable().names())
                platform::listInsertItem(list, platform::kListEnd, name);
            // The line keeps its tune as a digit: '3' selects position 3. Anything else, such as a
            // blank, selects the first name.
            platform::listSelectItem(list, current >= '0' && current <= '9' ? current - '0' : 0);
            break;
        }
        case Msg::Command:
            // Every command other than Enter closes the dialog as a cancel.
            if (platform::shortLow(mp1) == kPanelEnter)
                take(dlg);
            else
                platform::dismissDialog(dlg, kPanelCancel);
            return 0;
        case Msg::Control:
            // The control id is in the low half of the parameter and the notification in the high
            // half. ListEnter accepts the selection just as the Enter button does.
            if (platform::shortLow(mp1) == kTuneList &&
                platform::shortHigh(mp1) == static_cast<std::uint16_t>(platform::Notify::ListEnter)) {
                take(dlg);
                return 0;
            }
            break;
        default: break;
        }
        return platform::defaultDialogProc(dlg, msg, mp1, mp2);
    };
    // The tune has to fit in one character, so only 0 to 9 are accepted; position 7 is stored as
    // '7', position 10 would be ignored.
    if (platform::dialogBox(client, kTunePanel, proc) != kPanelEnter || chosen < 0 || chosen > 9)
        return;
    page().lines[row].text[line_pos::kTune] = static_cast<char>('0' + chosen);
    page().markModified(row);
    drawRow(row);
}

// --- Services ------------------------------------------------------------------------------

DiaryPageHooks& diaryPageHooks()
{
    // Created on the first call, so other parts can fill the hooks before a page has been opened.
    static DiaryPageHooks hooks;
    return hooks;
}

void openDiaryPage(int day, int month, int year)
{
    DiaryPageWindow& w = diaryPageWindow();
    if (w.isOpen())
        w.load(day, month, year);
    else
        w.create(day, month, year);
}

bool settleDiaryPage()
{
    DiaryPageWindow& w = diaryPageWindow();
    // askToSave returns true when the caller must stop, so the sense is turned round here; a
    // closed page has nothing to settle.
    return !w.isOpen() || !w.askToSave();
}

void closeDiaryPage()
{
    DiaryPageWindow& w = diaryPageWindow();
    if (w.isOpen())
        w.destroy();
}

Hwnd diaryPageFrame() { return diaryPageWindow().frame; }

void focusDiaryPage()
{
    DiaryPageWindow& w = diaryPageWindow();
    if (w.isOpen()) {
        // The frame is made active first, then its client takes the focus.
        platform::setActiveWindow(w.frame);
        platform::setFocus(w.client);
    }
}

bool diaryPageOpen() { return diaryPageWindow().isOpen(); }

Hwnd diaryPageClient() { return diaryPageWindow().client; }

int diaryPageCurrentLine() { return diaryPageWindow().editor.row(); }

void setDiaryPageCurrentLine(int line)
{
    DiaryPageWindow& w = diaryPageWindow();
    // The old row is kept so that both it and the new one can be redrawn. The new row is read back
    // from the editor, not taken from the argument.
    const int old = w.editor.row();
    w.editor.setRow(line);
    if (w.isOpen()) {
        w.drawRow(old);
        w.drawRow(w.editor.row());
    }
}

void diaryPageLineChanged(int line)
{
    if (line < 0 || line >= kDiaryPageLines)
        return;
    // The row is flagged even when the window is closed; only the drawing needs an open one.
    page().markModified(line);
    if (diaryPageOpen())
        diaryPageWindow().drawRow(line);
}

void redrawDiaryPage()
{
    if (diaryPageOpen())
        diaryPageWindow().redrawAllRows();
}

bool validateDiaryPageLine()
{
    DiaryPageWindow& w = diaryPageWindow();
    // A closed page counts as valid, so callers need not test for it.
    return !w.isOpen() || w.validateRow(w.editor.row());
}

// The opposite sense to settleDiaryPage: true means stop, false means go on, also when no page is
// open.
bool diaryPageAskToSave() { return diaryPageOpen() && diaryPageWindow().askToSave(); }

void reloadDiaryPage()
{
    if (!diaryPageOpen())
        return;
    DiaryPageWindow& w = diaryPageWindow();
    // Uses the window's own date, not the one in the main diary's page, so the window returns to
    // what it was showing even if that page holds another date by now.
    w.load(w.shownDay, w.shownMonth, w.shownYear);
}

void showDiaryPageDate(int day, int month, int year) { openDiaryPage(day, month, year); }

}  // namespace organiser
