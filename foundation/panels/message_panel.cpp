// MessagePanel and ErrorPanel.
#include "foundation/panels/message_panel.h"

#include <optional>

#include "platform/core/error.h"
#include "platform/core/strings.h"
#include "platform/os/sound.h"

namespace foundation {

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
    return platform::messageBox(owner ? owner : platform::kDesktop, messagePanelText(firstId, pieceLimit), caption,
                                s);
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
    return platform::messageBox(owner ? owner : platform::kDesktop, text, caption, s);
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
    platform::messageBox(owner ? owner : platform::kDesktop, message, kErrorPanelTitle, style);
}

}  // namespace foundation
