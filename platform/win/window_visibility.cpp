// Windows: showing and hiding, enabling, whether input may reach a window,
// the keyboard focus and the pointer capture.
#include "platform/win/window.h"

#include <QWidget>

#include "platform/core/error.h"
#include "platform/win/window_state.h"

namespace platform {
namespace win {

namespace {

// Each side gets the other's handle, with 0 for losing the focus and 1 for gaining it. The new
// window is looked up only after the old one's procedure has run, because that call may destroy
// it.
void sendFocusChange(Hwnd from, Hwnd to)
{
    if (Window* o = find(from))
        callProc(*o, Msg::SetFocus, mpFromHwnd(to), 0);
    if (Window* n = find(to))
        callProc(*n, Msg::SetFocus, mpFromHwnd(from), 1);
}

}  // namespace

// The nearest frame above the window decides. The search starts at the parent, so a frame is not
// inside its own icon, and the client of a minimised frame is left out because it is what the icon
// shows.
bool insideIcon(const Window& w)
{
    for (Window* p = find(w.parent); p; p = find(p->parent))
        if (p->frame)
            return p->frame->minimised && p->frame->client != w.handle;
    return false;
}

bool inputEnabled(Hwnd hwnd)
{
    for (Window* w = find(hwnd); w; w = find(w->parent))
        if (!w->enabled)
            return false;
    // An unknown handle never enters the loop, so this last lookup turns it into false instead of
    // enabled.
    return find(hwnd) != nullptr;
}

}  // namespace win

using namespace win;

// --- Visibility, enabling, focus, capture ----------------------------------------

namespace {
void invalidateTree(Window& w)
{
    // A window that paints at once may destroy itself or its children.
    const Hwnd h = w.handle;
    setInvalid(w, {0, 0, w.pos.cx, w.pos.cy}, true);
    Window* again = find(h);
    if (!again)
        return;
    // The handles are copied because painting a child may change the list being walked. Each one
    // is looked up again before use, so a child destroyed meanwhile is skipped.
    const std::vector<Hwnd> children = again->children;
    for (Hwnd c : children)
        if (Window* cw = find(c); cw && cw->visible)
            invalidateTree(*cw);
}
}  // namespace

bool showWindow(Hwnd hwnd, bool show)
{
    Window* w = findOrError(hwnd, "showWindow");
    if (!w)
        return false;
    if (w->visible == show)
        return true;
    w->visible = show;
    // A minimised frame is represented by its icon widget, so that is shown or hidden and the
    // frame's own widget is left alone.
    if (w->frame && w->frame->minimised) {
        if (w->frame->icon)
            w->frame->icon->setVisible(show);
    } else if (w->widget) {
        w->widget->setVisible(show && !insideIcon(*w));
    }
    // The window procedure may destroy the window, so w is not used after this call and each later
    // step finds the handle again.
    callProc(*w, Msg::Show, mpFromBool(show), 0);
    if (Window* again = find(hwnd); again && show)
        invalidateTree(*again);
    if (!show && find(hwnd)) {
        State& s = state();
        // A hidden window must not stay active or keep the focus below it. The active window hands
        // over to a successor, with its owner passed along; otherwise only a focus inside the
        // hidden window is cleared.
        if (s.active == hwnd)
            activateSuccessor(hwnd, find(hwnd)->owner);
        else if (s.focus && isChildOf(s.focus, hwnd))
            setFocus(kNoWindow);
    }
    return true;
}

bool isWindowVisible(Hwnd hwnd)
{
    Window* w = find(hwnd);
    if (!w)
        return false;
    // One hidden ancestor is enough to make the window count as hidden, even when its own flag is
    // set.
    for (; w; w = find(w->parent))
        if (!w->visible)
            return false;
    return true;
}

bool enableWindow(Hwnd hwnd, bool enable)
{
    Window* w = findOrError(hwnd, "enableWindow");
    if (!w)
        return false;
    if (w->enabled == enable)
        return true;
    w->enabled = enable;
    // Only a hosted widget is disabled in Qt. A plain window's input is held back by inputEnabled,
    // which reads the flag.
    if (w->hosted && w->widget)
        w->widget->setEnabled(enable);
    callProc(*w, Msg::Enable, mpFromBool(enable), 0);
    return true;
}

bool isWindowEnabled(Hwnd hwnd)
{
    Window* w = find(hwnd);
    return w && w->enabled;
}

bool setFocus(Hwnd hwnd)
{
    State& s = state();
    if (hwnd && !findOrError(hwnd, "setFocus"))
        return false;
    if (hwnd == s.focus)
        return true;
    // Taking the focus activates the window's top-level window.
    if (hwnd) {
        // Activation sends messages whose handlers may destroy this window or already give it the
        // focus. Both are checked afterwards; without the second check the window would be told
        // twice that it gained the focus.
        activate(topLevelOf(hwnd));
        if (!find(hwnd)) {
            fail("setFocus", "the window was destroyed while it was being activated");
            return false;
        }
        if (hwnd == s.focus)
            return true;
    }
    // The old focus is read only now because activation may have moved it. The new one is stored
    // before Qt or a window procedure runs, so a nested setFocus for the same window returns at
    // once.
    const Hwnd old = s.focus;
    s.focus = hwnd;
    if (Window* w = find(hwnd)) {
        if (w->hosted && w->widget)
            w->widget->setFocus(Qt::OtherFocusReason);
        else if (QWidget* tw = topLevelWidgetOf(hwnd))
            tw->setFocus(Qt::OtherFocusReason);
    }
    sendFocusChange(old, hwnd);
    return true;
}

Hwnd focusWindow() { return state().focus; }

bool setCapture(Hwnd hwnd)
{
    if (hwnd && !findOrError(hwnd, "setCapture"))
        return false;
    // An empty handle passes the check above and releases the capture.
    state().capture = hwnd;
    return true;
}

Hwnd captureWindow() { return state().capture; }

}  // namespace platform
