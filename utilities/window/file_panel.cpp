// The File Deletion/Rename Panel (dialog 261): the seven kinds of the
// suite's files, the list of the chosen kind's files, the Rename and
// Delete actions, the deletion question and the Rename dialog (270). A
// typed name never leaves the working directory, a rename never replaces
// a file without asking, and a file another program holds is refused by
// the file layer with its reason in the error panel.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "foundation/panels/message_panel.h"
#include "platform/core/cp437.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/message_box.h"
#include "platform/dialog/template.h"
#include "platform/os/file.h"
#include "platform/os/sound.h"
#include "platform/win/window.h"
#include "utilities/window/window_state.h"

namespace utilities::window {

using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;

namespace {

constexpr int kPanelId = 261;
constexpr int kFileList = 262;
constexpr int kRenameButton = 268;
constexpr int kDeleteButton = 269;
constexpr int kRenameDialogId = 270;
constexpr int kCurrentName = 271;
constexpr int kNewName = 272;
constexpr std::size_t kNameLength = 8;
constexpr std::size_t kExtensionLength = 4;
constexpr std::string_view kDeleteFailure = "DosDelete - Utils";
constexpr std::string_view kMoveFailure = "DosMove - Utils";

struct FileKind {
    int button;
    std::string_view name;
    std::string_view pattern;
    std::string_view extension;
};

// In dialog order.
constexpr std::array kKinds{
    FileKind{263, "Diary", "*.$D$", ".$D$"},       FileKind{275, "Diary Archive", "*.$DA", ".$DA"},
    FileKind{264, "ToDo-List", "*.$T$", ".$T$"},   FileKind{276, "ToDo-List Archive", "*.$TA", ".$TA"},
    FileKind{265, "Note-Pad", "*.$N$", ".$N$"},    FileKind{266, "Mini-Base", "*.$$F", ".$$F"},
    FileKind{267, "Mini-Spread", "*.$$S", ".$$S"},
};

enum class Action { None, Rename, Delete };

struct Panel {
    const FileKind* kind = nullptr;
    std::string kindText;  // "Diary File"
    Action action = Action::None;
    std::vector<std::string> files;  // as the directory spells them, in list order
};

std::string stemOf(const std::string& name)
{
    return name.size() >= kExtensionLength ? name.substr(0, name.size() - kExtensionLength) : name;
}

// The kind's files and directories, in ascending order of the names shown.
void listFiles(Hwnd dlg, Panel& panel)
{
    const Hwnd list = platform::dialogItem(dlg, kFileList);
    platform::listDeleteAll(list);
    panel.files.clear();
    if (!panel.kind)
        return;
    panel.files = platform::findFiles(panel.kind->pattern, true);
    std::sort(panel.files.begin(), panel.files.end(),
              [](const std::string& a, const std::string& b) { return stemOf(a) < stemOf(b); });
    for (const std::string& name : panel.files)
        platform::listInsertItem(list, platform::kListEnd, stemOf(name));
}

std::string question(int firstId, const std::string& kindText, const std::string& name)
{
    // The string ends in a blank and goes on with the kind and the name,
    // not with the next string of the table.
    return utilsString(firstId) + kindText + ": " + name + "?";
}

bool askYesNo(Hwnd owner, const std::string& text)
{
    return platform::messageBox(owner, text, state().title, foundation::kPanelYesNo) == platform::MessageBoxResult::Yes;
}

void deleteFile(Hwnd dlg, const Panel& panel, const std::string& file)
{
    if (!askYesNo(dlg, question(string_id::kDeleteQuestion, panel.kindText, stemOf(file))))
        return;
    if (platform::deleteFile(file) != platform::FileStatus::Ok)
        foundation::errorPanel(dlg, kDeleteFailure);
}

// The move of a rename. A new name that is taken is replaced only after
// the question, and only when the file to rename is free to move (so the
// other file is never deleted for a rename that cannot happen).
void moveFile(Hwnd dlg, const Panel& panel, const std::string& from, const std::string& to)
{
    if (to != from && platform::isPlainFileName(to) && platform::fileExists(to)) {
        if (!askYesNo(dlg, question(string_id::kReplaceQuestion, panel.kindText, stemOf(to))))
            return;
        platform::File probe;
        if (probe.open(from, platform::OpenMode::Existing, platform::Access::Read) != platform::FileStatus::Ok) {
            foundation::errorPanel(dlg, kMoveFailure);
            return;
        }
        probe.close();
        if (platform::deleteFile(to) != platform::FileStatus::Ok) {
            foundation::errorPanel(dlg, kDeleteFailure);
            return;
        }
    }
    if (platform::moveFile(from, to) != platform::FileStatus::Ok)
        foundation::errorPanel(dlg, kMoveFailure);
}

void renameDialog(Hwnd owner, const Panel& panel, const std::string& file)
{
    auto proc = [&](Hwnd dlg, Msg msg, MParam mp1, MParam mp2) -> MResult {
        switch (msg) {
        case Msg::InitDialog:
            platform::setWindowText(platform::dialogFrame(dlg), "Rename a " + panel.kindText);
            platform::setItemText(dlg, kCurrentName, stemOf(file));
            platform::setItemText(dlg, kNewName, "");
            platform::setEntryLimit(dlg, kNewName, static_cast<int>(kNameLength));
            break;
        case Msg::Command:
            if (platform::shortLow(mp1) == kDialogEnter) {
                const std::string typed = platform::itemText(dlg, kNewName).value_or("").substr(0, kNameLength);
                const std::string to = platform::cp437::toUpper(typed) + std::string(panel.kind->extension);
                // No name typed: the dialog closes without a rename.
                if (to.size() > kExtensionLength)
                    moveFile(dlg, panel, file, to);
                platform::dismissDialog(dlg, 1);
            } else if (platform::shortLow(mp1) == kDialogCancel || platform::shortLow(mp1) == platform::kDidCancel) {
                platform::dismissDialog(dlg, 0);
            }
            return 0;
        default: break;
        }
        return platform::defaultDialogProc(dlg, msg, mp1, mp2);
    };
    platform::dialogBox(owner, kRenameDialogId, proc);
}

void enter(Hwnd dlg, Panel& panel)
{
    const int sel = platform::listSelection(platform::dialogItem(dlg, kFileList));
    if (panel.action == Action::None || sel < 0 || static_cast<std::size_t>(sel) >= panel.files.size()) {
        platform::alarm(platform::AlarmKind::Warning);
        return;
    }
    const std::string file = panel.files[static_cast<std::size_t>(sel)];
    if (panel.action == Action::Rename)
        renameDialog(dlg, panel, file);
    else
        deleteFile(dlg, panel, file);
    listFiles(dlg, panel);
}

bool chooseKind(Hwnd dlg, Panel& panel, int button)
{
    for (const FileKind& k : kKinds) {
        if (k.button != button)
            continue;
        panel.kind = &k;
        panel.kindText = std::string(k.name) + " File";
        listFiles(dlg, panel);
        return true;
    }
    return false;
}

MResult onControl(Hwnd dlg, Panel& panel, MParam mp1)
{
    const int id = platform::shortLow(mp1);
    const auto notify = static_cast<platform::Notify>(platform::shortHigh(mp1));
    if (id == kFileList && notify == platform::Notify::ListEnter) {
        enter(dlg, panel);
        return 1;
    }
    if (notify != platform::Notify::Clicked)
        return 0;
    if (id == kRenameButton)
        panel.action = Action::Rename;
    else if (id == kDeleteButton)
        panel.action = Action::Delete;
    else
        chooseKind(dlg, panel, id);
    return 0;
}

}  // namespace

void filePanel()
{
    Panel panel;
    auto proc = [&](Hwnd dlg, Msg msg, MParam mp1, MParam mp2) -> MResult {
        switch (msg) {
        case Msg::Control:
            if (onControl(dlg, panel, mp1))
                return 0;
            break;
        case Msg::Command:
            if (platform::shortLow(mp1) == kDialogEnter)
                enter(dlg, panel);
            else if (platform::shortLow(mp1) == kDialogCancel || platform::shortLow(mp1) == platform::kDidCancel)
                platform::dismissDialog(dlg, 0);
            return 0;
        default: break;
        }
        return platform::defaultDialogProc(dlg, msg, mp1, mp2);
    };
    if (!platform::findDialogTemplate(kPanelId)) {
        foundation::errorPanel(state().client, "WinDlgBox - Utils");
        return;
    }
    platform::dialogBox(state().client, kPanelId, proc);
}

}  // namespace utilities::window
