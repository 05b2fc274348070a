// The dialling function: the numbers of the shown card in the dial panel
// 299, the dial command sent to the modem, the message box that waits for
// the call, the hang-up command after it; and, when the modem's port
// cannot be opened, the offer to hand the number to the desktop's
// telephone program instead.
#include <optional>
#include <string>
#include <vector>

#include "foundation/panels/message_panel.h"
#include "minibase/dial/modem_line.h"
#include "minibase/dial/phone_numbers.h"
#include "minibase/dial/tel_handoff.h"
#include "minibase/window/card_window.h"
#include "minibase/window/window_state.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/message_box.h"
#include "platform/win/window.h"

namespace minibase::window {

using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;

namespace {

constexpr int kFirstNumberButton = 300;
constexpr std::string_view kHandOffFailure = "xdg-open - tel";

// The panel: the index of the number chosen, or nothing on Cancel.
std::optional<int> dialPanel(const std::vector<std::string>& numbers)
{
    std::optional<int> chosen;
    auto proc = [&](Hwnd dlg, Msg msg, MParam mp1, MParam mp2) -> MResult {
        switch (msg) {
        case Msg::InitDialog:
            for (int i = 0; i < kMaxDialNumbers; ++i) {
                const bool used = i < static_cast<int>(numbers.size());
                platform::setItemText(dlg, kFirstNumberButton + i, used ? numbers[i] : std::string());
                platform::showItem(dlg, kFirstNumberButton + i, used);
            }
            platform::setButtonCheck(dlg, kFirstNumberButton, true);
            break;
        case Msg::Command:
            if (platform::shortLow(mp1) == kPanelEnter) {
                const int id = platform::checkedRadio(dlg, kFirstNumberButton).value_or(kFirstNumberButton);
                chosen = id - kFirstNumberButton;
                platform::dismissDialog(dlg, 1);
            } else if (platform::shortLow(mp1) == kPanelCancel || platform::shortLow(mp1) == platform::kDidCancel) {
                platform::dismissDialog(dlg, 0);
            }
            return 0;
        default: break;
        }
        return platform::defaultDialogProc(dlg, msg, mp1, mp2);
    };
    if (!platform::findDialogTemplate(kDialPanelId)) {
        foundation::errorPanel(state().client, "WinDlgBox - MBase");
        return std::nullopt;
    }
    platform::dialogBox(state().client, kDialPanelId, proc);
    if (chosen && (*chosen < 0 || *chosen >= static_cast<int>(numbers.size())))
        chosen = 0;
    return chosen;
}

// No modem: the desktop's telephone program may take the number.
void offerTelephone(const std::string& number)
{
    auto& s = state();
    const auto answer = foundation::messagePanel(string_id::kOfferTelephone, foundation::kPanelYesNo, s.client, s.title,
                                                 foundation::kPieceLimitSmall);
    if (answer != platform::MessageBoxResult::Yes)
        return;
    if (!handOffNumber(number))
        foundation::errorPanel(s.client, kHandOffFailure);
}

}  // namespace

void dialFunction()
{
    auto& s = state();
    const std::vector<std::string> numbers = cardNumbers(s.card);
    if (numbers.empty()) {
        foundation::messagePanel(string_id::kNoNumbers, foundation::kPanelWarning, s.client, s.title,
                                 foundation::kPieceLimitSmall);
        return;
    }
    const std::optional<int> chosen = dialPanel(numbers);
    if (!chosen)
        return;
    const std::string& number = numbers[static_cast<std::size_t>(*chosen)];
    ModemLine modem(s.reporter);
    if (!modem.send(s.dialParm, dialText(s.dialParm, number), true)) {
        offerTelephone(number);
        return;
    }
    // Each text on its own: the first ends in a blank before the number.
    const std::string text = miniBaseString(string_id::kDialled) + number + "\r\r" + miniBaseString(string_id::kHangUp);
    platform::messageBox(s.client, text, s.title, foundation::kPanelEnter);
    modem.send(s.dialParm, hangUpText(s.hangParm), false);
    modem.close();
}

}  // namespace minibase::window
