// Windows: the update area, invalidating and validating it, and painting
// (BeginPaint / EndPaint, the background erase, painting at once).
#include "platform/win/window.h"

#include "platform/core/error.h"
#include "platform/win/window_state.h"

namespace platform {
namespace win {

// The update area is one bounding rectangle, clipped to the window. In a 100 x 100 window, {0, 0,
// 10, 10} and {90, 90, 10, 10} unite to the whole {0, 0, 100, 100}. With kClassSyncPaint the
// window's procedure runs in here and may destroy the window, so callers look `w` up again by its
// handle afterwards.
void setInvalid(Window& w, const gfx::Rect& r, bool erase)
{
    const gfx::Rect c = gfx::intersect(r, {0, 0, w.pos.cx, w.pos.cy});
    if (c.empty())
        return;
    w.invalid = w.invalid ? gfx::unite(*w.invalid, c) : c;
    if (erase)
        w.needErase = true;
    // Without the `painting` test, a procedure that invalidates its own window between beginPaint
    // and endPaint would enter Paint again from inside itself.
    if ((w.classStyles & kClassSyncPaint) && !w.painting && isWindowVisible(w.handle))
        callProc(w, Msg::Paint, 0, 0);
}

}  // namespace win

using namespace win;

// --- Painting --------------------------------------------------------------------

bool invalidateRect(Hwnd hwnd, const std::optional<Rect>& rect, bool children)
{
    Window* w = findOrError(hwnd, "invalidateRect");
    if (!w)
        return false;
    if (w->surface || !w->frame) {
        setInvalid(*w, rect ? toGfx(*rect) : gfx::Rect{0, 0, w->pos.cx, w->pos.cy}, false);
        // A window that paints at once may destroy itself while painting.
        if (!(w = find(hwnd)))
            return true;
    }
    if (children || w->frame) {
        // A copy, since a child that paints at once may change the list; each handle is looked up
        // again for the same reason.
        const std::vector<Hwnd> list = w->children;
        for (Hwnd c : list) {
            Window* cw = find(c);
            if (!cw || cw->menu)
                continue;
            std::optional<Rect> inner;
            // Shifted into the child's coordinates: left 50 in the parent is 20 in a child at x
            // 30. Parts outside the child are cut off in setInvalid.
            if (rect)
                inner = Rect{rect->left - cw->pos.x, rect->bottom - cw->pos.y, rect->right - cw->pos.x,
                             rect->top - cw->pos.y};
            invalidateRect(c, inner, children);
        }
    }
    if (Window* again = find(hwnd); again && again->frame)
        repaintFrame(*again);
    return true;
}

bool validateRect(Hwnd hwnd, const std::optional<Rect>& rect)
{
    Window* w = findOrError(hwnd, "validateRect");
    if (!w)
        return false;
    if (!rect || !w->invalid) {
        w->invalid.reset();
        w->needErase = false;
        return true;
    }
    // The update area is kept as one rectangle: validating all of it clears it.
    const gfx::Rect v = toGfx(*rect);
    // A partial overlap changes nothing: with 0..100 invalid, validating 0..50 leaves 0..100 to
    // paint, so too much is painted rather than too little.
    if (gfx::intersect(*w->invalid, v) == *w->invalid) {
        w->invalid.reset();
        w->needErase = false;
    }
    return true;
}

Rect updateRect(Hwnd hwnd)
{
    Window* w = find(hwnd);
    if (!w || !w->invalid)
        return {};
    return fromGfx(*w->invalid);
}

Rect beginPaint(Hwnd hwnd)
{
    Window* w = findOrError(hwnd, "beginPaint");
    if (!w)
        return {};
    w->painting = true;
    w->paintedThisDispatch = true;
    // Painting takes the update area: what is invalidated while painting
    // is painted next time.
    Rect r = w->invalid ? fromGfx(*w->invalid) : Rect{};
    const bool erase = w->needErase;
    // Cleared before EraseBackground goes out, so what its handler invalidates is kept for the
    // next Paint.
    w->invalid.reset();
    w->needErase = false;
    if (erase && !r.empty()) {
        // A nonzero answer asks for the white fill here; 0 leaves the background as the procedure
        // made it. The message carries a pointer to the local `r`, valid only during the call.
        if (callProc(*w, Msg::EraseBackground, 0, mpFromPointer(&r)) != 0) {
            if (Window* again = find(hwnd); again && again->surface)
                again->surface->fillRect(toGfx(r), gfx::colour::kWhite);
        }
    }
    return r;
}

bool endPaint(Hwnd hwnd)
{
    Window* w = findOrError(hwnd, "endPaint");
    if (!w)
        return false;
    const bool was = w->painting;
    w->painting = false;
    if (!was) {
        setLastError("endPaint: the window is not painting");
        return false;
    }
    return true;
}

bool updateWindow(Hwnd hwnd)
{
    Window* w = findOrError(hwnd, "updateWindow");
    if (!w)
        return false;
    if (w->invalid && !w->painting && isWindowVisible(hwnd)) {
        w->paintedThisDispatch = false;
        callProc(*w, Msg::Paint, 0, 0);
        // `paintedThisDispatch` is still false when the procedure answered Paint without
        // beginPaint. The area is then dropped here, or it would stay pending after the window had
        // its chance to paint.
        if (Window* again = find(hwnd); again && !again->paintedThisDispatch)
            again->invalid.reset();
    }
    return true;
}

gfx::Surface* windowSurface(Hwnd hwnd)
{
    Window* w = find(hwnd);
    return w ? w->surface.get() : nullptr;
}

}  // namespace platform
