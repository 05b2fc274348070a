// Menus and accelerator tables: loaded from the program's "menus.txt"
// resources (format at the top of platform/win/menu_resource.cpp), attached
// to frames as the menu bar and the system menu; items are reached by id
// through the menu window (windowFromId(frame, kFrameMenuId) or
// systemMenu(frame)), searching submenus too. Choosing an item posts
// Command (id; CommandSource::Menu) to the frame's client; a matching
// accelerator posts Command (id; CommandSource::Accelerator) unless the
// menu item of that id is disabled.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/keys.h"
#include "platform/win/types.h"

namespace platform {

// Ids of the system menu's own items (their commands are SysCommand).
inline constexpr int kSysMenuRestore = static_cast<int>(SysCommand::Restore);
inline constexpr int kSysMenuMove = static_cast<int>(SysCommand::Move);
inline constexpr int kSysMenuMinimise = static_cast<int>(SysCommand::Minimise);
inline constexpr int kSysMenuClose = static_cast<int>(SysCommand::Close);

struct MenuItem {
    int id = 0;
    std::string text;  // CP437; "~" marks the mnemonic, "\t" starts the accelerator text
    bool separator = false;
    bool enabled = true;
    bool checked = false;
    std::vector<MenuItem> submenu;
};

// Parses a text in the format of the "menus.txt" resources and adds its
// tables (replacing those of the same ids); false with an error text naming
// the line when it is malformed. Tests bring their own tables this way.
bool loadMenuResources(std::string_view text);

// The menu bar of a frame (kNoWindow when it has none) and its system menu.
Hwnd frameMenu(Hwnd frame);
Hwnd systemMenu(Hwnd frame);

// Loads menu `id` of the program's resources as a menu bar for `frame`
// (replacing any). Used by createStdWindow for kFrameMenu.
bool loadFrameMenu(Hwnd frame, int id);

// Inserts an item into a menu (at the end when `position` is -1; inside the
// submenu `submenuId` when it is not 0). Programs append their items to the
// system menu this way ("~Save Position").
bool insertMenuItem(Hwnd menu, const MenuItem& item, int position = -1, int submenuId = 0);
bool removeMenuItem(Hwnd menu, int id);

bool enableMenuItem(Hwnd menu, int id, bool enable);
bool checkMenuItem(Hwnd menu, int id, bool checked);
bool setMenuItemText(Hwnd menu, int id, std::string_view text);
// The item with that id anywhere in the menu, or nothing.
std::optional<MenuItem> menuItem(Hwnd menu, int id);
// The top-level items of the menu, with their submenus.
std::vector<MenuItem> menuItems(Hwnd menu);

// Chooses the item as the user would: InitMenu (submenu id; menu) to the
// client for the submenu holding it, then Command (or SysCommand for the
// system menu's own items) when the item is enabled and not a submenu.
// Returns false (with an error) when the item is missing or disabled.
bool chooseMenuItem(Hwnd menu, int id);

// --- Working the menus --------------------------------------------------------
//
// The user works a frame's menus from the keyboard or with the mouse. F10
// or Alt pressed and released alone selects the menu bar (its first item
// highlighted, no drop-down yet); Alt and a bar mnemonic, Alt+Space (the
// system menu), Enter or Down on the selected bar item open a drop-down
// whose first enabled item is highlighted (opened with the mouse, none is).
// Inside a drop-down Down and Up move the highlight, wrapping; Enter or the
// item's mnemonic chooses the highlighted item; Right opens a cascaded
// submenu or moves to the next drop-down of the bar, Left closes the
// cascade or moves to the previous one, the system menu sitting before the
// first bar item; Esc steps back one level (drop-down -> bar -> nothing),
// F10 and a lone Alt leave the menus. The client gets InitMenu before a
// drop-down opens, MenuSelect as the highlight moves, MenuEnd when the
// menus are left, then the chosen item's Command (or SysCommand). While
// the menus are worked keys reach no window.

struct MenuTracking {
    Hwnd menu;              // the menu bar or the system menu; kNoWindow when none is worked
    int barItem = 0;        // id of the selected bar item (0 when the system menu is)
    std::vector<int> open;  // the drop-downs shown, outermost first: the id of the item each
                            // belongs to (kFrameSysMenuId for the system menu's own)
    int highlighted = 0;    // id of the highlighted item of the innermost one (0 none)
};

// What is being worked in the menus of `frame`.
MenuTracking menuTracking(Hwnd frame);
// Leaves the menus of the frame as Esc would to the end (MenuEnd to the
// client when they were being worked); false when they were not.
bool endMenuTracking(Hwnd frame);

// --- Accelerators --------------------------------------------------------------

struct Accelerator {
    VirtualKey key = VirtualKey::None;  // a virtual key, or
    std::uint16_t character = 0;        // a CP437 character (letters match either case with Ctrl/Alt)
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    int command = 0;
    bool sysCommand = false;  // deliver SysCommand instead of Command
};

// Loads accelerator table `id` for the frame (replacing any).
bool loadFrameAccelerators(Hwnd frame, int id);
bool setFrameAccelerators(Hwnd frame, std::vector<Accelerator> table);
std::vector<Accelerator> frameAccelerators(Hwnd frame);

// The command a Char message would give through the frame's table, if any.
std::optional<Accelerator> translateAccelerator(Hwnd frame, MParam mp1, MParam mp2);

// The text of an item without "~" and without its accelerator text: what
// a menu shows as the item's name ("~Open...\tCtrl+O" -> "Open...").
std::string menuItemLabel(std::string_view text);

}  // namespace platform
