// Minimised frames: the desktop icon a frame becomes and its place along
// the bottom of the desktop (free of this program's icons and of those the
// suite's other running programs hold), the layer's own icon picture,
// restoring, and the places kept for both states.
#include "platform/win/frame.h"

#include <QString>
#include <QWidget>

#include <algorithm>

#include "platform/core/cp437.h"
#include "platform/core/error.h"
#include "platform/gfx/font.h"
#include "platform/gfx/presentation_space.h"
#include "platform/os/icon_places.h"
#include "platform/win/menu.h"
#include "platform/win/win_internal.h"
#include "platform/win/window.h"

namespace platform {
namespace win {
namespace {

// Icons along the bottom of the desktop, each with its name under it.
constexpr int kIconMargin = 2;
constexpr int kIconGap = 4;

// One place along the bottom: as wide as an icon's name, as high as the
// icon with its name.
int iconPitch() { return std::max(iconSize().cx, kIconLabelChars * gfx::kCellWidth) + kIconGap; }
int iconRise() { return iconSize().cy + kIconLabelHeight + kIconGap; }

bool iconsOverlap(Point p, Point q)
{
    const int pitch = iconPitch(), rise = iconRise();
    return q.x < p.x + pitch && p.x < q.x + pitch && q.y < p.y + rise && p.y < q.y + rise;
}

// The next place along the bottom of the desktop that no other icon holds:
// neither one of this program's minimised frames nor one of `others`, the
// icons of the suite's other running programs.
Point freeIconSlot(Hwnd self, const std::vector<icon_places::Place>& others)
{
    const Size icon = iconSize();
    const int pitch = iconPitch();
    const int rise = iconRise();
    const int across = std::max(1, (desktopSize().cx - kIconMargin) / pitch);
    const int indent = (pitch - kIconGap - icon.cx) / 2;  // the name is centred under the icon
    auto overlaps = iconsOverlap;
    for (int slot = 0; slot < 1000; ++slot) {
        const Point p{kIconMargin + indent + (slot % across) * pitch,
                      kIconMargin + kIconLabelHeight + (slot / across) * rise};
        bool taken = false;
        for (Window* w : allWindows()) {
            if (!w->frame || w->handle == self || !w->frame->minimised)
                continue;
            if (overlaps(p, w->frame->iconPos))
                taken = true;
        }
        for (const icon_places::Place& q : others)
            if (overlaps(p, Point{q.x, q.y}))
                taken = true;
        if (!taken)
            return p;
    }
    return {kIconMargin + indent, kIconMargin + kIconLabelHeight};
}

// Takes a free icon place for the frame, in the record the suite's
// programs share.
Point claimIconSlot(Hwnd frame)
{
    const icon_places::Place p =
        icon_places::claim(frame.value, [frame](const std::vector<icon_places::Place>& others) {
            const Point free = freeIconSlot(frame, others);
            return icon_places::Place{free.x, free.y};
        });
    return {p.x, p.y};
}

void holdIconSlot(Hwnd frame, Point at) { icon_places::hold(frame.value, {at.x, at.y}); }

// A minimised frame's icon goes to its chosen or remembered place, so that
// no icon of this program hides under another: an icon the layer put on a
// free place there earlier (the clock minimised at start-up before the
// calendar's saved place was known) steps aside to the next free place;
// when the place is covered by an icon that stands where it was chosen, or
// this icon's own place was only one the layer took, this icon takes the
// next free place instead.
void settleIconAt(Window& w)
{
    FrameData& fd = *w.frame;
    const Hwnd frame = w.handle;
    std::vector<Hwnd> covered;
    bool coveredByChosen = false;
    for (Window* o : allWindows()) {
        if (!o->frame || o->handle == frame || !o->frame->minimised)
            continue;
        if (!iconsOverlap(fd.iconPos, o->frame->iconPos))
            continue;
        covered.push_back(o->handle);
        if (!o->frame->iconPlacedByLayer)
            coveredByChosen = true;
    }
    if (covered.empty()) {
        holdIconSlot(frame, fd.iconPos);
        return;
    }
    if (fd.iconPlacedByLayer || coveredByChosen) {
        fd.iconPos = claimIconSlot(frame);
        fd.iconPlacedByLayer = true;
        return;
    }
    holdIconSlot(frame, fd.iconPos);
    for (Hwnd h : covered) {
        Window* o = find(h);
        if (!o || !o->frame || !o->frame->iconPlacedByLayer)
            continue;
        o->frame->iconPos = claimIconSlot(h);
        placeIcon(*o);
    }
}

// The picture of a minimised frame whose client does not paint its icon:
// a small window face with the first letter of the program's own name
// ("Kestrel: Calendar" gives "C").
void drawDefaultIcon(gfx::Surface& surface, std::string_view title)
{
    namespace c = gfx::colour;
    const int cx = surface.width(), cy = surface.height();
    if (cx < 4 || cy < 4)
        return;
    gfx::PresentationSpace ps(surface);
    ps.setColour(c::kPaleGray);
    ps.move({0, 0});
    ps.box({cx - 1, cy - 1}, gfx::BoxStyle::Fill);
    ps.setColour(c::kBlack);
    ps.box({0, 0}, gfx::BoxStyle::Outline);
    ps.setColour(c::kDarkBlue);
    ps.move({1, cy - 7});
    ps.box({cx - 2, cy - 2}, gfx::BoxStyle::Fill);
    const auto colon = title.find(": ");
    std::string_view name = colon == std::string_view::npos ? title : title.substr(colon + 2);
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    if (name.empty())
        return;
    ps.setColour(c::kBlack);
    ps.charString({(cx - gfx::kCellWidth) / 2, (cy - 7 - gfx::kCellHeight) / 2 + gfx::kDescender}, name.substr(0, 1));
}


void setSysItem(Hwnd frame, SysCommand command, bool enable)
{
    if (Hwnd sys = systemMenu(frame)) {
        if (menuItem(sys, static_cast<int>(command)))
            enableMenuItem(sys, static_cast<int>(command), enable);
    }
}

}  // namespace

void placeIcon(Window& w)
{
    if (!w.frame->icon)
        return;
    const Size icon = iconSize();
    const IconLayout l = iconLayout(w);
    // The icon itself stays at its place; its name hangs below it.
    w.frame->icon->setGeometry(w.frame->iconPos.x - l.iconLeft, desktopHeight() - w.frame->iconPos.y - icon.cy, l.width,
                               icon.cy + kIconLabelHeight);
    updateIconShape(w);
}
}  // namespace win

using namespace win;

bool minimiseWindow(Hwnd frame)
{
    Window* w = findOrError(frame, "minimiseWindow");
    if (!w)
        return false;
    if (!w->frame) {
        setLastError("minimiseWindow: the window is not a frame");
        return false;
    }
    if (w->frame->minimised)
        return true;
    FrameData& fd = *w->frame;
    fd.minimised = true;
    fd.restorePos = w->pos;
    if (fd.iconPos.x == -1 && fd.iconPos.y == -1) {
        fd.iconPos = claimIconSlot(frame);
        fd.iconPlacedByLayer = true;
    } else {
        settleIconAt(*w);
    }
    if (activeWindow() == frame)
        fd.lastFocus = focusWindow();
    if (windowSystemUp()) {
        if (!fd.icon) {
            fd.icon = createIconWidget(frame);
            fd.icon->setWindowTitle(
                QString::fromStdString(cp437::toUtf8(fd.switchTitle.empty() ? w->text : fd.switchTitle)));
        }
        placeIcon(*w);
        if (w->widget)
            w->widget->hide();
    }
    setSysItem(frame, SysCommand::Restore, true);
    setSysItem(frame, SysCommand::Minimise, false);
    setSysItem(frame, SysCommand::Size, false);
    const Hwnd client = fd.client;
    if (client)
        sendMessage(client, Msg::MinMax, 1, 0);
    if (Window* c = find(client); c && (w = find(frame)) && w->frame->minimised) {
        if (c->widget && w->frame->icon)
            c->widget->setParent(w->frame->icon);
        const Size icon = iconSize();
        applyPos(*c, WindowPos{0, 0, icon.cx, icon.cy}, false);
        if ((c = find(client)) && (w = find(frame))) {
            if (c->widget)
                c->widget->setVisible(c->visible);
            for (Hwnd child : c->children)
                if (Window* cw = find(child); cw && cw->widget)
                    cw->widget->hide();
            // A frame with an icon shows the layer's picture unless its
            // client paints over it; others are painted by the client alone.
            const bool withIcon = (w->frame->flags & kFrameIcon) && c->surface;
            if (withIcon) {
                drawDefaultIcon(*c->surface, w->frame->switchTitle.empty() ? w->text : w->frame->switchTitle);
                c->needErase = false;
            }
            setInvalid(*c, {0, 0, c->pos.cx, c->pos.cy}, !withIcon);
        }
    }
    if ((w = find(frame)) && w->visible && w->frame->icon)
        w->frame->icon->show();
    return true;
}

bool restoreWindow(Hwnd frame)
{
    Window* w = findOrError(frame, "restoreWindow");
    if (!w)
        return false;
    if (!w->frame) {
        setLastError("restoreWindow: the window is not a frame");
        return false;
    }
    if (!w->frame->minimised)
        return true;
    w->frame->minimised = false;
    icon_places::release(frame.value);
    setSysItem(frame, SysCommand::Restore, false);
    setSysItem(frame, SysCommand::Minimise, true);
    setSysItem(frame, SysCommand::Size, true);
    if (!(w = find(frame)))
        return false;
    const Hwnd client = w->frame->client;
    if (client)
        sendMessage(client, Msg::MinMax, 0, 0);
    if (!(w = find(frame)))
        return false;
    if (Window* c = find(client); c && c->widget && w->widget)
        c->widget->setParent(w->widget);
    if (w->frame->icon)
        w->frame->icon->hide();
    placeWidget(*w);
    layoutFrame(*w);
    if (Window* c = find(client)) {
        if (c->widget)
            c->widget->setVisible(c->visible);
        for (Hwnd child : c->children)
            if (Window* cw = find(child); cw && cw->widget)
                cw->widget->setVisible(cw->visible);
        setInvalid(*c, {0, 0, c->pos.cx, c->pos.cy}, true);
    }
    if ((w = find(frame)) && w->visible) {
        if (w->widget)
            w->widget->show();
        setActiveWindow(frame);
    }
    return true;
}

bool isMinimised(Hwnd frame)
{
    Window* w = find(frame);
    return w && w->frame && w->frame->minimised;
}

Point iconPosition(Hwnd frame)
{
    Window* w = find(frame);
    return w && w->frame ? w->frame->iconPos : Point{-1, -1};
}

bool setIconPosition(Hwnd frame, Point position)
{
    Window* w = findOrError(frame, "setIconPosition");
    if (!w)
        return false;
    if (!w->frame) {
        setLastError("setIconPosition: the window is not a frame");
        return false;
    }
    w->frame->iconPos = position;
    w->frame->iconPlacedByLayer = false;
    if (w->frame->minimised) {
        if (position.x == -1 && position.y == -1) {
            w->frame->iconPos = claimIconSlot(frame);
            w->frame->iconPlacedByLayer = true;
        } else {
            settleIconAt(*w);
        }
        placeIcon(*w);
    }
    return true;
}

std::optional<WindowPos> restorePosition(Hwnd frame)
{
    Window* w = findOrError(frame, "restorePosition");
    if (!w)
        return std::nullopt;
    if (!w->frame) {
        setLastError("restorePosition: the window is not a frame");
        return std::nullopt;
    }
    return w->pos;
}

bool setRestorePosition(Hwnd frame, const WindowPos& pos)
{
    Window* w = findOrError(frame, "setRestorePosition");
    if (!w)
        return false;
    if (!w->frame) {
        setLastError("setRestorePosition: the window is not a frame");
        return false;
    }
    if (w->frame->minimised) {
        w->pos = pos;
        return true;
    }
    return setWindowPos(frame, kNoWindow, pos.x, pos.y, pos.cx, pos.cy, kSwpMove | kSwpSize);
}

}  // namespace platform
