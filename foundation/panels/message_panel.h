// MessagePanel and ErrorPanel: message boxes built from the string table
// (a piece ending in a blank continues with the next id, "^" breaks the
// line) and the "E R R O R" box of a failed system call.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/dialog/message_box.h"
#include "platform/win/types.h"

namespace foundation {

// The styles the suite's messages use.
inline constexpr platform::MessageBoxStyle kPanelEnter{platform::MessageBoxButtons::Enter,
                                                       platform::MessageBoxIcon::None};
inline constexpr platform::MessageBoxStyle kPanelWarning{platform::MessageBoxButtons::Enter,
                                                         platform::MessageBoxIcon::Warning};
inline constexpr platform::MessageBoxStyle kPanelOkWarning{platform::MessageBoxButtons::Ok,
                                                           platform::MessageBoxIcon::Warning};
inline constexpr platform::MessageBoxStyle kPanelYesNoCancel{platform::MessageBoxButtons::YesNoCancel,
                                                             platform::MessageBoxIcon::Question};
inline constexpr platform::MessageBoxStyle kPanelYesNo{platform::MessageBoxButtons::YesNo,
                                                       platform::MessageBoxIcon::Question};

// How many characters one piece of a message is loaded with: 512 in the
// main program and the customiser, 300 in the utilities, 255 elsewhere.
inline constexpr std::size_t kPieceLimitMain = 512;
inline constexpr std::size_t kPieceLimitUtilities = 300;
inline constexpr std::size_t kPieceLimitSmall = 255;

// The text of message `firstId`: that string, and while the piece just
// loaded ends in a blank the next id's, joined; every "^" becomes a line
// break. A missing string ends the text.
std::string messagePanelText(int firstId, std::size_t pieceLimit = kPieceLimitMain);

// Shows the message application-modal with the owner, caption and style;
// returns the button pressed.
platform::MessageBoxResult messagePanel(int firstId, const platform::MessageBoxStyle& style, platform::Hwnd owner,
                                        std::string_view caption, std::size_t pieceLimit = kPieceLimitMain);

// As messagePanel, with `detail` (why it happened, say) on a line of its
// own under the message; an empty detail adds nothing.
platform::MessageBoxResult messagePanelWithDetail(int firstId, const platform::MessageBoxStyle& style,
                                                  platform::Hwnd owner, std::string_view caption,
                                                  std::string_view detail, std::size_t pieceLimit = kPieceLimitMain);

inline constexpr std::string_view kErrorPanelTitle = "E R R O R";
inline constexpr std::string_view kErrorInfoEmpty = "Error Info Block is Empty";

// `text`, " - ", then the layer's last error text (taken) or "Error Info
// Block is Empty".
std::string errorPanelText(std::string_view text);

// Sounds the error alarm and shows the "E R R O R" box (OK, stop icon)
// owned by `owner` (the desktop when none). The program carries on.
void errorPanel(platform::Hwnd owner, std::string_view text);

}  // namespace foundation
