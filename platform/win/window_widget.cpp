// The widget of a plain window: it shows the window's backing image and
// turns Qt's mouse and key events into queued messages.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include "platform/gfx/surface_qt.h"
#include "platform/win/keys.h"
#include "platform/win/widget_common.h"
#include "platform/win/widget_host.h"
#include "platform/win/win_internal.h"

namespace platform::win {
namespace {

// The widget keeps only the window's handle and looks the window up on each event, so an event
// that arrives after the window is gone does nothing. Mouse input is queued and not delivered from
// inside the Qt handler.
class WindowWidget final : public QWidget {
public:
    WindowWidget(Hwnd h, QWidget* parent)
        : QWidget(parent, parent ? Qt::Widget : Qt::Window | Qt::FramelessWindowHint), m_hwnd(h)
    {
        tagWidget(this, h);
        setMouseTracking(true);
        // Qt does not clear the background of such a widget, so paintEvent must fill the whole
        // exposed area itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Only a top-level widget can take Qt's keyboard focus. Which child window has the focus
        // is kept in the window state, not in Qt.
        setFocusPolicy(parent ? Qt::NoFocus : Qt::StrongFocus);
    }

protected:
    bool event(QEvent* e) override
    {
        // This comes before QWidget::event, which would otherwise use Tab and Shift+Tab to move
        // Qt's own focus.
        if (takeTabKeys(this, e))
            return true;
        return QWidget::event(e);
    }

    void paintEvent(QPaintEvent* e) override
    {
        Window* w = win::find(m_hwnd);
        if (!w || !w->surface)
            return;
        QPainter p(this);
        const QImage& image = gfx::surfaceImage(*w->surface);
        // The image is opaque: only what lies beyond it (while the widget
        // is larger than its window) needs a background.
        const QRect r = e->rect();
        if (!image.rect().contains(r))
            p.fillRect(r, Qt::white);
        // Source and target are the same rectangle, so the exposed part is copied one to one
        // without scaling.
        p.drawImage(r.topLeft(), image, r);
    }

    void mousePressEvent(QMouseEvent* e) override { mouse(e, 0); }
    void mouseReleaseEvent(QMouseEvent* e) override { mouse(e, 1); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { mouse(e, 2); }
    void mouseMoveEvent(QMouseEvent* e) override { mouse(e, 3); }
    void keyPressEvent(QKeyEvent* e) override { routeKey(this, e, false); }
    void keyReleaseEvent(QKeyEvent* e) override { routeKey(this, e, true); }

private:
    // kind: 0 down, 1 up, 2 double click, 3 move.
    void mouse(QMouseEvent* e, int kind)
    {
        Window* w = win::find(m_hwnd);
        if (!w)
            return;
        // A minimised frame's client sits in the icon: a drag moves the
        // icon, a click opens the system menu, a double click restores.
        if (Window* p = win::find(w->parent); p && p->frame && p->frame->minimised && p->frame->client == m_hwnd) {
            iconMouse(p->handle, e, kind);
            return;
        }
        // A position between pels belongs to the pel it falls in (rounding
        // towards zero would pull points just left of or above the window in).
        const int x = int(std::floor(e->position().x()));
        // Qt counts y downwards from the top, the window upwards from the bottom. In a window 100
        // high, Qt's 0 becomes 99 and 99.5 becomes 0, while -0.5 is floored to -1 and becomes 100,
        // just above the window.
        const int y = w->pos.cy - 1 - int(std::floor(e->position().y()));
        Hwnd target = m_hwnd;
        Point at{x, y};
        // While another window has the capture, the event goes there with its position mapped into
        // that window. If the mapping fails, this window keeps the event.
        if (Hwnd cap = captureWindow(); cap && cap != m_hwnd) {
            if (auto mapped = mapPoint(m_hwnd, cap, at)) {
                target = cap;
                at = *mapped;
            }
        }
        Msg msg = Msg::MouseMove;
        if (kind != 3) {
            // Buttons other than left and right are dropped here. A move skips this block, since
            // Qt reports no button for it.
            int button = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : 0;
            if (!button)
                return;
            static constexpr Msg kMsgs[2][3] = {
                {Msg::Button1Down, Msg::Button1Up, Msg::Button1DoubleClick},
                {Msg::Button2Down, Msg::Button2Up, Msg::Button2DoubleClick},
            };
            // The rows are the buttons and the columns the kinds 0 to 2, so releasing the right
            // button reads kMsgs[1][1], Button2Up.
            msg = kMsgs[button - 1][kind];
        }
        // The receiving window is tested, not the one under the pointer, so with a capture it is
        // the capturing window that must be enabled.
        if (!inputEnabled(target))
            return;
        // A press also ends menu tracking in the frame and activates the top-level window. Both
        // are posted as tasks, since they may run window procedures that destroy this widget while
        // Qt is still inside its event handler.
        if (kind == 0 || kind == 2) {
            if (const Hwnd frame = frameOf(target))
                postTask([frame] { cancelMenuTracking(frame); });
            const Hwnd top = topLevelOf(target);
            if (top && top != activeWindow())
                postTask([top] {
                    // The window may have been destroyed between posting the task and running it.
                    if (platform::isWindow(top))
                        setActiveWindow(top);
                });
        }
        postInput(target, msg, mpFromSShorts(at.x, at.y), mouseFlags(e->modifiers()));
    }

    void iconMouse(Hwnd frame, QMouseEvent* e, int kind)
    {
        Window* f = win::find(frame);
        if (!f || !f->frame || !f->frame->icon || !inputEnabled(frame))
            return;
        QWidget* icon = f->frame->icon;
        // Global coordinates are used because the icon moves under the pointer, which would shift
        // local ones during the drag.
        const QPoint global = e->globalPosition().toPoint();
        switch (kind) {
        case 0:
            if (e->button() != Qt::LeftButton)
                return;
            m_iconPress = global;
            m_iconStart = icon->pos();
            m_iconDragging = false;
            m_iconPressed = true;
            break;
        case 3:
            // A drag starts once the pointer is 4 pels away, counted as horizontal plus vertical
            // distance: (2, 1) is still a click, (2, 2) is a drag. After that, moves come back
            // through this branch and place the icon from its start position, unless the system is
            // moving it.
            if (!m_iconPressed || m_iconDragging || (global - m_iconPress).manhattanLength() < 4) {
                if (m_iconDragging && !m_iconSystemMove)
                    icon->move(m_iconStart + global - m_iconPress);
                return;
            }
            m_iconDragging = true;
            // The desktop's own move is tried first. Where there is no native window or the call
            // returns false, the icon is moved by hand from the next move event on.
            m_iconSystemMove = icon->windowHandle() && icon->windowHandle()->startSystemMove();
            break;
        case 1:
            if (e->button() != Qt::LeftButton)
                return;
            if (m_iconPressed && !m_iconDragging) {
                // The first click of a double click must not open the menu.
                ++m_iconClicks;
                const int clicks = m_iconClicks;
                // The menu waits for the double-click time and opens only if the count is
                // unchanged. A first click captures 1, the double click raises the count to 2, and
                // the timer then finds a mismatch. With this widget as context, the timer is
                // dropped if the widget is destroyed.
                QTimer::singleShot(doubleClickMilliseconds(), this, [this, frame, clicks] {
                    if (clicks != m_iconClicks)
                        return;
                    postTask([frame] {
                        // By now the frame may be gone or restored, and neither should get an icon
                        // menu.
                        if (platform::isWindow(frame) && isMinimised(frame))
                            if (Hwnd sys = systemMenu(frame))
                                openMenuPopup(frame, sys, -1, 0, 0);
                    });
                });
            }
            m_iconPressed = false;
            m_iconDragging = false;
            break;
        case 2:
            if (e->button() != Qt::LeftButton)
                return;
            ++m_iconClicks;  // cancels the pending menu
            // The release that ends the double click then finds no press and starts no new menu
            // timer.
            m_iconPressed = false;
            postTask([frame] {
                if (platform::isWindow(frame))
                    restoreWindow(frame);
            });
            break;
        }
    }

    Hwnd m_hwnd;
    QPoint m_iconPress;
    QPoint m_iconStart;
    bool m_iconPressed = false;
    bool m_iconDragging = false;
    // True while the desktop carries out the drag; moving the icon by hand as well would compete
    // with it.
    bool m_iconSystemMove = false;
    // Counts clicks and double clicks so that a waiting timer can tell whether another one came
    // after it.
    int m_iconClicks = 0;
};

}  // namespace

// A given parent owns the new widget, as usual in Qt; without one it is a top-level window that
// must be deleted explicitly.
QWidget* createWindowWidget(Window& w, QWidget* parent) { return new WindowWidget(w.handle, parent); }

}  // namespace platform::win
