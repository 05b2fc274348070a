// Dialog templates: the plain structs a dialog is built from, their text
// form held in the program's resources, and the look-up by dialog id.
// (The text form is described at the top of template.cpp.)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The kinds of control a template can hold.
enum class ControlKind : std::uint8_t {
    PushButton,
    RadioButton,
    CheckBox,
    GroupBox,
    StaticText,
    EntryField,
    ListBox,
    HScrollBar,
    VScrollBar,
    Icon,  // a small picture (its text names the picture)
};

// Style bits of a control.
inline constexpr std::uint32_t kCtlDefault = 0x0001;   // the default push button (Enter presses it)
inline constexpr std::uint32_t kCtlGroup = 0x0002;     // starts a group (radio buttons group until the next)
inline constexpr std::uint32_t kCtlTabStop = 0x0004;   // Tab stops here
inline constexpr std::uint32_t kCtlUpper = 0x0008;     // entry field: typed letters become upper case
inline constexpr std::uint32_t kCtlHidden = 0x0010;    // created hidden
inline constexpr std::uint32_t kCtlDisabled = 0x0020;  // created disabled
inline constexpr std::uint32_t kCtlCentre = 0x0040;    // static text centred
inline constexpr std::uint32_t kCtlRight = 0x0080;     // static text right-aligned
inline constexpr std::uint32_t kCtlWrap = 0x0100;      // static text wraps at its width
inline constexpr std::uint32_t kCtlReadOnly = 0x0200;  // entry field cannot be typed into
inline constexpr std::uint32_t kCtlSorted = 0x0400;    // list box keeps its items sorted
inline constexpr std::uint32_t kCtlManual = 0x0800;    // radio / check box: the owner sets the state itself

// Flags of a dialog frame.
inline constexpr std::uint32_t kDlgTitleBar = 0x0001;  // a title bar with the title text
inline constexpr std::uint32_t kDlgSysMenu = 0x0002;   // a system-menu button (Close)
inline constexpr std::uint32_t kDlgBorder = 0x0004;    // a dialog border
inline constexpr std::uint32_t kDlgCentre = 0x0008;    // centred on the screen (x, y ignored)

// Entry fields take this many characters when the template gives no limit.
inline constexpr int kDefaultTextLimit = 32;

struct ControlTemplate {
    ControlKind kind = ControlKind::StaticText;
    int id = -1;       // -1: a control nobody addresses
    std::string text;  // code page 437
    int x = 0;         // lower-left corner in the dialog's client, pels
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::uint32_t style = 0;
    int textLimit = kDefaultTextLimit;  // entry fields
};

struct DialogTemplate {
    int id = 0;
    std::string title;  // code page 437
    int x = 0;          // lower-left corner of the client on the desktop
    int y = 0;
    int cx = 0;  // client size
    int cy = 0;
    std::uint32_t flags = 0;
    std::vector<ControlTemplate> controls;

    // The control with `id`, or null.
    const ControlTemplate* control(int controlId) const;
};

// Parses every dialog in `text` (UTF-8) and appends it to `out`; returns
// false and leaves an error naming the line when the text is malformed
// (`out` is then unchanged).
bool parseDialogTemplates(std::string_view text, std::vector<DialogTemplate>& out);

// The template of dialog `id` from the program's resources (every resource
// named "dialogs.txt", ending in "/dialogs.txt" or in ".dlg"); nothing, with
// an error text, when no resource holds it or a resource is malformed.
std::optional<DialogTemplate> findDialogTemplate(int id);

}  // namespace platform
