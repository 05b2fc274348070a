// Windows: the registry of window records behind the handles, the start
// and reset of the window system, classes, creation and destruction, and
// the window tree (parent, owner, id, children).
#include "platform/win/window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include <cstdio>
#include <functional>

#include "platform/core/error.h"
#include "platform/win/end_signals.h"
#include "platform/win/widget_host.h"
#include "platform/win/window_state.h"

namespace platform {
namespace win {

namespace {

// Accepts null, since a window may have no screen part. Detaching the widget from its parent also
// keeps the parent's destructor from deleting it while its own deletion is still queued.
void deleteWidget(QWidget* widget)
{
    if (!widget)
        return;
    widget->hide();
    // Qt may be inside an event of this very widget: let it finish first.
    widget->setParent(nullptr);
    widget->deleteLater();
}

}  // namespace

State& state()
{
    static State s;
    return s;
}

// Writes the handle in hex for error texts: a value of 26 comes out as "0x1A".
std::string describe(Hwnd h)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%X", h.value);
    return buf;
}

void fail(const char* call, const std::string& why) { setLastError(std::string(call) + ": " + why); }

// The desktop has no window record, so its children are kept in the shared state. The pointer
// leads into the parent's own record and dies with it; loops that destroy windows must copy the
// list first. Returns nullptr for an unknown parent.
std::vector<Hwnd>* childList(Hwnd parent)
{
    if (parent == kDesktop)
        return &state().desktopChildren;
    Window* p = find(parent);
    return p ? &p->children : nullptr;
}

// The registry owns the record, so the pointer is good only until the window is destroyed. Any
// window procedure may do that, so keep the handle across a call and look the record up again.
Window* find(Hwnd hwnd)
{
    auto& ws = state().windows;
    auto it = ws.find(hwnd.value);
    return it == ws.end() ? nullptr : it->second.get();
}

Window* findOrError(Hwnd hwnd, const char* call)
{
    Window* w = find(hwnd);
    if (!w)
        fail(call, "no such window " + describe(hwnd));
    return w;
}

// The map's own order says nothing about age, hence the sort by creation number. The list holds
// bare pointers: callers that destroy windows first turn it into handles.
std::vector<Window*> allWindows()
{
    std::vector<Window*> out;
    for (auto& [id, w] : state().windows)
        out.push_back(w.get());
    std::sort(out.begin(), out.end(), [](Window* a, Window* b) { return a->order < b->order; });
    return out;
}

bool windowSystemUp() { return QApplication::instance() != nullptr; }

// A null result makes the new widget a top-level one in Qt, which is what a child of the desktop
// needs.
QWidget* parentWidgetFor(Hwnd parent)
{
    if (parent == kDesktop)
        return nullptr;
    Window* p = find(parent);
    return p ? p->widget : nullptr;
}

// Climbs the parents, not the owners, up to the window directly on the desktop. Gives kNoWindow if
// the handle or a link of the chain is unknown.
Hwnd topLevelOf(Hwnd h)
{
    Window* w = find(h);
    while (w && w->parent != kDesktop)
        w = find(w->parent);
    return w ? w->handle : kNoWindow;
}

// While a frame is minimised its desktop icon stands in for it, so the icon widget is returned in
// place of the frame's.
QWidget* topLevelWidgetOf(Hwnd hwnd)
{
    Window* w = find(topLevelOf(hwnd));
    if (!w)
        return nullptr;
    if (w->frame && w->frame->minimised && w->frame->icon)
        return w->frame->icon;
    return w->widget;
}

// Creates the record and its screen part; `setup` may make it a frame or a
// menu before Create is sent.
Hwnd createWindowWith(const CreateParams& params, const std::function<void(Window&)>& setup)
{
    ensureInternalClasses();
    State& s = state();
    if (params.parent != kDesktop && !find(params.parent)) {
        fail("createWindow", "no such parent window " + describe(params.parent));
        return kNoWindow;
    }
    auto cls = s.classes.find(params.className);
    if (cls == s.classes.end()) {
        fail("createWindow", "class \"" + std::string(params.className) + "\" is not registered");
        return kNoWindow;
    }
    // The record lives on the heap, so the reference w stays good when the pointer moves into the
    // registry below. The class's procedure, styles and word count are copied: registering the
    // class again later leaves this window as it is.
    auto owned = std::make_unique<Window>();
    Window& w = *owned;
    w.handle = Hwnd{s.next++};
    w.parent = params.parent;
    w.owner = params.owner;
    w.className = cls->second.name;
    w.proc = cls->second.proc;
    w.classStyles = cls->second.styles;
    w.style = params.style;
    w.text = std::string(params.text);
    w.id = params.id;
    w.pos = {params.pos.x, params.pos.y, clampSize(params.pos.cx), clampSize(params.pos.cy)};
    w.visible = (params.style & kStyleVisible) != 0;
    w.enabled = (params.style & kStyleDisabled) == 0;
    w.words.assign(std::size_t(std::max(0, cls->second.words)), 0);
    w.order = ++s.order;
    const Hwnd h = w.handle;
    // The record must be in the registry before setup and Create run, because the procedure finds
    // its window by handle. A new window goes to the front of its parent's list, which is the top
    // of the z-order; the parent check above ensures that the list exists.
    s.windows.emplace(h.value, std::move(owned));
    childList(params.parent)->insert(childList(params.parent)->begin(), h);

    if (setup)
        setup(w);
    // Only a plain window gets a surface of its own here; setup may already have made this one a
    // frame or a menu.
    if (!w.widget && !w.frame && !w.menu) {
        w.surface = std::make_unique<gfx::Surface>(w.pos.cx, w.pos.cy);
        // The handler keeps the handle, not the record, since the window may be gone when it runs.
        // Window coordinates count y from the bottom and Qt's from the top: in a window 100 high,
        // a rectangle at y 10 with height 20 is updated at Qt row 100 - 10 - 20 = 70.
        w.surface->setTouchedHandler([h](const gfx::Rect& r) {
            Window* ww = find(h);
            if (ww && ww->widget && !ww->hosted)
                ww->widget->update(r.x, ww->pos.cy - r.y - r.cy, r.cx, r.cy);
        });
        if (windowSystemUp())
            w.widget = createWindowWidget(w, parentWidgetFor(params.parent));
    }
    if (w.widget) {
        placeWidget(w);
        w.widget->setEnabled(true);
    }

    // A result of 1 from Create means refusal. The error is set after destroyWindow, as the
    // Destroy handling may leave an error text of its own.
    if (callProc(w, Msg::Create, mpFromPointer(params.createData), 0) == 1) {
        destroyWindow(h);
        fail("createWindow", "the window of class \"" + std::string(params.className) + "\" refused creation");
        return kNoWindow;
    }
    // Create may have destroyed the window, so w must not be used from here on.
    Window* again = find(h);
    if (!again) {
        fail("createWindow", "the window was destroyed while being created");
        return kNoWindow;
    }
    // Uses the size as it stands after Create, which may have changed it. The old size is given as
    // 0; a window of 0 by 0 gets no Size message.
    if (again->pos.cx || again->pos.cy)
        callProc(*again, Msg::Size, 0, mpFromShorts(std::uint16_t(again->pos.cx), std::uint16_t(again->pos.cy)));
    again = find(h);
    if (!again)
        return kNoWindow;
    if (again->visible) {
        setInvalid(*again, {0, 0, again->pos.cx, again->pos.cy}, true);
        // A window that paints at once may destroy itself while painting.
        again = find(h);
        if (!again) {
            fail("createWindow", "the window was destroyed while it first painted");
            return kNoWindow;
        }
        // Shown last, after Create, Size and the first invalidation. A minimised frame, or a
        // window inside one, stays hidden because the icon represents it.
        if (again->widget && !(again->frame && again->frame->minimised) && !insideIcon(*again))
            again->widget->show();
    }
    return h;
}

// A repeated call keeps the first registration, whereas registerClass replaces it.
void registerInternalClass(std::string_view name, WindowProc proc)
{
    State& s = state();
    if (s.classes.find(name) != s.classes.end())
        return;
    s.classes.emplace(std::string(name), WindowClass{std::string(name), std::move(proc), 0, 0});
}

}  // namespace win

using namespace win;

// --- Start ---------------------------------------------------------------------

bool startWindows(int& argc, char** argv)
{
    if (QApplication::instance())
        return true;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    const QByteArray platformName = qgetenv("QT_QPA_PLATFORM");
    // Checked before QApplication is built, because Qt ends the whole process when it cannot open
    // its platform, leaving no chance to return an error.
    if (platformName.startsWith("xcb") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        setLastError("initWindowSystem: no X display (DISPLAY is not set)");
        return false;
    }
    // Qt takes this policy only before the application object exists.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    // With shared-memory images Qt waits for a round trip to the X server
    // before each paint that overlaps the one it last showed: once a second
    // for a ticking clock hand. The small areas the programs repaint go as
    // cheaply through the connection. The choice is made as the connection
    // opens and is not handed on to the programs started from here.
    const bool shmChosen = qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
    if (platformName.startsWith("xcb") && !shmChosen)
        qputenv("QT_XCB_NO_MITSHM", "1");
    // QApplication keeps a reference to the count for its whole life, so it cannot be a local of
    // this function.
    static int s_argc = argc;
    auto* app = new QApplication(s_argc, argv);
    if (!shmChosen)
        qunsetenv("QT_XCB_NO_MITSHM");
    app->setQuitOnLastWindowClosed(false);
    QObject::connect(app, &QGuiApplication::commitDataRequest, app,
                     [](QSessionManager&) { runInProgram([] { sendSaveApplication(); }); });
    // SIGTERM, SIGINT and SIGHUP end the program in order (save, then Quit).
    if (!watchEndSignals())
        qWarning("%s", takeLastError().value_or("cannot watch the end signals").c_str());
    return true;
}

bool windowSystemRunning() { return windowSystemUp(); }

void resetWindows()
{
    State& s = state();
    // By handle, and again for windows made while others were destroyed
    // (a Destroy may make new ones); one window may take others with it.
    for (int round = 0; round < 8 && !s.windows.empty(); ++round) {
        // A copy, since each destroyWindow removes its handle from the desktop's list.
        const std::vector<Hwnd> tops = s.desktopChildren;
        for (Hwnd h : tops)
            if (find(h))
                destroyWindow(h);
        std::vector<Hwnd> rest;
        for (Window* w : allWindows())
            rest.push_back(w->handle);
        for (Hwnd h : rest)
            if (find(h))
                destroyWindow(h);
    }
    // Cleared after the loop, because destroying an active window can activate another.
    s.focus = s.capture = s.active = kNoWindow;
    resetTimers();
    resetQueue();
    if (s.pointer != Pointer::Arrow)
        setPointer(Pointer::Arrow);
    // Widgets were only marked for later deletion; this deletes them now, without waiting for an
    // event loop.
    if (QApplication::instance())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// --- Classes -------------------------------------------------------------------

bool registerClass(std::string_view name, WindowProc proc, std::uint32_t classStyles, int windowWords)
{
    // Names starting with '#' are kept for the layer's own classes; createWindow refuses them too.
    if (name.empty() || name.front() == '#') {
        setLastError("registerClass: bad class name \"" + std::string(name) + "\"");
        return false;
    }
    if (!proc) {
        setLastError("registerClass: class \"" + std::string(name) + "\" has no window procedure");
        return false;
    }
    if (windowWords < 0 || windowWords > 256) {
        setLastError("registerClass: bad number of window words for \"" + std::string(name) + "\"");
        return false;
    }
    auto& classes = state().classes;
    WindowClass c{std::string(name), std::move(proc), classStyles, windowWords};
    auto it = classes.find(name);
    // Registering a name again replaces the class for windows created from then on.
    if (it != classes.end())
        it->second = std::move(c);
    else
        classes.emplace(std::string(name), std::move(c));
    return true;
}

bool classRegistered(std::string_view name) { return state().classes.find(name) != state().classes.end(); }

MResult defaultWindowProc(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    switch (msg) {
    case Msg::Paint:
        beginPaint(hwnd);
        endPaint(hwnd);
        return 0;
    case Msg::Close: postQuitMessage(); return 0;
    case Msg::SysCommand:
        if (Hwnd f = frameOf(hwnd))
            deliverSysCommand(f, static_cast<SysCommand>(shortLow(mp1)));
        return 0;
    case Msg::Char: {
        // Keys a control does not use go up to its owner, as far as the client.
        Window* w = find(hwnd);
        if (!w || w->frame || w->parent == kDesktop)
            return 0;
        Window* p = find(w->parent);
        if (!p || p->frame)
            return 0;
        // Each default procedure passes the key one step further: from a button in a panel in the
        // client it goes to the panel, then the client, and stops there because the client's
        // parent is a frame. An owner that no longer exists is passed over for the parent.
        return sendMessage(w->owner && find(w->owner) ? w->owner : w->parent, msg, mp1, mp2);
    }
    default: return 0;
    }
}

// --- Creating and destroying ------------------------------------------------------

Hwnd createWindow(const CreateParams& params)
{
    if (!params.className.empty() && params.className.front() == '#') {
        setLastError("createWindow: class \"" + std::string(params.className) + "\" is the layer's own");
        return kNoWindow;
    }
    return createWindowWith(params, nullptr);
}

// Destroy is sent while the children and the record still exist; then the children go, then the
// owned windows, and last the window's own traces and record. The destroying flag makes a nested
// call for the same window return true at once, which also ends circles of owners.
bool destroyWindow(Hwnd hwnd)
{
    Window* w = findOrError(hwnd, "destroyWindow");
    if (!w)
        return false;
    if (w->destroying)
        return true;
    w->destroying = true;
    callProc(*w, Msg::Destroy, 0, 0);
    w = find(hwnd);
    if (!w)
        return true;
    // A copy, since each child takes itself out of the parent's list as it goes.
    const std::vector<Hwnd> children = w->children;
    for (Hwnd c : children)
        if (find(c))
            destroyWindow(c);
    // By handle: destroying one owned window may take others with it.
    std::vector<Hwnd> owned;
    for (Window* o : allWindows())
        if (o->owner == hwnd)
            owned.push_back(o->handle);
    for (Hwnd o : owned)
        if (Window* ow = find(o); ow && !ow->destroying)
            destroyWindow(o);
    w = find(hwnd);
    if (!w)
        return true;
    State& s = state();
    const bool wasActive = s.active == hwnd;
    const Hwnd owner = w->owner;
    // Also drops a focus handle whose window no longer exists.
    if (s.focus && (s.focus == hwnd || !find(s.focus)))
        s.focus = kNoWindow;
    if (s.capture == hwnd)
        s.capture = kNoWindow;
    if (wasActive)
        s.active = kNoWindow;
    dropTimersFor(hwnd);
    dropMessagesFor(hwnd);
    if (w->frame)
        destroyFrameParts(*w);
    if (auto* list = childList(w->parent))
        list->erase(std::remove(list->begin(), list->end(), hwnd), list->end());
    QWidget* widget = w->widget;
    // The tag is removed before the widget goes, so that windowFromWidget cannot lead from a
    // widget awaiting deletion to this handle.
    w->widget = nullptr;
    if (widget)
        widget->setProperty("kestrelHwnd", QVariant());
    deleteWidget(widget);
    s.windows.erase(hwnd.value);
    // Runs after the record is erased, so the leaving window cannot be found as its own successor.
    // The owner was copied earlier because w is gone by now.
    if (wasActive)
        activateSuccessor(hwnd, owner);
    return true;
}

bool isWindow(Hwnd hwnd) { return find(hwnd) != nullptr; }

std::string className(Hwnd hwnd)
{
    Window* w = findOrError(hwnd, "className");
    return w ? w->className : std::string();
}

// --- Tree ----------------------------------------------------------------------

Hwnd parentWindow(Hwnd hwnd)
{
    Window* w = findOrError(hwnd, "parentWindow");
    return w ? w->parent : kNoWindow;
}

Hwnd ownerWindow(Hwnd hwnd)
{
    Window* w = findOrError(hwnd, "ownerWindow");
    return w ? w->owner : kNoWindow;
}

bool setOwner(Hwnd hwnd, Hwnd owner)
{
    Window* w = findOrError(hwnd, "setOwner");
    if (!w)
        return false;
    // kNoWindow is accepted and leaves the window without an owner.
    if (owner && !find(owner)) {
        setLastError("setOwner: no such owner window " + describe(owner));
        return false;
    }
    w->owner = owner;
    return true;
}

int windowId(Hwnd hwnd)
{
    // An unknown window gives 0, which is also the default id; only the error text tells them
    // apart.
    Window* w = findOrError(hwnd, "windowId");
    return w ? w->id : 0;
}

bool setWindowId(Hwnd hwnd, int id)
{
    Window* w = findOrError(hwnd, "setWindowId");
    if (w)
        w->id = id;
    return w != nullptr;
}

// Looks at direct children only, top of the z-order first, so of two children with the same id the
// upper one is found.
Hwnd windowFromId(Hwnd parent, int id)
{
    auto* list = childList(parent);
    if (!list) {
        setLastError("windowFromId: no such window " + describe(parent));
        return kNoWindow;
    }
    for (Hwnd c : *list)
        if (Window* w = find(c); w && w->id == id)
            return c;
    char buf[96];
    std::snprintf(buf, sizeof buf, "windowFromId: window %s has no child with id %d", describe(parent).c_str(), id);
    setLastError(buf);
    return kNoWindow;
}

// Returns a copy, so the caller may destroy windows while walking it. An unknown parent gives an
// empty list and sets no error.
std::vector<Hwnd> childWindows(Hwnd parent)
{
    auto* list = childList(parent);
    return list ? *list : std::vector<Hwnd>{};
}

// A window counts as a child of itself, and every existing window as a child of the desktop.
// Owners play no part.
bool isChildOf(Hwnd hwnd, Hwnd ancestor)
{
    if (ancestor == kDesktop)
        return find(hwnd) != nullptr;
    for (Window* w = find(hwnd); w; w = find(w->parent))
        if (w->handle == ancestor)
            return true;
    return false;
}

}  // namespace platform
