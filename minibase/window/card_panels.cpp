// The card file panels: the open panel 260 listing the ".$$F" files of the
// working directory by name, sorted, and the name panel 261 that takes a
// new name of up to 8 characters; and the file list "Switch to Next File"
// walks.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "foundation/panels/message_panel.h"
#include "minibase/window/card_window.h"
#include "minibase/window/window_state.h"
#include "platform/core/cp437.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/os/file.h"
#include "platform/os/sound.h"
#include "platform/win/window.h"

namespace minibase::window {

using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;

namespace {

constexpr std::string_view kPattern = "*.$$F";
// stem cuts as many characters as this holds, so it must stay the ending that kPattern matches.
constexpr std::string_view kExtension = ".$$F";
constexpr std::size_t kStemLength = 8;

bool cancelled(MParam mp1)
{
    return platform::shortLow(mp1) == kPanelCancel || platform::shortLow(mp1) == platform::kDidCancel;
}

// Runs before dialogBox, so that a missing template is reported in an error panel and the caller
// returns an empty result, just as after a cancel.
bool panelExists(int id)
{
    if (platform::findDialogTemplate(id))
        return true;
    foundation::errorPanel(state().client, "WinDlgBox - MBase");
    return false;
}

// Expects a name that ends in the extension: "CARDS.$$F" has 9 characters, 9 - 4 leaves "CARDS".
// For a name under 4 characters the unsigned difference wraps and substr returns the whole name.
std::string stem(const std::string& name) { return name.substr(0, name.size() - kExtension.size()); }

}  // namespace

// Keeps the order findFiles gives. openPanel sorts its own copy, and updateControls asks only
// whether the list is empty.
std::vector<std::string> listedCardFiles() { return platform::findFiles(kPattern); }

std::optional<std::string> openPanel()
{
    // Both lambdas hold references to these locals: InitDialog fills found, take reads it and sets
    // picked. This relies on dialogBox not returning before the panel is closed.
    std::vector<std::string> found;
    std::optional<std::string> picked;
    // With nothing selected, Enter closes the panel and nothing is read.
    auto take = [&](Hwnd dlg) {
        const int sel = platform::listSelection(platform::dialogItem(dlg, kOpenPanelList));
        // The row number is used directly as an index into found, so the sign is tested before the
        // cast to an unsigned type.
        if (sel >= 0 && static_cast<std::size_t>(sel) < found.size())
            picked = found[static_cast<std::size_t>(sel)];
        platform::dismissDialog(dlg, 1);
    };
    auto proc = [&](Hwnd dlg, Msg msg, MParam mp1, MParam mp2) -> MResult {
        switch (msg) {
        case Msg::InitDialog: {
            found = listedCardFiles();
            // Comparing stems keeps the extension out of the order: by full name "A-B.$$F" would
            // come before "A.$$F", since '-' sorts below '.', while by stem "A" comes first.
            std::sort(found.begin(), found.end(),
                      [](const std::string& a, const std::string& b) { return stem(a) < stem(b); });
            const Hwnd list = platform::dialogItem(dlg, kOpenPanelList);
            // Each name is appended in sorted order, so row n of the list stands for found[n]. A
            // list that sorted itself, or a later change to found, would make take pick the wrong
            // file.
            for (const std::string& name : found)
                platform::listInsertItem(list, platform::kListEnd, stem(name));
            break;
        }
        case Msg::Command:
            if (platform::shortLow(mp1) == kPanelEnter)
                take(dlg);
            else if (cancelled(mp1))
                platform::dismissDialog(dlg, 0);
            // Commands do not go on to defaultDialogProc, so an id that is neither enter nor
            // cancel leaves the panel open.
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
    // An empty name closes the panel and creates nothing; a name that is
    // not a plain file name beeps and keeps the panel open.
    auto enter = [&](Hwnd dlg) {
        std::string typed = platform::cp437::toUpper(platform::itemText(dlg, kNamePanelEntry).value_or(""));
        // Trailing blanks go before the empty test, so a name of blanks alone counts as empty.
        while (!typed.empty() && typed.back() == ' ')
            typed.pop_back();
        if (!typed.empty()) {
            // The cut to 8 characters holds even if the entry field lets more through: "CUSTOMERS"
            // becomes "CUSTOMER.$$F".
            const std::string name = typed.substr(0, kStemLength) + std::string(kExtension);
            // The wildcard test looks at the whole typed text, so a '*' past the eighth character
            // is refused too.
            if (!platform::isPlainFileName(name) || typed.find_first_of("*?") != std::string::npos) {
                platform::alarm(platform::AlarmKind::Warning);
                return;
            }
            named = name;
        }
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

}  // namespace minibase::window
