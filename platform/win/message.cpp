// The message queue: posted messages and translated input in arrival
// order, then Paint for windows with an update area, then due timers;
// sending, dispatching, waiting in Qt's event loop without spinning,
// nested modal loops, and the hooks of the test driver.
#include "platform/win/message.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "platform/core/error.h"
#include "platform/os/clock.h"
#include "platform/win/timer.h"
#include "platform/win/widget_host.h"
#include "platform/win/win_internal.h"

namespace platform {
namespace win {
namespace {

struct Queue {
    std::deque<Message> posted;
    std::deque<std::function<void()>> tasks;
    MessageHook hook;
    ModalObserver observer;
    IdleHook idle;
    std::vector<Hwnd> modal;
    int qtDepth = 0;
    bool qtJustWaited = false;  // the wait that just ended processed Qt's events
};

Queue& queue()
{
    static Queue q;
    return q;
}

bool inRange(Msg m, const MessageFilter& f)
{
    if (f.first == Msg::Null && f.last == Msg::Null)
        return true;
    return m >= f.first && m <= f.last;
}

bool passes(const Message& m, const MessageFilter& f)
{
    if (m.msg == Msg::Quit)
        return true;
    if (f.hwnd && !isChildOf(m.hwnd, f.hwnd))
        return false;
    return inRange(m.msg, f);
}

// The first window (in creation order) that waits for painting.
bool findPaint(const MessageFilter& f, Message& out)
{
    if (!inRange(Msg::Paint, f))
        return false;
    for (Window* w : allWindows()) {
        if (!w->invalid || w->invalid->empty() || w->painting || w->destroying)
            continue;
        if (f.hwnd && !isChildOf(w->handle, f.hwnd))
            continue;
        if (!isWindowVisible(w->handle))
            continue;
        out = Message{w->handle, Msg::Paint, 0, 0, monotonicMilliseconds()};
        return true;
    }
    return false;
}

void runTasks()
{
    Queue& q = queue();
    for (int rounds = 0; rounds < 1000 && !q.tasks.empty(); ++rounds) {
        auto task = std::move(q.tasks.front());
        q.tasks.pop_front();
        if (task)
            task();
    }
}

// Sleeps until a Qt event arrives or the next timer the filter lets
// through falls due.
void waitForInput(const MessageFilter& filter)
{
    std::int64_t wait = 60'000;
    if (auto due = nextTimerDue(filter))
        wait = std::clamp<std::int64_t>(*due - monotonicMilliseconds(), 0, 60'000);
    if (!QApplication::instance()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        return;
    }
    if (wait == 0)
        return;
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(int(wait));
    Queue& q = queue();
    ++q.qtDepth;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    --q.qtDepth;
    q.qtJustWaited = true;
}

}  // namespace

MResult callProc(Window& w, Msg msg, MParam mp1, MParam mp2)
{
    Queue& q = queue();
    const Hwnd h = w.handle;
    if (q.hook)
        q.hook(Message{h, msg, mp1, mp2, monotonicMilliseconds()}, true);
    WindowProc proc = w.proc;  // the window may be destroyed while it runs
    return proc ? proc(h, msg, mp1, mp2) : 0;
}

void postInput(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    Queue& q = queue();
    // Pointer moves not yet taken collapse into the latest one.
    if (msg == Msg::MouseMove && !q.posted.empty() && q.posted.back().msg == Msg::MouseMove &&
        q.posted.back().hwnd == hwnd) {
        q.posted.back().mp1 = mp1;
        q.posted.back().mp2 = mp2;
        return;
    }
    q.posted.push_back(Message{hwnd, msg, mp1, mp2, monotonicMilliseconds()});
}

void postTask(std::function<void()> task) { queue().tasks.push_back(std::move(task)); }

void dropMessagesFor(Hwnd hwnd)
{
    auto& p = queue().posted;
    p.erase(
        std::remove_if(p.begin(), p.end(), [hwnd](const Message& m) { return m.hwnd == hwnd && m.msg != Msg::Quit; }),
        p.end());
}

void resetQueue()
{
    Queue& q = queue();
    q.posted.clear();
    q.tasks.clear();
    q.modal.clear();
    forgetMenuTracking(kNoWindow);
}

}  // namespace win

using namespace win;

void runInProgram(std::function<void()> task) { postTask(std::move(task)); }

MResult sendMessage(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    Window* w = findOrError(hwnd, "sendMessage");
    return w ? callProc(*w, msg, mp1, mp2) : 0;
}

bool postMessage(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    if (hwnd && !findOrError(hwnd, "postMessage"))
        return false;
    queue().posted.push_back(Message{hwnd, msg, mp1, mp2, monotonicMilliseconds()});
    return true;
}

void postQuitMessage() { queue().posted.push_back(Message{kNoWindow, Msg::Quit, 0, 0, monotonicMilliseconds()}); }

void processWindowEvents()
{
    Queue& q = queue();
    if (QApplication::instance() && q.qtDepth == 0) {
        ++q.qtDepth;
        // The look at the queue that follows a wait finds Qt's events
        // processed by it: polling again at once would find nothing new.
        if (!std::exchange(q.qtJustWaited, false))
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        --q.qtDepth;
    }
    runTasks();
}

bool peekMessage(Message& out, const MessageFilter& filter, bool remove)
{
    processWindowEvents();
    Queue& q = queue();
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
        if (!passes(*it, filter))
            continue;
        out = *it;
        if (remove)
            q.posted.erase(it);
        return true;
    }
    // Painting comes before timers, so a fast timer never starves it.
    if (findPaint(filter, out))
        return true;
    return takeDueTimer(filter, remove, out);
}

bool getMessage(Message& out, const MessageFilter& filter)
{
    for (;;) {
        if (peekMessage(out, filter, true))
            return out.msg != Msg::Quit;
        Queue& q = queue();
        if (q.idle && q.idle()) {
            // Let a modal loop look at its end condition: the hook may have
            // answered the dialog without posting anything.
            if (!q.modal.empty()) {
                out = Message{kNoWindow, Msg::Null, 0, 0, monotonicMilliseconds()};
                return true;
            }
            continue;
        }
        waitForInput(filter);
    }
}

MResult dispatchMessage(const Message& message)
{
    if (message.msg == Msg::Quit || message.msg == Msg::Null)
        return 0;
    Window* w = find(message.hwnd);
    if (!w)
        return 0;
    Queue& q = queue();
    if (q.hook)
        q.hook(message, false);
    const Hwnd h = w->handle;
    if (message.msg == Msg::Paint)
        w->paintedThisDispatch = false;
    WindowProc proc = w->proc;
    const MResult result = proc ? proc(h, message.msg, message.mp1, message.mp2) : 0;
    // A procedure that answers Paint without painting must not be asked again
    // and again for the same area.
    if (message.msg == Msg::Paint) {
        if (Window* again = find(h); again && !again->paintedThisDispatch && !again->painting) {
            again->invalid.reset();
            again->needErase = false;
        }
    }
    return result;
}

bool runModalLoop(Hwnd window, const std::function<bool()>& finished)
{
    Queue& q = queue();
    q.modal.push_back(window);
    if (q.observer.started)
        q.observer.started(window);
    bool ok = true;
    Message m;
    for (;;) {
        if (finished && finished())
            break;
        if (window && !find(window)) {
            ok = false;
            break;
        }
        if (!getMessage(m)) {
            postQuitMessage();  // for the loop outside this one
            ok = false;
            break;
        }
        dispatchMessage(m);
    }
    auto& stack = queue().modal;
    if (!stack.empty())
        stack.pop_back();
    if (queue().observer.ended)
        queue().observer.ended(window);
    return ok;
}

int modalDepth() { return int(queue().modal.size()); }

Hwnd modalWindow() { return queue().modal.empty() ? kNoWindow : queue().modal.back(); }

MessageHook setMessageHook(MessageHook hook)
{
    std::swap(queue().hook, hook);
    return hook;
}

ModalObserver setModalObserver(ModalObserver observer)
{
    std::swap(queue().observer, observer);
    return observer;
}

IdleHook setIdleHook(IdleHook hook)
{
    std::swap(queue().idle, hook);
    return hook;
}

}  // namespace platform
