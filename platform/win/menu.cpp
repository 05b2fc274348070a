// Menus of frames (menu bar and system menu) as menu windows holding item
// trees: inserting, removing, enabling, checking and renaming items,
// choosing them; accelerator tables and the translation of keys into
// commands, mnemonics and system keys.
#include "platform/win/menu.h"

#include <algorithm>
#include <cctype>

#include "platform/core/cp437.h"
#include "platform/core/error.h"
#include "platform/win/frame.h"
#include "platform/win/win_internal.h"
#include "platform/win/window.h"

namespace platform {
namespace win {
namespace {

// Entry check shared by the calls that edit a menu or choose from it. The caller passes its own
// name so that the error text names it, and simply returns false on null. A live handle is not
// enough, since ordinary windows carry no menu data. The pointer belongs to the window, so don't
// hold it across a message to the program.
MenuData* menuData(Hwnd menu, const char* call)
{
    Window* w = findOrError(menu, call);
    if (!w)
        return nullptr;
    if (!w->menu) {
        setLastError(std::string(call) + ": the window is not a menu");
        return nullptr;
    }
    return w->menu.get();
}

// Searches depth first, an item before its submenu, so with duplicate ids the first in that order
// wins. Separators never match, whatever id they carry. The result points into the vectors and
// goes stale once items are inserted or removed.
MenuItem* findItem(std::vector<MenuItem>& items, int id, int* topIndex = nullptr, int depth = 0)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        MenuItem& m = items[i];
        if (!m.separator && m.id == id) {
            if (topIndex && depth == 0)
                *topIndex = int(i);
            return &m;
        }
        // The recursion passes no topIndex, so just the outermost call writes it. With top items
        // File (holding 10 and 11) and Edit, a search for 11 returns the inner item and sets
        // topIndex to 0, the place of File.
        if (MenuItem* inner = findItem(m.submenu, id, nullptr, depth + 1)) {
            if (topIndex && depth == 0)
                *topIndex = int(i);
            return inner;
        }
    }
    return nullptr;
}

// Id 0 stands for the top level. A plain item yields its empty submenu list, so inserting there
// turns that item into a submenu. Null means that no item has the id.
std::vector<MenuItem>* findList(std::vector<MenuItem>& items, int submenuId)
{
    if (submenuId == 0)
        return &items;
    MenuItem* m = findItem(items, submenuId);
    return m ? &m->submenu : nullptr;
}

// To be called after an edit that can alter the look of the menu bar. A menu whose frame is
// already gone is left alone.
void changed(MenuData& m)
{
    if (Window* f = find(m.frame))
        repaintFrame(*f);
}

std::string noSuchItem(const char* call, int id)
{
    return std::string(call) + ": the menu has no item " + std::to_string(id);
}

// The keys every frame with a system menu answers, after the program's own.
constexpr struct {
    VirtualKey key;
    SysCommand command;
} kSystemKeys[] = {
    {VirtualKey::F4, SysCommand::Close}, {VirtualKey::F5, SysCommand::Restore},  {VirtualKey::F7, SysCommand::Move},
    {VirtualKey::F8, SysCommand::Size},  {VirtualKey::F9, SysCommand::Minimise},
};

bool matches(const Accelerator& a, const KeyInfo& k)
{
    // Ctrl and Alt must agree exactly both ways: an entry for Ctrl+S does not answer Ctrl+Alt+S,
    // nor a plain S.
    if (a.ctrl != k.ctrl() || a.alt != k.alt())
        return false;
    // The space bar comes as the character " " without a virtual key.
    if (a.key == VirtualKey::Space && !k.isVirtual())
        return k.isChar() && !k.deadKey() && k.character == ' ' && a.shift == k.shift();
    if (a.key != VirtualKey::None)
        return k.isVirtual() && k.key == a.key && a.shift == k.shift();
    // Character entries do not compare Shift, because its effect is already in the character. A
    // dead key is refused since its letter is still to come.
    if (!k.isChar() || k.deadKey())
        return false;
    // With Ctrl or Alt held, case is ignored, so an entry for Ctrl+'s' also takes 'S' when Caps
    // Lock is on. Without them 's' and 'S' are different entries.
    if (a.ctrl || a.alt)
        return std::tolower(a.character) == std::tolower(k.character);
    return a.character == k.character;
}

// Whether the command of an accelerator is refused by a disabled item.
bool commandDisabled(Hwnd frame, int command)
{
    for (Hwnd menu : {frameMenu(frame), systemMenu(frame)}) {
        if (!menu)
            continue;
        // An id found in neither menu counts as enabled, so accelerators without a menu item still
        // work. One disabled item in either menu is enough to refuse the command.
        if (auto item = menuItem(menu, command); item && !item->enabled)
            return true;
    }
    return false;
}

}  // namespace

// Offers the key to the menus first. What they take stops here, and the rest goes on to
// deliverKeyAtOnce for accelerators and the target window.
void deliverKey(Hwnd target, MParam mp1, MParam mp2)
{
    const Hwnd frame = frameOf(target);
    if (frame && inputEnabled(frame) && takeMenuKey(frame, target, mp1, mp2))
        return;
    deliverKeyAtOnce(target, mp1, mp2);
}

void deliverKeyAtOnce(Hwnd target, MParam mp1, MParam mp2)
{
    const KeyInfo k = decodeChar(mp1, mp2);
    const Hwnd frame = frameOf(target);
    // Releases skip accelerators and menu keys and go straight to the target, so a command fires
    // on the press and not a second time when the key comes up.
    if (frame && !k.keyUp() && inputEnabled(frame)) {
        // Commands go to the client window, or to the frame itself while it has no client.
        const Hwnd client = frameClient(frame) ? frameClient(frame) : frame;
        if (auto a = translateAccelerator(frame, mp1, mp2)) {
            if (a->sysCommand)
                postInput(client, Msg::SysCommand, MParam(a->command),
                          mpFromShorts(std::uint16_t(CommandSource::Accelerator), 0));
            else if (!commandDisabled(frame, a->command))
                postInput(client, Msg::Command, MParam(a->command),
                          mpFromShorts(std::uint16_t(CommandSource::Accelerator), 0));
            // The key is used up even when its command was refused as disabled. Otherwise the
            // target would get it as ordinary input.
            return;
        }
        // F10, Alt and a bar mnemonic, or Alt+Space work the menus.
        if (openMenuByKey(frame, k))
            return;
    }
    if (!inputEnabled(target))
        return;
    postInput(target, Msg::Char, mp1, mp2);
}

// Does no check of the item's state; chooseMenuItem makes those checks before it calls this. The
// message is posted, so the program handles the choice after the caller has returned.
bool postMenuChoice(Hwnd menu, int id)
{
    Window* w = find(menu);
    if (!w || !w->menu)
        return false;
    const Hwnd frame = w->menu->frame;
    const Hwnd client = frameClient(frame) ? frameClient(frame) : frame;
    // Items that a program added to the system menu lie outside the range Restore to TaskManager
    // and arrive as a plain Command. The test relies on the SysCommand values between those two
    // being reserved for system commands.
    const bool sysCommand = w->menu->system && id >= static_cast<int>(SysCommand::Restore) &&
                            id <= static_cast<int>(SysCommand::TaskManager);
    return postMessage(client, sysCommand ? Msg::SysCommand : Msg::Command, MParam(id),
                       mpFromShorts(std::uint16_t(CommandSource::Menu), 0));
}

}  // namespace win

using namespace win;

Hwnd frameMenu(Hwnd frame)
{
    Window* w = find(frame);
    return w && w->frame ? w->frame->menu : kNoWindow;
}

Hwnd systemMenu(Hwnd frame)
{
    Window* w = find(frame);
    return w && w->frame ? w->frame->sysMenu : kNoWindow;
}

bool loadFrameMenu(Hwnd frame, int id)
{
    Window* f = findOrError(frame, "loadFrameMenu");
    if (!f)
        return false;
    if (!f->frame) {
        setLastError("loadFrameMenu: the window is not a frame");
        return false;
    }
    const std::vector<MenuItem>* items = menuResource(id);
    if (!items) {
        setLastError("loadFrameMenu: no menu " + std::to_string(id) + " in the program's resources");
        return false;
    }
    // An existing menu bar keeps its window and just gets new items, so a menu handle the program
    // already holds stays valid.
    if (f->frame->menu) {
        if (Window* m = find(f->frame->menu)) {
            m->menu->items = *items;
            changed(*m->menu);
            return true;
        }
    }
    CreateParams p;
    p.parent = frame;
    p.className = "#menu";
    p.id = kFrameMenuId;
    const std::vector<MenuItem> copy = *items;
    const Hwnd menu = createWindowWith(p, [&](Window& w) {
        w.menu = std::make_unique<MenuData>();
        w.menu->frame = frame;
        w.menu->items = copy;
    });
    if (!menu)
        return false;
    // The frame is looked up afresh, because creating a window may run code that invalidates the
    // earlier pointer.
    if ((f = find(frame))) {
        f->frame->menu = menu;
        // The flag has to be set before the layout, since frame metrics are worked out from the
        // flags and the bar's height is among them.
        f->frame->flags |= kFrameMenu;
        layoutFrame(*f);
    }
    return true;
}

bool insertMenuItem(Hwnd menu, const MenuItem& item, int position, int submenuId)
{
    MenuData* m = menuData(menu, "insertMenuItem");
    if (!m)
        return false;
    std::vector<MenuItem>* list = findList(m->items, submenuId);
    if (!list) {
        setLastError(noSuchItem("insertMenuItem", submenuId));
        return false;
    }
    // Any position outside 0 to size appends instead of failing. In a list of 3, position 3 and
    // position 9 both put the item last, while 0 puts it first.
    if (position < 0 || std::size_t(position) > list->size())
        list->push_back(item);
    else
        list->insert(list->begin() + position, item);
    changed(*m);
    return true;
}

bool removeMenuItem(Hwnd menu, int id)
{
    MenuData* m = menuData(menu, "removeMenuItem");
    if (!m)
        return false;
    std::function<bool(std::vector<MenuItem>&)> remove = [&](std::vector<MenuItem>& items) {
        for (auto it = items.begin(); it != items.end(); ++it) {
            if (!it->separator && it->id == id) {
                // Erasing invalidates the iterator, so the search must return at once. It follows
                // findItem's order, and just the first item with the id goes, together with its
                // submenu.
                items.erase(it);
                return true;
            }
            if (remove(it->submenu))
                return true;
        }
        return false;
    };
    if (!remove(m->items)) {
        setLastError(noSuchItem("removeMenuItem", id));
        return false;
    }
    changed(*m);
    return true;
}

bool enableMenuItem(Hwnd menu, int id, bool enable)
{
    MenuData* m = menuData(menu, "enableMenuItem");
    if (!m)
        return false;
    MenuItem* item = findItem(m->items, id);
    if (!item) {
        setLastError(noSuchItem("enableMenuItem", id));
        return false;
    }
    item->enabled = enable;
    changed(*m);
    return true;
}

bool checkMenuItem(Hwnd menu, int id, bool checked)
{
    MenuData* m = menuData(menu, "checkMenuItem");
    if (!m)
        return false;
    MenuItem* item = findItem(m->items, id);
    if (!item) {
        setLastError(noSuchItem("checkMenuItem", id));
        return false;
    }
    item->checked = checked;
    return true;
}

bool setMenuItemText(Hwnd menu, int id, std::string_view text)
{
    MenuData* m = menuData(menu, "setMenuItemText");
    if (!m)
        return false;
    MenuItem* item = findItem(m->items, id);
    if (!item) {
        setLastError(noSuchItem("setMenuItemText", id));
        return false;
    }
    item->text = std::string(text);
    changed(*m);
    return true;
}

// Returns a copy, which stays usable when the menu changes but does not write back to it. Unlike
// the editing calls, it sets no error text of its own when the menu or the item is missing.
std::optional<MenuItem> menuItem(Hwnd menu, int id)
{
    Window* w = find(menu);
    if (!w || !w->menu)
        return std::nullopt;
    MenuItem* item = findItem(w->menu->items, id);
    if (!item)
        return std::nullopt;
    return *item;
}

std::vector<MenuItem> menuItems(Hwnd menu)
{
    Window* w = find(menu);
    return w && w->menu ? w->menu->items : std::vector<MenuItem>{};
}

bool chooseMenuItem(Hwnd menu, int id)
{
    MenuData* m = menuData(menu, "chooseMenuItem");
    if (!m)
        return false;
    int top = -1;
    if (!findItem(m->items, id, &top)) {
        setLastError(noSuchItem("chooseMenuItem", id));
        return false;
    }
    // Copied out now because the InitMenu handler below may edit or destroy the menu, after which
    // `m` must not be used.
    const Hwnd frame = m->frame;
    const bool system = m->system;
    const Hwnd client = frameClient(frame) ? frameClient(frame) : frame;
    // The submenu that holds it is "opened" first, so the program can set
    // its items' states.
    const int topId = m->items[std::size_t(top)].id;
    // The system menu is one drop-down as a whole, so it is announced by its fixed id. An item
    // standing directly in the bar has topId equal to id and opens nothing, so no InitMenu is sent
    // for it.
    if (system)
        sendMessage(client, Msg::InitMenu, MParam(kFrameSysMenuId), mpFromHwnd(menu));
    else if (topId != id)
        sendMessage(client, Msg::InitMenu, MParam(topId), mpFromHwnd(menu));
    // Read again through the handle, since the program may just have enabled, disabled or removed
    // the item. The checks below therefore see the state after InitMenu.
    auto item = menuItem(menu, id);
    if (!item) {
        setLastError(noSuchItem("chooseMenuItem", id));
        return false;
    }
    if (!item->enabled) {
        setLastError("chooseMenuItem: item " + std::to_string(id) + " is disabled");
        return false;
    }
    if (!item->submenu.empty()) {
        setLastError("chooseMenuItem: item " + std::to_string(id) + " opens a submenu");
        return false;
    }
    return postMenuChoice(menu, id);
}

bool loadFrameAccelerators(Hwnd frame, int id)
{
    Window* f = findOrError(frame, "loadFrameAccelerators");
    if (!f)
        return false;
    if (!f->frame) {
        setLastError("loadFrameAccelerators: the window is not a frame");
        return false;
    }
    const std::vector<Accelerator>* table = acceleratorResource(id);
    if (!table) {
        setLastError("loadFrameAccelerators: no accelerator table " + std::to_string(id) +
                     " in the program's resources");
        return false;
    }
    f->frame->accelerators = *table;
    return true;
}

bool setFrameAccelerators(Hwnd frame, std::vector<Accelerator> table)
{
    Window* f = findOrError(frame, "setFrameAccelerators");
    if (!f)
        return false;
    if (!f->frame) {
        setLastError("setFrameAccelerators: the window is not a frame");
        return false;
    }
    f->frame->accelerators = std::move(table);
    return true;
}

std::vector<Accelerator> frameAccelerators(Hwnd frame)
{
    Window* f = find(frame);
    return f && f->frame ? f->frame->accelerators : std::vector<Accelerator>{};
}

// Only finds the match and posts nothing. The disabled state of a menu item is not considered
// here; deliverKeyAtOnce does that.
std::optional<Accelerator> translateAccelerator(Hwnd frame, MParam mp1, MParam mp2)
{
    Window* f = find(frame);
    if (!f || !f->frame)
        return std::nullopt;
    const KeyInfo k = decodeChar(mp1, mp2);
    if (k.keyUp())
        return std::nullopt;
    // The first matching entry wins, so order matters in a table with overlapping keys. Running
    // before the system keys, an entry for Alt+F4 replaces the built-in Close.
    for (const Accelerator& a : f->frame->accelerators)
        if (matches(a, k))
            return a;
    // Needs Alt alone and a system menu. Alt+F4 gives Close marked as sysCommand, while
    // Ctrl+Alt+F4 falls through to no match.
    if (f->frame->sysMenu && k.alt() && !k.ctrl() && !k.shift() && k.isVirtual()) {
        for (const auto& s : kSystemKeys) {
            if (s.key != k.key)
                continue;
            Accelerator a;
            a.key = s.key;
            a.alt = true;
            a.command = static_cast<int>(s.command);
            a.sysCommand = true;
            return a;
        }
    }
    return std::nullopt;
}

// Drop-downs measure and draw this same string, so widths and painting agree. All "~" are dropped,
// not just the first, and the text ends at the first tab.
std::string menuItemLabel(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\t')
            break;
        if (c != '~')
            out += c;
    }
    return out;
}

}  // namespace platform
