// Windows: the active top-level window, the Activate messages to it and
// its client, and who becomes active when the active window goes away.
#include "platform/win/window.h"

#include <QGuiApplication>
#include <QWidget>

#include "platform/core/error.h"
#include "platform/win/window_state.h"

namespace platform {
namespace win {

Hwnd activationTarget(Hwnd top)
{
    Window* w = find(top);
    if (w && w->frame && w->frame->client)
        return w->frame->client;
    return top;
}

namespace {

// Set while the program follows an activation the desktop made: the window
// is active there already, and asking the window manager to activate it
// again would start a round of activations between two of the program's
// windows that never ends.
bool g_followingDesktop = false;
int g_desktopRequests = 0;

}  // namespace

int desktopActivationRequests() { return g_desktopRequests; }

void followDesktopActivation(Hwnd top)
{
    g_followingDesktop = true;
    setActiveWindow(top);
    g_followingDesktop = false;
}

// Makes `top` the active top-level window: Activate (0) to the old one and
// its client, Activate (1) to the new one and its client.
void activate(Hwnd top)
{
    State& s = state();
    if (top == s.active)
        return;
    const Hwnd old = s.active;
    s.active = top;
    if (Window* o = find(old)) {
        if (o->frame && s.focus && isChildOf(s.focus, old))
            o->frame->lastFocus = s.focus;
        callProc(*o, Msg::Activate, 0, mpFromHwnd(top));
        if (Window* oc = find(activationTarget(old)); oc && oc->handle != old)
            callProc(*oc, Msg::Activate, 0, mpFromHwnd(top));
        if (Window* again = find(old); again && again->frame)
            repaintFrame(*again);
    }
    if (Window* n = find(top)) {
        callProc(*n, Msg::Activate, 1, mpFromHwnd(old));
        if (Window* nc = find(activationTarget(top)); nc && nc->handle != top)
            callProc(*nc, Msg::Activate, 1, mpFromHwnd(old));
        if (Window* again = find(top); again && again->frame)
            repaintFrame(*again);
    }
    if (QWidget* tw = topLevelWidgetOf(top); tw && !g_followingDesktop) {
        ++g_desktopRequests;
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            tw->raise();
            tw->activateWindow();
        }
    }
}

// When the active window goes away (hidden, or destroyed: no longer
// found), its owner's top-level window becomes active again, as after a
// dialog; without one, nothing is active.
void activateSuccessor(Hwnd leaving, Hwnd owner)
{
    State& s = state();
    const Hwnd next = owner ? topLevelOf(owner) : kNoWindow;
    if (next && next != leaving && isWindowVisible(next)) {
        setActiveWindow(next);
        return;
    }
    if (find(leaving)) {
        if (s.focus && isChildOf(s.focus, leaving))
            setFocus(kNoWindow);
        activate(kNoWindow);
    }
}

}  // namespace win

using namespace win;

bool setActiveWindow(Hwnd hwnd)
{
    Window* w = findOrError(hwnd, "setActiveWindow");
    if (!w)
        return false;
    const Hwnd top = topLevelOf(hwnd);
    State& s = state();
    if (top == s.active)
        return true;
    Window* t = find(top);
    if (s.focus && isChildOf(s.focus, top)) {
        activate(top);
        return true;
    }
    Hwnd focus = activationTarget(top);
    if (t && t->frame && t->frame->lastFocus && isChildOf(t->frame->lastFocus, top))
        focus = t->frame->lastFocus;
    // setFocus activates the top-level window on its way.
    return setFocus(focus);
}

Hwnd activeWindow() { return state().active; }

}  // namespace platform
