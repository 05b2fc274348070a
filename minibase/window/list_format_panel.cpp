// The LIST FORMAT PANEL 264: twelve scroll bars choosing the card line of
// each column of the three rows (or none), the names of the chosen lines
// and the headings of row 1, the record separator, and "Save Layout"
// writing the layout into the file's header.
#include <algorithm>
#include <string>

#include "foundation/panels/message_panel.h"
#include "foundation/symbols/graphic_symbols.h"
#include "minibase/window/card_window.h"
#include "minibase/window/window_state.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/window.h"

namespace minibase::window {

using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;

namespace {

constexpr int kFirstBar = 265;
constexpr int kBars = 12;
// The ids follow one another in steps of twelve: bar 265 has its line name in static 277 and, as
// one of the four bars of row 1, its heading in static 289.
constexpr int kNameOffset = 12;     // the static showing the line's View-menu name
constexpr int kHeadingOffset = 24;  // row 1: the static showing its heading
constexpr int kEmptyColumn = 8;
constexpr int kSaveLayout = 296;
constexpr int kFirstSeparator = 293;

// The digits '1' to '8' become bar positions 0 to 7, and any other character, such as the blank of
// a header without a layout, becomes the empty column 8. digitOf() writes 8 back as '9', so a
// blank that is scrolled and returned to empty ends up as '9'.
int barValue(char digit) { return digit >= '1' && digit <= '8' ? digit - '1' : kEmptyColumn; }
char digitOf(int value) { return value >= 0 && value < kEmptyColumn ? static_cast<char>('1' + value) : '9'; }

std::string viewName(int line)
{
    const Hwnd menu = platform::frameMenu(state().frame);
    if (const auto item = menu ? platform::menuItem(menu, kCmdFirstView + line) : std::nullopt)
        return item->text;
    return "Line " + std::to_string(line + 1);
}

// Needs a layout longer than `bar`, which listFormatPanel() ensures by padding. Position 8 blanks
// the texts, which also keeps it from being used as an index into the eight headings.
void showColumn(Hwnd dlg, const std::string& layout, int bar)
{
    const int value = barValue(layout[static_cast<std::size_t>(bar)]);
    platform::scrollSetPos(platform::dialogItem(dlg, kFirstBar + bar), value);
    platform::setItemText(dlg, kFirstBar + bar + kNameOffset, value == kEmptyColumn ? std::string() : viewName(value));
    if (bar < 4)
        platform::setItemText(dlg, kFirstBar + bar + kHeadingOffset,
                              value == kEmptyColumn ? std::string()
                                                    : foundation::toDisplayForm(state().store.headings()[value]));
}

void showLayout(Hwnd dlg, const std::string& layout)
{
    for (int bar = 0; bar < kBars; ++bar) {
        const Hwnd h = platform::dialogItem(dlg, kFirstBar + bar);
        platform::scrollSetBar(h, 0, 0, kEmptyColumn);
        showColumn(dlg, layout, bar);
    }
    // Any separator other than '0' or '1', the padding blank included, selects the third button.
    const char separator = layout.size() > 12 ? layout[12] : '2';
    const int radio = separator == '0' ? 0 : separator == '1' ? 1 : 2;
    platform::setButtonCheck(dlg, kFirstSeparator + radio, true);
}

}  // namespace

// Returns true when the caller should print, which is after Enter. The panel works on a copy of
// the layout that goes back into the window state once the dialog has ended.
bool listFormatPanel()
{
    auto& s = state();
    std::string layout = s.listLayout;
    // The bars index positions 0 to 11 and the separator position 12, so a shorter layout must be
    // padded first.
    layout.resize(kLayoutSize, ' ');
    // This is what Cancel goes back to: the layout at opening, or the last one saved in this
    // panel.
    std::string restore = layout;
    bool print = false;
    auto proc = [&](Hwnd dlg, Msg msg, MParam mp1, MParam mp2) -> MResult {
        switch (msg) {
        case Msg::InitDialog: showLayout(dlg, layout); break;
        case Msg::HScroll: {
            const int bar = platform::shortLow(mp1) - kFirstBar;
            if (bar < 0 || bar >= kBars)
                return 0;
            // The old position comes from the layout, not from the scroll bar. A page down on '2'
            // gives 1 + 3 = 4, stored as '5'; on '8' it gives 10, which the clamp below turns into
            // 8, stored as '9'.
            int value = barValue(layout[static_cast<std::size_t>(bar)]);
            switch (static_cast<platform::ScrollCommand>(platform::shortHigh(mp2))) {
            case platform::ScrollCommand::LineUp: value -= 1; break;
            case platform::ScrollCommand::LineDown: value += 1; break;
            case platform::ScrollCommand::PageUp: value -= 3; break;
            case platform::ScrollCommand::PageDown: value += 3; break;
            case platform::ScrollCommand::SliderTrack:
            case platform::ScrollCommand::SliderPosition: value = platform::sshortLow(mp2); break;
            default: return 0;
            }
            value = std::clamp(value, 0, kEmptyColumn);
            layout[static_cast<std::size_t>(bar)] = digitOf(value);
            showColumn(dlg, layout, bar);
            return 0;
        }
        case Msg::Control: {
            const int id = platform::shortLow(mp1);
            // Buttons 293, 294 and 295 store '0', '1' and '2'.
            if (id >= kFirstSeparator && id < kFirstSeparator + 3)
                layout[12] = static_cast<char>('0' + (id - kFirstSeparator));
            break;
        }
        case Msg::Command:
            switch (platform::shortLow(mp1)) {
            case kPanelEnter:
                print = true;
                platform::dismissDialog(dlg, 1);
                return 0;
            case kSaveLayout:
                // Saving leaves the panel open. The restore point moves on only when the store
                // reports success, so a later Cancel keeps memory in step with the file.
                if (s.store.saveLayout(layout))
                    restore = layout;
                return 0;
            case kPanelCancel:
            case platform::kDidCancel:
                layout = restore;
                platform::dismissDialog(dlg, 0);
                return 0;
            default: return 0;
            }
        default: break;
        }
        return platform::defaultDialogProc(dlg, msg, mp1, mp2);
    };
    if (!platform::findDialogTemplate(kListFormatPanelId)) {
        foundation::errorPanel(s.client, "WinDlgBox - MBase");
        return false;
    }
    platform::dialogBox(s.client, kListFormatPanelId, proc);
    // Both endings pass here: Enter brings the edited layout, Cancel the restore point.
    s.listLayout = layout;
    return print;
}

}  // namespace minibase::window
