// The sheet's two file panels: the open panel 273 listing the ".$$S"
// files of the working directory by name, sorted, and the name panel 277
// that takes a new name of up to 8 characters.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "foundation/panels/message_panel.h"
#include "minispread/sheet/file_names.h"
#include "minispread/window/sheet_window.h"
#include "minispread/window/window_state.h"
#include "platform/core/cp437.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/os/file.h"
#include "platform/os/sound.h"
#include "platform/win/window.h"

namespace minispread::window {

using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;

namespace {

bool cancelled(MParam mp1)
{
    return platform::shortLow(mp1) == kPanelCancel || platform::shortLow(mp1) == platform::kDidCancel;
}

// A panel whose template is missing is a failed window-system call.
bool panelExists(int id)
{
    if (platform::findDialogTemplate(id))
        return true;
    foundation::errorPanel(state().client, "WinDlgBox - Spread");
    return false;
}

// The names matching "*.$$S", sorted by the name shown (without the
// extension). The search ignores case, so each entry keeps the name as
// the directory spells it.
std::vector<std::string> listedSheets()
{
    std::vector<std::string> names = platform::findFiles(kSheetPattern);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return sheetFileStem(a) < sheetFileStem(b); });
    return names;
}

}  // namespace

std::optional<std::string> openPanel()
{
    std::vector<std::string> found;
    std::optional<std::string> picked;
    // With nothing selected, Enter does nothing and the panel stays.
    auto take = [&](Hwnd dlg) {
        const int sel = platform::listSelection(platform::dialogItem(dlg, kOpenPanelList));
        if (sel < 0 || static_cast<std::size_t>(sel) >= found.size())
            return;
        picked = found[static_cast<std::size_t>(sel)];
        platform::dismissDialog(dlg, 1);
    };
    auto proc = [&](Hwnd dlg, Msg msg, MParam mp1, MParam mp2) -> MResult {
        switch (msg) {
        case Msg::InitDialog: {
            const platform::Pointer previous = platform::setPointer(platform::Pointer::Wait);
            found = listedSheets();
            const Hwnd list = platform::dialogItem(dlg, kOpenPanelList);
            for (const std::string& name : found)
                platform::listInsertItem(list, platform::kListEnd, sheetFileStem(name));
            platform::setPointer(previous);
            break;
        }
        case Msg::Command:
            if (platform::shortLow(mp1) == kPanelEnter)
                take(dlg);
            else if (cancelled(mp1))
                platform::dismissDialog(dlg, 0);
            return 0;
        case Msg::Control:
            if (platform::shortLow(mp1) == kOpenPanelList &&
                platform::shortHigh(mp1) == static_cast<std::uint16_t>(platform::Notify::ListEnter)) {
                take(dlg);
                return 0;
            }
            break;
        default: break;
        }
        return platform::defaultDialogProc(dlg, msg, mp1, mp2);
    };
    if (!panelExists(kOpenPanelId))
        return std::nullopt;
    platform::dialogBox(state().client, kOpenPanelId, proc);
    return picked;
}

std::optional<std::string> namePanel()
{
    std::optional<std::string> named;
    // No name, or one that is not a plain file name, beeps and keeps the
    // panel open.
    auto enter = [&](Hwnd dlg) {
        const std::optional<std::string> name =
            typedSheetFileName(platform::cp437::toUpper(platform::itemText(dlg, kNamePanelEntry).value_or("")));
        if (!name || !platform::isPlainFileName(*name)) {
            platform::alarm(platform::AlarmKind::Warning);
            return;
        }
        named = name;
        platform::dismissDialog(dlg, 1);
    };
    auto proc = [&](Hwnd dlg, Msg msg, MParam mp1, MParam mp2) -> MResult {
        switch (msg) {
        case Msg::InitDialog:
            platform::setItemText(dlg, kNamePanelEntry, "");
            platform::setEntryLimit(dlg, kNamePanelEntry, static_cast<int>(kStemLength));
            break;
        case Msg::Command:
            if (platform::shortLow(mp1) == kPanelEnter)
                enter(dlg);
            else if (cancelled(mp1))
                platform::dismissDialog(dlg, 0);
            return 0;
        default: break;
        }
        return platform::defaultDialogProc(dlg, msg, mp1, mp2);
    };
    if (!panelExists(kNamePanelId))
        return std::nullopt;
    platform::dialogBox(state().client, kNamePanelId, proc);
    return named;
}

}  // namespace minispread::window
