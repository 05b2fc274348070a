// An archive viewer's menu commands: opening another file, saving the
// lines back, copying the current line to the clipboard, the Edit
// option, the search and Find next with their highlight, sorting, and
// printing or spooling the report.
#include <algorithm>
#include <string>
#include <vector>

#include "foundation/panels/message_panel.h"
#include "foundation/print/print_output.h"
#include "platform/core/cp437.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/template.h"
#include "platform/gfx/clipboard.h"
#include "platform/os/clock.h"
#include "platform/os/file.h"
#include "platform/os/sound.h"
#include "platform/win/menu.h"
#include "platform/win/window.h"
#include "utilities/report/archive_report.h"
#include "utilities/window/window_state.h"

namespace utilities::window {

using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;

namespace {

// Four characters are cut from the end of a file name before it is shown or printed, so "old.dat"
// appears as "old".
constexpr std::size_t kExtensionLength = 4;
constexpr std::string_view kWriteFailure = "DosWrite - Archive";

// A panel can be left by its own cancel button or by kDidCancel, the id the dialog manager sends
// for Esc.
bool cancelled(MParam mp1, int cancelId)
{
    return platform::shortLow(mp1) == cancelId || platform::shortLow(mp1) == platform::kDidCancel;
}

// The panels ask this before they call dialogBox. On false the user has already seen the error,
// and the caller returns just what it returns for a cancelled panel.
bool dialogExists(int id)
{
    if (platform::findDialogTemplate(id))
        return true;
    foundation::errorPanel(state().client, "WinDlgBox - Utils");
    return false;
}

// The open panel: the kind's files by name; Enter or a double click takes
// the selected one (a selection is required). The name as listed.
std::optional<std::string> openPanel(Viewer& v)
{
    // The full names stay here while the list shows them without their last four characters. A
    // list index is used directly as an index into this vector, so both must keep the same order.
    std::vector<std::string> found;
    std::optional<std::string> picked;
    auto take = [&](Hwnd dlg) {
        const int sel = platform::listSelection(platform::dialogItem(dlg, kPickList));
        // With nothing selected the index is negative; the panel then sounds the alarm and stays
        // open.
        if (sel < 0 || static_cast<std::size_t>(sel) >= found.size()) {
            platform::alarm(platform::AlarmKind::Warning);
            return;
        }
        picked = found[static_cast<std::size_t>(sel)];
        platform::dismissDialog(dlg, 1);
    };
    auto proc = [&](Hwnd dlg, Msg msg, MParam mp1, MParam mp2) -> MResult {
        switch (msg) {
        case Msg::InitDialog: {
            found = platform::findFiles(v.info->pattern);
            const Hwnd list = platform::dialogItem(dlg, kPickList);
            for (const std::string& name : found)
                platform::listInsertItem(list, platform::kListEnd, name.substr(0, name.size() - kExtensionLength));
            break;
        }
        case Msg::Command:
            if (platform::shortLow(mp1) == kPickEnter)
                take(dlg);
            else if (cancelled(mp1, kPickCancel))
                platform::dismissDialog(dlg, 0);
            // Returning here keeps commands away from the default dialog procedure, which would
            // dismiss the panel even when take() found no selection.
            return 0;
        case Msg::Control:
            // The low half of mp1 is the control's id and the high half its notification; other
            // notifications go on to the default procedure.
            if (platform::shortLow(mp1) == kPickList &&
                platform::shortHigh(mp1) == static_cast<std::uint16_t>(platform::Notify::ListEnter)) {
                take(dlg);
                return 0;
            }
            break;
        default: break;
        }
        return platform::defaultDialogProc(dlg, msg, mp1, mp2);
    };
    if (!dialogExists(v.look().openDialogId))
        return std::nullopt;
    platform::dialogBox(v.client, v.look().openDialogId, proc);
    return picked;
}

// A cancelled panel leaves the loaded archive as it is. The client is repainted and gets the focus
// back either way.
void openFile(Viewer& v)
{
    if (const auto name = openPanel(v))
        loadArchive(v, *name, false);
    platform::invalidateRect(v.client);
    platform::setFocus(v.client);
}

// The lines go back into the file they came from, whole and at once;
// what the file gained since it was loaded stays after them.
void save(Viewer& v)
{
    if (!v.loaded())
        return;
    platform::File file;
    // A file deleted since it was loaded is created again here instead of failing the open.
    if (file.open(v.fileName, platform::OpenMode::OpenOrCreate, platform::Access::ReadWrite) !=
        platform::FileStatus::Ok) {
        foundation::errorPanel(v.client, v.look().openFailure);
        return;
    }
    const platform::Pointer previous = platform::setPointer(platform::Pointer::Wait);
    // A negative size would turn into a huge length in the cast, so it is raised to 0 first.
    std::string current(static_cast<std::size_t>(std::max<std::int64_t>(file.size(), 0)), '\0');
    const std::int64_t got = file.read(current.data(), current.size());
    current.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    // The new contents are built from the file's present bytes together with the table, which is
    // why the file is read again just before it is replaced.
    const bool written = file.replaceContents(v.table.saveBytes(current)) == platform::FileStatus::Ok;
    file.close();
    platform::setPointer(previous);
    // The table is told it was saved only after the replace succeeded, and the error panel waits
    // until the normal pointer is back.
    if (written)
        v.table.markSaved();
    else
        foundation::errorPanel(v.client, kWriteFailure);
}

void copyLine(Viewer& v)
{
    if (!v.loaded())
        return;
    platform::clipboard::setText(v.table.clipText(v.view.currentLine()));
    platform::alarm(platform::AlarmKind::Note);
}

void toggleOption(Viewer& v)
{
    v.option = !v.option;
    const ViewerLook& look = v.look();
    // The menu text names the state just chosen, not the one the next click would bring.
    platform::setMenuItemText(platform::frameMenu(v.frame), look.optionCommand,
                              v.option ? look.optionOn : look.optionOff);
    // In the to-do viewer the option moves the stamp column, so the heading has to change together
    // with the rows.
    drawHeading(v);
    drawRows(v);
}

// Shows the match at table position p and remembers where Find next goes on.
void showMatch(Viewer& v, std::size_t p)
{
    const std::size_t stride = v.info->stride, stamp = v.info->stampColumn;
    const int line = static_cast<int>(p / stride);
    int column = static_cast<int>(p % stride);
    // displayRow puts the stamp and a blank, kLength characters in all, before the other columns.
    // Column 0 is therefore shown at kLength, and column stamp + 1, where the stamp's text starts,
    // at 0. This mapping and displayRow must change together.
    if (v.info->kind == ArchiveKind::ToDo && v.option)
        column = column < static_cast<int>(stamp) ? column + static_cast<int>(foundation::archive::stamp::kLength)
                                                  : column - static_cast<int>(stamp) - 1;
    // The view moves first, because the highlight below is stored relative to the new top line and
    // scroll column.
    v.view.showMatch(line, column);
    drawHeading(v);
    drawRows(v);
    updateScrollBars(v);
    // This has to follow drawRows, which drops any highlight it finds.
    v.highlight = Viewer::Highlight{line - v.view.topLine(), column - v.view.scrollColumn(),
                                    static_cast<int>(v.view.searchText.size())};
    drawHighlight(v);
    // One past the start of this match, so Find next cannot return the same one at once but still
    // finds a match overlapping it.
    v.view.nextSearchPos = p + 1;
}

// The search runs on past the table's end to its start. A miss leaves the view and nextSearchPos
// unchanged.
void search(Viewer& v, std::size_t from)
{
    const std::optional<std::size_t> hit = v.table.findWrapping(v.view.searchText, from);
    if (!hit) {
        foundation::messagePanel(string_id::kNotFound, foundation::kPanelWarning, v.client, v.title,
                                 foundation::kPieceLimitUtilities);
        return;
    }
    showMatch(v, *hit);
}

// The search panel, preset with the last string; Search needs a string.
bool searchPanel(Viewer& v)
{
    bool accepted = false;
    auto proc = [&](Hwnd dlg, Msg msg, MParam mp1, MParam mp2) -> MResult {
        switch (msg) {
        case Msg::InitDialog:
            platform::setEntryLimit(dlg, kSearchEntry, kSearchTextLimit);
            platform::setItemText(dlg, kSearchEntry, v.view.searchText);
            break;
        case Msg::Command:
            if (platform::shortLow(mp1) == kDialogEnter) {
                const std::string text = platform::itemText(dlg, kSearchEntry).value_or("");
                // An empty entry only sounds the alarm; the panel stays open and the previous
                // search string is kept.
                if (text.empty()) {
                    platform::alarm(platform::AlarmKind::Warning);
                    return 0;
                }
                v.view.searchText = text.substr(0, kSearchTextLength);
                accepted = true;
                platform::dismissDialog(dlg, 1);
            } else if (cancelled(mp1, kDialogCancel)) {
                platform::dismissDialog(dlg, 0);
            }
            return 0;
        default: break;
        }
        return platform::defaultDialogProc(dlg, msg, mp1, mp2);
    };
    if (!dialogExists(kSearchDialogId))
        return false;
    platform::dialogBox(v.client, kSearchDialogId, proc);
    return accepted;
}

// A new search starts at the top of the table, wherever the cursor stands.
void searchCommand(Viewer& v)
{
    if (searchPanel(v))
        search(v, 0);
}

void findNext(Viewer& v)
{
    if (v.view.searchText.empty()) {
        platform::alarm(platform::AlarmKind::Warning);
        return;
    }
    search(v, v.view.nextSearchPos);
}

// Only the table's lines are reordered. Top line, cursor and nextSearchPos keep their numbers and
// so may now refer to other lines.
void reSort(Viewer& v)
{
    const platform::Pointer previous = platform::setPointer(platform::Pointer::Wait);
    sortLines(v.table, v.sortOrder, state().sortContext);
    platform::setPointer(previous);
    drawRows(v);
}

void print(Viewer& v, foundation::PrintDestination destination)
{
    const auto& s = state();
    foundation::Report report;
    // When begin fails there is no report to finish, so end is not called.
    if (!report.begin(destination, foundation::ReportWidth::Wide, s.print,
                      {v.client, s.title, string_id::kPrintOpenError}))
        return;
    ReportTexts texts;
    const std::string upper = platform::cp437::toUpper(v.fileName);
    texts.title = std::string(v.look().reportTitle) + upper.substr(0, upper.size() - kExtensionLength);
    texts.headings = v.headings;
    writeArchiveReport(report, v.table, texts, platform::currentDateTime());
    report.end();
}

}  // namespace

void onViewerCommand(Viewer& v, int id)
{
    // The Edit, Find, Sort and Print commands need a loaded file.
    if (!v.loaded() && id != kCmdOpen && id != kCmdSave)
        return;
    switch (id) {
    case kCmdOpen: openFile(v); break;
    case kCmdSave: save(v); break;
    case kCmdCopyLine: copyLine(v); break;
    // Each viewer has its own id for the option in its menu; both ids flip the same flag.
    case kCmdColourLines:
    case kCmdStampFirst: toggleOption(v); break;
    case kCmdSearch: searchCommand(v); break;
    case kCmdFindNext: findNext(v); break;
    case kCmdReSort: reSort(v); break;
    case kCmdSortSetup:
        if (sortDialog(v))
            drawRows(v);
        break;
    case kCmdPrint: print(v, foundation::PrintDestination::Printer); break;
    case kCmdSpool: print(v, foundation::PrintDestination::Spool); break;
    default: break;
    }
}

}  // namespace utilities::window
