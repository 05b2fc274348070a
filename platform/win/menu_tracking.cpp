// Working a frame's menus: which bar item is selected, which drop-downs
// are shown and which item of each is highlighted; the keys that move
// through them (arrows, Enter, Esc, mnemonics, F10 and a lone Alt); the
// mouse on the bar and in the drop-downs; and the drop-down windows,
// drawn in the system font as the menu bar is.
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/core/cp437.h"
#include "platform/gfx/font.h"
#include "platform/os/sound.h"
#include "platform/win/frame.h"
#include "platform/win/keys.h"
#include "platform/win/menu.h"
#include "platform/win/win_internal.h"
#include "platform/win/window.h"

namespace platform::win {
namespace {

// Pels of a drop-down.
constexpr int kItemHeight = gfx::kCellHeight + 4;
constexpr int kSeparatorHeight = 6;
constexpr int kMarkWidth = 2 * gfx::kCellWidth;    // the check mark column
constexpr int kArrowWidth = 2 * gfx::kCellWidth;   // the cascade arrow column
constexpr int kAccelGap = 2 * gfx::kCellWidth;
constexpr QRgb kFace = 0xFFFFFF;
constexpr QRgb kEdge = 0x000000;
constexpr QRgb kText = 0x000000;
constexpr QRgb kDisabled = 0x808080;
constexpr QRgb kHighlight = 0x000080;
constexpr QRgb kHighlightText = 0xFFFFFF;
constexpr unsigned char kCheckMark = 0xFB;
constexpr unsigned char kCascadeArrow = 0x10;

class DropDown;

// One drop-down shown: the item it belongs to and its highlighted item.
struct Level {
    int owner = 0;            // the bar or cascade item whose submenu it is; kFrameSysMenuId for the system menu
    int highlighted = -1;     // index into its items
    QPointer<DropDown> popup;
};

struct Tracking {
    Hwnd frame;
    Hwnd menu;                // the menu bar or the system menu
    int bar = -1;             // the selected bar index; -1 the system menu
    std::vector<Level> levels;
};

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
    if (t == std::string::npos || t + 1 >= text.size()) return 0;
    return cp437::toUpper(static_cast<unsigned char>(text[t + 1]));
}

Hwnd clientOf(Hwnd frame) { return frameClient(frame) ? frameClient(frame) : frame; }

// The items of level `depth` as they stand now (the program may change
// them while the menu is open).
std::vector<MenuItem> levelItems(std::size_t depth)
{
    if (depth >= g_tracking.levels.size()) return {};
    const int owner = g_tracking.levels[depth].owner;
    if (owner == kFrameSysMenuId) return menuItems(g_tracking.menu);
    auto item = menuItem(g_tracking.menu, owner);
    return item ? item->submenu : std::vector<MenuItem>{};
}

int firstSelectable(const std::vector<MenuItem>& items)
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (selectable(items[i])) return int(i);
    return -1;
}

// The next selectable index from `from` in direction `step`, wrapping;
// `from` itself when nothing else is selectable, -1 when nothing is.
int stepSelectable(const std::vector<MenuItem>& items, int from, int step)
{
    const int n = int(items.size());
    if (n == 0) return -1;
    int i = from < 0 ? (step > 0 ? -1 : n) : from;
    for (int tries = 0; tries < n; ++tries) {
        i = ((i + step) % n + n) % n;
        if (selectable(items[std::size_t(i)])) return i;
    }
    return -1;
}

void repaintBar()
{
    if (Window* f = find(g_tracking.frame)) repaintFrame(*f);
}

void notifySelect(const MenuItem& item)
{
    sendMessage(clientOf(g_tracking.frame), Msg::MenuSelect, MParam(item.id), mpFromHwnd(g_tracking.menu));
}

void showLevel(std::size_t depth);
void repaintLevel(std::size_t depth);
void closeLevelsFrom(std::size_t depth);

// Moves the highlight of level `depth` to `index`, closing the levels
// below it.
void highlight(std::size_t depth, int index)
{
    if (depth >= g_tracking.levels.size()) return;
    closeLevelsFrom(depth + 1);
    Level& level = g_tracking.levels[depth];
    if (level.highlighted == index) return;
    level.highlighted = index;
    repaintLevel(depth);
    const std::vector<MenuItem> items = levelItems(depth);
    if (index >= 0 && std::size_t(index) < items.size()) notifySelect(items[std::size_t(index)]);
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
    if (isWindow(menu)) postMenuChoice(menu, id);
}

// Starts working the menu (or moves to it), with no drop-down.
void begin(Hwnd frame, Hwnd menu, int bar)
{
    if (!tracking(frame) || g_tracking.menu != menu) {
        if (g_tracking.frame && g_tracking.frame != frame) ends(true);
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
        if (std::size_t(bar) < items.size()) notifySelect(items[std::size_t(bar)]);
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
        if (std::size_t(bar) >= items.size()) return;
        const MenuItem top = items[std::size_t(bar)];
        if (top.separator || !top.enabled) return;
        owner = top.id;
        sendMessage(client, Msg::InitMenu, MParam(top.id), mpFromHwnd(menu));
        if (!tracking(frame)) return;
        if (top.submenu.empty()) {
            choose(top.id);
            return;
        }
        if (!wasSelected) notifySelect(top);
    } else {
        sendMessage(client, Msg::InitMenu, MParam(kFrameSysMenuId), mpFromHwnd(menu));
    }
    if (!tracking(frame) || !isWindow(menu)) return;
    g_tracking.levels.push_back(Level{owner, -1, nullptr});
    showLevel(0);
    if (keyboard) highlight(0, firstSelectable(levelItems(0)));
}

// Opens the cascade of the highlighted item of the innermost level.
bool openCascade(bool keyboard)
{
    if (g_tracking.levels.empty()) return false;
    const std::size_t depth = g_tracking.levels.size() - 1;
    const std::vector<MenuItem> items = levelItems(depth);
    const int h = g_tracking.levels[depth].highlighted;
    if (h < 0 || std::size_t(h) >= items.size() || items[std::size_t(h)].submenu.empty()) return false;
    const int owner = items[std::size_t(h)].id;
    const Hwnd frame = g_tracking.frame;
    sendMessage(clientOf(frame), Msg::InitMenu, MParam(owner), mpFromHwnd(g_tracking.menu));
    if (!tracking(frame)) return true;
    g_tracking.levels.push_back(Level{owner, -1, nullptr});
    showLevel(depth + 1);
    if (keyboard) highlight(depth + 1, firstSelectable(levelItems(depth + 1)));
    return true;
}

// Chooses the highlighted item of level `depth` (a cascade opens instead).
void activate(std::size_t depth, bool keyboard)
{
    const std::vector<MenuItem> items = levelItems(depth);
    const int h = depth < g_tracking.levels.size() ? g_tracking.levels[depth].highlighted : -1;
    if (h < 0 || std::size_t(h) >= items.size() || !selectable(items[std::size_t(h)])) return;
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
    if (systemMenu(frame)) out.push_back(-1);
    if (Hwnd bar = frameMenu(frame); bar && !isMinimised(frame)) {
        const std::vector<MenuItem> items = menuItems(bar);
        for (std::size_t i = 0; i < items.size(); ++i)
            if (selectable(items[i])) out.push_back(int(i));
    }
    return out;
}

// Moves to the neighbouring bar item or system menu, opening its drop-down
// when one was open.
void neighbour(int step)
{
    const Hwnd frame = g_tracking.frame;
    const std::vector<int> order = places(frame);
    if (order.empty()) return;
    const int current = g_tracking.menu == systemMenu(frame) ? -1 : g_tracking.bar;
    auto it = std::find(order.begin(), order.end(), current);
    const int at = it == order.end() ? 0 : int(it - order.begin());
    const int next = order[std::size_t(((at + step) % int(order.size()) + int(order.size())) % int(order.size()))];
    if (next == current && it != order.end()) return;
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
        if (systemMenu(frame)) return -1;
        return std::nullopt;
    }
    Hwnd bar = frameMenu(frame);
    if (!bar || isMinimised(frame)) return std::nullopt;
    const std::vector<MenuItem> items = menuItems(bar);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!items[i].separator && mnemonic(items[i].text) == letter) return int(i);
    return std::nullopt;
}

void openByMnemonic(Hwnd frame, int bar)
{
    openTop(frame, bar < 0 ? systemMenu(frame) : frameMenu(frame), bar, true);
}

// A key while the menus of the frame are worked.
void trackedKey(const KeyInfo& k, bool loneAlt)
{
    if (loneAlt) {
        ends(true);
        return;
    }
    if (k.keyUp()) return;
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
        case VirtualKey::F10:
            ends(true);
            return;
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
            if (inDropDown && openCascade(true)) return;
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
        case VirtualKey::Ctrl:
            return;
        default:
            if (!k.isChar()) return;
            break;
        }
    }
    if (!k.isChar() || k.deadKey() || k.ctrl()) return;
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
            if (!selectable(items[i]) || mnemonic(items[i].text) != letter) continue;
            highlight(depth, int(i));
            activate(depth, true);
            return;
        }
    }
    alarm(AlarmKind::Warning);
}

// --- The drop-down window ------------------------------------------------------------

int itemHeight(const MenuItem& m) { return m.separator ? kSeparatorHeight : kItemHeight; }

std::string acceleratorText(const std::string& text)
{
    const auto tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

QSize dropDownSize(const std::vector<MenuItem>& items)
{
    int labels = 0, accels = 0, height = 2;
    for (const MenuItem& m : items) {
        height += itemHeight(m);
        if (m.separator) continue;
        labels = std::max(labels, systemTextWidth(menuItemLabel(m.text)));
        accels = std::max(accels, systemTextWidth(acceleratorText(m.text)));
    }
    const int width = 2 + kMarkWidth + labels + (accels ? kAccelGap + accels : 0) + kArrowWidth;
    return {std::max(width, 8 * gfx::kCellWidth), height};
}

class DropDown final : public QWidget {
public:
    DropDown(QWidget* parent, Hwnd frame, std::size_t depth)
        // A pop-up window: it takes the keys and the pointer while it is
        // shown and hands the keys to the frame, which gives them to the menus.
        : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), m_frame(frame), m_depth(depth)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
    }

    std::size_t depth() const { return m_depth; }

    // The index of the item at a point of the drop-down, or -1.
    int itemAt(QPoint p) const
    {
        if (!rect().contains(p)) return -1;
        const std::vector<MenuItem> items = levelItems(m_depth);
        int y = 1;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const int h = itemHeight(items[i]);
            if (p.y() >= y && p.y() < y + h) return items[i].separator ? -1 : int(i);
            y += h;
        }
        return -1;
    }

    // The top of item `index` in the drop-down's pels.
    int itemTop(int index) const
    {
        const std::vector<MenuItem> items = levelItems(m_depth);
        int y = 1;
        for (int i = 0; i < index && std::size_t(i) < items.size(); ++i) y += itemHeight(items[std::size_t(i)]);
        return y;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const std::vector<MenuItem> items = levelItems(m_depth);
        const int highlighted = m_depth < g_tracking.levels.size() ? g_tracking.levels[m_depth].highlighted : -1;
        p.fillRect(rect(), QColor(kFace));
        p.setPen(QColor(kEdge));
        p.drawRect(0, 0, width() - 1, height() - 1);
        int accelLeft = 0;
        for (const MenuItem& m : items)
            if (!m.separator) accelLeft = std::max(accelLeft, systemTextWidth(menuItemLabel(m.text)));
        accelLeft += 1 + kMarkWidth + kAccelGap;
        int y = 1;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const MenuItem& m = items[i];
            const int h = itemHeight(m);
            if (m.separator) {
                p.fillRect(1, y + h / 2, width() - 2, 1, QColor(kEdge));
                y += h;
                continue;
            }
            const bool lit = int(i) == highlighted;
            if (lit) p.fillRect(1, y, width() - 2, h, QColor(kHighlight));
            const QColor colour(!m.enabled ? kDisabled : lit ? kHighlightText : kText);
            const int top = y + (h - gfx::kCellHeight) / 2;
            const std::string label = menuItemLabel(m.text);
            const int x = 1 + kMarkWidth;
            if (m.checked) drawSystemText(p, 1 + (kMarkWidth - gfx::kCellWidth) / 2, top, std::string(1, char(kCheckMark)), colour);
            drawSystemText(p, x, top, label, colour);
            const auto tilde = m.text.find('~');
            if (tilde != std::string::npos && tilde + 1 < m.text.size() && m.text[tilde + 1] != '\t') {
                const int x0 = x + systemTextWidth(menuItemLabel(m.text.substr(0, tilde)));
                p.fillRect(x0, top + gfx::kAscender + 1, gfx::kCellWidth, 1, colour);
            }
            if (const std::string accel = acceleratorText(m.text); !accel.empty()) drawSystemText(p, accelLeft, top, accel, colour);
            if (!m.submenu.empty())
                drawSystemText(p, width() - 1 - kArrowWidth + (kArrowWidth - gfx::kCellWidth) / 2, top,
                               std::string(1, char(kCascadeArrow)), colour);
            y += h;
        }
    }

    void keyPressEvent(QKeyEvent* e) override { forwardKey(e); }
    void keyReleaseEvent(QKeyEvent* e) override { forwardKey(e); }

    void mouseMoveEvent(QMouseEvent* e) override
    {
        const QPoint global = e->globalPosition().toPoint();
        const Hwnd frame = m_frame;
        postTask([frame, global] { pointerAt(frame, global, false); });
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        const QPoint global = e->globalPosition().toPoint();
        const Hwnd frame = m_frame;
        postTask([frame, global] { pointerAt(frame, global, true); });
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton) return;
        const QPoint global = e->globalPosition().toPoint();
        const Hwnd frame = m_frame;
        postTask([frame, global] { releasedAt(frame, global); });
    }

    void hideEvent(QHideEvent* e) override
    {
        // Hidden by the desktop (a click elsewhere) rather than by the
        // menus themselves: the menus are left.
        const Hwnd frame = m_frame;
        const std::size_t depth = m_depth;
        if (depth < g_tracking.levels.size() && g_tracking.levels[depth].popup == this)
            postTask([frame, depth] {
                if (tracking(frame) && depth < g_tracking.levels.size() && g_tracking.levels[depth].popup &&
                    !g_tracking.levels[depth].popup->isVisible())
                    ends(true);
            });
        QWidget::hideEvent(e);
    }

public:
    // The pointer moved or was pressed at a desktop point.
    static void pointerAt(Hwnd frame, QPoint global, bool pressed)
    {
        if (!tracking(frame)) return;
        for (std::size_t d = g_tracking.levels.size(); d-- > 0;) {
            DropDown* p = g_tracking.levels[d].popup;
            if (!p || !p->isVisible()) continue;
            const QPoint local = p->mapFromGlobal(global);
            if (!p->rect().contains(local)) continue;
            const int index = p->itemAt(local);
            const std::vector<MenuItem> items = levelItems(d);
            if (index >= 0 && selectable(items[std::size_t(index)]))
                highlight(d, index);
            else if (d + 1 == g_tracking.levels.size())
                highlight(d, -1);
            return;
        }
        // Over the frame's menu bar: another bar item opens.
        if (int slot = barSlotAt(frame, global); slot >= -1 && slot != -2) {
            const bool same = slot == (g_tracking.menu == systemMenu(frame) ? -1 : g_tracking.bar);
            if (pressed && same) {
                ends(true);
                return;
            }
            if (!same && (pressed || !g_tracking.levels.empty())) openTop(frame, slot < 0 ? systemMenu(frame) : frameMenu(frame), slot, false);
            return;
        }
        if (pressed) ends(true);
    }

    static void releasedAt(Hwnd frame, QPoint global)
    {
        if (!tracking(frame)) return;
        for (std::size_t d = g_tracking.levels.size(); d-- > 0;) {
            DropDown* p = g_tracking.levels[d].popup;
            if (!p || !p->isVisible()) continue;
            const QPoint local = p->mapFromGlobal(global);
            if (!p->rect().contains(local)) continue;
            const int index = p->itemAt(local);
            if (index < 0) return;
            highlight(d, index);
            activate(d, false);
            return;
        }
    }

private:
    // The bar slot (or -1 the system menu button) under a desktop point; -2 none.
    static int barSlotAt(Hwnd frame, QPoint global)
    {
        Window* f = win::find(frame);
        if (!f || !f->frame || !f->widget || f->frame->minimised) return -2;
        const QPoint local = f->widget->mapFromGlobal(global);
        const FrameMetrics m = frameMetrics(f->frame->flags);
        if (local.y() >= m.border && local.y() < m.border + m.title && local.x() >= m.border &&
            local.x() < m.border + m.title && f->frame->sysMenu)
            return -1;
        if (!m.menuBar || local.y() < m.border + m.title || local.y() >= m.border + m.title + m.menuBar) return -2;
        const std::vector<MenuBarSlot> barSlots = menuBarSlots(*f);
        for (std::size_t i = 0; i < barSlots.size(); ++i)
            if (local.x() >= barSlots[i].left && local.x() < barSlots[i].right) return int(i);
        return -2;
    }

    void forwardKey(QKeyEvent* e)
    {
        // Keys reach the menus as the frame's keys do.
        if (Window* f = win::find(m_frame); f && f->widget) QCoreApplication::sendEvent(f->widget, e);
    }

    Hwnd m_frame;
    std::size_t m_depth;
};

void repaintLevel(std::size_t depth)
{
    if (depth < g_tracking.levels.size())
        if (DropDown* p = g_tracking.levels[depth].popup) p->update();
}

void closeLevelsFrom(std::size_t depth)
{
    while (g_tracking.levels.size() > depth) {
        QPointer<DropDown> popup = g_tracking.levels.back().popup;
        g_tracking.levels.pop_back();
        if (popup) {
            popup->hide();
            popup->deleteLater();
        }
    }
    if (!g_tracking.levels.empty())
        if (DropDown* p = g_tracking.levels.back().popup) p->update();
}

// Shows level `depth`: under its bar item, beside its cascade item, or at
// the icon of a minimised frame.
void showLevel(std::size_t depth)
{
    Window* f = find(g_tracking.frame);
    if (!f || !f->frame || !f->widget || depth >= g_tracking.levels.size()) return;
    QWidget* anchor = f->frame->minimised && f->frame->icon ? f->frame->icon : f->widget;
    const FrameMetrics m = frameMetrics(f->frame->flags);
    QPoint at = anchor->mapToGlobal(QPoint(m.border, m.border + m.title));
    if (f->frame->minimised) at = anchor->mapToGlobal(QPoint(0, 0));
    if (depth > 0) {
        DropDown* parent = g_tracking.levels[depth - 1].popup;
        if (parent) at = parent->mapToGlobal(QPoint(parent->width() - 4, parent->itemTop(g_tracking.levels[depth - 1].highlighted)));
    } else if (g_tracking.bar >= 0 && !f->frame->minimised) {
        const std::vector<MenuBarSlot> barSlots = menuBarSlots(*f);
        if (std::size_t(g_tracking.bar) < barSlots.size())
            at = anchor->mapToGlobal(QPoint(barSlots[std::size_t(g_tracking.bar)].left, m.border + m.title + m.menuBar));
    }
    auto* popup = new DropDown(anchor, g_tracking.frame, depth);
    const QSize size = dropDownSize(levelItems(depth));
    // Kept on the screen.
    if (QScreen* screen = QGuiApplication::screenAt(at) ? QGuiApplication::screenAt(at) : QGuiApplication::primaryScreen()) {
        const QRect room = screen->geometry();
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
        if (at.y() + size.height() > room.bottom() + 1) at.setY(std::max(room.top(), at.y() - size.height()));
    }
    popup->setGeometry(QRect(at, size));
    g_tracking.levels[depth].popup = popup;
    popup->show();
}

}  // namespace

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
    if (k.keyUp()) return false;
    if (k.isVirtual() && k.key == VirtualKey::F10 && !k.alt() && !k.ctrl() && !k.shift()) {
        if (!frameMenu(frame) && !systemMenu(frame)) return false;
        selectMenuBarLater(frame);
        return true;
    }
    if (!k.alt() || k.ctrl() || !k.isChar() || k.deadKey()) return false;
    const auto bar = barMnemonic(frame, cp437::toUpper(std::uint8_t(k.character)), k.character == ' ');
    if (!bar) return false;
    ++g_pendingKeys;
    const int index = *bar;
    postTask([frame, index] {
        --g_pendingKeys;
        if (isWindow(frame) && inputEnabled(frame)) openByMnemonic(frame, index);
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
    if (!isWindow(frame) || !inputEnabled(frame)) return;
    // The first bar item that can open, or the system menu when there is
    // no bar.
    for (int place : places(frame))
        if (place >= 0) {
            selectBar(frame, frameMenu(frame), place);
            return;
        }
    if (Hwnd sys = systemMenu(frame)) selectBar(frame, sys, -1);
}

void openMenuPopup(Hwnd frame, Hwnd menu, int submenuIndex, int, int)
{
    if (!isWindow(frame) || !isWindow(menu) || !inputEnabled(frame)) return;
    if (tracking(frame) && g_tracking.menu == menu && !g_tracking.levels.empty() &&
        g_tracking.bar == (menu == systemMenu(frame) ? -1 : submenuIndex)) {
        ends(true);   // a second click on the open item closes it
        return;
    }
    openTop(frame, menu, menu == systemMenu(frame) ? -1 : submenuIndex, false);
}

void cancelMenuTracking(Hwnd frame)
{
    if (tracking(frame)) ends(true);
}

void forgetMenuTracking(Hwnd frame)
{
    if (frame && g_tracking.frame != frame) return;
    closeLevelsFrom(0);
    g_tracking = Tracking{};
    if (!frame) {
        g_pendingKeys = 0;
        g_altAlone = false;
    }
}

int menuBarHighlight(Hwnd frame)
{
    if (!tracking(frame) || g_tracking.menu != frameMenu(frame)) return -1;
    return g_tracking.bar;
}

bool systemMenuHighlight(Hwnd frame) { return tracking(frame) && g_tracking.menu == systemMenu(frame); }

}  // namespace platform::win

namespace platform {

using namespace win;

MenuTracking menuTracking(Hwnd frame)
{
    MenuTracking t;
    if (!tracking(frame)) return t;
    t.menu = g_tracking.menu;
    if (g_tracking.bar >= 0) {
        const std::vector<MenuItem> items = menuItems(g_tracking.menu);
        if (std::size_t(g_tracking.bar) < items.size()) t.barItem = items[std::size_t(g_tracking.bar)].id;
    }
    for (const Level& l : g_tracking.levels) t.open.push_back(l.owner);
    if (!g_tracking.levels.empty()) {
        const std::vector<MenuItem> items = levelItems(g_tracking.levels.size() - 1);
        const int h = g_tracking.levels.back().highlighted;
        if (h >= 0 && std::size_t(h) < items.size()) t.highlighted = items[std::size_t(h)].id;
    }
    return t;
}

bool endMenuTracking(Hwnd frame)
{
    if (!tracking(frame)) return false;
    ends(true);
    return true;
}

}  // namespace platform
