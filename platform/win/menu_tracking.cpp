// Working a frame's menus: which bar item is selected, which drop-downs
// are shown and which item of each is highlighted, and the keys that move
// through them (arrows, Enter, Esc, mnemonics, F10 and a lone Alt); the
// drop-down windows are in menu_popup.cpp.

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/core/cp437.h"
#include "platform/gfx/font.h"
#include "platform/os/sound.h"
#include "platform/win/frame.h"
#include "platform/win/keys.h"
#include "platform/win/menu.h"
#include "platform/win/menu_tracking.h"
#include "platform/win/win_internal.h"
#include "platform/win/window.h"

namespace platform::win::menus {

Tracking g_tracking;
// Keys that came while the menus were being opened wait behind the menu
// work already queued, so none overtakes the drop-down it belongs to.
int g_pendingKeys = 0;
// Alt went down and nothing else since: its release selects the bar.
bool g_altAlone = false;

bool tracking(Hwnd frame) { return frame && g_tracking.frame == frame && isWindow(frame); }

bool selectable(const MenuItem& m) { return !m.separator && m.enabled; }

// The mnemonic letter of an item's text (upper case), or 0.
std::uint8_t mnemonic(const std::string& text)
{
    const auto t = text.find('~');
    if (t == std::string::npos || t + 1 >= text.size())
        return 0;
    return cp437::toUpper(static_cast<unsigned char>(text[t + 1]));
}

Hwnd clientOf(Hwnd frame) { return frameClient(frame) ? frameClient(frame) : frame; }

// The items of level `depth` as they stand now (the program may change
// them while the menu is open).
std::vector<MenuItem> levelItems(std::size_t depth)
{
    if (depth >= g_tracking.levels.size())
        return {};
    const int owner = g_tracking.levels[depth].owner;
    if (owner == kFrameSysMenuId)
        return menuItems(g_tracking.menu);
    auto item = menuItem(g_tracking.menu, owner);
    return item ? item->submenu : std::vector<MenuItem>{};
}

int firstSelectable(const std::vector<MenuItem>& items)
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (selectable(items[i]))
            return int(i);
    return -1;
}

// The next selectable index from `from` in direction `step`, wrapping;
// `from` itself when nothing else is selectable, -1 when nothing is.
int stepSelectable(const std::vector<MenuItem>& items, int from, int step)
{
    const int n = int(items.size());
    if (n == 0)
        return -1;
    int i = from < 0 ? (step > 0 ? -1 : n) : from;
    for (int tries = 0; tries < n; ++tries) {
        i = ((i + step) % n + n) % n;
        if (selectable(items[std::size_t(i)]))
            return i;
    }
    return -1;
}

void repaintBar()
{
    if (Window* f = find(g_tracking.frame))
        repaintFrame(*f);
}

void notifySelect(const MenuItem& item)
{
    sendMessage(clientOf(g_tracking.frame), Msg::MenuSelect, MParam(item.id), mpFromHwnd(g_tracking.menu));
}

// Moves the highlight of level `depth` to `index`, closing the levels
// below it.
void highlight(std::size_t depth, int index)
{
    if (depth >= g_tracking.levels.size())
        return;
    closeLevelsFrom(depth + 1);
    Level& level = g_tracking.levels[depth];
    if (level.highlighted == index)
        return;
    level.highlighted = index;
    repaintLevel(depth);
    const std::vector<MenuItem> items = levelItems(depth);
    if (index >= 0 && std::size_t(index) < items.size())
        notifySelect(items[std::size_t(index)]);
}

void ends(bool notify)
{
    const Hwnd frame = g_tracking.frame;
    const Hwnd menu = g_tracking.menu;
    closeLevelsFrom(0);
    repaintBar();
    g_tracking = Tracking{};
    if (notify && isWindow(frame) && isWindow(menu)) {
        Window* m = find(menu);
        sendMessage(clientOf(frame), Msg::MenuEnd, MParam(m ? m->id : 0), mpFromHwnd(menu));
    }
}

// Leaves the menus and chooses the item.
void choose(int id)
{
    const Hwnd menu = g_tracking.menu;
    ends(true);
    if (isWindow(menu))
        postMenuChoice(menu, id);
}

// Starts working the menu (or moves to it), with no drop-down.
void begin(Hwnd frame, Hwnd menu, int bar)
{
    if (!tracking(frame) || g_tracking.menu != menu) {
        if (g_tracking.frame && g_tracking.frame != frame)
            ends(true);
        closeLevelsFrom(0);
        g_tracking.frame = frame;
        g_tracking.menu = menu;
    }
    closeLevelsFrom(0);
    g_tracking.bar = bar;
    repaintBar();
}

// Selects a bar item (or the system menu, bar -1) without opening it.
void selectBar(Hwnd frame, Hwnd menu, int bar)
{
    begin(frame, menu, bar);
    if (bar >= 0) {
        const std::vector<MenuItem> items = menuItems(menu);
        if (std::size_t(bar) < items.size())
            notifySelect(items[std::size_t(bar)]);
    } else if (Window* m = find(menu)) {
        sendMessage(clientOf(frame), Msg::MenuSelect, MParam(m->id), mpFromHwnd(menu));
    }
}

// Opens the drop-down of bar item `bar` (the system menu for -1), its
// first enabled item highlighted when opened from the keyboard. A bar item
// without a submenu is chosen at once.
void openTop(Hwnd frame, Hwnd menu, int bar, bool keyboard)
{
    const bool wasSelected = tracking(frame) && g_tracking.menu == menu && g_tracking.bar == bar;
    begin(frame, menu, bar);
    const Hwnd client = clientOf(frame);
    int owner = kFrameSysMenuId;
    if (bar >= 0) {
        const std::vector<MenuItem> items = menuItems(menu);
        if (std::size_t(bar) >= items.size())
            return;
        const MenuItem top = items[std::size_t(bar)];
        if (top.separator || !top.enabled)
            return;
        owner = top.id;
        sendMessage(client, Msg::InitMenu, MParam(top.id), mpFromHwnd(menu));
        if (!tracking(frame))
            return;
        if (top.submenu.empty()) {
            choose(top.id);
            return;
        }
        if (!wasSelected)
            notifySelect(top);
    } else {
        sendMessage(client, Msg::InitMenu, MParam(kFrameSysMenuId), mpFromHwnd(menu));
    }
    if (!tracking(frame) || !isWindow(menu))
        return;
    g_tracking.levels.push_back(Level{owner, -1, nullptr});
    showLevel(0);
    if (keyboard)
        highlight(0, firstSelectable(levelItems(0)));
}

// Opens the cascade of the highlighted item of the innermost level.
bool openCascade(bool keyboard)
{
    if (g_tracking.levels.empty())
        return false;
    const std::size_t depth = g_tracking.levels.size() - 1;
    const std::vector<MenuItem> items = levelItems(depth);
    const int h = g_tracking.levels[depth].highlighted;
    if (h < 0 || std::size_t(h) >= items.size() || items[std::size_t(h)].submenu.empty())
        return false;
    const int owner = items[std::size_t(h)].id;
    const Hwnd frame = g_tracking.frame;
    sendMessage(clientOf(frame), Msg::InitMenu, MParam(owner), mpFromHwnd(g_tracking.menu));
    if (!tracking(frame))
        return true;
    g_tracking.levels.push_back(Level{owner, -1, nullptr});
    showLevel(depth + 1);
    if (keyboard)
        highlight(depth + 1, firstSelectable(levelItems(depth + 1)));
    return true;
}

// Chooses the highlighted item of level `depth` (a cascade opens instead).
void activate(std::size_t depth, bool keyboard)
{
    const std::vector<MenuItem> items = levelItems(depth);
    const int h = depth < g_tracking.levels.size() ? g_tracking.levels[depth].highlighted : -1;
    if (h < 0 || std::size_t(h) >= items.size() || !selectable(items[std::size_t(h)]))
        return;
    closeLevelsFrom(depth + 1);
    if (!items[std::size_t(h)].submenu.empty()) {
        openCascade(keyboard);
        return;
    }
    choose(items[std::size_t(h)].id);
}

// The places Left and Right step through: the system menu (-1), then the
// bar items that can open.
std::vector<int> places(Hwnd frame)
{
    std::vector<int> out;
    if (systemMenu(frame))
        out.push_back(-1);
    if (Hwnd bar = frameMenu(frame); bar && !isMinimised(frame)) {
        const std::vector<MenuItem> items = menuItems(bar);
        for (std::size_t i = 0; i < items.size(); ++i)
            if (selectable(items[i]))
                out.push_back(int(i));
    }
    return out;
}

// Moves to the neighbouring bar item or system menu, opening its drop-down
// when one was open.
void neighbour(int step)
{
    const Hwnd frame = g_tracking.frame;
    const std::vector<int> order = places(frame);
    if (order.empty())
        return;
    const int current = g_tracking.menu == systemMenu(frame) ? -1 : g_tracking.bar;
    auto it = std::find(order.begin(), order.end(), current);
    const int at = it == order.end() ? 0 : int(it - order.begin());
    const int next = order[std::size_t(((at + step) % int(order.size()) + int(order.size())) % int(order.size()))];
    if (next == current && it != order.end())
        return;
    const Hwnd menu = next < 0 ? systemMenu(frame) : frameMenu(frame);
    if (g_tracking.levels.empty())
        selectBar(frame, menu, next);
    else
        openTop(frame, menu, next, true);
}

// The bar item (or -1 the system menu) a mnemonic opens, if any.
std::optional<int> barMnemonic(Hwnd frame, std::uint8_t letter, bool space)
{
    if (space) {
        if (systemMenu(frame))
            return -1;
        return std::nullopt;
    }
    Hwnd bar = frameMenu(frame);
    if (!bar || isMinimised(frame))
        return std::nullopt;
    const std::vector<MenuItem> items = menuItems(bar);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!items[i].separator && mnemonic(items[i].text) == letter)
            return int(i);
    return std::nullopt;
}

void openByMnemonic(Hwnd frame, int bar) { openTop(frame, bar < 0 ? systemMenu(frame) : frameMenu(frame), bar, true); }

// A key while the menus of the frame are worked.
void trackedKey(const KeyInfo& k, bool loneAlt)
{
    if (loneAlt) {
        ends(true);
        return;
    }
    if (k.keyUp())
        return;
    const Hwnd frame = g_tracking.frame;
    const bool inDropDown = !g_tracking.levels.empty();
    const std::size_t depth = inDropDown ? g_tracking.levels.size() - 1 : 0;
    if (k.isVirtual()) {
        switch (k.key) {
        case VirtualKey::Esc:
            if (g_tracking.levels.size() > 1)
                closeLevelsFrom(depth);
            else if (inDropDown)
                selectBar(frame, g_tracking.menu, g_tracking.bar);
            else
                ends(true);
            return;
        case VirtualKey::F10: ends(true); return;
        case VirtualKey::Down:
        case VirtualKey::Up:
            if (!inDropDown)
                openTop(frame, g_tracking.menu, g_tracking.bar, true);
            else
                highlight(depth, stepSelectable(levelItems(depth), g_tracking.levels[depth].highlighted,
                                                k.key == VirtualKey::Down ? 1 : -1));
            return;
        case VirtualKey::Home:
        case VirtualKey::End:
            if (inDropDown) {
                const std::vector<MenuItem> items = levelItems(depth);
                highlight(depth, stepSelectable(items, -1, k.key == VirtualKey::Home ? 1 : -1));
            }
            return;
        case VirtualKey::Enter:
        case VirtualKey::Newline:
            if (!inDropDown)
                openTop(frame, g_tracking.menu, g_tracking.bar, true);
            else
                activate(depth, true);
            return;
        case VirtualKey::Right:
            if (inDropDown && openCascade(true))
                return;
            neighbour(1);
            return;
        case VirtualKey::Left:
            if (g_tracking.levels.size() > 1)
                closeLevelsFrom(depth);
            else
                neighbour(-1);
            return;
        case VirtualKey::Alt:
        case VirtualKey::Shift:
        case VirtualKey::Ctrl: return;
        default:
            if (!k.isChar())
                return;
            break;
        }
    }
    if (!k.isChar() || k.deadKey() || k.ctrl())
        return;
    const std::uint8_t letter = cp437::toUpper(std::uint8_t(k.character));
    // Alt and a letter, or a letter on the bar, opens a bar item; a letter
    // inside a drop-down chooses its item.
    if (!inDropDown || k.alt()) {
        if (auto bar = barMnemonic(frame, letter, k.alt() && k.character == ' ')) {
            openByMnemonic(frame, *bar);
            return;
        }
    } else {
        const std::vector<MenuItem> items = levelItems(depth);
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!selectable(items[i]) || mnemonic(items[i].text) != letter)
                continue;
            highlight(depth, int(i));
            activate(depth, true);
            return;
        }
    }
    alarm(AlarmKind::Warning);
}

}  // namespace platform::win::menus

namespace platform::win {

using namespace menus;

bool takeMenuKey(Hwnd frame, Hwnd target, MParam mp1, MParam mp2)
{
    const KeyInfo k = decodeChar(mp1, mp2);
    bool loneAlt = false;
    if (k.isVirtual() && k.key == VirtualKey::Alt) {
        if (!k.keyUp())
            g_altAlone = !k.ctrl() && !k.shift();
        else
            loneAlt = std::exchange(g_altAlone, false);
    } else if (!k.keyUp() && !(k.isVirtual() && (k.key == VirtualKey::Shift || k.key == VirtualKey::Ctrl))) {
        g_altAlone = false;
    }
    if (g_pendingKeys > 0 || tracking(frame)) {
        ++g_pendingKeys;
        postTask([frame, target, mp1, mp2, loneAlt] {
            --g_pendingKeys;
            if (tracking(frame) && inputEnabled(frame))
                trackedKey(decodeChar(mp1, mp2), loneAlt);
            else if (loneAlt)
                selectMenuBar(frame);
            else if (isWindow(target))
                deliverKeyAtOnce(target, mp1, mp2);
        });
        return true;
    }
    if (loneAlt) {
        selectMenuBarLater(frame);
        return true;
    }
    return false;
}

bool openMenuByKey(Hwnd frame, const KeyInfo& k)
{
    if (k.keyUp())
        return false;
    if (k.isVirtual() && k.key == VirtualKey::F10 && !k.alt() && !k.ctrl() && !k.shift()) {
        if (!frameMenu(frame) && !systemMenu(frame))
            return false;
        selectMenuBarLater(frame);
        return true;
    }
    if (!k.alt() || k.ctrl() || !k.isChar() || k.deadKey())
        return false;
    const auto bar = barMnemonic(frame, cp437::toUpper(std::uint8_t(k.character)), k.character == ' ');
    if (!bar)
        return false;
    ++g_pendingKeys;
    const int index = *bar;
    postTask([frame, index] {
        --g_pendingKeys;
        if (isWindow(frame) && inputEnabled(frame))
            openByMnemonic(frame, index);
    });
    return true;
}

void selectMenuBarLater(Hwnd frame)
{
    ++g_pendingKeys;
    postTask([frame] {
        --g_pendingKeys;
        selectMenuBar(frame);
    });
}

void selectMenuBar(Hwnd frame)
{
    if (!isWindow(frame) || !inputEnabled(frame))
        return;
    // The first bar item that can open, or the system menu when there is
    // no bar.
    for (int place : places(frame))
        if (place >= 0) {
            selectBar(frame, frameMenu(frame), place);
            return;
        }
    if (Hwnd sys = systemMenu(frame))
        selectBar(frame, sys, -1);
}

void openMenuPopup(Hwnd frame, Hwnd menu, int submenuIndex, int, int)
{
    if (!isWindow(frame) || !isWindow(menu) || !inputEnabled(frame))
        return;
    if (tracking(frame) && g_tracking.menu == menu && !g_tracking.levels.empty() &&
        g_tracking.bar == (menu == systemMenu(frame) ? -1 : submenuIndex)) {
        ends(true);  // a second click on the open item closes it
        return;
    }
    openTop(frame, menu, menu == systemMenu(frame) ? -1 : submenuIndex, false);
}

void cancelMenuTracking(Hwnd frame)
{
    if (tracking(frame))
        ends(true);
}

void interruptLoneAlt() { g_altAlone = false; }

void forgetMenuTracking(Hwnd frame)
{
    if (frame && g_tracking.frame != frame)
        return;
    closeLevelsFrom(0);
    g_tracking = Tracking{};
    if (!frame) {
        g_pendingKeys = 0;
        g_altAlone = false;
    }
}

int menuBarHighlight(Hwnd frame)
{
    if (!tracking(frame) || g_tracking.menu != frameMenu(frame))
        return -1;
    return g_tracking.bar;
}

bool systemMenuHighlight(Hwnd frame) { return tracking(frame) && g_tracking.menu == systemMenu(frame); }

}  // namespace platform::win

namespace platform {

using namespace win;
using namespace win::menus;

MenuTracking menuTracking(Hwnd frame)
{
    MenuTracking t;
    if (!tracking(frame))
        return t;
    t.menu = g_tracking.menu;
    if (g_tracking.bar >= 0) {
        const std::vector<MenuItem> items = menuItems(g_tracking.menu);
        if (std::size_t(g_tracking.bar) < items.size())
            t.barItem = items[std::size_t(g_tracking.bar)].id;
    }
    for (const Level& l : g_tracking.levels)
        t.open.push_back(l.owner);
    if (!g_tracking.levels.empty()) {
        const std::vector<MenuItem> items = levelItems(g_tracking.levels.size() - 1);
        const int h = g_tracking.levels.back().highlighted;
        if (h >= 0 && std::size_t(h) < items.size())
            t.highlighted = items[std::size_t(h)].id;
    }
    return t;
}

bool endMenuTracking(Hwnd frame)
{
    if (!tracking(frame))
        return false;
    ends(true);
    return true;
}

}  // namespace platform
