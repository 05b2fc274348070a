// Standard frames: creation with client, menu bar, system menu and
// accelerators, the frame metrics and calcFrameRect, the frame's own
// procedure, its system commands, and the switch-list entry. Minimising
// to a desktop icon is frame_icon.cpp's.
#include "platform/win/frame.h"

#include <QWidget>
#include <QWindow>

#include <algorithm>

#include "platform/core/cp437.h"
#include "platform/core/error.h"
#include "platform/gfx/font.h"
#include "platform/os/icon_places.h"
#include "platform/win/menu.h"
#include "platform/win/widget_host.h"
#include "platform/win/win_internal.h"
#include "platform/win/window.h"

namespace platform {
namespace win {
namespace {

// Builds a standard frame as a desktop window carrying FrameData, with its client, menus and
// scroll bars as separate windows whose handles are kept there. createStdWindow checks the
// resources, makes the parts and shows the frame last; frameMetrics and calcFrameRect give the
// geometry that layoutFrame applies. frameProc hands program messages to the client and system
// commands to deliverSysCommand. Creating, placing or messaging a window can run other code that
// destroys the frame, so handles are kept across such calls and the Window pointer is looked up
// again afterwards.
constexpr const char* kFrameClass = "#frame";
constexpr const char* kMenuClass = "#menu";

// Pels of the frame's parts.
constexpr int kSizeBorder = 4;
constexpr int kDialogBorder = 3;
constexpr int kThinBorder = 1;
constexpr int kTitleHeight = 20;
constexpr int kMenuBarHeight = 20;
constexpr int kScrollBarSize = 16;

// The system menu's own items, in their order.
struct SysItem {
    SysCommand command;
    const char* text;
};
constexpr SysItem kSysItems[] = {
    {SysCommand::Restore, "~Restore\tAlt+F5"}, {SysCommand::Move, "~Move\tAlt+F7"},
    {SysCommand::Size, "~Size\tAlt+F8"},       {SysCommand::Minimise, "Mi~nimize\tAlt+F9"},
    {SysCommand::Close, "~Close\tAlt+F4"},
};

// A frame with neither a sizing border nor a minimise button gets Restore, Move, a separator and
// Close.
std::vector<MenuItem> systemMenuItems(std::uint32_t flags)
{
    std::vector<MenuItem> items;
    for (const SysItem& s : kSysItems) {
        if (s.command == SysCommand::Size && !(flags & kFrameSizeBorder))
            continue;
        if (s.command == SysCommand::Minimise && !(flags & kFrameMinButton))
            continue;
        if (s.command == SysCommand::Close) {
            MenuItem separator;
            separator.separator = true;
            items.push_back(separator);
        }
        MenuItem item;
        // The command's value doubles as the item id; frameProc casts the number in SysCommand's
        // mp1 back to the same enum.
        item.id = static_cast<int>(s.command);
        item.text = s.text;
        // A new frame is not minimised, so there is nothing to restore yet.
        item.enabled = s.command != SysCommand::Restore;
        items.push_back(item);
    }
    return items;
}

// Takes the items by value, so each frame's menu has its own copy and changing it leaves the menu
// resource as loaded.
Hwnd createMenuWindow(Hwnd frame, int id, bool system, std::vector<MenuItem> items)
{
    CreateParams p;
    p.parent = frame;
    p.className = kMenuClass;
    p.id = id;
    return createWindowWith(p, [&](Window& w) {
        w.menu = std::make_unique<MenuData>();
        w.menu->frame = frame;
        w.menu->system = system;
        w.menu->items = std::move(items);
    });
}

}  // namespace

std::string iconTitle(const Window& frame)
{
    if (!frame.frame)
        return {};
    // A switch-list title wins over the window's text.
    std::string_view title = frame.frame->switchTitle.empty() ? frame.text : frame.frame->switchTitle;
    // The program's own part of "Kestrel: Calculator".
    if (const auto colon = title.find(": "); colon != std::string_view::npos)
        title.remove_prefix(colon + 2);
    while (!title.empty() && title.front() == ' ')
        title.remove_prefix(1);
    while (!title.empty() && title.back() == ' ')
        title.remove_suffix(1);
    // Cut after trimming, so leading spaces do not use up the label. The title is in code page
    // 437, one byte a character, so the cut cannot split one.
    return std::string(title.substr(0, kIconLabelChars));
}

// The wider of icon and label sets the width, and the icon is centred in it: an icon 32 wide over
// a label 84 wide gives width 84 and iconLeft 26. An empty title has no label width, not even the
// 4 pels of padding.
IconLayout iconLayout(const Window& frame)
{
    const Size icon = iconSize();
    IconLayout l;
    l.labelWidth = int(iconTitle(frame).size()) * gfx::kCellWidth + (iconTitle(frame).empty() ? 0 : 4);
    l.width = std::max(icon.cx, l.labelWidth);
    l.iconLeft = (l.width - icon.cx) / 2;
    return l;
}

// The border flags do not add up: the sizing border wins over the dialog border, and that over the
// thin one. Title bar, system menu and minimise button share one title strip, so any of them alone
// reserves its full height.
FrameMetrics frameMetrics(std::uint32_t flags)
{
    FrameMetrics m;
    if (flags & kFrameSizeBorder)
        m.border = kSizeBorder;
    else if (flags & kFrameDlgBorder)
        m.border = kDialogBorder;
    else if (flags & kFrameBorder)
        m.border = kThinBorder;
    if (flags & (kFrameTitleBar | kFrameSysMenu | kFrameMinButton))
        m.title = kTitleHeight;
    if (flags & kFrameMenu)
        m.menuBar = kMenuBarHeight;
    if (flags & kFrameVertScroll)
        m.vertScroll = kScrollBarSize;
    if (flags & kFrameHorzScroll)
        m.horzScroll = kScrollBarSize;
    return m;
}

// Places the scroll bars and the client inside the frame, with y counted upwards from the lower
// edge. For a 200 by 100 frame with sizing border, title, menu and both bars, the client is 176 by
// 36 at (4, 20), the vertical bar 16 by 36 at (180, 20) and the horizontal bar 176 by 16 at (4,
// 4).
void layoutFrame(Window& frame)
{
    if (!frame.frame)
        return;
    // A minimised frame shows only its icon, so its parts keep their places.
    if (frame.frame->minimised) {
        repaintFrame(frame);
        return;
    }
    // Kept because the reference passed in must not be used once applyPos has run; from there on
    // the frame is found through this handle.
    const Hwnd h = frame.handle;
    const Rect r = calcFrameRect(frame.frame->flags, Rect{0, 0, frame.pos.cx, frame.pos.cy}, true);
    const FrameMetrics m = frameMetrics(frame.frame->flags);
    // A frame smaller than its own borders gives a negative inner size; the parts then get 0.
    const int cx = std::max(0, r.width()), cy = std::max(0, r.height());
    if (Window* v = find(frame.frame->vertScroll))
        applyPos(*v, WindowPos{r.left + cx, r.bottom, m.vertScroll, cy}, false);
    if (Window* f = find(h); f && f->frame) {
        if (Window* hs = find(f->frame->horzScroll))
            applyPos(*hs, WindowPos{r.left, r.bottom - m.horzScroll, cx, m.horzScroll}, false);
    }
    Window* f = find(h);
    if (!f || !f->frame)
        return;
    if (Window* c = find(f->frame->client))
        applyPos(*c, WindowPos{r.left, r.bottom, cx, cy}, false);
    if ((f = find(h)))
        repaintFrame(*f);
}

// The client's answer is returned as the frame's own. A frame without a client falls back to the
// default for these messages.
MResult frameProc(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    const Hwnd client = frameClient(hwnd);
    switch (msg) {
    case Msg::Close:
    case Msg::Command:
    case Msg::Help:
    case Msg::SaveApplication:
    case Msg::Char: return client ? sendMessage(client, msg, mp1, mp2) : defaultWindowProc(hwnd, msg, mp1, mp2);
    case Msg::SysCommand: deliverSysCommand(hwnd, static_cast<SysCommand>(shortLow(mp1))); return 0;
    default: return defaultWindowProc(hwnd, msg, mp1, mp2);
    }
}

MResult menuProc(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2) { return defaultWindowProc(hwnd, msg, mp1, mp2); }

// createStdWindow uses these two classes for the frame and its menus, so they have to be
// registered before the first frame is made.
void ensureInternalClasses()
{
    registerInternalClass(kFrameClass, frameProc);
    registerInternalClass(kMenuClass, menuProc);
}

// Frees what a frame holds beside its windows: its place among the desktop icons, menu tracking
// and the icon widget. A window that is not a frame is left alone.
void destroyFrameParts(Window& w)
{
    if (!w.frame)
        return;
    if (w.frame->minimised)
        icon_places::release(w.handle.value);
    forgetMenuTracking(w.handle);
    if (QWidget* icon = w.frame->icon) {
        // Cleared first, so nothing that runs while the icon is hidden can reach it through the
        // frame. deleteLater puts the deletion off until Qt's event loop, as the call may come
        // from one of the icon's own events.
        w.frame->icon = nullptr;
        icon->hide();
        icon->deleteLater();
    }
}

void deliverSysCommand(Hwnd frame, SysCommand command)
{
    Window* f = find(frame);
    if (!f || !f->frame)
        return;
    switch (command) {
    // Posted, not sent, so the command returns before the client acts on Close and perhaps
    // destroys the frame. It goes straight to the client, where frameProc would have passed it
    // anyway.
    case SysCommand::Close: postMessage(f->frame->client ? f->frame->client : frame, Msg::Close); break;
    case SysCommand::Minimise:
        // Checked here as well as in the menu, since a SysCommand message can reach a frame whose
        // menu lacks the item.
        if (f->frame->flags & kFrameMinButton)
            minimiseWindow(frame);
        break;
    case SysCommand::Restore: restoreWindow(frame); break;
    case SysCommand::Move: startFrameMove(frame); break;
    case SysCommand::Size:
        // The window manager does the resizing, from the lower right corner. That needs a native
        // window, which a widget not yet shown may lack.
        if ((f->frame->flags & kFrameSizeBorder) && f->widget && f->widget->windowHandle())
            f->widget->windowHandle()->startSystemResize(Qt::RightEdge | Qt::BottomEdge);
        break;
    case SysCommand::TaskManager: break;
    }
}

}  // namespace win

using namespace win;

namespace {

// The maker is built on first use, so it can be set even while other files' static objects are
// being constructed.
FrameScrollBarMaker& scrollBarMaker()
{
    static FrameScrollBarMaker maker;
    return maker;
}

}  // namespace

// With an empty maker, createStdWindow fails for a frame that asks for scroll bars.
void setFrameScrollBarMaker(FrameScrollBarMaker maker) { scrollBarMaker() = std::move(maker); }

// Class, menu and accelerators are checked before any window exists, so those failures have
// nothing to undo. Later, a client or scroll bar that cannot be made takes the frame down with it.
// Failure gives an empty StdWindow.
StdWindow createStdWindow(const StdWindowParams& params)
{
    if (!params.clientClass.empty() && !classRegistered(params.clientClass)) {
        setLastError("createStdWindow: class \"" + std::string(params.clientClass) + "\" is not registered");
        return {};
    }
    const std::vector<MenuItem>* menu = nullptr;
    if (params.frameFlags & kFrameMenu) {
        menu = menuResource(params.resourceId);
        if (!menu) {
            setLastError("createStdWindow: no menu " + std::to_string(params.resourceId) +
                         " in the program's resources");
            return {};
        }
    }
    const std::vector<Accelerator>* accels = nullptr;
    if (params.frameFlags & kFrameAccelTable) {
        accels = acceleratorResource(params.resourceId);
        if (!accels) {
            setLastError("createStdWindow: no accelerator table " + std::to_string(params.resourceId) +
                         " in the program's resources");
            return {};
        }
    }
    CreateParams p;
    p.parent = kDesktop;
    p.className = kFrameClass;
    p.text = params.title;
    // Held back until the end, so the frame does not appear half built.
    p.style = params.frameStyle & ~kStyleVisible;
    p.owner = params.owner;
    // The frame data is attached while the window is being created. Without a running window
    // system the frame gets no widget and exists as data only, which is why later code tests
    // widget.
    const Hwnd frame = createWindowWith(p, [&](Window& w) {
        w.frame = std::make_unique<FrameData>();
        w.frame->flags = params.frameFlags;
        if (windowSystemUp())
            w.widget = createFrameWidget(w);
    });
    if (!frame)
        return {};
    Window* f = find(frame);
    if (params.frameFlags & kFrameSysMenu)
        f->frame->sysMenu = createMenuWindow(frame, kFrameSysMenuId, true, systemMenuItems(params.frameFlags));
    if (menu)
        f->frame->menu = createMenuWindow(frame, kFrameMenuId, false, *menu);
    // Copied, so the frame does not depend on the loaded resource.
    if (accels)
        f->frame->accelerators = *accels;
    if (!params.clientClass.empty()) {
        CreateParams c;
        c.parent = frame;
        c.className = params.clientClass;
        c.style = params.clientStyle | kStyleVisible;
        c.id = kFrameClientId;
        c.createData = params.createData;
        // An empty rectangle is enough to get the client's corner: with a sizing border and a
        // horizontal scroll bar it is (4, 20). The size stays 0 until the frame is laid out.
        const Rect r = calcFrameRect(params.frameFlags, Rect{0, 0, 0, 0}, true);
        c.pos = {r.left, r.bottom, 0, 0};
        // The frame knows its client before the client's Create runs.
        const Hwnd client = createWindowWith(c, [frame](Window& w) {
            if (Window* ff = find(frame))
                ff->frame->client = w.handle;
        });
        if (!client) {
            // Taken before destroyWindow, which can run other code that replaces the error text.
            // The client's Create may already have destroyed the frame, hence the isWindow test.
            const std::string why = takeLastError().value_or("the client was not created");
            if (isWindow(frame))
                destroyWindow(frame);
            setLastError("createStdWindow: " + why);
            return {};
        }
        if ((f = find(frame)))
            f->frame->client = client;
    }
    // The client was created but may have destroyed the frame on its way.
    if (!(f = find(frame)))
        return {};
    if (params.frameFlags & (kFrameVertScroll | kFrameHorzScroll)) {
        // The frame's scroll bars are scroll bar controls owned by the client.
        for (const bool vertical : {true, false}) {
            if (!(params.frameFlags & (vertical ? kFrameVertScroll : kFrameHorzScroll)))
                continue;
            const int id = vertical ? kFrameVertScrollId : kFrameHorzScrollId;
            // A frame without a client owns its scroll bars itself.
            const Hwnd owner = frameClient(frame) ? frameClient(frame) : frame;
            const Hwnd bar = scrollBarMaker() ? scrollBarMaker()(frame, id, vertical, owner) : kNoWindow;
            if (!bar) {
                const std::string why = scrollBarMaker() ? takeLastError().value_or("the scroll bar was not created")
                                                         : std::string("no scroll bar control is registered");
                if (isWindow(frame))
                    destroyWindow(frame);
                setLastError("createStdWindow: " + why);
                return {};
            }
            if (!(f = find(frame)))
                return {};
            (vertical ? f->frame->vertScroll : f->frame->horzScroll) = bar;
        }
        // The client and the new bars have no proper places until this runs.
        layoutFrame(*f);
    }
    // An owned frame (a dialog) stays above its owner's window on the desktop.
    if (params.owner && f->widget) {
        if (QWidget* ownerTop = topLevelWidgetOf(params.owner); ownerTop && ownerTop != f->widget) {
            // winId forces Qt to create the native window; before that windowHandle is null and no
            // transient parent could be set.
            f->widget->winId();
            ownerTop->winId();
            if (f->widget->windowHandle() && ownerTop->windowHandle())
                f->widget->windowHandle()->setTransientParent(ownerTop->windowHandle());
        }
    }
    if (params.frameFlags & kFrameTaskList)
        addSwitchEntry(frame, params.title);
    // Last, when all parts exist. Showing can run the client's code, so the client's handle is
    // read afresh for the result.
    if (params.frameStyle & kStyleVisible)
        showWindow(frame, true);
    return StdWindow{frame, frameClient(frame)};
}

bool isFrame(Hwnd hwnd)
{
    Window* w = find(hwnd);
    return w && w->frame;
}

Hwnd frameClient(Hwnd frame)
{
    Window* w = find(frame);
    return w && w->frame ? w->frame->client : kNoWindow;
}

// Starts with the window itself, so a frame is its own answer; from a client or a deeper child it
// climbs to the nearest frame.
Hwnd frameOf(Hwnd hwnd)
{
    for (Window* w = find(hwnd); w; w = find(w->parent))
        if (w->frame)
            return w->handle;
    return kNoWindow;
}

std::uint32_t frameFlags(Hwnd frame)
{
    Window* w = find(frame);
    return w && w->frame ? w->frame->flags : 0;
}

// The two directions are exact inverses. With a sizing border, title, menu and both scroll bars,
// the frame (0, 0, 200, 100), given as left, bottom, right, top, becomes the client (4, 20, 180,
// 56) and back. Nothing is clamped, so a small frame gives a client rectangle with right below
// left.
Rect calcFrameRect(std::uint32_t flags, const Rect& rect, bool toClient)
{
    const FrameMetrics m = frameMetrics(flags);
    const int top = m.border + m.title + m.menuBar;
    const int right = m.border + m.vertScroll;
    const int bottom = m.border + m.horzScroll;
    if (toClient)
        return Rect{rect.left + m.border, rect.bottom + bottom, rect.right - right, rect.top - top};
    return Rect{rect.left - m.border, rect.bottom - bottom, rect.right + right, rect.top + top};
}

std::optional<Rect> calcFrameRect(Hwnd frame, const Rect& rect, bool toClient)
{
    Window* w = findOrError(frame, "calcFrameRect");
    if (!w)
        return std::nullopt;
    if (!w->frame) {
        setLastError("calcFrameRect: the window is not a frame");
        return std::nullopt;
    }
    return calcFrameRect(w->frame->flags, rect, toClient);
}

bool startFrameMove(Hwnd frame)
{
    Window* w = findOrError(frame, "startFrameMove");
    if (!w)
        return false;
    // A minimised frame is on the desktop as its icon, so that is the widget to move.
    QWidget* widget = w->frame && w->frame->minimised ? w->frame->icon : w->widget;
    if (widget && widget->windowHandle() && widget->windowHandle()->startSystemMove())
        return true;
    setLastError("startFrameMove: the window manager does not move this window");
    return false;
}

bool addSwitchEntry(Hwnd frame, std::string_view title)
{
    Window* w = findOrError(frame, "addSwitchEntry");
    if (!w)
        return false;
    if (!w->frame) {
        setLastError("addSwitchEntry: the window is not a frame");
        return false;
    }
    // Stored before the icon is dealt with, because the icon's label is made from it. The code
    // page 437 bytes are kept as they are; only Qt's titles get UTF-8.
    w->frame->switchTitle = std::string(title);
    const QString t = QString::fromStdString(cp437::toUtf8(title));
    if (w->widget)
        w->widget->setWindowTitle(t);
    if (w->frame->icon) {
        w->frame->icon->setWindowTitle(t);
        // A new title can change the label's width, and with it the icon's place.
        if (w->frame->minimised)
            placeIcon(*w);
        w->frame->icon->update();
    }
    return true;
}

std::string iconTitle(Hwnd frame)
{
    Window* w = find(frame);
    return w ? iconTitle(*w) : std::string();
}

std::string switchEntryTitle(Hwnd frame)
{
    Window* w = find(frame);
    return w && w->frame ? w->frame->switchTitle : std::string();
}

// The clients are collected first, because a client may create or destroy windows while it saves,
// which would upset a walk over the live list. Each is tested again just before its turn, so one
// destroyed by an earlier client is skipped. The messages are sent, so every client has finished
// saving when this returns.
void sendSaveApplication()
{
    std::vector<Hwnd> clients;
    for (Window* w : allWindows())
        if (w->frame && w->frame->client)
            clients.push_back(w->frame->client);
    for (Hwnd client : clients)
        if (isWindow(client))
            sendMessage(client, Msg::SaveApplication);
}

}  // namespace platform
