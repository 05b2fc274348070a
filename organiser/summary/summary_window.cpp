// The window procedure of the monthly summary: creation and placement,
// painting from the picture, the scroll bar and its keys, clicks on days,
// the current-time mark and the live icon.
#include "organiser/summary/summary_window.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "foundation/graphics/graphics_font.h"
#include "foundation/panels/frame_setup.h"
#include "foundation/panels/message_panel.h"
#include "foundation/panels/placement.h"
#include "foundation/settings/profile_keys.h"
#include "foundation/settings/program_settings.h"
#include "organiser/startup/main_diary.h"
#include "organiser/startup/main_state.h"
#include "organiser/startup/startup_hooks.h"
#include "organiser/summary/summary_layout.h"
#include "organiser/summary/summary_picture.h"
#include "platform/dialog/controls.h"
#include "platform/gfx/presentation_space.h"
#include "platform/os/clock.h"
#include "platform/os/sound.h"
#include "platform/win/frame.h"
#include "platform/win/keys.h"
#include "platform/win/message.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

namespace organiser {

namespace {

using foundation::ColourSlot;
using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;
namespace gfx = platform::gfx;
using namespace summary;

constexpr std::string_view kClassName = "KSTMonth";
constexpr std::string_view kSwitchTitle = "Kestrel: Monthly Summary";
constexpr const char* kTitleFormat = "%s %4d Summary";
constexpr std::string_view kCreateWindowFailure = "WinCreateStdWindow - KSTMnth";
constexpr std::string_view kCreateSpaceFailure = "GpiCreatePS - hpsMonth";
constexpr std::uint32_t kFrameFlags = platform::kFrameTitleBar | platform::kFrameSysMenu | platform::kFrameMinButton |
                                      platform::kFrameBorder | platform::kFrameIcon | platform::kFrameAccelTable;

// One object serves the window through all its openings, as openMonthlySummary creates a window
// just when none is open. Drawing goes in two stages: a change of month, today or diary raises
// rebuild, and the next painting draws the whole picture anew before copying from it, so scrolling
// and the icon's updates cost a copy and no drawing. ps and picture are made together in onCreate
// and freed together, so a test of ps covers both.
struct State {
    Hwnd frame;
    Hwnd client;
    Hwnd scrollBar;
    std::unique_ptr<gfx::PresentationSpace> ps;
    std::unique_ptr<gfx::MemoryBitmap> picture;
    SummaryMonth month;
    int firstHour = kFirstHourStart;  // MonthHour, kept while the program runs
    bool minimised = false;
    bool rebuild = true;
    bool markShown = false;       // the blink phase
    // The mark's x runs from 0 to 383, so -1 matches no time and makes the next tick draw the icon
    // again.
    int iconX = -1;               // the mark x the icon shows
    char weekdayLetters[7] = {};  // Sunday first
};

State& state()
{
    static State s;
    return s;
}

// Read from the settings at each call, so a changed colour shows at the next painting in what is
// drawn directly; the strips keep their old colours until the picture is rebuilt.
int colourOf(ColourSlot slot) { return foundation::programSettings().colours[slot]; }

// The calendar's month and today, as they are now.
void takeCalendarMonth()
{
    TodayState& today = mainToday();
    // Month 0 gives no grid to build, so today is refreshed first. The lines below read through
    // the reference and so see what the refresh left there.
    if (today.displayedMonth == 0)
        refreshMainToday();
    State& s = state();
    s.month.grid.build(today.displayedMonth, today.displayedYear);
    s.month.todayCell = today.todayCell;
    s.month.todayMonth = today.month;
    s.month.todayYear = today.year;
}

// Moves today and leaves the grid alone, so the month shown stays when midnight passes or the
// diary changes.
void takeToday()
{
    const TodayState& today = mainToday();
    State& s = state();
    s.month.todayCell = today.todayCell;
    s.month.todayMonth = today.month;
    s.month.todayYear = today.year;
}

void setTitle()
{
    State& s = state();
    const auto& names = foundation::programSettings().monthNames;
    const int m = s.month.grid.month;
    // A month outside 1 to 12 gives an empty name instead of an index beyond the twelve names.
    // snprintf cuts a title longer than 63 characters.
    const std::string name = m >= 1 && m <= 12 ? names[m - 1] : std::string();
    char title[64];
    std::snprintf(title, sizeof title, kTitleFormat, name.c_str(), s.month.grid.year);
    platform::setWindowText(s.frame, title);
}

// Called from the two paint functions alone, after onPaint has found ps set, so the picture exists
// here. The title is set along with the picture and so names the month drawn; lowering rebuild
// lets the timer draw again.
void rebuildPicture()
{
    State& s = state();
    buildSummaryPicture(s.picture->space(), s.month, mainDiary().index(), foundation::programSettings().colours,
                        foundation::programSettings().national.twelveHour());
    setTitle();
    s.rebuild = false;
    s.iconX = -1;
}

// --- Drawing ------------------------------------------------------------------

void fillBox(const Box& b, ColourSlot slot)
{
    auto& ps = *state().ps;
    ps.setMix(gfx::Mix::Overpaint);
    ps.setColour(colourOf(slot));
    ps.move({b.x0, b.y0});
    ps.box({b.x1, b.y1}, gfx::BoxStyle::Fill);
}

void drawLabels()
{
    State& s = state();
    auto& ps = *s.ps;
    ps.setMix(gfx::Mix::Overpaint);
    // The background mix makes the character cells opaque, so a label replaces what was under it.
    ps.setBackMix(gfx::Mix::Overpaint);
    ps.setBackColour(colourOf(ColourSlot::WindowBackground));
    for (int cell = 1; cell <= MonthGrid::kCells; ++cell) {
        const int column = MonthGrid::columnOfCell(cell);
        // Today is tested first, so a Saturday or Sunday that is today takes today's colour.
        // Column 0 is Sunday and column 6 Saturday.
        const ColourSlot slot = s.month.isToday(cell)        ? ColourSlot::CalendarCurrentDayButton
                                : column == 0 || column == 6 ? ColourSlot::CalendarSatSunButtons
                                                             : ColourSlot::CalendarButtonText;
        ps.setColour(colourOf(slot));
        const std::string label = std::string(1, s.weekdayLetters[column]) + " " + s.month.grid.cellText(cell);
        ps.charString({cellLabelX(cell), cellLabelY(cell)}, label);
    }
}

// The ten visible hours of both columns; the mark is gone with them.
void copyStrips()
{
    State& s = state();
    if (!s.ps || s.minimised)
        return;
    // With 8 as first hour the copy starts at x 8 * 16 = 128. The picture stacks the columns,
    // cells 1 to 21 above cells 22 to 42, and the two copies set them side by side: the baselines
    // of cells 1 and 22, 593 and 283 in the picture, both land on client y 318.
    const int x = s.firstHour * kUnitsPerHour;
    auto& from = s.picture->space();
    gfx::bitBlt(*s.ps, {kLeftPanelX, kPanelBottom, kVisibleWidth, kPanelHeight}, from,
                {x, kLeftPictureY, kVisibleWidth, kPanelHeight});
    gfx::bitBlt(*s.ps, {kRightPanelX, kPanelBottom, kVisibleWidth, kPanelHeight}, from,
                {x, 0, kVisibleWidth, kPanelHeight});
    s.markShown = false;
}

// The icon: the two hours of today's strip from the current time, with
// the ruler above, stretched into the icon inset by 2.
void drawIconSlice(int markX)
{
    State& s = state();
    const auto r = platform::windowRect(s.client);
    // The inset takes 4 from the width and the height, so a client of 4 or less leaves nothing to
    // stretch into.
    if (!s.ps || !r || r->width() <= 4 || r->height() <= 4)
        return;
    // The slice includes both its top and bottom rows, hence the + 1. Late in the day iconSliceX
    // holds the start back at 352, so that the 32 units of two hours end with the day at 384.
    gfx::bitBlt(*s.ps, {2, 2, r->width() - 4, r->height() - 4}, s.picture->space(),
                {iconSliceX(markX), kIconStripY, kIconSliceWidth, kIconSliceTop - kIconStripY + 1});
    s.iconX = markX;
}

int currentMarkX()
{
    const platform::DateTime now = platform::currentDateTime();
    return timeMarkX(now.hour, now.minute);
}

void paintIcon()
{
    State& s = state();
    const auto r = platform::windowRect(s.client);
    if (!s.ps || !r)
        return;
    fillBox({0, 0, r->width() - 1, r->height() - 1}, ColourSlot::PanelEdges);
    // The rebuild comes before the slice, which would otherwise show the old picture. It also sets
    // iconX to -1, and drawIconSlice then records the x really drawn.
    if (s.rebuild)
        rebuildPicture();
    drawIconSlice(currentMarkX());
}

void paintWindow()
{
    State& s = state();
    // Later boxes cover earlier ones, so the order runs from back to front: background, outer
    // edge, face, column edges. Corners are inclusive, hence the sizes less 1.
    fillBox({0, 0, kClientWidth - 1, kClientHeight - 1}, ColourSlot::WindowBackground);
    fillBox(kOuterBox, ColourSlot::PanelEdges);
    fillBox(kFaceBox, ColourSlot::PanelFaces);
    fillBox(kLeftColumnBox, ColourSlot::PanelEdges);
    fillBox(kRightColumnBox, ColourSlot::PanelEdges);
    drawLabels();
    // A pending rebuild has to come before the copy, or the strips of the old month would stand
    // beside the new labels.
    if (s.rebuild)
        rebuildPicture();
    copyStrips();
}

// --- The current-time mark ----------------------------------------------------

void flipMark(int markX)
{
    State& s = state();
    // onTimer has checked that today lies in the month and its hour is visible, so the cell is not
    // 0. At 10:15 with 8 as first hour, x is 49 + 164 - 128 = 85 in the left column.
    const int cell = s.month.todayInMonth();
    const int x = cellPanelX(cell) + markX - s.firstHour * kUnitsPerHour;
    const int y = cellClientBaseline(cell) - kStripBelow;
    auto& ps = *s.ps;
    // Exclusive-or is its own inverse: a second call at the same place brings the strip back
    // without a copy from the picture. The mix is set back to overpaint afterwards.
    ps.setMix(gfx::Mix::ExclusiveOr);
    ps.setColour(colourOf(ColourSlot::ClockSecsHand));
    ps.move({x, y});
    ps.box({x + kMarkWidth - 1, y + kMarkHeight - 1}, gfx::BoxStyle::Fill);
    ps.setMix(gfx::Mix::Overpaint);
    s.markShown = !s.markShown;
}

void onTimer()
{
    State& s = state();
    if (!s.ps)
        return;
    // A new day (the clock found midnight): today moves in the strips.
    const TodayState& today = mainToday();
    // The cell alone can be the same in two months, so month and year are compared too. The
    // painting does the rebuild, and this tick draws nothing into strips about to be replaced.
    if (today.todayCell != s.month.todayCell || today.month != s.month.todayMonth || today.year != s.month.todayYear) {
        takeToday();
        s.rebuild = true;
        platform::invalidateRect(s.client);
        return;
    }
    const int x = currentMarkX();
    if (s.minimised) {
        // An hour is 16 units wide, so the icon changes about every four minutes and most ticks
        // draw nothing. With a rebuild pending it is left to the painting.
        if (x != s.iconX && !s.rebuild)
            drawIconSlice(x);
        return;
    }
    if (s.rebuild || !s.month.todayInMonth())
        return;
    if (shownAt(x, s.firstHour)) {
        flipMark(x);
    }
}

// --- Input ----------------------------------------------------------------------

void setFirstHour(int hour)
{
    State& s = state();
    // Callers pass their sums unchecked: a page of 4 right from 12 gives 16, held at 14, and a
    // step left from 0 gives -1, held at 0. An unchanged hour ends below, without a copy that
    // would wipe the mark.
    hour = std::clamp(hour, 0, kFirstHourMax);
    if (hour == s.firstHour)
        return;
    s.firstHour = hour;
    // The keys scroll even when no scroll bar could be made, so the handle is tested.
    if (s.scrollBar)
        platform::scrollSetPos(s.scrollBar, hour);
    copyStrips();
}

MResult onHScroll(MParam mp1, MParam mp2)
{
    if (platform::shortLow(mp1) != kScrollBarId)
        return 0;
    const int first = state().firstHour;
    // The command is in the high half of mp2, the slider's position in the low half. Tracking is
    // treated like the final position, so the strips follow the drag.
    switch (static_cast<platform::ScrollCommand>(platform::shortHigh(mp2))) {
    case platform::kLineLeft: setFirstHour(first - 1); break;
    case platform::kLineRight: setFirstHour(first + 1); break;
    case platform::kPageLeft: setFirstHour(first - kPageHours); break;
    case platform::kPageRight: setFirstHour(first + kPageHours); break;
    case platform::ScrollCommand::SliderTrack:
    case platform::ScrollCommand::SliderPosition: setFirstHour(platform::sshortLow(mp2)); break;
    default: break;
    }
    return 0;
}

// The keyboard is the scroll bar's: the arrows and page keys step it.
MResult onChar(Hwnd hwnd, MParam mp1, MParam mp2)
{
    const auto k = platform::decodeChar(mp1, mp2);
    // Key releases go to the default procedure, as handling them too would step twice for one
    // press.
    if (k.keyUp() || !k.isVirtual() || k.alt() || k.ctrl())
        return platform::defaultWindowProc(hwnd, Msg::Char, mp1, mp2);
    const int first = state().firstHour;
    switch (k.key) {
    case platform::VirtualKey::Left: setFirstHour(first - 1); return 1;
    case platform::VirtualKey::Right: setFirstHour(first + 1); return 1;
    case platform::VirtualKey::PageUp: setFirstHour(first - kPageHours); return 1;
    case platform::VirtualKey::PageDown: setFirstHour(first + kPageHours); return 1;
    default: return platform::defaultWindowProc(hwnd, Msg::Char, mp1, mp2);
    }
}

MResult onButton1Down(Hwnd hwnd, MParam mp1)
{
    State& s = state();
    const auto p = platform::mousePoint(mp1);
    const int cell = cellAt(p.x, p.y);
    // cellAt gives 0 outside the strips, which is not looked up in the grid; a blank cell gives
    // day 0 as well. The click still takes the focus, which the scroll keys need.
    const int day = cell ? s.month.grid.dayOfCell(cell) : 0;
    platform::setFocus(hwnd);
    if (day == 0)
        return 1;
    if (!mainHooks().openDiaryPage) {
        platform::alarm(platform::AlarmKind::Warning);
        return 1;
    }
    mainHooks().openDiaryPage(day, s.month.grid.month, s.month.grid.year);
    return 1;
}

// --- Life -------------------------------------------------------------------------

MResult onCreate(Hwnd hwnd)
{
    State& s = state();
    // Stored here because this runs during creation, before createWindow has the handles.
    s.client = hwnd;
    gfx::Surface* surface = platform::windowSurface(hwnd);
    if (!surface) {
        // The window stays, without drawing.
        foundation::errorPanel(platform::kDesktop, kCreateSpaceFailure);
        return 0;
    }
    s.ps = std::make_unique<gfx::PresentationSpace>(*surface);
    s.picture = std::make_unique<gfx::MemoryBitmap>(kPictureWidth, kPictureHeight);
    if (!foundation::graphicsFont().found)
        foundation::loadGraphicsFont(hwnd);
    // The labels are drawn straight on the window and the ruler in the picture, so both spaces
    // need the font.
    foundation::selectGraphicsFont(*s.ps);
    foundation::selectGraphicsFont(s.picture->space());
    for (int column = 0; column < 7; ++column) {
        const std::string name = dayName(dayIndexOfWeekday(column + 1));
        // A missing name gives a space, so the cell's text still starts at the same place in the
        // label.
        s.weekdayLetters[column] = name.empty() ? ' ' : name[0];
    }
    // The state outlives the window, so a second opening has to set these anew. firstHour is left
    // out, and the new window starts at the hour last shown.
    s.rebuild = true;
    s.markShown = false;
    s.minimised = false;
    platform::startTimer(hwnd, kSummaryTimer, kClockTimerMs);
    return 0;
}

MResult onPaint(Hwnd hwnd)
{
    platform::beginPaint(hwnd);
    if (state().ps) {
        if (state().minimised)
            paintIcon();
        else
            paintWindow();
    }
    platform::endPaint(hwnd);
    return 0;
}

MResult onMinMax(MParam mp1)
{
    State& s = state();
    s.minimised = platform::boolOf(mp1);
    // Window and icon are drawn in the same client, so it is invalidated and painted whole in its
    // other form.
    s.iconX = -1;
    setMainWindowMinimised(MainWindow::Monthly, s.minimised);
    platform::invalidateRect(s.client);
    return 0;
}

MResult onDestroy(Hwnd hwnd)
{
    State& s = state();
    platform::stopTimer(hwnd, kSummaryTimer);
    s.ps.reset();
    s.picture.reset();
    // The cleared frame makes refreshMonthlySummary do nothing and the next openMonthlySummary
    // create a window.
    s.frame = s.client = s.scrollBar = platform::kNoWindow;
    setMainWindowFrame(MainWindow::Monthly, platform::kNoWindow);
    return 0;
}

void close()
{
    // The handles are not cleared here but in onDestroy, which the destruction brings about.
    if (state().frame)
        platform::destroyWindow(state().frame);
}

MResult onTimerMessage(MParam mp1)
{
    if (platform::shortLow(mp1) == kSummaryTimer)
        onTimer();
    return 0;
}

MResult onCommand(MParam mp1)
{
    if (platform::shortLow(mp1) == kCmdSummaryExit)
        close();
    return 0;
}

MResult summaryWindowProc(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    switch (msg) {
    case Msg::Create: return onCreate(hwnd);
    case Msg::Paint: return onPaint(hwnd);
    // No erasing is needed, as both paint functions begin by filling the client.
    case Msg::EraseBackground: return 0;
    case Msg::Timer: return onTimerMessage(mp1);
    case Msg::HScroll: return onHScroll(mp1, mp2);
    case Msg::Char: return onChar(hwnd, mp1, mp2);
    case Msg::Button1Down: return onButton1Down(hwnd, mp1);
    case Msg::Command: return onCommand(mp1);
    case Msg::Close: close(); return 0;
    case Msg::MinMax: return onMinMax(mp1);
    case Msg::Destroy: return onDestroy(hwnd);
    default: return platform::defaultWindowProc(hwnd, msg, mp1, mp2);
    }
}

void createWindow(bool minimised)
{
    State& s = state();
    platform::registerClass(kClassName, summaryWindowProc);
    platform::StdWindowParams params;
    params.frameFlags = kFrameFlags;
    params.clientClass = kClassName;
    params.title = kSwitchTitle;
    params.resourceId = kSummaryAccelTable;
    const platform::StdWindow w = platform::createStdWindow(params);
    if (!w.frame) {
        foundation::errorPanel(platform::kDesktop, kCreateWindowFailure);
        // onCreate may have made the space and the picture before the creation failed, so they are
        // freed here.
        s.ps.reset();
        s.picture.reset();
        return;
    }
    s.frame = w.frame;
    s.client = w.client;
    setMainWindowFrame(MainWindow::Monthly, w.frame);
    s.scrollBar = platform::createScrollBar(w.client, kScrollBarId,
                                            {kScrollBarX, kScrollBarY, kScrollBarWidth, kScrollBarHeight}, false);
    if (s.scrollBar) {
        // 14 is the last first hour that still fills the panel, as 14 + 10 = 24; the thumb stands
        // for 10 hours of 24.
        platform::scrollSetBar(s.scrollBar, s.firstHour, 0, kFirstHourMax);
        platform::scrollSetThumb(s.scrollBar, kVisibleHours, 24);
    }

    foundation::placeFixedFrame(w.frame, foundation::keys::MonthPos, kFrameFlags, kClientWidth, kClientHeight,
                                minimised);
    platform::addSwitchEntry(w.frame, kSwitchTitle);
    platform::setFocus(w.client);
}

}  // namespace

void openMonthlySummary(char letter)
{
    State& s = state();
    // Taken before a window is created, since its first painting already needs the month.
    takeCalendarMonth();
    if (s.frame) {
        // An open window is restored and brought forward whatever the letter, so 'f' does not
        // minimise it.
        s.rebuild = true;
        platform::invalidateRect(s.client);
        platform::setWindowPos(s.frame, platform::kZTop, 0, 0, 0, 0,
                               platform::kSwpRestore | platform::kSwpShow | platform::kSwpActivate |
                                   platform::kSwpZOrder);
        platform::setFocus(s.client);
        return;
    }
    createWindow(letter == 'f');
}

void refreshMonthlySummary()
{
    State& s = state();
    if (!s.frame)
        return;
    takeToday();
    // Raising a flag and leaving the work to the painting lets several changes in a row cost one
    // rebuild.
    s.rebuild = true;
    platform::invalidateRect(s.client);
}

Hwnd monthlySummaryFrame() { return state().frame; }

Hwnd monthlySummaryClient() { return state().client; }

int monthlySummaryFirstHour() { return state().firstHour; }

}  // namespace organiser
