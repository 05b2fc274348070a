// The clock's start-up size and position: a temporary clock frame of
// class "TempClok", titled with the stored heading, that the user moves
// and sizes while a question waits for Enter (store `ClockPos`) or Cancel.
#include "customiser/heading/clock_heading.h"
#include "customiser/window/adapt_state.h"
#include "customiser/window/adapt_window.h"
#include "foundation/panels/message_panel.h"
#include "foundation/settings/colours.h"
#include "platform/dialog/dialog.h"
#include "platform/win/frame.h"
#include "platform/win/message.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

namespace customiser::window {

namespace {

using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;

constexpr std::string_view kTempClockClass = "TempClok";
constexpr std::string_view kCreateFailure = "WinCreateStdWindow - Clock";
constexpr std::uint32_t kTempClockFlags =
    platform::kFrameTitleBar | platform::kFrameSysMenu | platform::kFrameSizeBorder | platform::kFrameMinButton;

// The client in the window background, with twelve hour marks in the
// dial colour so that the user sees the clock's face size.
void paintTempClock(Hwnd hwnd)
{
    platform::beginPaint(hwnd);
    platform::gfx::Surface* surface = platform::windowSurface(hwnd);
    const std::optional<platform::Rect> r = platform::windowRect(hwnd);
    if (surface && r && !r->empty()) {
        const auto& colours = state().settings.colours;
        platform::gfx::PresentationSpace ps(*surface);
        ps.setColour(colours[foundation::ColourSlot::WindowBackground]);
        ps.move({0, 0});
        ps.box({r->width() - 1, r->height() - 1}, platform::gfx::BoxStyle::Fill);
        ps.setColour(colours[foundation::ColourSlot::ClockDial]);
        const int cx = r->width() / 2, cy = r->height() / 2, radius = std::min(cx, cy) * 4 / 5;
        // Hour marks at the twelve positions of a 12-step circle, from a
        // table of sines (times 1000) so that no floating point is needed.
        constexpr int kSin[] = {0, 500, 866, 1000, 866, 500, 0, -500, -866, -1000, -866, -500};
        for (int h = 0; h < 12; ++h) {
            const int x = cx + radius * kSin[h] / 1000, y = cy + radius * kSin[(h + 3) % 12] / 1000;
            ps.move({x - 1, y - 1});
            ps.box({x + 1, y + 1}, platform::gfx::BoxStyle::Fill);
        }
    }
    platform::endPaint(hwnd);
}

MResult tempClockProc(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    switch (msg) {
    case Msg::Paint: paintTempClock(hwnd); return 0;
    case Msg::EraseBackground: return 0;
    case Msg::Close: return 0;  // closed only by the customiser
    default: return platform::defaultWindowProc(hwnd, msg, mp1, mp2);
    }
}

// The default place, as the main program computes it: a client 42 mm
// square in the top-right corner, 3 pels in from the right and top.
platform::WindowPos defaultPlacement()
{
    const platform::Size res = platform::screenResolution();
    const platform::Rect r =
        platform::calcFrameRect(kTempClockFlags, {0, 0, res.cx * 42 / 1000, res.cy * 42 / 1000}, false);
    const platform::Size desk = platform::desktopSize();
    return {desk.cx - r.width() - 3, desk.cy - r.height() - 3, r.width(), r.height()};
}

bool askEnter()
{
    auto proc = [](Hwnd dlg, Msg msg, MParam mp1, MParam mp2) -> MResult {
        if (msg == Msg::InitDialog)
            platform::setWindowText(platform::dialogFrame(dlg), state().title);
        return platform::defaultDialogProc(dlg, msg, mp1, mp2);
    };
    return platform::dialogBox(state().client, string_id::kClockPlacementQuestion, proc) == platform::kDidOk;
}

}  // namespace

bool registerTempClock() { return platform::registerClass(kTempClockClass, tempClockProc); }

void clockPlacement()
{
    auto& s = state();
    if (state().tempClock)
        return;  // one temporary clock at a time
    platform::StdWindowParams params;
    params.frameFlags = kTempClockFlags;
    params.clientClass = kTempClockClass;
    const std::string title = clockTitle(s.settings.clockHeading, {s.settings.timePicture, s.settings.datePicture});
    params.title = title;
    const platform::StdWindow w = platform::createStdWindow(params);
    if (!w.frame) {
        foundation::errorPanel(s.client, kCreateFailure);
        return;
    }
    platform::WindowPos place;
    // A stored place without a size would show no clock to move: it gets
    // the default size and place, as the main program gives it.
    if (s.settings.clockPlacementKnown && s.settings.clockPlacement.cx > 0 && s.settings.clockPlacement.cy > 0) {
        const auto& p = s.settings.clockPlacement;
        place = {p.x, p.y, p.cx, p.cy};
    } else {
        place = defaultPlacement();
    }
    platform::setWindowPos(w.frame, platform::kZTop, place.x, place.y, place.cx, place.cy,
                           platform::kSwpMove | platform::kSwpSize | platform::kSwpShow | platform::kSwpActivate |
                               platform::kSwpZOrder);
    state().tempClock = w.frame;
    // The question comes a moment later, once the window system has made
    // the clock active: two windows made active at once would have the
    // window manager's focus changes chase each other between them.
    platform::startTimer(s.client, kPlacementTimer, kPlacementDelay);
}

void askClockPlacement()
{
    auto& s = state();
    platform::stopTimer(s.client, kPlacementTimer);
    const platform::Hwnd frame = state().tempClock;
    if (!frame || !platform::isWindow(frame))
        return;
    if (askEnter()) {
        if (const auto pos = platform::windowPos(frame)) {
            auto& p = s.settings.clockPlacement;
            p.x = pos->x;
            p.y = pos->y;
            p.cx = pos->cx;
            p.cy = pos->cy;
            s.settings.clockPlacementKnown = true;
            reportWrite(writeClockPos(p));
        }
    }
    platform::destroyWindow(frame);
    state().tempClock = platform::kNoWindow;
}

}  // namespace customiser::window
