// The frame widget: the frameless top-level widget that draws the suite's
// frame (system-menu button, title, minimise button, menu bar, borders) in
// the system font and moves and sizes through the window manager.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/gfx/font.h"
#include "platform/win/keys.h"
#include "platform/win/widget_common.h"
#include "platform/win/widget_host.h"
#include "platform/win/win_internal.h"
#include "platform/win/window_state.h"

namespace platform::win {
namespace {

// Draws a standard frame and turns Qt's events on it into the layer's window commands. Work that
// can run program code is posted with the frame's handle, and the posted tasks check the window
// again when they run, since it may be gone by then. Painting and hit testing both take their
// geometry from frameMetrics and menuBarSlots, so what is drawn and what reacts to a click stay in
// step. Moves and sizes made on the desktop come back through syncLater, which converts Qt's
// coordinates to the layer's.
constexpr QRgb kFrameEdge = 0x000000;
constexpr QRgb kFrameShadow = 0x808080;
constexpr QRgb kTitleActive = 0x000080;
constexpr QRgb kTitleInactive = 0x808080;
constexpr QRgb kTitleText = 0xFFFFFF;
constexpr QRgb kTitleTextInactive = 0xD4D4D4;
constexpr QRgb kMenuFace = 0xFFFFFF;
constexpr QRgb kMenuText = 0x000000;
constexpr QRgb kMenuDisabled = 0x808080;
constexpr QRgb kMenuHighlight = 0x000080;
constexpr QRgb kMenuHighlightText = 0xFFFFFF;

}  // namespace

// Frame texts are drawn in the system font, pel by pel, as the windows'
// own texts are. `top` is the cell's top row in Qt coordinates.
void drawSystemText(QPainter& p, int x, int top, std::string_view text, QColor colour, int right)
{
    // The text is CP437, one byte per cell. The loop takes unsigned bytes so that characters above
    // 0x7F do not become negative glyph codes.
    const gfx::FontFace& face = gfx::systemFont();
    for (unsigned char c : text) {
        // A cell that would cross `right` is left out whole, so no character is cut in half.
        if (x + gfx::kCellWidth > right)
            break;
        // A row is a bit pattern with its leftmost pel in the top bit: column 0 tests 0x80, column
        // 2 tests 0x20.
        const gfx::GlyphRows& rows = face.glyph(c);
        for (int r = 0; r < gfx::kCellHeight; ++r)
            for (int col = 0; col < gfx::kCellWidth; ++col)
                if (rows[std::size_t(r)] & (0x80 >> col))
                    p.fillRect(x + col, top + r, 1, 1, colour);
        x += gfx::kCellWidth;
    }
}

// Bytes equal cells only because the text is single-byte CP437; UTF-8 text would measure too wide.
int systemTextWidth(std::string_view text) { return int(text.size()) * gfx::kCellWidth; }

namespace {

// What a point of the frame belongs to. None is the area inside the borders and below the title
// and menu bar.
enum class Hit { None, SysButton, MinButton, Title, MenuBar, Border };

// Keeps the window's handle rather than a pointer to its record, and looks the record up at each
// use.
class FrameWidget final : public QWidget {
public:
    explicit FrameWidget(Hwnd h) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_hwnd(h)
    {
        tagWidget(this, h);
        setFocusPolicy(Qt::StrongFocus);
        // Without tracking Qt sends moves only while a button is held, and the sizing cursor would
        // not follow a hovering pointer.
        setMouseTracking(true);
        // paintEvent fills the whole rectangle first, so Qt need not erase the background before
        // it.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    bool event(QEvent* e) override
    {
        // Must come before QWidget::event, which would otherwise use Tab and Backtab to move Qt's
        // own focus.
        if (takeTabKeys(this, e))
            return true;
        if (e->type() == QEvent::WindowActivate) {
            // Only while Qt still counts the frame active: two frames of one
            // program would otherwise pass the activation back and forth
            // for ever under a window manager that refocuses on each change.
            const Hwnd h = m_hwnd;
            // Becomes null if the widget is destroyed before the task runs.
            QPointer<QWidget> self(this);
            postTask([h, self] {
                if (!self || !self->isActiveWindow() || !platform::isWindow(h))
                    return;
                // A frame under a modal dialog or message box is not the one
                // the keys may reach: the window manager gave it the focus
                // (a click on it), so the dialog comes forward instead.
                const Hwnd modal = modalWindow();
                // The dialog comes forward only if it still exists, is visible and belongs to
                // another top-level window; otherwise the frame is activated as usual.
                if (modal && !isWindowEnabled(h) && platform::isWindow(modal) && isWindowVisible(modal) &&
                    topLevelOf(modal) != h) {
                    setActiveWindow(modal);
                    if (QWidget* mw = topLevelWidgetOf(topLevelOf(modal))) {
                        mw->raise();
                        mw->activateWindow();
                    }
                    return;
                }
                if (activeWindow() != h)
                    followDesktopActivation(h);
            });
        }
        // The title follows the keyboard focus of the desktop, wherever the
        // window manager moves it.
        if (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate) {
            // An Alt whose press and release are split by a change of window, as in switching
            // windows with Alt+Tab, must not count as Alt pressed alone.
            interruptLoneAlt();
            update();
        }
        // The base class still has to see the event: it dispatches to the paint, mouse and key
        // handlers below.
        return QWidget::event(e);
    }

    void paintEvent(QPaintEvent*) override
    {
        Window* w = win::find(m_hwnd);
        if (!w || !w->frame)
            return;
        QPainter p(this);
        const FrameMetrics m = frameMetrics(w->frame->flags);
        const int W = width(), H = height();
        p.fillRect(rect(), QColor(kFrameFace));
        p.setPen(QColor(kFrameEdge));
        // A one-pel pen covers one pel more than the given size, so W - 1 puts the right line on
        // the last column.
        p.drawRect(0, 0, W - 1, H - 1);
        // The shadow runs just outside the inner area: with W 100 and border 4 its lines fall on
        // columns 3 and 96, around 4 to 95. Thinner borders have no room for it and keep just the
        // outer edge.
        if (m.border > 2) {
            p.setPen(QColor(kFrameShadow));
            p.drawRect(m.border - 1, m.border - 1, W - 2 * m.border + 1, H - 2 * m.border + 1);
        }
        // Active when it is the program's active window and its top-level
        // window has the desktop's keyboard focus: of two programs started
        // together only the one the window manager focused shows active.
        const bool active = activeWindow() == m_hwnd && isActiveWindow();
        if (m.title) {
            const QRect bar(m.border, m.border, W - 2 * m.border, m.title);
            p.fillRect(bar, QColor(active ? kTitleActive : kTitleInactive));
            // QRect::right() is the last column inside, so 1 is added to make `right` exclusive.
            // Both limits then move inwards past the buttons that are drawn.
            int left = bar.left(), right = bar.right() + 1;
            if (w->frame->flags & kFrameSysMenu) {
                const QRect b(left, bar.top(), m.title, m.title);
                // The button is drawn inverted while its menu is worked.
                const bool lit = systemMenuHighlight(m_hwnd);
                p.fillRect(b, QColor(lit ? kMenuHighlight : kFrameFace));
                p.setPen(QColor(kFrameEdge));
                p.drawRect(b.adjusted(0, 0, -1, -1));
                p.fillRect(b.left() + 4, b.top() + m.title / 2 - 1, m.title - 8, 3,
                           QColor(lit ? kMenuHighlightText : kFrameEdge));
                left += m.title;
            }
            if (w->frame->flags & kFrameMinButton) {
                const QRect b(right - m.title, bar.top(), m.title, m.title);
                p.fillRect(b, QColor(kFrameFace));
                p.setPen(QColor(kFrameEdge));
                p.drawRect(b.adjusted(0, 0, -1, -1));
                const int cx = b.left() + m.title / 2, cy = b.top() + m.title / 2 + 2;
                // A triangle pointing down, as y grows downwards in Qt: the base is at cy - 3, the
                // tip at cy + 2.
                const QPoint tri[3] = {{cx - 5, cy - 3}, {cx + 5, cy - 3}, {cx, cy + 2}};
                p.setBrush(QColor(kFrameEdge));
                p.drawPolygon(tri, 3);
                p.setBrush(Qt::NoBrush);
                right -= m.title;
            }
            // The title is centred and cut at the buttons.
            const int room = right - left - 8;
            // A long title is cut to whole cells. With 8-pel cells and room 100, the width is at
            // most 96, or 12 characters, starting 2 pels into the room. In a frame too narrow for
            // one cell the width is zero or less and drawSystemText draws nothing.
            const int width = std::min(systemTextWidth(w->text), room - room % gfx::kCellWidth);
            drawSystemText(p, left + 4 + (room - width) / 2, bar.top() + (m.title - gfx::kCellHeight) / 2, w->text,
                           QColor(active ? kTitleText : kTitleTextInactive), left + 4 + (room + width) / 2);
        }
        if (m.menuBar && w->frame->menu) {
            const int top = m.border + m.title;
            const QRect bar(m.border, top, W - 2 * m.border, m.menuBar);
            p.fillRect(bar, QColor(kMenuFace));
            p.setPen(QColor(kFrameEdge));
            // This line takes the bar's bottom row, which is why the highlight and the labels
            // reckon with menuBar - 1.
            p.drawLine(bar.left(), bar.bottom(), bar.right(), bar.bottom());
            const std::vector<MenuItem> items = menuItems(w->frame->menu);
            // Holds one slot per item, separators included, so the same index serves both lists.
            const std::vector<MenuBarSlot> places = menuBarSlots(*w);
            const int lit = menuBarHighlight(m_hwnd);
            for (std::size_t i = 0; i < items.size() && i < places.size(); ++i) {
                if (items[i].separator)
                    continue;
                // The selected or open bar item is drawn highlighted.
                if (int(i) == lit)
                    p.fillRect(places[i].left, top, places[i].right - places[i].left, m.menuBar - 1,
                               QColor(kMenuHighlight));
                // Disabled is tested first: a disabled item keeps its grey text even when it is
                // highlighted.
                const QColor colour(!items[i].enabled ? kMenuDisabled : int(i) == lit ? kMenuHighlightText : kMenuText);
                const std::string label = menuItemLabel(items[i].text);
                const int x = places[i].left + (places[i].right - places[i].left - systemTextWidth(label)) / 2;
                const int cellTop = top + (m.menuBar - 1 - gfx::kCellHeight) / 2;
                drawSystemText(p, x, cellTop, label, colour);
                // Underline the mnemonic just under the baseline.
                const auto tilde = items[i].text.find('~');
                // A tilde at the very end has no letter after it to underline.
                if (tilde != std::string::npos && tilde + 1 < items[i].text.size()) {
                    // The part before the tilde gives the offset: in "E~xit" it is "E", so the
                    // line goes under the second cell.
                    const int x0 = x + systemTextWidth(menuItemLabel(items[i].text.substr(0, tilde)));
                    p.fillRect(x0, cellTop + gfx::kAscender + 1, gfx::kCellWidth, 1, colour);
                }
            }
        }
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        // A frame under a modal dialog is disabled: its controls do nothing.
        if (e->button() != Qt::LeftButton || !inputEnabled(m_hwnd))
            return;
        const Hwnd h = m_hwnd;
        // Posted before the tasks for the click itself, so activation is queued ahead of the menu
        // or command that follows.
        postTask([h] {
            if (platform::isWindow(h) && activeWindow() != h)
                setActiveWindow(h);
        });
        const QPoint pos = e->position().toPoint();
        // Stays -1 when the click lands on the menu bar beside the items; no popup is opened then.
        int slot = -1;
        const Hit hit = hitTest(pos, &slot);
        // Clicks on the system-menu button and the menu bar are left out, because they work the
        // menus themselves.
        if (hit != Hit::SysButton && hit != Hit::MenuBar)
            postTask([h] { cancelMenuTracking(h); });
        switch (hit) {
        case Hit::SysButton: postTask([h] { popupSystemMenu(h); }); break;
        // The press only arms the button. The command is sent on release, so sliding off the
        // button first calls it off.
        case Hit::MinButton: m_minPressed = true; break;
        case Hit::Title: beginMove(e); break;
        case Hit::Border: beginResize(e, pos); break;
        case Hit::MenuBar:
            if (slot >= 0)
                postTask([h, slot] { openMenuPopup(h, frameMenu(h), slot, 0, 0); });
            break;
        case Hit::None: break;
        }
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        // A frame under a modal dialog is disabled: its controls do nothing.
        if (e->button() != Qt::LeftButton || !inputEnabled(m_hwnd))
            return;
        // Qt sends the second press of a double click here and not to mousePressEvent, so the
        // first click has already asked for the system menu.
        if (hitTest(e->position().toPoint(), nullptr) == Hit::SysButton) {
            const Hwnd h = m_hwnd;
            postTask([h] {
                if (platform::isWindow(h))
                    deliverSysCommand(h, SysCommand::Close);
            });
        }
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (m_minPressed && hitTest(e->position().toPoint(), nullptr) == Hit::MinButton) {
            const Hwnd h = m_hwnd;
            postTask([h] {
                if (platform::isWindow(h))
                    deliverSysCommand(h, SysCommand::Minimise);
            });
        }
        // Ends the widget's own move or resize too, whatever the pointer is over.
        m_minPressed = false;
        m_dragging = false;
        m_resizeEdges = {};
    }

    void mouseMoveEvent(QMouseEvent* e) override
    {
        // Measured in global coordinates from the press, and applied to the geometry of that
        // moment: the widget moves under the pointer, so local positions would shift with it.
        const QPoint delta = e->globalPosition().toPoint() - m_dragStart;
        if (m_dragging) {
            move(m_geometryStart.topLeft() + delta);
        } else if (m_resizeEdges) {
            // The dragged edge stops short of the opposite one, which stays put. With left 100,
            // right 299 and a drag of +250, left becomes min(350, 259) = 259, a width of 41; the
            // least height is 31.
            QRect g = m_geometryStart;
            if (m_resizeEdges & Qt::LeftEdge)
                g.setLeft(std::min(g.left() + delta.x(), g.right() - 40));
            if (m_resizeEdges & Qt::RightEdge)
                g.setRight(std::max(g.right() + delta.x(), g.left() + 40));
            if (m_resizeEdges & Qt::TopEdge)
                g.setTop(std::min(g.top() + delta.y(), g.bottom() - 30));
            if (m_resizeEdges & Qt::BottomEdge)
                g.setBottom(std::max(g.bottom() + delta.y(), g.top() + 30));
            setGeometry(g);
        } else {
            updateCursor(e->position().toPoint());
        }
    }

    // Alt held to drag the window with the window manager is no lone Alt.
    void moveEvent(QMoveEvent*) override
    {
        interruptLoneAlt();
        syncLater();
    }
    void resizeEvent(QResizeEvent*) override
    {
        interruptLoneAlt();
        syncLater();
    }
    void keyPressEvent(QKeyEvent* e) override { routeKey(this, e, false); }
    void keyReleaseEvent(QKeyEvent* e) override { routeKey(this, e, true); }

    void closeEvent(QCloseEvent* e) override
    {
        // The window manager's close goes through the program's Close.
        e->ignore();
        // Qt's close is refused in either case; while a modal window disables the frame, the
        // program is not asked at all.
        if (!inputEnabled(m_hwnd))
            return;
        const Hwnd h = m_hwnd;
        postTask([h] {
            if (platform::isWindow(h))
                deliverSysCommand(h, SysCommand::Close);
        });
    }

    void changeEvent(QEvent* e) override
    {
        // Clearing the state below brings another WindowStateChange, but without the minimised
        // flag, so this branch is not entered again.
        if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
            // Minimised from the task bar: become the suite's own icon instead.
            setWindowState(windowState() & ~Qt::WindowMinimized);
            const Hwnd h = m_hwnd;
            postTask([h] {
                if (platform::isWindow(h))
                    deliverSysCommand(h, SysCommand::Minimise);
            });
        }
        QWidget::changeEvent(e);
    }

private:
    // Tests from the outside in, so the border wins over the title at the corners. `slot` may be
    // null; it is written only when an item is hit, so the caller sets its starting value.
    Hit hitTest(QPoint pos, int* slot)
    {
        Window* w = win::find(m_hwnd);
        if (!w || !w->frame)
            return Hit::None;
        const FrameMetrics m = frameMetrics(w->frame->flags);
        const int W = width(), H = height();
        // A frame without a sizing border can be moved by its edge, as by its title.
        if (pos.x() < m.border || pos.y() < m.border || pos.x() >= W - m.border || pos.y() >= H - m.border)
            return (w->frame->flags & kFrameSizeBorder) ? Hit::Border : Hit::Title;
        if (pos.y() < m.border + m.title) {
            if ((w->frame->flags & kFrameSysMenu) && pos.x() < m.border + m.title)
                return Hit::SysButton;
            if ((w->frame->flags & kFrameMinButton) && pos.x() >= W - m.border - m.title)
                return Hit::MinButton;
            return Hit::Title;
        }
        if (m.menuBar && pos.y() < m.border + m.title + m.menuBar) {
            if (slot) {
                const std::vector<MenuBarSlot> places = menuBarSlots(*w);
                // Slots are half-open, so a point between two neighbours belongs to just one.
                for (std::size_t i = 0; i < places.size(); ++i)
                    if (pos.x() >= places[i].left && pos.x() < places[i].right)
                        *slot = int(i);
            }
            return Hit::MenuBar;
        }
        return Hit::None;
    }

    Qt::Edges edgesAt(QPoint pos)
    {
        Qt::Edges edges;
        // Wider than needed to hit an edge, so that corners are easy to catch: a point at (2, 8)
        // gives left and top, one at (2, 50) in a tall frame only left.
        const int grip = 12;
        if (pos.x() < grip)
            edges |= Qt::LeftEdge;
        if (pos.x() >= width() - grip)
            edges |= Qt::RightEdge;
        if (pos.y() < grip)
            edges |= Qt::TopEdge;
        if (pos.y() >= height() - grip)
            edges |= Qt::BottomEdge;
        return edges;
    }

    void updateCursor(QPoint pos)
    {
        if (hitTest(pos, nullptr) != Hit::Border) {
            unsetCursor();
            return;
        }
        const Qt::Edges e = edgesAt(pos);
        // Top-left and bottom-right share one diagonal cursor, the other two corners the opposite
        // one.
        if ((e & Qt::LeftEdge && e & Qt::TopEdge) || (e & Qt::RightEdge && e & Qt::BottomEdge))
            setCursor(Qt::SizeFDiagCursor);
        else if ((e & Qt::RightEdge && e & Qt::TopEdge) || (e & Qt::LeftEdge && e & Qt::BottomEdge))
            setCursor(Qt::SizeBDiagCursor);
        else if (e & (Qt::LeftEdge | Qt::RightEdge))
            setCursor(Qt::SizeHorCursor);
        else
            setCursor(Qt::SizeVerCursor);
    }

    void beginMove(QMouseEvent* e)
    {
        // When the window manager takes the move over, no drag state is set, so later mouse moves
        // do not move the frame a second time. The code below is for platforms that refuse.
        if (windowHandle() && windowHandle()->startSystemMove())
            return;
        m_dragging = true;
        m_dragStart = e->globalPosition().toPoint();
        m_geometryStart = geometry();
    }

    void beginResize(QMouseEvent* e, QPoint pos)
    {
        const Qt::Edges edges = edgesAt(pos);
        if (!edges)
            return;
        if (windowHandle() && windowHandle()->startSystemResize(edges))
            return;
        // Reached only when the window manager did not take the resize; mouseMoveEvent then does
        // it from these values.
        m_resizeEdges = edges;
        m_dragStart = e->globalPosition().toPoint();
        m_geometryStart = geometry();
    }

    // Carries the widget's geometry into the window record. The geometry is read when the task
    // runs, so several queued events settle on the latest one.
    void syncLater()
    {
        const Hwnd h = m_hwnd;
        postTask([h] {
            Window* w = win::find(h);
            // While minimised, the record's position is the one to restore to, and the hidden
            // widget must not overwrite it.
            if (!w || !w->frame || w->frame->minimised || !w->widget)
                return;
            const QRect g = w->widget->geometry();
            // Qt measures y down to the top edge, the layer up to the bottom edge: on a desktop
            // 1080 high, a frame at y 100 and 300 high gets y 680.
            const WindowPos p{g.x(), desktopHeight() - g.y() - g.height(), g.width(), g.height()};
            // Skips geometry the record already has, such as the echo of a move the layer made
            // itself.
            if (!(p == w->pos))
                applyPos(*w, p, true);
        });
    }

    static void popupSystemMenu(Hwnd h)
    {
        // The -1 stands where the menu bar passes an item's index: this menu hangs from no bar
        // item.
        if (Hwnd sys = systemMenu(h))
            openMenuPopup(h, sys, -1, 0, 0);
    }

    Hwnd m_hwnd;
    bool m_minPressed = false;
    bool m_dragging = false;
    // Empty unless the widget is doing the resize itself.
    Qt::Edges m_resizeEdges;
    // Set together with m_geometryStart when a move or resize begins, and meaningful only during
    // it.
    QPoint m_dragStart;
    QRect m_geometryStart;
};

}  // namespace

// The widget has no Qt parent, so no parent will delete it.
QWidget* createFrameWidget(Window& w) { return new FrameWidget(w.handle); }

void repaintFrame(Window& frame)
{
    if (frame.widget)
        frame.widget->update();
}

// Repaints just the title strip, the same rectangle paintEvent fills; a frame without a title is
// repainted whole.
void repaintFrameTitle(Window& frame)
{
    if (!frame.widget || !frame.frame)
        return;
    const FrameMetrics m = frameMetrics(frame.frame->flags);
    if (!m.title) {
        repaintFrame(frame);
        return;
    }
    frame.widget->update(m.border, m.border, frame.widget->width() - 2 * m.border, m.title);
}

// Lays the items out from left to right, for both painting and hit testing; empty when the frame
// has no menu.
std::vector<MenuBarSlot> menuBarSlots(Window& frame)
{
    std::vector<MenuBarSlot> out;
    if (!frame.frame || !frame.frame->menu)
        return out;
    const FrameMetrics m = frameMetrics(frame.frame->flags);
    int x = m.border + 4;
    for (const MenuItem& item : menuItems(frame.frame->menu)) {
        // A label gets 8 pels on either side. With 8-pel cells and border 4, "File" spans 8 to 56
        // and a following "Edit" 56 to 104. A separator still takes a slot, which keeps the
        // indexes equal to the menu's.
        const int width = item.separator ? 8 : systemTextWidth(menuItemLabel(item.text)) + 16;
        out.push_back({x, x + width});
        x += width;
    }
    return out;
}

}  // namespace platform::win
