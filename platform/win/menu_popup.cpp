// The drop-down windows of the menus: a pop-up window per open level,
// drawn in the system font as the menu bar is (check marks, accelerator
// texts, cascade arrows, the highlighted item inverted), placed under its
// bar item or beside its cascade item and kept on the screen; the pointer
// in them highlights and chooses.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <string>

#include "platform/gfx/font.h"
#include "platform/win/frame.h"
#include "platform/win/menu.h"
#include "platform/win/menu_tracking.h"
#include "platform/win/win_internal.h"
#include "platform/win/window.h"

namespace platform::win::menus {
namespace {

// Pels of a drop-down.
constexpr int kItemHeight = gfx::kCellHeight + 4;
constexpr int kSeparatorHeight = 6;
// This column is reserved even when nothing is checked, so labels keep their place when a check
// mark comes or goes.
constexpr int kMarkWidth = 2 * gfx::kCellWidth;   // the check mark column
constexpr int kArrowWidth = 2 * gfx::kCellWidth;  // the cascade arrow column
constexpr int kAccelGap = 2 * gfx::kCellWidth;
constexpr QRgb kFace = 0xFFFFFF;
constexpr QRgb kEdge = 0x000000;
constexpr QRgb kText = 0x000000;
constexpr QRgb kDisabled = 0x808080;
constexpr QRgb kHighlight = 0x000080;
constexpr QRgb kHighlightText = 0xFFFFFF;
constexpr unsigned char kCheckMark = 0xFB;
constexpr unsigned char kCascadeArrow = 0x10;

// Measuring, hit testing and painting all take their row heights from here. A height computed
// elsewhere would shift the highlight away from the item under the pointer.
int itemHeight(const MenuItem& m) { return m.separator ? kSeparatorHeight : kItemHeight; }

std::string acceleratorText(const std::string& text)
{
    const auto tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// The widest label and the widest accelerator text may come from different items, because they
// form two separate columns. paintEvent places the columns by the same sums, so change both
// together.
QSize dropDownSize(const std::vector<MenuItem>& items)
{
    // The height starts at 2 for the one-pel border at top and bottom. Two items and a separator
    // give 2 + 2 * kItemHeight + 6.
    int labels = 0, accels = 0, height = 2;
    for (const MenuItem& m : items) {
        height += itemHeight(m);
        if (m.separator)
            continue;
        labels = std::max(labels, systemTextWidth(menuItemLabel(m.text)));
        accels = std::max(accels, systemTextWidth(acceleratorText(m.text)));
    }
    // The gap is added only when some item has an accelerator text. The leading 2 is again the
    // border, left and right.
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
        // Qt does not clear the background of such a widget, so paintEvent has to fill the whole
        // rectangle itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Without this Qt reports moves only while a button is held, and the highlight would not
        // follow the pointer.
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
    }

    std::size_t depth() const { return m_depth; }

    // The index of the item at a point of the drop-down, or -1.
    int itemAt(QPoint p) const
    {
        if (!rect().contains(p))
            return -1;
        // The items are fetched by depth on each call and not stored in the window, so hit testing
        // follows the menu's current contents.
        const std::vector<MenuItem> items = levelItems(m_depth);
        // Rows start below the one-pel border. With a separator first, it covers y 1 to 6 and
        // gives -1, and the next item begins at y 7.
        int y = 1;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const int h = itemHeight(items[i]);
            if (p.y() >= y && p.y() < y + h)
                return items[i].separator ? -1 : int(i);
            y += h;
        }
        return -1;
    }

    // The top of item `index` in the drop-down's pels.
    int itemTop(int index) const
    {
        const std::vector<MenuItem> items = levelItems(m_depth);
        int y = 1;
        for (int i = 0; i < index && std::size_t(i) < items.size(); ++i)
            y += itemHeight(items[std::size_t(i)]);
        return y;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const std::vector<MenuItem> items = levelItems(m_depth);
        // The highlight is held in the shared tracking state. The level may already have been
        // removed when a late paint arrives, hence the bounds check.
        const int highlighted = m_depth < g_tracking.levels.size() ? g_tracking.levels[m_depth].highlighted : -1;
        p.fillRect(rect(), QColor(kFace));
        p.setPen(QColor(kEdge));
        p.drawRect(0, 0, width() - 1, height() - 1);
        int accelLeft = 0;
        for (const MenuItem& m : items)
            if (!m.separator)
                accelLeft = std::max(accelLeft, systemTextWidth(menuItemLabel(m.text)));
        // The accelerator column begins after the border, the mark column, the widest label and
        // the gap, so these texts line up however long their own labels are.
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
            if (lit)
                p.fillRect(1, y, width() - 2, h, QColor(kHighlight));
            // Disabled wins over highlighted: a lit disabled item shows grey text on the highlight
            // colour.
            const QColor colour(!m.enabled ? kDisabled : lit ? kHighlightText : kText);
            const int top = y + (h - gfx::kCellHeight) / 2;
            const std::string label = menuItemLabel(m.text);
            const int x = 1 + kMarkWidth;
            if (m.checked)
                drawSystemText(p, 1 + (kMarkWidth - gfx::kCellWidth) / 2, top, std::string(1, char(kCheckMark)),
                               colour);
            drawSystemText(p, x, top, label, colour);
            const auto tilde = m.text.find('~');
            // A "~" at the very end or right before the tab has no letter to mark, so no underline
            // is drawn.
            if (tilde != std::string::npos && tilde + 1 < m.text.size() && m.text[tilde + 1] != '\t') {
                // The underline starts where the text before the "~" ends. For "Save ~As" that is
                // the width of "Save "; for "~Open" it is 0, right at the label's start.
                const int x0 = x + systemTextWidth(menuItemLabel(m.text.substr(0, tilde)));
                p.fillRect(x0, top + gfx::kAscender + 1, gfx::kCellWidth, 1, colour);
            }
            if (const std::string accel = acceleratorText(m.text); !accel.empty())
                drawSystemText(p, accelLeft, top, accel, colour);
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
        // Handling is posted because it may close and delete this very window, which must not
        // happen inside its own event handler. The task captures the frame and the point, not
        // `this`, as the window may be gone when it runs.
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
        if (e->button() != Qt::LeftButton)
            return;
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
        // closeLevelsFrom removes the level before it hides the window, so a hide by the menus
        // fails this test. Only a window still listed in the tracking state leads to leaving the
        // menus.
        if (depth < g_tracking.levels.size() && g_tracking.levels[depth].popup == this)
            postTask([frame, depth] {
                // Checked again because things may have changed before the task runs: tracking may
                // have ended, or a new visible window may stand at this depth.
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
        if (!tracking(frame))
            return;
        // Goes from the innermost level outwards, since a cascade overlaps its parent and the
        // window on top must get the pointer.
        for (std::size_t d = g_tracking.levels.size(); d-- > 0;) {
            auto* p = static_cast<DropDown*>(g_tracking.levels[d].popup.data());
            if (!p || !p->isVisible())
                continue;
            const QPoint local = p->mapFromGlobal(global);
            if (!p->rect().contains(local))
                continue;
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
            // Slot -1 stands for the system menu, otherwise slots are indexes into the bar. A
            // press on the entry already being worked closes the menus, as the next lines do.
            const bool same = slot == (g_tracking.menu == systemMenu(frame) ? -1 : g_tracking.bar);
            if (pressed && same) {
                ends(true);
                return;
            }
            // Moving along the bar switches menus only while a drop-down is open; with the bar
            // merely selected it takes a press. The last argument differs from keyboard opening,
            // after which the first enabled item is highlighted.
            if (!same && (pressed || !g_tracking.levels.empty()))
                openTop(frame, slot < 0 ? systemMenu(frame) : frameMenu(frame), slot, false);
            return;
        }
        // A press outside the drop-downs and the bar leaves the menus, while mere movement there
        // changes nothing.
        if (pressed)
            ends(true);
    }

    // A release outside the drop-downs does nothing, so the click that opened a menu from the bar
    // leaves it open when the button comes up.
    static void releasedAt(Hwnd frame, QPoint global)
    {
        if (!tracking(frame))
            return;
        for (std::size_t d = g_tracking.levels.size(); d-- > 0;) {
            auto* p = static_cast<DropDown*>(g_tracking.levels[d].popup.data());
            if (!p || !p->isVisible())
                continue;
            const QPoint local = p->mapFromGlobal(global);
            if (!p->rect().contains(local))
                continue;
            const int index = p->itemAt(local);
            // Letting go on a separator or the border chooses nothing and keeps the drop-down
            // open.
            if (index < 0)
                return;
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
        if (!f || !f->frame || !f->widget || f->frame->minimised)
            return -2;
        const QPoint local = f->widget->mapFromGlobal(global);
        const FrameMetrics m = frameMetrics(f->frame->flags);
        // The system menu button is a square as wide as the title bar is high, at its left end,
        // and counts only if the frame has a system menu.
        if (local.y() >= m.border && local.y() < m.border + m.title && local.x() >= m.border &&
            local.x() < m.border + m.title && f->frame->sysMenu)
            return -1;
        if (!m.menuBar || local.y() < m.border + m.title || local.y() >= m.border + m.title + m.menuBar)
            return -2;
        const std::vector<MenuBarSlot> barSlots = menuBarSlots(*f);
        // The right edge belongs to the next slot, so a point on a shared boundary matches one
        // slot. Bar space beside the slots gives -2.
        for (std::size_t i = 0; i < barSlots.size(); ++i)
            if (local.x() >= barSlots[i].left && local.x() < barSlots[i].right)
                return int(i);
        return -2;
    }

    void forwardKey(QKeyEvent* e)
    {
        // Keys reach the menus as the frame's keys do.
        if (Window* f = win::find(m_frame); f && f->widget)
            QCoreApplication::sendEvent(f->widget, e);
    }

    Hwnd m_frame;
    std::size_t m_depth;
};

}  // namespace

void repaintLevel(std::size_t depth)
{
    if (depth < g_tracking.levels.size())
        if (QWidget* p = g_tracking.levels[depth].popup)
            p->update();
}

// Closes from the innermost level outwards until `depth` levels remain; 0 closes them all.
void closeLevelsFrom(std::size_t depth)
{
    while (g_tracking.levels.size() > depth) {
        QPointer<QWidget> popup = g_tracking.levels.back().popup;
        // The level must go before hide(), or hideEvent would take this for a closing by the
        // desktop and end the menus.
        g_tracking.levels.pop_back();
        if (popup) {
            popup->hide();
            // Deletion waits for the event loop, since the call may come from code still running
            // on behalf of this window.
            popup->deleteLater();
        }
    }
    // The level that is now innermost is repainted to show its current highlight.
    if (!g_tracking.levels.empty())
        if (QWidget* p = g_tracking.levels.back().popup)
            p->update();
}

// Shows level `depth`: under its bar item, beside its cascade item, or at
// the icon of a minimised frame.
void showLevel(std::size_t depth)
{
    Window* f = find(g_tracking.frame);
    if (!f || !f->frame || !f->widget || depth >= g_tracking.levels.size())
        return;
    QWidget* anchor = f->frame->minimised && f->frame->icon ? f->frame->icon : f->widget;
    const FrameMetrics m = frameMetrics(f->frame->flags);
    // The starting place is just below the title bar, which serves the system menu. Bar items,
    // cascades and minimised frames replace it below.
    QPoint at = anchor->mapToGlobal(QPoint(m.border, m.border + m.title));
    if (f->frame->minimised)
        at = anchor->mapToGlobal(QPoint(0, 0));
    if (depth > 0) {
        // The cast holds because showLevel stores nothing but DropDown windows in the levels.
        auto* parent = static_cast<DropDown*>(g_tracking.levels[depth - 1].popup.data());
        if (parent)
            at = parent->mapToGlobal(
                QPoint(parent->width() - 4, parent->itemTop(g_tracking.levels[depth - 1].highlighted)));
    } else if (g_tracking.bar >= 0 && !f->frame->minimised) {
        const std::vector<MenuBarSlot> barSlots = menuBarSlots(*f);
        if (std::size_t(g_tracking.bar) < barSlots.size())
            at =
                anchor->mapToGlobal(QPoint(barSlots[std::size_t(g_tracking.bar)].left, m.border + m.title + m.menuBar));
    }
    // The anchor is the Qt parent and deletes the window if it dies first. The levels hold guarded
    // pointers, which then turn null.
    auto* popup = new DropDown(anchor, g_tracking.frame, depth);
    const QSize size = dropDownSize(levelItems(depth));
    // Kept on the screen.
    if (QScreen* screen =
            QGuiApplication::screenAt(at) ? QGuiApplication::screenAt(at) : QGuiApplication::primaryScreen()) {
        const QRect room = screen->geometry();
        // On a screen from 0 to 1023, a 200 pel wide drop-down wanted at x 900 moves to 824. The
        // inner max keeps the upper bound from falling below the lower one when the drop-down is
        // wider than the screen, which std::clamp does not allow.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
        // QRect's bottom is the last row inside, hence the + 1. A drop-down that would run over
        // the edge is moved up by its full height, but not above the top: y 700 with height 100 on
        // 768 rows becomes 600.
        if (at.y() + size.height() > room.bottom() + 1)
            at.setY(std::max(room.top(), at.y() - size.height()));
    }
    popup->setGeometry(QRect(at, size));
    // Stored before show(), so that events raised while showing already find the window in its
    // level.
    g_tracking.levels[depth].popup = popup;
    popup->show();
}

}  // namespace platform::win::menus
