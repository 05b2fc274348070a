// The About panel.
#include "foundation/panels/about_panel.h"

#include <string>

#include "foundation/panels/message_panel.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"

namespace foundation {

// Fills in the version while the dialog is being initialised and leaves all other handling,
// closing included, to the default dialog procedure.
void aboutPanel(platform::Hwnd owner, int dialogId, int versionId)
{
    std::string version = "Version " + std::string(kSuiteVersion.substr(0, 4));
    auto proc = [versionId, version](platform::Hwnd dlg, platform::Msg msg, platform::MParam mp1,
                                     platform::MParam mp2) -> platform::MResult {
        if (msg == platform::Msg::InitDialog)
            platform::setItemText(dlg, versionId, version);
        return platform::defaultDialogProc(dlg, msg, mp1, mp2);
    };
    // Checked first so that a missing template gives an error panel.
    if (!platform::findDialogTemplate(dialogId)) {
        errorPanel(owner, "WinDlgBox - About");
        return;
    }
    platform::dialogBox(owner, dialogId, proc);
}

}  // namespace foundation
