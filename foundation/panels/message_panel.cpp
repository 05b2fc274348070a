// MessagePanel and ErrorPanel.
#include "foundation/panels/message_panel.h"

#include <optional>

#include "platform/core/error.h"
#include "platform/core/strings.h"
#include "platform/os/sound.h"
#include "platform/win/window.h"

namespace foundation {

namespace {

// A panel owned by another window than the one the user works in (the
// clock tells that a report cannot be opened; the error panel belongs to
// the desktop) gives the activation back to that window when it closes,
// so the keys go on reaching the window the user was typing in.
platform::MessageBoxResult showPanel(platform::Hwnd owner, std::string_view text, std::string_view caption,
                                     const platform::MessageBoxStyle& style)
{
    const platform::Hwnd was = platform::activeWindow();
    platform::MessageBoxResult result = platform::messageBox(owner ? owner : platform::kDesktop, text, caption, style);
    if (was && platform::isWindow(was) && platform::isWindowVisible(was) && platform::isWindowEnabled(was) &&
        platform::activeWindow() != was)
        platform::setActiveWindow(was);
    return result;
}

}  // namespace

std::string messagePanelText(int firstId, std::size_t pieceLimit)
{
    std::string text;
    for (int id = firstId;; ++id) {
        std::optional<std::string> piece = platform::loadString(id, pieceLimit);
        if (!piece)
            break;
        text += *piece;
        // A piece ending in a blank continues with the next string.
        if (piece->empty() || piece->back() != ' ')
            break;
    }
    for (char& c : text)
        if (c == '^')
            c = '\r';
    return text;
}

platform::MessageBoxResult messagePanel(int firstId, const platform::MessageBoxStyle& style, platform::Hwnd owner,
                                        std::string_view caption, std::size_t pieceLimit)
{
    platform::MessageBoxStyle s = style;
    s.applicationModal = true;
    return showPanel(owner, messagePanelText(firstId, pieceLimit), caption, s);
}

platform::MessageBoxResult messagePanelWithDetail(int firstId, const platform::MessageBoxStyle& style,
                                                  platform::Hwnd owner, std::string_view caption,
                                                  std::string_view detail, std::size_t pieceLimit)
{
    platform::MessageBoxStyle s = style;
    s.applicationModal = true;
    std::string text = messagePanelText(firstId, pieceLimit);
    if (!detail.empty()) {
        text += '\r';
        text += detail;
    }
    return showPanel(owner, text, caption, s);
}

std::string errorPanelText(std::string_view text)
{
    std::string out(text);
    out += " - ";
    if (std::optional<std::string> info = platform::takeLastError())
        out += *info;
    else
        out += kErrorInfoEmpty;
    return out;
}

void errorPanel(platform::Hwnd owner, std::string_view text)
{
    std::string message = errorPanelText(text);
    platform::alarm(platform::AlarmKind::Error);
    platform::MessageBoxStyle style{platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Stop};
    showPanel(owner, message, kErrorPanelTitle, style);
}

}  // namespace foundation
