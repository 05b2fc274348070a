// The message queue of the program's one thread: send, post, peek, get and
// dispatch, the quit message, nested modal loops, and the hooks the test
// driver uses to watch messages and modal loops.
//
// Order in which getMessage/peekMessage hand out messages: posted messages
// and input (in the order they arrived), then Paint for a window with an
// update area, then due timers (so a fast timer never starves painting).
// Qt events are translated into queued messages whenever the queue is
// looked at. getMessage sleeps in Qt's event
// loop until the next Qt event or the next timer due time; it never spins.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win/types.h"

namespace platform {

struct Message {
    Hwnd hwnd;
    Msg msg = Msg::Null;
    MParam mp1 = 0;
    MParam mp2 = 0;
    std::int64_t time = 0;  // layer clock, milliseconds
};

// Calls the window's procedure at once and returns its result. A message to
// a window that does not exist returns 0 and leaves an error text.
MResult sendMessage(Hwnd hwnd, Msg msg, MParam mp1 = 0, MParam mp2 = 0);

// Queues a message; kNoWindow queues one for the loop itself (Quit).
bool postMessage(Hwnd hwnd, Msg msg, MParam mp1 = 0, MParam mp2 = 0);

// Posts Quit: the program's getMessage loop ends when it reaches it, and
// a modal loop ends and leaves it queued for the loop outside it.
void postQuitMessage();

// A filter: messages for `hwnd` or its descendants (any window when
// kNoWindow) whose numbers lie in first..last (any when both are Null).
struct MessageFilter {
    Hwnd hwnd;
    Msg first = Msg::Null;
    Msg last = Msg::Null;
};

// Waits for the next message that passes the filter and removes it.
// Returns false when it is Quit.
bool getMessage(Message& out, const MessageFilter& filter = {});

// Looks for a message without waiting; `remove` takes it off the queue.
// A Paint or Timer message that is not removed stays pending.
bool peekMessage(Message& out, const MessageFilter& filter = {}, bool remove = true);

// Hands the message to its window's procedure and returns the result.
MResult dispatchMessage(const Message& message);

// Runs a loop of getMessage and dispatchMessage until `finished` returns
// true (checked after each message) or Quit arrives (which stays queued).
// `window` is the modal window (for the modal observer). Returns false when
// the loop ended by Quit or because the window was destroyed.
bool runModalLoop(Hwnd window, const std::function<bool()>& finished);

// How deep the program is in nested modal loops (0 outside any).
int modalDepth();

// Translates waiting Qt events into queued messages without waiting.
void processWindowEvents();

// --- Hooks for the test driver -----------------------------------------------

// Called for every message a procedure receives, before the procedure:
// `sent` is true for sendMessage, false for a dispatched queue message.
using MessageHook = std::function<void(const Message& message, bool sent)>;
MessageHook setMessageHook(MessageHook hook);

// Told about modal loops: `started` when a modal loop begins (the window
// exists and is shown), `ended` when it returns.
struct ModalObserver {
    std::function<void(Hwnd window)> started;
    std::function<void(Hwnd window)> ended;
};
ModalObserver setModalObserver(ModalObserver observer);

// The window of the innermost running modal loop, or kNoWindow.
Hwnd modalWindow();

// Called by getMessage when nothing passes its filter and it would wait
// (inside a modal loop: the dialog waits for the user). Returning true
// makes it look again at once (the hook posted something, answered the
// dialog or moved the clock); returning false lets it wait. The test
// driver installs one so that no loop ever waits on its fake clock.
using IdleHook = std::function<bool()>;
IdleHook setIdleHook(IdleHook hook);

}  // namespace platform
