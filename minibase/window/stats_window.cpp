// The statistics window of class "MBaseStat": the report of the loaded
// file drawn on a panel, 10 pels right of and above the main window; one
// at a time, destroyed by its Close command.
#include <string>

#include "foundation/graphics/graphics_font.h"
#include "foundation/panels/message_panel.h"
#include "minibase/stats/card_statistics.h"
#include "minibase/window/card_layout.h"
#include "minibase/window/card_window.h"
#include "minibase/window/window_state.h"
#include "platform/gfx/presentation_space.h"
#include "platform/win/frame.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace minibase::window {

using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;

namespace {

constexpr std::string_view kCreateFailure = "WinCreateStdWindow - MBase - Stats";
constexpr int kWidth = 393;
constexpr int kHeight = 236;
constexpr int kTextX = 14;
constexpr int kLine0Y = 172;
constexpr int kLine1Y = 150;
constexpr int kFirstLineY = 134;
constexpr int kLineStep = 16;
// The face lies inside the frame box, so the strip of frame colour left uncovered forms the
// panel's edge: 2 pels at the left and top, 4 at the right and bottom. The y values grow upwards.
constexpr layout::Box kFrame{6, 6, 376, 199};
constexpr layout::Box kFace{8, 10, 372, 197};

// The text and drawing space of the one statistics window. The lines are set before the window is
// created; the space exists from its Create message to its Destroy message.
struct StatisticsView {
    std::array<std::string, kReportLines> lines;
    std::unique_ptr<platform::gfx::PresentationSpace> ps;
};

StatisticsView& view()
{
    static StatisticsView v;
    return v;
}

// Takes off trailing carriage returns and line feeds, which would otherwise be passed to the
// drawing call as characters. Line ends inside the text stay.
std::string withoutLineEnd(const std::string& line)
{
    std::string s = line;
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n'))
        s.pop_back();
    return s;
}

void paintStatistics(Hwnd hwnd)
{
    // Begin and end of painting stay paired even when there is no presentation space and nothing
    // is drawn.
    platform::beginPaint(hwnd);
    auto& v = view();
    if (v.ps) {
        namespace gfx = platform::gfx;
        using foundation::ColourSlot;
        const auto& colours = state().colours;
        auto& ps = *v.ps;
        auto fill = [&](const layout::Box& b, int colour) {
            ps.setColour(colour);
            ps.move({b.x0, b.y0});
            ps.box({b.x1, b.y1}, gfx::BoxStyle::Fill);
        };
        auto text = [&](int y, const std::string& line, int colour, int back) {
            ps.setColour(colour);
            ps.setBackColour(back);
            // Overpaint fills the character cells with the back colour, so the card lines stand on
            // the input area's colour without a box of their own.
            ps.setBackMix(gfx::Mix::Overpaint);
            ps.charString({kTextX, y}, withoutLineEnd(line));
        };
        // Box corners are inclusive, hence the - 1. This fill comes first because the frame and
        // the face are laid over it.
        if (const auto r = platform::windowRect(hwnd))
            fill({0, 0, r->width() - 1, r->height() - 1}, colours[ColourSlot::WindowBackground]);
        fill(kFrame, colours[ColourSlot::PanelEdges]);
        fill(kFace, colours[ColourSlot::PanelFaces]);
        const int face = colours[ColourSlot::PanelFaces];
        text(kLine0Y, v.lines[0], colours[ColourSlot::MiniBaseHeadings], face);
        text(kLine1Y, v.lines[1], colours[ColourSlot::MiniBaseHeadings], face);
        for (int k = 0; k < kCardLines; ++k)
            text(kFirstLineY - kLineStep * k, v.lines[3 + k], colours[ColourSlot::InputAreaText],
                 colours[ColourSlot::InputAreaBackground]);
    }
    platform::endPaint(hwnd);
}

MResult statisticsProc(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    switch (msg) {
    case Msg::Create:
        // Without a surface the space stays null, and painting then draws nothing.
        if (platform::gfx::Surface* surface = platform::windowSurface(hwnd)) {
            view().ps = std::make_unique<platform::gfx::PresentationSpace>(*surface);
            foundation::selectGraphicsFont(*view().ps);
        }
        return 0;
    case Msg::Paint: paintStatistics(hwnd); return 0;
    case Msg::EraseBackground: return 0;
    // The message arrives at the client window, but the frame is what must be destroyed.
    case Msg::Close: platform::destroyWindow(platform::frameOf(hwnd)); return 0;
    case Msg::Destroy:
        // The space draws on this window's surface, so it is released with the window. Clearing
        // the handle is what lets showStatistics() open a new one.
        view().ps.reset();
        state().statistics = platform::kNoWindow;
        return 0;
    default: return platform::defaultWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

std::string statisticsTitle() { return miniBaseString(string_id::kStatisticsTitle) + state().store.fileName(); }

// Returns nothing when the statistics could not be gathered; the user has been told by then, so a
// caller can simply return.
std::optional<std::array<std::string, kReportLines>> statisticsReport()
{
    auto& s = state();
    s.reporter.waitPointer(true);
    const std::optional<CardStatistics> statistics = gatherStatistics(s.store);
    // The pointer is set back before the result is tested, so the failure path does not leave the
    // wait pointer showing.
    s.reporter.waitPointer(false);
    if (!statistics) {
        s.reporter.message(CardTexts::kOpenError);
        return std::nullopt;
    }
    return reportLines(*statistics, s.store.headings());
}

void showStatistics()
{
    auto& s = state();
    // An open window keeps the report it was opened with; it is neither refreshed nor brought to
    // the front here.
    if (s.statistics)
        return;
    const auto lines = statisticsReport();
    if (!lines)
        return;
    // Stored before the window exists, so that its first paint finds the new lines.
    view().lines = *lines;
    const std::string className = miniBaseString(string_id::kStatisticsClass);
    platform::registerClass(className, statisticsProc);
    platform::StdWindowParams params;
    params.frameFlags = platform::kFrameTitleBar | platform::kFrameSysMenu | platform::kFrameDlgBorder;
    params.clientClass = className;
    const std::string title = statisticsTitle();
    params.title = title;
    const platform::StdWindow w = platform::createStdWindow(params);
    if (!w.frame) {
        foundation::errorPanel(s.client, kCreateFailure);
        return;
    }
    // The client handle is kept, not the frame's, since it is the client's procedure that clears
    // it on Destroy.
    s.statistics = w.client;
    const auto at = platform::windowPos(s.frame);
    // If the main window's position cannot be read, the window goes to 10, 10.
    const int x = at ? at->x + 10 : 10, y = at ? at->y + 10 : 10;
    platform::setWindowPos(w.frame, platform::kZTop, x, y, kWidth, kHeight,
                           platform::kSwpMove | platform::kSwpSize | platform::kSwpShow | platform::kSwpActivate |
                               platform::kSwpZOrder);
}

}  // namespace minibase::window
