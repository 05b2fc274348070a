// FilePickPanel, NewFilePanel and the file-name list.
#include "foundation/panels/file_panels.h"

#include "foundation/panels/message_panel.h"
#include "platform/core/cp437.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/os/file.h"
#include "platform/os/sound.h"

namespace foundation {

using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;

// Runs the two modal file panels, whose lambdas work directly on the caller's current name and end
// the dialog with 1 for a choice or 0 for Cancel. The pick panel lists the files found and maps
// the selected row back to the full name; the new-file panel builds a name from the typed text and
// tests it before accepting. The name list is shared by the whole process and is refilled each
// time the pick panel opens, even if the user then cancels.
std::vector<std::string>& fileNameList()
{
    static std::vector<std::string> names;
    return names;
}

namespace {

// Cuts four characters without looking for a dot, which fits the types' extensions such as ".$D$";
// a shorter name comes back whole.
std::string withoutExtension(const std::string& name)
{
    return name.size() >= 4 ? name.substr(0, name.size() - 4) : name;
}

}  // namespace

int filePickPanel(Hwnd owner, const FileType& type, std::string& currentName, std::string_view caption)
{
    // The names as listed, item by item: the search ignores case, so the
    // item text plus the type's extension may name no file at all
    // ("work.$t$" listed as "work").
    std::vector<std::string> found;
    // Row i of the list box must stay entry i of the found names, since the selection is used as
    // an index. With no selection the current name is left alone, yet the panel still closes with
    // 1.
    auto take = [&](Hwnd dlg) {
        Hwnd list = platform::dialogItem(dlg, kFilePickList);
        int sel = platform::listSelection(list);
        if (sel >= 0 && static_cast<std::size_t>(sel) < found.size())
            currentName = found[static_cast<std::size_t>(sel)];
        else if (sel != platform::kListNone)
            if (auto text = platform::listItemText(list, sel))
                currentName = *text + std::string(type.extension);
        platform::dismissDialog(dlg, 1);
    };
    auto proc = [&](Hwnd dlg, Msg msg, MParam mp1, MParam mp2) -> MResult {
        switch (msg) {
        case Msg::InitDialog: {
            // Emptied first, or the names of an earlier listing would stay in front of the new
            // ones.
            fileNameList().clear();
            Hwnd list = platform::dialogItem(dlg, kFilePickList);
            found = platform::findFiles(type.pattern, true);
            for (const std::string& name : found) {
                fileNameList().push_back(withoutExtension(name));
                platform::listInsertItem(list, platform::kListEnd, withoutExtension(name));
            }
            // The open file is chosen at first: Enter keeps it, and the
            // arrow keys move the choice on from it.
            for (std::size_t i = 0; i < found.size(); ++i)
                if (platform::cp437::toUpper(found[i]) == platform::cp437::toUpper(currentName))
                    platform::listSelectItem(list, static_cast<int>(i));
            break;
        }
        case Msg::Command:
            if (platform::shortLow(mp1) == kPanelEnterButton)
                take(dlg);
            else if (platform::shortLow(mp1) == kPanelCancelButton || platform::shortLow(mp1) == platform::kDidCancel)
                platform::dismissDialog(dlg, 0);
            // Commands end here and never reach the default procedure, so an unknown button does
            // nothing.
            return 0;
        case Msg::Control:
            // The low half of the parameter is the control's id and the high half its notification
            // code; both must match before the row is taken.
            if (platform::shortLow(mp1) == kFilePickList &&
                platform::shortHigh(mp1) == static_cast<std::uint16_t>(platform::Notify::ListEnter)) {
                take(dlg);
                return 0;
            }
            break;
        default: break;
        }
        return platform::defaultDialogProc(dlg, msg, mp1, mp2);
    };
    if (!platform::findDialogTemplate(type.pickDialog)) {
        errorPanel(owner, std::string("WinDlgBox - ") + std::string(caption));
        return 0;
    }
    int result = platform::dialogBox(owner, type.pickDialog, proc);
    // Any result other than 1, not just 0, counts as Cancel.
    return result == 1 ? 1 : 0;
}

std::string newFileName(std::string_view typed, const FileType& type)
{
    // The text is cut to eight characters before the extension is added, whatever the entry field
    // let through. With ".$T$", "work" gives "WORK.$T$", while empty text gives the bare
    // four-character extension, which the length test below turns into no name.
    std::string name = platform::cp437::toUpper(typed.substr(0, kNewFileNameLength)) + std::string(type.extension);
    // Fewer than 5 characters: no name was typed.
    return name.size() < 5 ? std::string() : name;
}

int newFilePanel(Hwnd owner, const FileType& type, std::string& currentName, std::string_view caption)
{
    std::string captionText(caption);
    // The tests run in order: empty, not a plain name, already there. Each failure returns without
    // dismissing the dialog, so the user can correct the entry, and the current name changes once
    // all have passed.
    auto enter = [&](Hwnd dlg) {
        std::string typed = platform::itemText(dlg, kNewFileEntry).value_or("");
        std::string name = newFileName(typed, type);
        if (name.empty()) {
            if (type.beepOnEmpty)
                platform::alarm(platform::AlarmKind::Warning);
            return;
        }
        if (!platform::isPlainFileName(name)) {
            platform::alarm(platform::AlarmKind::Warning);
            return;
        }
        // For a type that does not refuse existing files, such as the diary, an existing name is
        // accepted like a new one.
        if (type.refuseExisting && platform::fileExists(name)) {
            messagePanel(kMsgFileExists, kPanelWarning, dlg, captionText);
            return;
        }
        currentName = name;
        platform::dismissDialog(dlg, 1);
    };
    auto proc = [&](Hwnd dlg, Msg msg, MParam mp1, MParam mp2) -> MResult {
        switch (msg) {
        case Msg::InitDialog:
            platform::setItemText(dlg, kNewFileEntry, "");
            platform::setEntryLimit(dlg, kNewFileEntry, kNewFileNameLength);
            break;
        case Msg::Command:
            if (platform::shortLow(mp1) == kPanelEnterButton)
                enter(dlg);
            else if (platform::shortLow(mp1) == kPanelCancelButton || platform::shortLow(mp1) == platform::kDidCancel)
                platform::dismissDialog(dlg, 0);
            return 0;
        default: break;
        }
        return platform::defaultDialogProc(dlg, msg, mp1, mp2);
    };
    if (!platform::findDialogTemplate(type.newDialog)) {
        errorPanel(owner, std::string("WinDlgBox - ") + captionText);
        return 0;
    }
    int result = platform::dialogBox(owner, type.newDialog, proc);
    return result == 1 ? 1 : 0;
}

}  // namespace foundation
