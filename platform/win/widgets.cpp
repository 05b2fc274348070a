// The Qt side of windows beyond the window and frame widgets: the desktop
// icon of a minimised frame, and the hosting of Qt widgets (the controls)
// as child windows.
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include "platform/core/error.h"
#include "platform/gfx/font.h"
#include "platform/os/icon_places.h"
#include "platform/win/widget_common.h"
#include "platform/win/widget_host.h"
#include "platform/win/win_internal.h"

namespace platform::win {
namespace {

constexpr QRgb kIconLabelFace = 0xFFFFFF;
constexpr QRgb kIconLabelText = 0x000000;

// --- The desktop icon -------------------------------------------------------------

class IconWidget final : public QWidget {
public:
    explicit IconWidget(Hwnd frame) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_frame(frame)
    {
        tagWidget(this, frame);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void moveEvent(QMoveEvent*) override
    {
        const Hwnd h = m_frame;
        postTask([h] {
            Window* w = win::find(h);
            if (!w || !w->frame || !w->frame->minimised || !w->frame->icon)
                return;
            // The place is the icon's own lower-left corner, above its name.
            const QRect g = w->frame->icon->geometry();
            // The icon's own place, its name hanging below it.
            const Point at{g.x() + iconLayout(*w).iconLeft, desktopHeight() - g.y() - iconSize().cy};
            if (at == w->frame->iconPos)
                return;
            // Moved by the user: the suite's other programs see it there.
            w->frame->iconPos = at;
            w->frame->iconPlacedByLayer = false;
            icon_places::hold(h.value, {at.x, at.y});
        });
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(kFrameFace));
        // The name under the icon, in the system font on a plain strip.
        Window* w = win::find(m_frame);
        if (!w || !w->frame)
            return;
        const IconLayout l = iconLayout(*w);
        const std::string name = iconTitle(*w);
        if (name.empty())
            return;
        const QRect strip((width() - l.labelWidth) / 2, iconSize().cy, l.labelWidth, kIconLabelHeight);
        p.fillRect(strip, QColor(kIconLabelFace));
        drawSystemText(p, strip.left() + 2, strip.top() + (kIconLabelHeight - gfx::kCellHeight) / 2, name,
                       QColor(kIconLabelText));
    }
    // The name takes the pointer as the icon does: a drag moves the icon,
    // a double click restores the window.
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            m_press = e->globalPosition().toPoint();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!(e->buttons() & Qt::LeftButton) || (e->globalPosition().toPoint() - m_press).manhattanLength() < 4)
            return;
        if (inputEnabled(m_frame) && windowHandle())
            windowHandle()->startSystemMove();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton || !inputEnabled(m_frame))
            return;
        const Hwnd h = m_frame;
        postTask([h] {
            if (platform::isWindow(h))
                restoreWindow(h);
        });
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            const Hwnd h = m_frame;
            postTask([h] {
                if (platform::isWindow(h))
                    restoreWindow(h);
            });
            return;
        }
        routeKey(this, e, false);
    }

private:
    Hwnd m_frame;
    QPoint m_press;
};

// --- Hosted widgets ----------------------------------------------------------------

// Counts the Qt focus arrivals at hosted widgets, so only the latest one's
// task may move the window focus.
std::uint64_t g_hostedFocusIns = 0;

class HostFilter final : public QObject {
public:
    HostFilter(Hwnd h, QObject* parent) : QObject(parent), m_hwnd(h) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::FocusIn: {
            // The widget took the Qt focus (a click, or the layer's own
            // setFocus): the window follows later, unless a newer focus
            // change has come since or the widget has lost the Qt focus
            // again; a stale task would undo what the program did since.
            const Hwnd h = m_hwnd;
            const std::uint64_t serial = ++g_hostedFocusIns;
            postTask([h, serial] {
                if (serial != g_hostedFocusIns || !platform::isWindow(h) || focusWindow() == h)
                    return;
                QWidget* widget = attachedWidget(h);
                QWidget* qtFocus = QApplication::focusWidget();
                if (!widget || !qtFocus || (qtFocus != widget && !widget->isAncestorOf(qtFocus)))
                    return;
                setFocus(h);
            });
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // A control inside a disabled window (under a modal dialog) takes no input.
            return !inputEnabled(m_hwnd);
        default: return false;
        }
    }

private:
    Hwnd m_hwnd;
};

}  // namespace

void updateIconShape(Window& frame)
{
    QWidget* icon = frame.frame ? frame.frame->icon : nullptr;
    // A screen that cannot shape windows shows the icon window's face.
    if (!icon || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    const IconLayout l = iconLayout(frame);
    const Size size = iconSize();
    QRegion shape(l.iconLeft, 0, size.cx, size.cy);
    if (l.labelWidth)
        shape += QRegion((l.width - l.labelWidth) / 2, size.cy, l.labelWidth, kIconLabelHeight);
    icon->setMask(shape);
}

QWidget* createIconWidget(Hwnd frame) { return new IconWidget(frame); }

}  // namespace platform::win

namespace platform {

using namespace win;

bool attachWidget(Hwnd hwnd, QWidget* widget)
{
    Window* w = findOrError(hwnd, "attachWidget");
    if (!w)
        return false;
    if (!widget) {
        setLastError("attachWidget: no widget");
        return false;
    }
    if (w->frame || w->menu) {
        setLastError("attachWidget: a frame or menu cannot host a widget");
        return false;
    }
    if (w->widget && w->widget != widget) {
        QWidget* old = w->widget;
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    w->surface.reset();
    widget->setParent(parentWidgetFor(w->parent));
    w->widget = widget;
    w->hosted = true;
    tagWidget(widget, hwnd);
    placeWidget(*w);
    widget->setEnabled(w->enabled);
    widget->installEventFilter(new HostFilter(hwnd, widget));
    widget->setVisible(w->visible && !insideIcon(*w));
    return true;
}

QWidget* attachedWidget(Hwnd hwnd)
{
    Window* w = win::find(hwnd);
    return w && w->hosted ? w->widget : nullptr;
}

QWidget* windowWidget(Hwnd hwnd)
{
    Window* w = win::find(hwnd);
    return w ? w->widget : nullptr;
}

Hwnd windowFromWidget(const QWidget* widget)
{
    for (const QWidget* wd = widget; wd; wd = wd->parentWidget()) {
        const QVariant v = wd->property(kHwndProperty);
        if (v.isValid()) {
            const Hwnd h{v.value<quint32>()};
            if (win::find(h))
                return h;
        }
    }
    return kNoWindow;
}

}  // namespace platform
