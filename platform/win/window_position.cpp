// Windows: position and size in bottom-left coordinates, the z-order,
// placing the Qt widgets from them, and mapping points between windows.
#include "platform/win/window.h"

#include <QGuiApplication>
#include <QWidget>

#include "platform/core/error.h"
#include "platform/win/window_state.h"

namespace platform {
namespace win {

int desktopHeight() { return desktopSize().cy; }

// Turns the bottom-left position into Qt's top-left one by measuring from the parent's height: in
// a parent 400 high, a window at y 50 with height 100 gets Qt y 400 - 50 - 100 = 250.
void placeWidget(Window& w)
{
    if (!w.widget)
        return;
    if (w.parent == kDesktop) {
        if (w.frame && w.frame->minimised)
            return;  // the frame's widget waits hidden at its restore place
        w.widget->setGeometry(w.pos.x, desktopHeight() - w.pos.y - w.pos.cy, w.pos.cx, w.pos.cy);
        return;
    }
    Window* p = find(w.parent);
    if (!p)
        return;
    if (p->frame && p->frame->minimised && w.handle == p->frame->client) {
        // In the icon window, above the icon's name.
        w.widget->setGeometry(iconLayout(*p).iconLeft, 0, w.pos.cx, w.pos.cy);
        return;
    }
    w.widget->setGeometry(w.pos.x, p->pos.cy - w.pos.y - w.pos.cy, w.pos.cx, w.pos.cy);
}

void placeChildren(Window& w)
{
    for (Hwnd c : w.children)
        if (Window* cw = find(c))
            placeWidget(*cw);
}

// Stores the new rectangle first, then tells the window: Size when the size changed, otherwise
// Move when only the place did. With `fromQt` the widget is left as it is. The messages may
// destroy the window, so callers must not use `w` afterwards without finding it again.
void applyPos(Window& w, const WindowPos& pos, bool fromQt)
{
    const WindowPos old = w.pos;
    w.pos = pos;
    w.pos.cx = clampSize(w.pos.cx);
    w.pos.cy = clampSize(w.pos.cy);
    if (!fromQt)
        placeWidget(w);
    const Hwnd h = w.handle;
    const bool sized = old.cx != w.pos.cx || old.cy != w.pos.cy;
    if (sized) {
        // Surface, children and frame layout are brought to the new size before Size is sent, so
        // the handler can already draw and measure with it.
        if (w.surface)
            w.surface->resize(w.pos.cx, w.pos.cy);
        // Children keep their bottom-left position, but their Qt y depends on this height: when it
        // grows from 400 to 500, the child at Qt y 250 must go to 350.
        placeChildren(w);
        if (w.frame)
            layoutFrame(w);
        if (!find(h))
            return;
        callProc(w, Msg::Size, mpFromShorts(std::uint16_t(old.cx), std::uint16_t(old.cy)),
                 mpFromShorts(std::uint16_t(w.pos.cx), std::uint16_t(w.pos.cy)));
        Window* again = find(h);
        if (!again)
            return;
        if (again->classStyles & kClassSizeRedraw) {
            setInvalid(*again, {0, 0, again->pos.cx, again->pos.cy}, true);
        } else {
            // Only the uncovered strips are invalidated: from 100 x 80 to 130 x 100 these are
            // {100, 0, 30, 100} at the right and {0, 80, 130, 20} at the top. Shrinking adds
            // nothing. The size is read again because the Size handler may have changed it.
            if (again->pos.cx > old.cx)
                setInvalid(*again, {old.cx, 0, again->pos.cx - old.cx, again->pos.cy}, true);
            // A window that paints at once may be gone after the first part.
            if ((again = find(h)) && again->pos.cy > old.cy)
                setInvalid(*again, {0, old.cy, again->pos.cx, again->pos.cy - old.cy}, true);
        }
    } else if (old.x != w.pos.x || old.y != w.pos.y) {
        callProc(w, Msg::Move, 0, 0);
    }
}

}  // namespace win

using namespace win;

// --- Position and size -------------------------------------------------------------

bool setWindowPos(Hwnd hwnd, Hwnd behind, int x, int y, int cx, int cy, std::uint32_t flags)
{
    Window* w = findOrError(hwnd, "setWindowPos");
    if (!w)
        return false;
    const bool minimising = (flags & kSwpMinimise) && w->frame;
    // Restoring comes first, so that the position and size below apply to the frame and not to its
    // icon.
    if ((flags & kSwpRestore) && w->frame && w->frame->minimised)
        restoreWindow(hwnd);
    if (!(w = find(hwnd)))
        return false;
    if (w->frame && w->frame->minimised && !minimising) {
        // An icon moves; the size is the one it will get back when restored.
        if (flags & kSwpSize) {
            w->pos.cx = std::max(0, cx);
            w->pos.cy = std::max(0, cy);
        }
        if (flags & kSwpMove)
            setIconPosition(hwnd, {x, y});
    } else if (flags & (kSwpMove | kSwpSize)) {
        // Starts from the current rectangle, so a part whose flag is missing keeps its value.
        WindowPos p = w->pos;
        if (flags & kSwpMove) {
            p.x = x;
            p.y = y;
        }
        if (flags & kSwpSize) {
            p.cx = cx;
            p.cy = cy;
        }
        applyPos(*w, p, false);
    }
    if (!(w = find(hwnd)))
        return false;
    if (flags & kSwpZOrder) {
        if (auto* list = childList(w->parent)) {
            // Taken out before it is put back, so the handle stands in the list once. The list
            // runs from top to bottom.
            list->erase(std::remove(list->begin(), list->end(), hwnd), list->end());
            QWidget* widget = w->frame && w->frame->minimised ? topLevelWidgetOf(hwnd) : w->widget;
            // The offscreen platform (tests) cannot order top-level windows.
            if (widget && widget->isWindow() && QGuiApplication::platformName() == QLatin1String("offscreen"))
                widget = nullptr;
            if (behind == kZBottom) {
                list->push_back(hwnd);
                if (widget)
                    widget->lower();
            } else if (behind == kZTop || !find(behind)) {
                list->insert(list->begin(), hwnd);
                if (widget)
                    widget->raise();
            } else {
                auto at = std::find(list->begin(), list->end(), behind);
                // Directly below `behind`: in A, B, C, moving C behind A gives A, C, B. A `behind`
                // that is not a sibling puts the window at the bottom.
                list->insert(at == list->end() ? list->end() : at + 1, hwnd);
                if (Window* b = find(behind); widget && b && b->widget)
                    widget->stackUnder(b->widget);
            }
        }
    }
    if (minimising)
        minimiseWindow(hwnd);
    // Hide is handled before show, so a call with both flags ends with the window shown;
    // activation comes last, when visibility is settled.
    if (flags & kSwpHide)
        showWindow(hwnd, false);
    if (flags & kSwpShow)
        showWindow(hwnd, true);
    if ((flags & kSwpActivate) && find(hwnd))
        setActiveWindow(hwnd);
    // False also when one of the steps above led to the window being destroyed.
    return find(hwnd) != nullptr;
}

std::optional<WindowPos> windowPos(Hwnd hwnd)
{
    if (hwnd == kDesktop) {
        const Size d = desktopSize();
        return WindowPos{0, 0, d.cx, d.cy};
    }
    Window* w = findOrError(hwnd, "windowPos");
    if (!w)
        return std::nullopt;
    if (w->frame && w->frame->minimised) {
        const Size icon = iconSize();
        return WindowPos{w->frame->iconPos.x, w->frame->iconPos.y, icon.cx, icon.cy};
    }
    return w->pos;
}

std::optional<Rect> windowRect(Hwnd hwnd)
{
    auto p = windowPos(hwnd);
    if (!p)
        return std::nullopt;
    return Rect{0, 0, p->cx, p->cy};
}

namespace {
// Adds up positions along the parents to the desktop: a child at (10, 20) in a top-level window at
// (100, 50) starts at (110, 70). A minimised frame counts from its icon's place.
std::optional<Point> originOf(Hwnd h)
{
    if (h == kDesktop)
        return Point{0, 0};
    Window* w = find(h);
    if (!w)
        return std::nullopt;
    if (w->frame && w->frame->minimised)
        return w->frame->iconPos;
    if (w->parent == kDesktop)
        return Point{w->pos.x, w->pos.y};
    // The client of a minimised frame is shown in the icon, so its own position is not added.
    Window* p = find(w->parent);
    if (p && p->frame && p->frame->minimised && p->frame->client == h)
        return p->frame->iconPos;
    auto o = originOf(w->parent);
    if (!o)
        return std::nullopt;
    return Point{o->x + w->pos.x, o->y + w->pos.y};
}

// `p` is in the parent's coordinates. The first hit from the top of the z-order wins, and the
// deepest window below it is returned.
Hwnd deepestAt(Hwnd parent, Point p)
{
    for (Hwnd c : childWindows(parent)) {
        Window* w = find(c);
        if (!w || !w->visible || w->menu)
            continue;
        auto pos = windowPos(c);
        if (!pos)
            continue;
        // The right and top edges do not belong to the window: x 10 with width 5 covers 10 to 14,
        // so neighbours share no pel and an empty window is never hit.
        if (p.x >= pos->x && p.x < pos->x + pos->cx && p.y >= pos->y && p.y < pos->y + pos->cy) {
            // An icon is hit as a whole: its client gets the point, without a search among the
            // client's children.
            if (w->frame && w->frame->minimised)
                return w->frame->client ? w->frame->client : c;
            Hwnd inner = deepestAt(c, {p.x - pos->x, p.y - pos->y});
            return inner ? inner : c;
        }
    }
    return kNoWindow;
}
}  // namespace

std::optional<Point> mapPoint(Hwnd from, Hwnd to, Point p)
{
    auto a = originOf(from);
    auto b = originOf(to);
    if (!a || !b) {
        setLastError("mapPoint: no such window");
        return std::nullopt;
    }
    // Goes by way of the desktop: (5, 5) in a window at (100, 50) is (105, 55) there, and (75, 35)
    // in a window at (30, 20).
    return Point{p.x + a->x - b->x, p.y + a->y - b->y};
}

Hwnd windowFromPoint(Point desktopPoint) { return deepestAt(kDesktop, desktopPoint); }

}  // namespace platform
