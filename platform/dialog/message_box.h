// Message boxes: a title, a text of one or more lines, an icon and a row of
// buttons, application-modal, returning the button pressed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

namespace platform {

enum class MessageBoxButtons : std::uint8_t { Enter, Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageBoxIcon : std::uint8_t { None, Information, Warning, Question, Stop };

// The buttons a box can return (and the ids of its push buttons).
enum class MessageBoxResult : int {
    Error = -1,  // the box could not be shown, or Quit ended it
    Ok = 1,
    Cancel = 2,
    Yes = 3,
    No = 4,
    Enter = 5,
};

struct MessageBoxStyle {
    MessageBoxButtons buttons = MessageBoxButtons::Ok;
    MessageBoxIcon icon = MessageBoxIcon::None;
    // Every window of the program waits (otherwise only the owner).
    bool applicationModal = true;
    // Which button (0 = the first) is the default one Enter presses.
    int defaultButton = 0;
};

// Shows the box, owned by `owner` (kDesktop or kNoWindow for none), and
// runs it modal until a button is pressed; Esc and Close answer Cancel
// when the box has that button, else they do nothing. `text` and `title`
// are code page 437; "\r", "\n" or "\r\n" break lines and long lines wrap.
// Timers keep running meanwhile.
MessageBoxResult messageBox(Hwnd owner, std::string_view text, std::string_view title, MessageBoxStyle style = {});

// What a box shows, for whoever watches (the test driver).
struct MessageBoxInfo {
    std::string title;
    std::string text;
    MessageBoxIcon icon = MessageBoxIcon::None;
    MessageBoxButtons buttons = MessageBoxButtons::Ok;
    std::vector<MessageBoxResult> buttonIds;  // left to right
};

// The description of an open message box's dialog window, or nothing when
// the window is not one.
std::optional<MessageBoxInfo> messageBoxInfo(Hwnd dialog);

// The buttons of a style, left to right, and the text each shows.
std::vector<MessageBoxResult> messageBoxButtonIds(MessageBoxButtons buttons);
std::string_view messageBoxButtonText(MessageBoxResult button);

}  // namespace platform
