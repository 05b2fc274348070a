// Inside the menus only: what is being worked in a frame's menus, shared
// by the keys and the mouse (menu_tracking.cpp) and the drop-down windows
// that show it (menu_popup.cpp).
#pragma once

#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <vector>

#include "platform/win/menu.h"
#include "platform/win/types.h"

namespace platform::win::menus {

// One drop-down shown: the item it belongs to and its highlighted item.
struct Level {
    int owner = 0;            // the bar or cascade item whose submenu it is; kFrameSysMenuId for the system menu
    int highlighted = -1;     // index into its items
    QPointer<QWidget> popup;  // the drop-down's window
};

struct Tracking {
    Hwnd frame;
    Hwnd menu;     // the menu bar or the system menu
    int bar = -1;  // the selected bar index; -1 the system menu
    std::vector<Level> levels;
};

extern Tracking g_tracking;

// Whether the menus of `frame` are being worked.
bool tracking(Hwnd frame);
bool selectable(const MenuItem& m);
// The items of open level `depth` as they stand now.
std::vector<MenuItem> levelItems(std::size_t depth);
// Moves the highlight of level `depth` to item `index` (-1 none), closing
// the levels below it; MenuSelect to the client.
void highlight(std::size_t depth, int index);
// Chooses the highlighted item of level `depth` (a cascade opens instead).
void activate(std::size_t depth, bool keyboard);
// Opens the drop-down of bar item `bar` (-1 the system menu).
void openTop(Hwnd frame, Hwnd menu, int bar, bool keyboard);
// Leaves the menus (MenuEnd to the client when `notify`).
void ends(bool notify);

// The drop-down windows (menu_popup.cpp): shows level `depth`, repaints
// it, closes the levels from `depth` on.
void showLevel(std::size_t depth);
void repaintLevel(std::size_t depth);
void closeLevelsFrom(std::size_t depth);

}  // namespace platform::win::menus
