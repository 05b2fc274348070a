// Message boxes, built as a dialog of their own at run time: the layout of
// icon, text lines and buttons, the button texts, and the box's procedure.
#include "platform/dialog/message_box.h"

#include <algorithm>
#include <array>
#include <map>

#include "platform/core/error.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_internal.h"
#include "platform/dialog/template.h"
#include "platform/win/keys.h"
#include "platform/win/window.h"

namespace platform {
namespace {

// Ids of the box's own controls (its buttons use their MessageBoxResult).
constexpr int kIconId = 0x7F01;
// This id and kIconId lie outside the MessageBoxResult values 1 to 5, so looking up a button by
// its id cannot find the icon or the text.
constexpr int kTextId = 0x7F02;

// Layout in pels: the system font cell, margins, buttons.
constexpr int kCharWidth = 8;
constexpr int kLineHeight = 14;
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonHeight = 22;
constexpr int kButtonMinWidth = 64;
constexpr int kButtonGap = 8;
// Counts code page 437 bytes, one per character cell, so the widest text is 60 * 8 + 2 = 482 pels.
constexpr std::size_t kWrapColumns = 60;

struct ButtonName {
    MessageBoxResult id;
    std::string_view text;
};
// pressByLetter matches on the first letters, so the texts shown together in one box need
// different ones, as Yes, No and Cancel have.
constexpr std::array kButtonNames{
    ButtonName{MessageBoxResult::Ok, "OK"},       ButtonName{MessageBoxResult::Cancel, "Cancel"},
    ButtonName{MessageBoxResult::Yes, "Yes"},     ButtonName{MessageBoxResult::No, "No"},
    ButtonName{MessageBoxResult::Enter, "Enter"},
};

std::string_view iconName(MessageBoxIcon icon)
{
    switch (icon) {
    case MessageBoxIcon::Information: return "information";
    case MessageBoxIcon::Warning: return "warning";
    case MessageBoxIcon::Question: return "question";
    case MessageBoxIcon::Stop: return "stop";
    case MessageBoxIcon::None: break;
    }
    return "";
}

// The text's lines: broken at "\r", "\n" and "\r\n", long ones wrapped at a
// blank (or cut when a word is longer than a line).
std::vector<std::string> layoutLines(std::string_view text)
{
    // Starting with one empty line keeps back() valid and gives an empty text one blank line of
    // height.
    std::vector<std::string> raw(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            raw.emplace_back();
        } else {
            raw.back() += c;
        }
    }
    std::vector<std::string> lines;
    for (std::string line : raw) {
        while (line.size() > kWrapColumns) {
            // The search includes index 60, so 60 characters followed by a blank stay whole. With
            // 70 characters and the last usable blank at 55, the first line takes 55, the blank is
            // dropped and 14 remain. A blank at index 0 would give an empty line, so that case is
            // cut at 60 instead.
            std::size_t cut = line.rfind(' ', kWrapColumns);
            if (cut == std::string::npos || cut == 0) {
                lines.push_back(line.substr(0, kWrapColumns));
                line.erase(0, kWrapColumns);
            } else {
                lines.push_back(line.substr(0, cut));
                line.erase(0, cut + 1);
            }
        }
        lines.push_back(line);
    }
    return lines;
}

// The create data of a box. It lives on messageBox's stack for the whole modal run, and boxProc
// copies info out of it at InitDialog.
struct BoxData {
    MessageBoxInfo info;
    int defaultIndex = 0;
};

// The boxes now open, keyed by the dialog window's handle value: boxProc adds an entry at
// InitDialog and removes it at Destroy.
std::map<std::uint32_t, MessageBoxInfo>& openBoxes()
{
    static std::map<std::uint32_t, MessageBoxInfo> b;
    return b;
}

// A letter typed in a box presses the button whose text starts with it (in
// either case), as "n" answers No: a box holds no field to type into.
bool pressByLetter(Hwnd dialog, MParam mp1, MParam mp2)
{
    const KeyInfo k = decodeChar(mp1, mp2);
    if (k.keyUp() || k.ctrl() || k.alt() || !k.isChar() || k.character > 0x7F)
        return false;
    auto it = openBoxes().find(dialog.value);
    if (it == openBoxes().end())
        return false;
    // Folds ASCII letters only, which is enough because characters above 0x7F were turned away:
    // "n" (0x6E) and "N" (0x4E) both match "No".
    const auto upper = [](unsigned c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
    for (MessageBoxResult id : it->second.buttonIds) {
        const std::string_view text = messageBoxButtonText(id);
        if (!text.empty() && upper(static_cast<unsigned char>(text[0])) == upper(k.character)) {
            dismissDialog(dialog, static_cast<int>(id));
            return true;
        }
    }
    return false;
}

// Unlike defaultDialogProc, this ends the box only with a result it has a button for, which is why
// Command is handled here in full.
MResult boxProc(Hwnd dialog, Msg msg, MParam mp1, MParam mp2)
{
    switch (msg) {
    case Msg::InitDialog: {
        const auto* data = pointerOf<const BoxData>(mp2);
        if (data) {
            openBoxes()[dialog.value] = data->info;
            const auto& ids = data->info.buttonIds;
            if (!ids.empty()) {
                // The same clamp as in messageBox, so the focused button is also the default one:
                // index 5 in a Yes/No box becomes 1, No.
                int index = std::clamp(data->defaultIndex, 0, int(ids.size()) - 1);
                setItemFocus(dialog, static_cast<int>(ids[index]));
                // Returning 0 here would let the layer move the focus to the first control that
                // takes it.
                return 1;
            }
        }
        return 0;
    }
    case Msg::Command: {
        auto it = openBoxes().find(dialog.value);
        if (it == openBoxes().end())
            return 0;
        const auto& ids = it->second.buttonIds;
        auto pressed = static_cast<MessageBoxResult>(shortLow(mp1));
        // Esc and Close arrive as Cancel. A box of one button takes them as
        // that button (its only answer); one of Yes and No ignores them.
        if (pressed == MessageBoxResult::Cancel && ids.size() == 1)
            pressed = ids.front();
        // A Cancel from Esc in a Yes/No box is not in the list and is dropped here, leaving the
        // box open.
        if (std::find(ids.begin(), ids.end(), pressed) != ids.end())
            dismissDialog(dialog, static_cast<int>(pressed));
        return 0;
    }
    // Letters come first; Enter, Tab and Esc match no button text and go on to the default, which
    // turns Esc into a Command that comes back to this procedure.
    case Msg::Char:
        if (pressByLetter(dialog, mp1, mp2))
            return 1;
        return defaultDialogProc(dialog, msg, mp1, mp2);
    // Without the erase, messageBoxInfo would go on describing a window that is gone.
    case Msg::Destroy: openBoxes().erase(dialog.value); return 0;
    default: return defaultDialogProc(dialog, msg, mp1, mp2);
    }
}

}  // namespace

// The order counts: it is the order on screen, and defaultButton is an index into it.
std::vector<MessageBoxResult> messageBoxButtonIds(MessageBoxButtons buttons)
{
    using R = MessageBoxResult;
    switch (buttons) {
    case MessageBoxButtons::Enter: return {R::Enter};
    case MessageBoxButtons::Ok: return {R::Ok};
    case MessageBoxButtons::OkCancel: return {R::Ok, R::Cancel};
    case MessageBoxButtons::YesNo: return {R::Yes, R::No};
    case MessageBoxButtons::YesNoCancel: return {R::Yes, R::No, R::Cancel};
    }
    // A value outside the enum still gets one button, so the list is not empty and the clamps to
    // size - 1 have a valid range.
    return {R::Ok};
}

std::string_view messageBoxButtonText(MessageBoxResult button)
{
    for (const ButtonName& b : kButtonNames)
        if (b.id == button)
            return b.text;
    return "";
}

MessageBoxResult messageBox(Hwnd owner, std::string_view text, std::string_view title, MessageBoxStyle style)
{
    BoxData data;
    data.info.title = std::string(title);
    data.info.text = std::string(text);
    data.info.icon = style.icon;
    data.info.buttons = style.buttons;
    data.info.buttonIds = messageBoxButtonIds(style.buttons);
    data.defaultIndex = style.defaultButton;

    const std::vector<std::string> lines = layoutLines(text);
    std::size_t longest = 0;
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        longest = std::max(longest, lines[i].size());
        // Wrapped lines are joined with "\n", so the label shows the same breaks its height was
        // computed from.
        joined += (i ? "\n" : "") + lines[i];
    }
    const bool hasIcon = style.icon != MessageBoxIcon::None;
    const int textWidth = int(longest) * kCharWidth + 2;
    const int textHeight = int(lines.size()) * kLineHeight;
    const int bodyHeight = std::max(textHeight, hasIcon ? kIconSize : 0);

    std::vector<int> buttonWidths;
    int buttonsWidth = 0;
    for (MessageBoxResult id : data.info.buttonIds) {
        // "Cancel" needs 6 * 8 + 16 = 64, just the minimum, so all the present texts give equal
        // buttons; one of seven letters would widen its own.
        int w = std::max(kButtonMinWidth, int(messageBoxButtonText(id).size()) * kCharWidth + 16);
        buttonWidths.push_back(w);
        // The gap is added before each button but the first: three buttons take 3 * 64 + 2 * 8 =
        // 208.
        buttonsWidth += w + (buttonsWidth ? kButtonGap : 0);
    }
    const int bodyWidth = (hasIcon ? kIconSize + kMargin : 0) + textWidth;
    const int width =
        std::max({bodyWidth + 2 * kMargin, buttonsWidth + 2 * kMargin, int(title.size()) * kCharWidth + 64});
    // Stacked from the bottom: margin, buttons, margin, body, margin. An icon beside one line of
    // text gives 12 + 22 + 12 + 32 + 12 = 90.
    const int height = kMargin + kButtonHeight + kMargin + bodyHeight + kMargin;

    DialogTemplate t;
    t.id = 0;
    t.title = std::string(title);
    t.cx = width;
    t.cy = height;
    t.flags = kDlgTitleBar | kDlgSysMenu | kDlgBorder | kDlgCentre;
    // y grows upwards from the lower-left corner, so the body hangs down from here: at height 90
    // the top is 78 and the icon's y is 46.
    const int bodyTop = height - kMargin;
    int textX = kMargin;
    if (hasIcon) {
        ControlTemplate icon;
        icon.kind = ControlKind::Icon;
        icon.id = kIconId;
        icon.text = std::string(iconName(style.icon));
        icon.x = kMargin;
        icon.y = bodyTop - kIconSize;
        icon.cx = icon.cy = kIconSize;
        t.controls.push_back(icon);
        textX += kIconSize + kMargin;
    }
    // One line (14 pels) beside that icon gets y = 46 + (32 - 14) / 2 = 55; text as tall as the
    // icon or taller starts at the body's top.
    ControlTemplate label;
    label.kind = ControlKind::StaticText;
    label.id = kTextId;
    label.text = joined;
    label.x = textX;
    // A short text stands level with the middle of the icon.
    label.y =
        hasIcon && textHeight < kIconSize ? bodyTop - kIconSize + (kIconSize - textHeight) / 2 : bodyTop - textHeight;
    label.cx = textWidth;
    label.cy = textHeight;
    t.controls.push_back(label);

    int x = (width - buttonsWidth) / 2;
    const int defaultIndex = std::clamp(style.defaultButton, 0, int(data.info.buttonIds.size()) - 1);
    for (std::size_t i = 0; i < data.info.buttonIds.size(); ++i) {
        ControlTemplate b;
        b.kind = ControlKind::PushButton;
        // The result value serves as the control id, so the id in a Command converts straight back
        // to the button pressed.
        b.id = static_cast<int>(data.info.buttonIds[i]);
        b.text = std::string(messageBoxButtonText(data.info.buttonIds[i]));
        b.x = x;
        b.y = kMargin;
        b.cx = buttonWidths[i];
        b.cy = kButtonHeight;
        // Only the first button starts a group, which puts the whole row in one group for the
        // arrow keys, while Tab stops at each.
        b.style = kCtlTabStop | (i == 0 ? kCtlGroup : 0) | (int(i) == defaultIndex ? kCtlDefault : 0);
        t.controls.push_back(b);
        x += buttonWidths[i] + kButtonGap;
    }

    // Returns after the box is dismissed or fails, so passing the address of the local data is
    // sound.
    int result = detail::runModalDialog(owner, t, boxProc, &data, style.applicationModal);
    if (result == kDidError)
        return MessageBoxResult::Error;
    return static_cast<MessageBoxResult>(result);
}

// Returns a copy, which stays usable after the box closes and its entry is erased.
std::optional<MessageBoxInfo> messageBoxInfo(Hwnd dialog)
{
    auto it = openBoxes().find(dialog.value);
    if (it == openBoxes().end())
        return std::nullopt;
    return it->second;
}

}  // namespace platform
