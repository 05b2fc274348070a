// Inside the layer only: windows whose screen part is a Qt widget (the
// controls of dialogs), the Qt widget behind any window, and what the
// control part hands the window part (the start, the text hook, the
// frame's scroll bars). Programs never include this header.
//
// A control class is registered as any other (registerClass); on Create its
// procedure builds a QWidget and calls attachWidget. From then on the layer
// keeps the widget's geometry, visibility and enabled state in step with
// the window's, gives it the Qt focus when the window takes the focus (and
// makes the window the focus window when the widget takes the Qt focus),
// and deletes it with the window. The widget's own signals are turned into
// messages by the control's code (postMessage / sendMessage to the owner).
// Keys the widget does not accept reach the window as Char messages.
#pragma once

#include <functional>
#include <string>

#include "platform/win/types.h"

class QWidget;

namespace platform {

// Makes `widget` the screen part of `hwnd` (a child window). The layer
// takes ownership and reparents the widget into the parent's widget.
// Returns false (with an error) for an unknown window or a null widget.
bool attachWidget(Hwnd hwnd, QWidget* widget);

// The hosted widget of a window, or nullptr.
QWidget* attachedWidget(Hwnd hwnd);

// The Qt widget that shows the window on screen (its hosted widget, its
// drawn surface, or a frame's top-level widget), or nullptr.
QWidget* windowWidget(Hwnd hwnd);

// The window a widget (or one of its ancestors) shows, or kNoWindow.
Hwnd windowFromWidget(const QWidget* widget);

// The part that builds hosted widgets shows a window's new text on its
// widget through this hook (a button's label, an entry field's contents),
// so setWindowText means the same for every control. setWindowText stores
// the text, then calls the hook for a hosted window; a text the widget
// stores back while the hook runs (an entry field keeping only what fits)
// is stored without calling the hook again. Replaces any earlier hook.
using HostedTextHook = std::function<void(Hwnd hwnd, const std::string& text)>;
void setHostedTextHook(HostedTextHook hook);

// Starts Qt and the window records for initWindowSystem (which the control
// part defines, since it registers the control classes after this).
bool startWindows(int& argc, char** argv);

// A frame's scroll bars are controls. The control part registers how a
// frame gets one: a scroll bar child of `frame` with id `id`, vertical or
// not, notifying `owner`; kNoWindow with an error text when it cannot be
// made. Without a maker, a frame asking for scroll bars is not created.
using FrameScrollBarMaker = std::function<Hwnd(Hwnd frame, int id, bool vertical, Hwnd owner)>;
void setFrameScrollBarMaker(FrameScrollBarMaker maker);

// Runs `task` the next time the queue is looked at, outside Qt's event
// handling. Qt signal handlers use it (or postMessage) instead of calling
// window procedures directly, since a procedure may destroy the very
// widget whose signal is being handled.
void runInProgram(std::function<void()> task);

}  // namespace platform
