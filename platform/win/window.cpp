// Windows: the registry of window records behind the handles, classes,
// creation and destruction, the window tree, texts and words, visibility,
// enabling, focus, capture, activation, position and size in bottom-left
// coordinates, the update area and painting, and the system values.
#include "platform/win/window.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/core/cp437.h"
#include "platform/core/error.h"
#include "platform/gfx/surface_qt.h"
#include "platform/win/end_signals.h"
#include "platform/win/widget_host.h"
#include "platform/win/win_internal.h"

namespace platform {
namespace win {
namespace {

struct State {
    std::map<std::string, WindowClass, std::less<>> classes;
    std::unordered_map<std::uint32_t, std::unique_ptr<Window>> windows;
    std::uint32_t next = 2;
    std::uint64_t order = 0;
    Hwnd focus;
    Hwnd capture;
    Hwnd active;
    Pointer pointer = Pointer::Arrow;
    std::optional<Size> desktop;
    std::optional<Size> resolution;
    std::vector<Hwnd> desktopChildren;
};

State& state()
{
    static State s;
    return s;
}

std::string describe(Hwnd h)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%X", h.value);
    return buf;
}

void fail(const char* call, const std::string& why) { setLastError(std::string(call) + ": " + why); }

std::vector<Hwnd>* childList(Hwnd parent)
{
    if (parent == kDesktop) return &state().desktopChildren;
    Window* p = find(parent);
    return p ? &p->children : nullptr;
}


// No window is bigger than this many pels either way (a backing image of
// a size gone wrong would not fit in memory).
constexpr int kMaxWindowSize = 8192;
int clampSize(int v) { return std::clamp(v, 0, kMaxWindowSize); }

gfx::Rect toGfx(const Rect& r) { return {r.left, r.bottom, r.width(), r.height()}; }
Rect fromGfx(const gfx::Rect& r) { return {r.x, r.y, r.x + r.cx, r.y + r.cy}; }

void deleteWidget(QWidget* widget)
{
    if (!widget) return;
    widget->hide();
    // Qt may be inside an event of this very widget: let it finish first.
    widget->setParent(nullptr);
    widget->deleteLater();
}

void sendFocusChange(Hwnd from, Hwnd to)
{
    if (Window* o = find(from)) callProc(*o, Msg::SetFocus, mpFromHwnd(to), 0);
    if (Window* n = find(to)) callProc(*n, Msg::SetFocus, mpFromHwnd(from), 1);
}

Hwnd activationTarget(Hwnd top)
{
    Window* w = find(top);
    if (w && w->frame && w->frame->client) return w->frame->client;
    return top;
}

}  // namespace

Window* find(Hwnd hwnd)
{
    auto& ws = state().windows;
    auto it = ws.find(hwnd.value);
    return it == ws.end() ? nullptr : it->second.get();
}

Window* findOrError(Hwnd hwnd, const char* call)
{
    Window* w = find(hwnd);
    if (!w) fail(call, "no such window " + describe(hwnd));
    return w;
}

std::vector<Window*> allWindows()
{
    std::vector<Window*> out;
    for (auto& [id, w] : state().windows) out.push_back(w.get());
    std::sort(out.begin(), out.end(), [](Window* a, Window* b) { return a->order < b->order; });
    return out;
}

bool windowSystemUp() { return QApplication::instance() != nullptr; }

QWidget* parentWidgetFor(Hwnd parent)
{
    if (parent == kDesktop) return nullptr;
    Window* p = find(parent);
    return p ? p->widget : nullptr;
}

Hwnd topLevelOf(Hwnd h)
{
    Window* w = find(h);
    while (w && w->parent != kDesktop) w = find(w->parent);
    return w ? w->handle : kNoWindow;
}

int desktopHeight() { return desktopSize().cy; }

QWidget* topLevelWidgetOf(Hwnd hwnd)
{
    Window* w = find(topLevelOf(hwnd));
    if (!w) return nullptr;
    if (w->frame && w->frame->minimised && w->frame->icon) return w->frame->icon;
    return w->widget;
}

void placeWidget(Window& w)
{
    if (!w.widget) return;
    if (w.parent == kDesktop) {
        if (w.frame && w.frame->minimised) return;   // the frame's widget waits hidden at its restore place
        w.widget->setGeometry(w.pos.x, desktopHeight() - w.pos.y - w.pos.cy, w.pos.cx, w.pos.cy);
        return;
    }
    Window* p = find(w.parent);
    if (!p) return;
    if (p->frame && p->frame->minimised && w.handle == p->frame->client) {
        w.widget->setGeometry(0, 0, w.pos.cx, w.pos.cy);
        return;
    }
    w.widget->setGeometry(w.pos.x, p->pos.cy - w.pos.y - w.pos.cy, w.pos.cx, w.pos.cy);
}

void placeChildren(Window& w)
{
    for (Hwnd c : w.children)
        if (Window* cw = find(c)) placeWidget(*cw);
}

void setInvalid(Window& w, const gfx::Rect& r, bool erase)
{
    const gfx::Rect c = gfx::intersect(r, {0, 0, w.pos.cx, w.pos.cy});
    if (c.empty()) return;
    w.invalid = w.invalid ? gfx::unite(*w.invalid, c) : c;
    if (erase) w.needErase = true;
    if ((w.classStyles & kClassSyncPaint) && !w.painting && isWindowVisible(w.handle))
        callProc(w, Msg::Paint, 0, 0);
}

bool insideIcon(const Window& w)
{
    for (Window* p = find(w.parent); p; p = find(p->parent))
        if (p->frame) return p->frame->minimised && p->frame->client != w.handle;
    return false;
}

bool inputEnabled(Hwnd hwnd)
{
    for (Window* w = find(hwnd); w; w = find(w->parent))
        if (!w->enabled) return false;
    return find(hwnd) != nullptr;
}

void applyPos(Window& w, const WindowPos& pos, bool fromQt)
{
    const WindowPos old = w.pos;
    w.pos = pos;
    w.pos.cx = clampSize(w.pos.cx);
    w.pos.cy = clampSize(w.pos.cy);
    if (!fromQt) placeWidget(w);
    const Hwnd h = w.handle;
    const bool sized = old.cx != w.pos.cx || old.cy != w.pos.cy;
    if (sized) {
        if (w.surface) w.surface->resize(w.pos.cx, w.pos.cy);
        placeChildren(w);
        if (w.frame) layoutFrame(w);
        if (!find(h)) return;
        callProc(w, Msg::Size, mpFromShorts(std::uint16_t(old.cx), std::uint16_t(old.cy)),
                 mpFromShorts(std::uint16_t(w.pos.cx), std::uint16_t(w.pos.cy)));
        Window* again = find(h);
        if (!again) return;
        if (again->classStyles & kClassSizeRedraw) {
            setInvalid(*again, {0, 0, again->pos.cx, again->pos.cy}, true);
        } else {
            if (again->pos.cx > old.cx) setInvalid(*again, {old.cx, 0, again->pos.cx - old.cx, again->pos.cy}, true);
            // A window that paints at once may be gone after the first part.
            if ((again = find(h)) && again->pos.cy > old.cy)
                setInvalid(*again, {0, old.cy, again->pos.cx, again->pos.cy - old.cy}, true);
        }
    } else if (old.x != w.pos.x || old.y != w.pos.y) {
        callProc(w, Msg::Move, 0, 0);
    }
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
    s.windows.emplace(h.value, std::move(owned));
    childList(params.parent)->insert(childList(params.parent)->begin(), h);

    if (setup) setup(w);
    if (!w.widget && !w.frame && !w.menu) {
        w.surface = std::make_unique<gfx::Surface>(w.pos.cx, w.pos.cy);
        w.surface->setTouchedHandler([h](const gfx::Rect& r) {
            Window* ww = find(h);
            if (ww && ww->widget && !ww->hosted) ww->widget->update(r.x, ww->pos.cy - r.y - r.cy, r.cx, r.cy);
        });
        if (windowSystemUp()) w.widget = createWindowWidget(w, parentWidgetFor(params.parent));
    }
    if (w.widget) {
        placeWidget(w);
        w.widget->setEnabled(true);
    }

    if (callProc(w, Msg::Create, mpFromPointer(params.createData), 0) == 1) {
        destroyWindow(h);
        fail("createWindow", "the window of class \"" + std::string(params.className) + "\" refused creation");
        return kNoWindow;
    }
    Window* again = find(h);
    if (!again) {
        fail("createWindow", "the window was destroyed while being created");
        return kNoWindow;
    }
    if (again->pos.cx || again->pos.cy)
        callProc(*again, Msg::Size, 0, mpFromShorts(std::uint16_t(again->pos.cx), std::uint16_t(again->pos.cy)));
    again = find(h);
    if (!again) return kNoWindow;
    if (again->visible) {
        setInvalid(*again, {0, 0, again->pos.cx, again->pos.cy}, true);
        // A window that paints at once may destroy itself while painting.
        again = find(h);
        if (!again) {
            fail("createWindow", "the window was destroyed while it first painted");
            return kNoWindow;
        }
        if (again->widget && !(again->frame && again->frame->minimised) && !insideIcon(*again)) again->widget->show();
    }
    return h;
}

void registerInternalClass(std::string_view name, WindowProc proc)
{
    State& s = state();
    if (s.classes.find(name) != s.classes.end()) return;
    s.classes.emplace(std::string(name), WindowClass{std::string(name), std::move(proc), 0, 0});
}



}  // namespace win

using namespace win;

// --- Start ---------------------------------------------------------------------

bool initWindowSystem(int& argc, char** argv)
{
    if (QApplication::instance()) return true;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    const QByteArray platformName = qgetenv("QT_QPA_PLATFORM");
    if (platformName.startsWith("xcb") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        setLastError("initWindowSystem: no X display (DISPLAY is not set)");
        return false;
    }
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    static int s_argc = argc;
    auto* app = new QApplication(s_argc, argv);
    app->setQuitOnLastWindowClosed(false);
    QObject::connect(app, &QGuiApplication::commitDataRequest, app,
                     [](QSessionManager&) { runInProgram([] { sendSaveApplication(); }); });
    // SIGTERM, SIGINT and SIGHUP end the program in order (save, then Quit).
    if (!watchEndSignals()) qWarning("%s", takeLastError().value_or("cannot watch the end signals").c_str());
    return true;
}

bool windowSystemRunning() { return windowSystemUp(); }

void resetWindows()
{
    State& s = state();
    // By handle, and again for windows made while others were destroyed
    // (a Destroy may make new ones); one window may take others with it.
    for (int round = 0; round < 8 && !s.windows.empty(); ++round) {
        const std::vector<Hwnd> tops = s.desktopChildren;
        for (Hwnd h : tops)
            if (find(h)) destroyWindow(h);
        std::vector<Hwnd> rest;
        for (Window* w : allWindows()) rest.push_back(w->handle);
        for (Hwnd h : rest)
            if (find(h)) destroyWindow(h);
    }
    s.focus = s.capture = s.active = kNoWindow;
    resetTimers();
    resetQueue();
    if (s.pointer != Pointer::Arrow) setPointer(Pointer::Arrow);
    if (QApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// --- Classes -------------------------------------------------------------------

bool registerClass(std::string_view name, WindowProc proc, std::uint32_t classStyles, int windowWords)
{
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
    case Msg::Close:
        postQuitMessage();
        return 0;
    case Msg::SysCommand:
        if (Hwnd f = frameOf(hwnd)) deliverSysCommand(f, static_cast<SysCommand>(shortLow(mp1)));
        return 0;
    case Msg::Char: {
        // Keys a control does not use go up to its owner, as far as the client.
        Window* w = find(hwnd);
        if (!w || w->frame || w->parent == kDesktop) return 0;
        Window* p = find(w->parent);
        if (!p || p->frame) return 0;
        return sendMessage(w->owner && find(w->owner) ? w->owner : w->parent, msg, mp1, mp2);
    }
    default:
        return 0;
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

bool destroyWindow(Hwnd hwnd)
{
    Window* w = findOrError(hwnd, "destroyWindow");
    if (!w) return false;
    if (w->destroying) return true;
    w->destroying = true;
    callProc(*w, Msg::Destroy, 0, 0);
    w = find(hwnd);
    if (!w) return true;
    const std::vector<Hwnd> children = w->children;
    for (Hwnd c : children)
        if (find(c)) destroyWindow(c);
    // By handle: destroying one owned window may take others with it.
    std::vector<Hwnd> owned;
    for (Window* o : allWindows())
        if (o->owner == hwnd) owned.push_back(o->handle);
    for (Hwnd o : owned)
        if (Window* ow = find(o); ow && !ow->destroying) destroyWindow(o);
    w = find(hwnd);
    if (!w) return true;
    State& s = state();
    const bool wasActive = s.active == hwnd;
    const Hwnd owner = w->owner;
    if (s.focus && (s.focus == hwnd || !find(s.focus))) s.focus = kNoWindow;
    if (s.capture == hwnd) s.capture = kNoWindow;
    if (wasActive) s.active = kNoWindow;
    dropTimersFor(hwnd);
    dropMessagesFor(hwnd);
    if (w->frame) destroyFrameParts(*w);
    if (auto* list = childList(w->parent)) list->erase(std::remove(list->begin(), list->end(), hwnd), list->end());
    QWidget* widget = w->widget;
    w->widget = nullptr;
    if (widget) widget->setProperty("kestrelHwnd", QVariant());
    deleteWidget(widget);
    s.windows.erase(hwnd.value);
    if (wasActive) activateSuccessor(hwnd, owner);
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
    if (!w) return false;
    if (owner && !find(owner)) {
        setLastError("setOwner: no such owner window " + describe(owner));
        return false;
    }
    w->owner = owner;
    return true;
}

int windowId(Hwnd hwnd)
{
    Window* w = findOrError(hwnd, "windowId");
    return w ? w->id : 0;
}

bool setWindowId(Hwnd hwnd, int id)
{
    Window* w = findOrError(hwnd, "setWindowId");
    if (w) w->id = id;
    return w != nullptr;
}

Hwnd windowFromId(Hwnd parent, int id)
{
    auto* list = childList(parent);
    if (!list) {
        setLastError("windowFromId: no such window " + describe(parent));
        return kNoWindow;
    }
    for (Hwnd c : *list)
        if (Window* w = find(c); w && w->id == id) return c;
    char buf[96];
    std::snprintf(buf, sizeof buf, "windowFromId: window %s has no child with id %d", describe(parent).c_str(), id);
    setLastError(buf);
    return kNoWindow;
}

std::vector<Hwnd> childWindows(Hwnd parent)
{
    auto* list = childList(parent);
    return list ? *list : std::vector<Hwnd>{};
}

bool isChildOf(Hwnd hwnd, Hwnd ancestor)
{
    if (ancestor == kDesktop) return find(hwnd) != nullptr;
    for (Window* w = find(hwnd); w; w = find(w->parent))
        if (w->handle == ancestor) return true;
    return false;
}

// --- Texts and words -------------------------------------------------------------

namespace {

HostedTextHook& hostedTextHook()
{
    static HostedTextHook hook;
    return hook;
}

}  // namespace

void setHostedTextHook(HostedTextHook hook) { hostedTextHook() = std::move(hook); }

bool setWindowText(Hwnd hwnd, std::string_view text)
{
    Window* w = findOrError(hwnd, "setWindowText");
    if (!w) return false;
    w->text = std::string(text);
    if (w->frame) repaintFrame(*w);
    if (w->hosted && !w->showingText && hostedTextHook()) {
        // The widget may store back what it holds (and the hook may destroy
        // the window): the text is passed as a copy, the window found again.
        const std::string shown = w->text;
        w->showingText = true;
        hostedTextHook()(hwnd, shown);
        if (Window* again = find(hwnd)) again->showingText = false;
    }
    return true;
}

std::string windowText(Hwnd hwnd)
{
    Window* w = findOrError(hwnd, "windowText");
    return w ? w->text : std::string();
}

bool setWindowWord(Hwnd hwnd, int index, std::intptr_t value)
{
    Window* w = findOrError(hwnd, "setWindowWord");
    if (!w) return false;
    if (index == kWindowUserWord) {
        w->userWord = value;
        return true;
    }
    if (index < 0 || std::size_t(index) >= w->words.size()) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "setWindowWord: index %d outside the %zu words of the class", index, w->words.size());
        setLastError(buf);
        return false;
    }
    w->words[std::size_t(index)] = value;
    return true;
}

std::intptr_t windowWord(Hwnd hwnd, int index)
{
    Window* w = findOrError(hwnd, "windowWord");
    if (!w) return 0;
    if (index == kWindowUserWord) return w->userWord;
    if (index < 0 || std::size_t(index) >= w->words.size()) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "windowWord: index %d outside the %zu words of the class", index, w->words.size());
        setLastError(buf);
        return 0;
    }
    return w->words[std::size_t(index)];
}

WindowProc subclassWindow(Hwnd hwnd, WindowProc proc)
{
    Window* w = findOrError(hwnd, "subclassWindow");
    if (!w || !proc) return {};
    std::swap(w->proc, proc);
    return proc;
}

WindowProc windowProc(Hwnd hwnd)
{
    Window* w = findOrError(hwnd, "windowProc");
    return w ? w->proc : WindowProc{};
}

// --- Visibility, enabling, focus, capture ----------------------------------------

namespace {
void invalidateTree(Window& w)
{
    // A window that paints at once may destroy itself or its children.
    const Hwnd h = w.handle;
    setInvalid(w, {0, 0, w.pos.cx, w.pos.cy}, true);
    Window* again = find(h);
    if (!again) return;
    const std::vector<Hwnd> children = again->children;
    for (Hwnd c : children)
        if (Window* cw = find(c); cw && cw->visible) invalidateTree(*cw);
}
}  // namespace

bool showWindow(Hwnd hwnd, bool show)
{
    Window* w = findOrError(hwnd, "showWindow");
    if (!w) return false;
    if (w->visible == show) return true;
    w->visible = show;
    if (w->frame && w->frame->minimised) {
        if (w->frame->icon) w->frame->icon->setVisible(show);
    } else if (w->widget) {
        w->widget->setVisible(show && !insideIcon(*w));
    }
    callProc(*w, Msg::Show, mpFromBool(show), 0);
    if (Window* again = find(hwnd); again && show) invalidateTree(*again);
    if (!show && find(hwnd)) {
        State& s = state();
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
    if (!w) return false;
    for (; w; w = find(w->parent))
        if (!w->visible) return false;
    return true;
}

bool enableWindow(Hwnd hwnd, bool enable)
{
    Window* w = findOrError(hwnd, "enableWindow");
    if (!w) return false;
    if (w->enabled == enable) return true;
    w->enabled = enable;
    if (w->hosted && w->widget) w->widget->setEnabled(enable);
    callProc(*w, Msg::Enable, mpFromBool(enable), 0);
    return true;
}

bool isWindowEnabled(Hwnd hwnd)
{
    Window* w = find(hwnd);
    return w && w->enabled;
}

namespace win {
namespace {

// Makes `top` the active top-level window: Activate (0) to the old one and
// its client, Activate (1) to the new one and its client.
void activate(Hwnd top)
{
    State& s = state();
    if (top == s.active) return;
    const Hwnd old = s.active;
    s.active = top;
    if (Window* o = find(old)) {
        if (o->frame && s.focus && isChildOf(s.focus, old)) o->frame->lastFocus = s.focus;
        callProc(*o, Msg::Activate, 0, mpFromHwnd(top));
        if (Window* oc = find(activationTarget(old)); oc && oc->handle != old) callProc(*oc, Msg::Activate, 0, mpFromHwnd(top));
        if (Window* again = find(old); again && again->frame) repaintFrame(*again);
    }
    if (Window* n = find(top)) {
        callProc(*n, Msg::Activate, 1, mpFromHwnd(old));
        if (Window* nc = find(activationTarget(top)); nc && nc->handle != top) callProc(*nc, Msg::Activate, 1, mpFromHwnd(old));
        if (Window* again = find(top); again && again->frame) repaintFrame(*again);
    }
    if (QWidget* tw = topLevelWidgetOf(top); tw && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        tw->raise();
        tw->activateWindow();
    }
}

}  // namespace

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
        if (s.focus && isChildOf(s.focus, leaving)) setFocus(kNoWindow);
        activate(kNoWindow);
    }
}

}  // namespace win

bool setFocus(Hwnd hwnd)
{
    State& s = state();
    if (hwnd && !findOrError(hwnd, "setFocus")) return false;
    if (hwnd == s.focus) return true;
    // Taking the focus activates the window's top-level window.
    if (hwnd) {
        activate(topLevelOf(hwnd));
        if (!find(hwnd)) {
            fail("setFocus", "the window was destroyed while it was being activated");
            return false;
        }
        if (hwnd == s.focus) return true;
    }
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
    if (hwnd && !findOrError(hwnd, "setCapture")) return false;
    state().capture = hwnd;
    return true;
}

Hwnd captureWindow() { return state().capture; }

bool setActiveWindow(Hwnd hwnd)
{
    Window* w = findOrError(hwnd, "setActiveWindow");
    if (!w) return false;
    const Hwnd top = topLevelOf(hwnd);
    State& s = state();
    if (top == s.active) return true;
    Window* t = find(top);
    if (s.focus && isChildOf(s.focus, top)) {
        activate(top);
        return true;
    }
    Hwnd focus = activationTarget(top);
    if (t && t->frame && t->frame->lastFocus && isChildOf(t->frame->lastFocus, top)) focus = t->frame->lastFocus;
    // setFocus activates the top-level window on its way.
    return setFocus(focus);
}

Hwnd activeWindow() { return state().active; }

// --- Position and size -------------------------------------------------------------

bool setWindowPos(Hwnd hwnd, Hwnd behind, int x, int y, int cx, int cy, std::uint32_t flags)
{
    Window* w = findOrError(hwnd, "setWindowPos");
    if (!w) return false;
    const bool minimising = (flags & kSwpMinimise) && w->frame;
    if ((flags & kSwpRestore) && w->frame && w->frame->minimised) restoreWindow(hwnd);
    if (!(w = find(hwnd))) return false;
    if (w->frame && w->frame->minimised && !minimising) {
        // An icon moves; the size is the one it will get back when restored.
        if (flags & kSwpSize) {
            w->pos.cx = std::max(0, cx);
            w->pos.cy = std::max(0, cy);
        }
        if (flags & kSwpMove) setIconPosition(hwnd, {x, y});
    } else if (flags & (kSwpMove | kSwpSize)) {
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
    if (!(w = find(hwnd))) return false;
    if (flags & kSwpZOrder) {
        if (auto* list = childList(w->parent)) {
            list->erase(std::remove(list->begin(), list->end(), hwnd), list->end());
            QWidget* widget = w->frame && w->frame->minimised ? topLevelWidgetOf(hwnd) : w->widget;
            // The offscreen platform (tests) cannot order top-level windows.
            if (widget && widget->isWindow() && QGuiApplication::platformName() == QLatin1String("offscreen"))
                widget = nullptr;
            if (behind == kZBottom) {
                list->push_back(hwnd);
                if (widget) widget->lower();
            } else if (behind == kZTop || !find(behind)) {
                list->insert(list->begin(), hwnd);
                if (widget) widget->raise();
            } else {
                auto at = std::find(list->begin(), list->end(), behind);
                list->insert(at == list->end() ? list->end() : at + 1, hwnd);
                if (Window* b = find(behind); widget && b && b->widget) widget->stackUnder(b->widget);
            }
        }
    }
    if (minimising) minimiseWindow(hwnd);
    if (flags & kSwpHide) showWindow(hwnd, false);
    if (flags & kSwpShow) showWindow(hwnd, true);
    if ((flags & kSwpActivate) && find(hwnd)) setActiveWindow(hwnd);
    return find(hwnd) != nullptr;
}

std::optional<WindowPos> windowPos(Hwnd hwnd)
{
    if (hwnd == kDesktop) {
        const Size d = desktopSize();
        return WindowPos{0, 0, d.cx, d.cy};
    }
    Window* w = findOrError(hwnd, "windowPos");
    if (!w) return std::nullopt;
    if (w->frame && w->frame->minimised) {
        const Size icon = iconSize();
        return WindowPos{w->frame->iconPos.x, w->frame->iconPos.y, icon.cx, icon.cy};
    }
    return w->pos;
}

std::optional<Rect> windowRect(Hwnd hwnd)
{
    auto p = windowPos(hwnd);
    if (!p) return std::nullopt;
    return Rect{0, 0, p->cx, p->cy};
}

namespace {
std::optional<Point> originOf(Hwnd h)
{
    if (h == kDesktop) return Point{0, 0};
    Window* w = find(h);
    if (!w) return std::nullopt;
    if (w->frame && w->frame->minimised) return w->frame->iconPos;
    if (w->parent == kDesktop) return Point{w->pos.x, w->pos.y};
    Window* p = find(w->parent);
    if (p && p->frame && p->frame->minimised && p->frame->client == h) return p->frame->iconPos;
    auto o = originOf(w->parent);
    if (!o) return std::nullopt;
    return Point{o->x + w->pos.x, o->y + w->pos.y};
}

Hwnd deepestAt(Hwnd parent, Point p)
{
    for (Hwnd c : childWindows(parent)) {
        Window* w = find(c);
        if (!w || !w->visible || w->menu) continue;
        auto pos = windowPos(c);
        if (!pos) continue;
        if (p.x >= pos->x && p.x < pos->x + pos->cx && p.y >= pos->y && p.y < pos->y + pos->cy) {
            if (w->frame && w->frame->minimised) return w->frame->client ? w->frame->client : c;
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
    return Point{p.x + a->x - b->x, p.y + a->y - b->y};
}

Hwnd windowFromPoint(Point desktopPoint) { return deepestAt(kDesktop, desktopPoint); }

// --- Painting --------------------------------------------------------------------

bool invalidateRect(Hwnd hwnd, const std::optional<Rect>& rect, bool children)
{
    Window* w = findOrError(hwnd, "invalidateRect");
    if (!w) return false;
    if (w->surface || !w->frame) {
        setInvalid(*w, rect ? toGfx(*rect) : gfx::Rect{0, 0, w->pos.cx, w->pos.cy}, false);
        // A window that paints at once may destroy itself while painting.
        if (!(w = find(hwnd))) return true;
    }
    if (children || w->frame) {
        const std::vector<Hwnd> list = w->children;
        for (Hwnd c : list) {
            Window* cw = find(c);
            if (!cw || cw->menu) continue;
            std::optional<Rect> inner;
            if (rect) inner = Rect{rect->left - cw->pos.x, rect->bottom - cw->pos.y, rect->right - cw->pos.x, rect->top - cw->pos.y};
            invalidateRect(c, inner, children);
        }
    }
    if (Window* again = find(hwnd); again && again->frame) repaintFrame(*again);
    return true;
}

bool validateRect(Hwnd hwnd, const std::optional<Rect>& rect)
{
    Window* w = findOrError(hwnd, "validateRect");
    if (!w) return false;
    if (!rect || !w->invalid) {
        w->invalid.reset();
        w->needErase = false;
        return true;
    }
    // The update area is kept as one rectangle: validating all of it clears it.
    const gfx::Rect v = toGfx(*rect);
    if (gfx::intersect(*w->invalid, v) == *w->invalid) {
        w->invalid.reset();
        w->needErase = false;
    }
    return true;
}

Rect updateRect(Hwnd hwnd)
{
    Window* w = find(hwnd);
    if (!w || !w->invalid) return {};
    return fromGfx(*w->invalid);
}

Rect beginPaint(Hwnd hwnd)
{
    Window* w = findOrError(hwnd, "beginPaint");
    if (!w) return {};
    w->painting = true;
    w->paintedThisDispatch = true;
    // Painting takes the update area: what is invalidated while painting
    // is painted next time.
    Rect r = w->invalid ? fromGfx(*w->invalid) : Rect{};
    const bool erase = w->needErase;
    w->invalid.reset();
    w->needErase = false;
    if (erase && !r.empty()) {
        if (callProc(*w, Msg::EraseBackground, 0, mpFromPointer(&r)) != 0) {
            if (Window* again = find(hwnd); again && again->surface) again->surface->fillRect(toGfx(r), gfx::colour::kWhite);
        }
    }
    return r;
}

bool endPaint(Hwnd hwnd)
{
    Window* w = findOrError(hwnd, "endPaint");
    if (!w) return false;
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
    if (!w) return false;
    if (w->invalid && !w->painting && isWindowVisible(hwnd)) {
        w->paintedThisDispatch = false;
        callProc(*w, Msg::Paint, 0, 0);
        if (Window* again = find(hwnd); again && !again->paintedThisDispatch) again->invalid.reset();
    }
    return true;
}

gfx::Surface* windowSurface(Hwnd hwnd)
{
    Window* w = find(hwnd);
    return w ? w->surface.get() : nullptr;
}

// --- System values ------------------------------------------------------------------

Size desktopSize()
{
    State& s = state();
    if (s.desktop) return *s.desktop;
    if (QGuiApplication::instance()) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect g = screen->geometry();
            return {g.width(), g.height()};
        }
    }
    return {640, 480};
}

Size screenResolution()
{
    State& s = state();
    if (s.resolution) return *s.resolution;
    if (QGuiApplication::instance()) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            // Pels are logical pixels: a scaled screen has fewer of them per metre.
            const double ratio = std::max(1.0, screen->devicePixelRatio());
            const int x = int(screen->physicalDotsPerInchX() / ratio * 10000.0 / 254.0 + 0.5);
            const int y = int(screen->physicalDotsPerInchY() / ratio * 10000.0 / 254.0 + 0.5);
            if (x > 0 && y > 0) return {x, y};
        }
    }
    return {3780, 3780};
}

Size iconSize() { return {32, 32}; }

int cursorBlinkMilliseconds()
{
    int flash = QApplication::instance() ? QApplication::cursorFlashTime() : 1000;
    if (flash <= 0) flash = 1000;
    return std::max(100, flash / 2);
}

int doubleClickMilliseconds() { return QApplication::instance() ? QApplication::doubleClickInterval() : 400; }

void overrideDesktop(Size desktop, Size resolution)
{
    state().desktop = desktop;
    state().resolution = resolution;
}

Pointer setPointer(Pointer pointer)
{
    State& s = state();
    const Pointer old = s.pointer;
    s.pointer = pointer;
    if (QGuiApplication::instance()) {
        Qt::CursorShape shape = Qt::ArrowCursor;
        switch (pointer) {
        case Pointer::Arrow: shape = Qt::ArrowCursor; break;
        case Pointer::Wait: shape = Qt::WaitCursor; break;
        case Pointer::Text: shape = Qt::IBeamCursor; break;
        case Pointer::Move: shape = Qt::SizeAllCursor; break;
        }
        if (pointer == Pointer::Arrow) {
            while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
        } else if (QGuiApplication::overrideCursor()) {
            QGuiApplication::changeOverrideCursor(QCursor(shape));
        } else {
            QGuiApplication::setOverrideCursor(QCursor(shape));
        }
    }
    return old;
}

Pointer queryPointer() { return state().pointer; }

}  // namespace platform
