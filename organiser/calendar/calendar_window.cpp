// The calendar window's procedure: opening by letter, the mouse, typed day
// numbers, menu 400, choosing a day (with its momentary highlight), the
// diary file panels, minimising and closing with the diary page's
// question. The month is painted by calendar_paint.cpp.
#include "organiser/calendar/calendar.h"

#include <cstdio>
#include <memory>
#include <string>

#include "foundation/graphics/graphics_font.h"
#include "foundation/panels/file_panels.h"
#include "foundation/panels/message_panel.h"
#include "foundation/panels/placement.h"
#include "foundation/settings/program_settings.h"
#include "organiser/calendar/calendar_layout.h"
#include "organiser/calendar/calendar_paint.h"
#include "organiser/diary/dates.h"
#include "organiser/diarypage/diary_page.h"
#include "organiser/startup/main_diary.h"
#include "organiser/startup/main_state.h"
#include "organiser/startup/startup_hooks.h"
#include "platform/core/strings.h"
#include "platform/gfx/presentation_space.h"
#include "platform/os/sound.h"
#include "platform/win/frame.h"
#include "platform/win/keys.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace organiser {

namespace {

using foundation::ColourSlot;
using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;
namespace gfx = platform::gfx;
namespace cal = calendar;
using cal::canDraw;
using cal::clientHeight;
using cal::colourOf;
using cal::drawText;
using cal::fillBox;
using cal::paintIcon;
using cal::paintMonth;
using cal::State;
using cal::state;

// Runs the calendar window from opening to destruction and turns clicks, typed digits and menu
// commands into a displayed month or a chosen day. Navigation goes through setDisplayed, which
// checks the year, rebuilds the grid and asks for a repaint. Choosing a day ends in chooseCell,
// which shows the date on the diary page. Since that replaces what the page holds, input handlers
// call settleDiaryPage first and give up when it returns false. Window state lives in state() and
// the date and grid in mainToday(), both shared with the painting code.
constexpr int kClassNameString = 702;
constexpr int kTitleString = 703;
constexpr int kHelpString = 720;
constexpr std::string_view kSwitchTitle = "Kestrel: Calendar";
constexpr std::string_view kCreateWindowFailure = "WinCreateStdWindow - Calendar";
constexpr std::string_view kCreateSpaceFailure = "GpiCreatePS - Calendar";
constexpr std::uint32_t kFrameFlags = platform::kFrameTitleBar | platform::kFrameSysMenu | platform::kFrameMenu |
                                      platform::kFrameSizeBorder | platform::kFrameMinButton | platform::kFrameIcon |
                                      platform::kFrameAccelTable;

void beep() { platform::alarm(platform::AlarmKind::Warning); }

MResult onPaint(Hwnd hwnd)
{
    platform::beginPaint(hwnd);
    // The icon is tested first because canDraw() is false while minimised. The begin and end calls
    // stay paired even when nothing is drawn.
    if (state().minimised)
        paintIcon();
    else if (canDraw())
        paintMonth();
    platform::endPaint(hwnd);
    return 0;
}

void repaint()
{
    // Makes a repaint request harmless while there is no window, as after forget().
    if (state().client)
        platform::invalidateRect(state().client);
}

// --- Choosing a day --------------------------------------------------------------------

// Shows month m of year y (kept within the two-digit years).
bool setDisplayed(int month, int year)
{
    // The year is checked before anything is stored, so a refused step leaves the month and year
    // as they were.
    if (!yearInWindow(year)) {
        beep();
        return false;
    }
    TodayState& t = mainToday();
    t.displayedMonth = month;
    t.displayedYear = year;
    // paintMonth builds the grid as well, but callers such as calendarChooseDate look up cells in
    // it before the next paint has run.
    t.grid.build(month, year);
    repaint();
    return true;
}

// Expects that the diary page is already settled and that the grid matches the displayed month. A
// cell without a day is ignored.
void chooseCell(int cell)
{
    State& s = state();
    TodayState& t = mainToday();
    const int day = t.grid.dayOfCell(cell);
    if (day == 0)
        return;
    // Read before the page calls below, since openDiaryPage changes the answer.
    const bool refresh = diaryPageOpen();
    const int h = clientHeight();
    const cal::Box box = cal::highlightBox(cell, h);
    int remembered = colourOf(ColourSlot::CalendarWeekdayButtons);
    if (canDraw()) {
        // The highlight covers exactly the button's centre, so the pel at its corner has the
        // colour to put back, be it today's, a holiday's or a weekday's. If the pel cannot be
        // used, the weekday colour stands in.
        const int pel = s.ps->queryPel({box.x0, box.y0});
        if (gfx::validColour(pel))
            remembered = pel;
        fillBox(box, colourOf(ColourSlot::CalculatorFlashBackground));
        const cal::TextAt at = cal::highlightNumber(cell, h);
        drawText(at.x, at.y, t.grid.cellText(cell), colourOf(ColourSlot::CalculatorFlashText));
    }
    t.selectedCell = cell;
    // Copied so that the page and the duplication hook get the same date even if the displayed
    // month changes in between.
    const int month = t.displayedMonth, year = t.displayedYear;
    if (refresh) {
        showDiaryPageDate(day, month, year);
        focusDiaryPage();
    } else {
        openDiaryPage(day, month, year);
    }
    // Asked again because showing the page runs other code between the two drawings.
    if (canDraw()) {
        fillBox(box, remembered);
        const cal::TextAt at = cal::highlightNumber(cell, h);
        drawText(at.x, at.y, t.grid.cellText(cell), colourOf(ColourSlot::CalendarButtonText));
    }
    CalendarHooks& hooks = calendarHooks();
    // Hooks may be unset, so both are tested before use.
    if (hooks.duplicationActive && hooks.duplicationActive() && hooks.duplicateOnDay)
        hooks.duplicateOnDay(day, month, year);
    s.digitCount = 0;
}

// Day `index` (0 = the 1st) of the shown month, as typed digits and the
// Day menu choose it.
void chooseDayIndex(int index)
{
    TodayState& t = mainToday();
    // The index counts from 0: typed "00" arrives as -1, and "31" in June arrives as 30 with a
    // month length of 30. Both only beep, and since this comes before settleDiaryPage, a bad
    // number raises no question about the page.
    if (index < 0 || index >= monthLength(t.displayedMonth, t.displayedYear)) {
        beep();
        return;
    }
    if (!settleDiaryPage())
        return;
    // weekday() of the 1st is also its cell number. June 2026 starts on a Monday, giving 2, so the
    // 15th (index 14) is cell 2 + 14 = 16.
    chooseCell(weekday(1, t.displayedMonth, t.displayedYear) + index);
}

// Callers settle the diary page first. The grid must be rebuilt before chooseCell, which would
// otherwise look up todayCell in the month shown before.
void returnToToday()
{
    TodayState& t = mainToday();
    t.displayedMonth = t.month;
    t.displayedYear = t.year;
    t.grid.build(t.month, t.year);
    repaint();
    chooseCell(t.todayCell);
}

void stepMonth(int delta)
{
    const TodayState& t = mainToday();
    int month = t.displayedMonth + delta, year = t.displayedYear;
    // The wrap sets month 12 or 1 whatever the overshoot, so delta must be -1 or 1. January 1990
    // minus one gives month 0 and becomes December 1989; setDisplayed then judges the year.
    if (month < 1) {
        month = 12;
        --year;
    } else if (month > 12) {
        month = 1;
        ++year;
    }
    setDisplayed(month, year);
}

void stepYear(int delta) { setDisplayed(mainToday().displayedMonth, mainToday().displayedYear + delta); }

// --- Input -------------------------------------------------------------------------------

MResult onButton1Down(Hwnd hwnd, MParam mp1)
{
    // Comes before the hit test, so a cancelled question drops the click wherever it landed.
    if (!settleDiaryPage())
        return 1;
    const platform::Point p = platform::mousePoint(mp1);
    const int h = clientHeight();
    const int cell = cal::gridCellAt(p.x, p.y, h);
    // A blank cell falls through to navAt, which finds nothing there because the bars lie below
    // the grid.
    if (cell && mainToday().grid.dayOfCell(cell)) {
        chooseCell(cell);
        return 1;
    }
    switch (cal::navAt(p.x, p.y, h)) {
    case cal::NavHit::YearMinus: stepYear(-1); break;
    case cal::NavHit::PreviousMonth: stepMonth(-1); break;
    case cal::NavHit::NextMonth: stepMonth(1); break;
    case cal::NavHit::YearPlus: stepYear(1); break;
    case cal::NavHit::Today: returnToToday(); break;
    case cal::NavHit::None: break;
    }
    // Lets the calendar receive typed digits after a click, but does not take the focus from an
    // open diary page.
    if (!diaryPageOpen())
        platform::setFocus(hwnd);
    return 1;
}

// Also serves the monthly summary command; without the hook it does nothing.
MResult onButton2Down()
{
    if (mainHooks().openMonthlySummary)
        mainHooks().openMonthlySummary('F');
    return 1;
}

MResult onChar(Hwnd hwnd, MParam mp1, MParam mp2)
{
    const platform::KeyInfo k = platform::decodeChar(mp1, mp2);
    // Key releases are passed on so that one keystroke counts as one digit, and Ctrl and Alt
    // combinations keep their default handling.
    if (k.keyUp() || k.deadKey() || !k.isChar() || k.ctrl() || k.alt())
        return platform::defaultWindowProc(hwnd, Msg::Char, mp1, mp2);
    State& s = state();
    if (k.character < '0' || k.character > '9') {
        beep();
        // A refused character also discards the digit typed before it.
        s.digitCount = 0;
        return 1;
    }
    // digitCount is 0 or 1 here, because it returns to 0 as soon as the second digit is in; the
    // two-element array relies on that.
    s.digits[s.digitCount++] = static_cast<char>(k.character);
    if (s.digitCount == 2) {
        s.digitCount = 0;
        // Two digits are needed, so the 5th is typed "05". "15" gives 1 * 10 + 5 - 1 = 14, the
        // index of the 15th.
        chooseDayIndex((s.digits[0] - '0') * 10 + (s.digits[1] - '0') - 1);
    }
    return 1;
}

// --- Commands -------------------------------------------------------------------------------

void afterFilePanel(int result)
{
    if (result != 1)
        return;
    // Must come first: it loads today's date again, which the diary page is then given.
    refreshMainToday();
    repaint();
    if (diaryPageOpen()) {
        const TodayState& t = mainToday();
        showDiaryPageDate(t.day, t.month, t.year);
    }
    if (mainHooks().refreshMonthlySummary)
        mainHooks().refreshMonthlySummary();
}

void fileCommand(bool create)
{
    // Asked while the old file name is still set, so the page's changes are settled before another
    // diary is chosen.
    if (!settleDiaryPage())
        return;
    // The panel works on a copy, so leaving it with another result keeps the diary's own name.
    std::string name = mainDiary().fileName();
    const int result = create ? foundation::newFilePanel(state().client, foundation::kDiaryFiles, name, state().title)
                              : foundation::filePickPanel(state().client, foundation::kDiaryFiles, name, state().title);
    if (result == 1)
        mainDiary().setFileName(name);
    afterFilePanel(result);
}

MResult onCommand(MParam mp1)
{
    namespace c = calendar_cmd;
    const int id = platform::shortLow(mp1);
    switch (id) {
    case c::kOpenFile: fileCommand(false); break;
    case c::kNewFile: fileCommand(true); break;
    case c::kMonthlySummary: onButton2Down(); break;
    case c::kHelp: foundation::messagePanel(kHelpString, foundation::kPanelEnter, state().client, state().title); break;
    case c::kReturnToToday:
        // returnToToday goes straight to chooseCell, which does not ask about unsaved changes.
        if (settleDiaryPage())
            returnToToday();
        break;
    case c::kYearPlus: stepYear(1); break;
    case c::kYearMinus: stepYear(-1); break;
    default:
        // Day items give a zero-based index, while month items need 1 added: the third one,
        // kFirstMonth + 2, is March.
        if (id >= c::kFirstDay && id <= c::kLastDay)
            chooseDayIndex(id - c::kFirstDay);
        else if (id >= c::kFirstMonth && id <= c::kLastMonth)
            setDisplayed(id - c::kFirstMonth + 1, mainToday().displayedYear);
        break;
    }
    return 0;
}

// --- Life cycle -------------------------------------------------------------------------------

void forget()
{
    State& s = state();
    s.open = false;
    s.minimised = false;
    s.frame = s.client = platform::kNoWindow;
    setMainWindowFrame(MainWindow::Calendar, platform::kNoWindow);
}

MResult onClose()
{
    State& s = state();
    if (diaryPageOpen()) {
        if (!settleDiaryPage())
            return 0;
        closeDiaryPage();
    }
    // Kept because forget() clears s.frame. Calling forget() before the window is destroyed also
    // means onDestroy finds s.open false and does not repeat it.
    const Hwnd frame = s.frame;
    forget();
    platform::destroyWindow(frame);
    return 0;
}

MResult onMinMax(MParam mp1)
{
    State& s = state();
    s.minimised = platform::boolOf(mp1);
    setMainWindowMinimised(MainWindow::Calendar, s.minimised);
    // If the question is cancelled the page stays open, although the calendar is already
    // minimised.
    if (s.minimised && diaryPageOpen() && settleDiaryPage())
        closeDiaryPage();
    return 0;
}

MResult onCreate(Hwnd hwnd)
{
    State& s = state();
    // Creation sends this message before createStdWindow returns, so the client and its surface
    // are set here and not left to openCalendar.
    s.client = hwnd;
    s.ps = foundation::windowSpace(hwnd, kCreateSpaceFailure);
    return 0;
}

MResult onDestroy()
{
    State& s = state();
    s.ps.reset();
    // Still true only when the window is destroyed without passing through onClose.
    if (s.open)
        forget();
    return 0;
}

MResult calendarProc(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    switch (msg) {
    case Msg::Create: return onCreate(hwnd);
    case Msg::Paint: return onPaint(hwnd);
    case Msg::EraseBackground: return 0;
    case Msg::Button1Down: return onButton1Down(hwnd, mp1);
    case Msg::Button2Down: return onButton2Down();
    case Msg::Char: return onChar(hwnd, mp1, mp2);
    case Msg::Command: return onCommand(mp1);
    case Msg::MinMax: return onMinMax(mp1);
    case Msg::Close: return onClose();
    case Msg::Destroy: return onDestroy();
    default: return platform::defaultWindowProc(hwnd, msg, mp1, mp2);
    }
}

// The saved place, or the default client in the top-left corner of the
// desktop, 3 pels from its edges.
platform::WindowPos placement(Hwnd frame)
{
    const bool saved = foundation::restorePlacement(frame, foundation::keys::CalenPos, true);
    const foundation::WindowPlacement& p = foundation::sharedPlacement();
    // A saved place without a positive width and height is not used.
    if (saved && p.cx > 0 && p.cy > 0)
        return {p.x, p.y, p.cx, p.cy};
    // Works outward from the client size, so the frame's borders, title bar and menu are added
    // around the 180 by 234 layout.
    const platform::Rect r = platform::calcFrameRect(kFrameFlags, {0, 0, cal::kClientWidth, cal::kClientHeight}, false);
    const platform::Size desk = platform::desktopSize();
    // y grows upwards and names the bottom edge: a frame 280 high on a desktop 768 high gets y =
    // 768 - 280 - 3 = 485.
    return {3, desk.cy - r.height() - 3, r.width(), r.height()};
}

}  // namespace

CalendarHooks& calendarHooks()
{
    static CalendarHooks hooks;
    return hooks;
}

bool calendarOpen() { return state().open; }

Hwnd calendarFrame() { return state().frame; }

Hwnd calendarWindow() { return state().client; }

void repaintCalendar() { repaint(); }

// 'd' opens minimised, and 'e' does so unless today has entries. 'E', or 'e' with entries, also
// opens today's page; 'D' just shows the month. When the calendar is already open the letter is
// ignored and the window comes to the front.
void openCalendar(char letter)
{
    State& s = state();
    if (s.open) {
        // The zeros have no effect, because neither the move nor the size flag is given.
        platform::setWindowPos(s.frame, platform::kZTop, 0, 0, 0, 0,
                               platform::kSwpRestore | platform::kSwpShow | platform::kSwpActivate |
                                   platform::kSwpZOrder);
        return;
    }
    const foundation::NationalFormats& nf = foundation::programSettings().national;
    // The first character is taken only if there is one.
    if (!nf.afterNoon.empty())
        mainDiary().setPmCharacter(nf.afterNoon[0]);
    refreshMainToday();
    const std::string className = platform::loadString(kClassNameString).value_or("CALENDAR");
    s.title = platform::loadString(kTitleString).value_or("Calendar");
    platform::registerClass(className, calendarProc, platform::kClassSizeRedraw | platform::kClassSyncPaint);
    platform::StdWindowParams params;
    params.frameFlags = kFrameFlags;
    params.clientClass = className;
    params.title = s.title;
    params.resourceId = kCalendarResource;
    const platform::StdWindow w = platform::createStdWindow(params);
    // s.open stays false after a failure, which is how calendarChooseDate notices it.
    if (!w.frame) {
        foundation::errorPanel(platform::kDesktop, kCreateWindowFailure);
        return;
    }
    s.open = true;
    s.frame = w.frame;
    s.client = w.client;
    s.digitCount = 0;
    setMainWindowFrame(MainWindow::Calendar, w.frame);

    const TodayState& t = mainToday();
    const bool todayHasEntries = !mainDiary().index().entriesOn(t.day, t.month, t.year).empty();
    const bool minimised = letter == 'd' || (letter == 'e' && !todayHasEntries);
    const platform::WindowPos pos = placement(w.frame);
    if (minimised) {
        const foundation::WindowPlacement& p = foundation::sharedPlacement();
        // Gives the window its normal place before it is minimised, so a later restore returns
        // there.
        platform::setRestorePosition(w.frame, pos);
        platform::setWindowPos(w.frame, platform::kZTop, pos.x, pos.y, pos.cx, pos.cy,
                               platform::kSwpMove | platform::kSwpSize);
        // -1 in either coordinate means that no icon position is applied.
        if (p.iconX != -1 && p.iconY != -1)
            platform::setIconPosition(w.frame, {p.iconX, p.iconY});
        platform::setWindowPos(w.frame, platform::kZTop, 0, 0, 0, 0, platform::kSwpMinimise | platform::kSwpShow);
    } else {
        platform::setWindowPos(w.frame, platform::kZTop, pos.x, pos.y, pos.cx, pos.cy,
                               platform::kSwpMove | platform::kSwpSize | platform::kSwpShow | platform::kSwpActivate |
                                   platform::kSwpZOrder);
        platform::setFocus(w.client);
    }
    platform::addSwitchEntry(w.frame, kSwitchTitle);
    if (letter == 'E' || (letter == 'e' && todayHasEntries))
        chooseCell(t.todayCell);
    // Comes last, since the client was given the focus above and an open page should end up with
    // it.
    if (diaryPageOpen())
        focusDiaryPage();
}

bool calendarChooseDate(int day, int month, int year)
{
    if (!isValidDate(day, month, year) || !yearInWindow(year)) {
        beep();
        return false;
    }
    // 'D' opens the month without a page, so today's page does not appear before the requested
    // one.
    if (!state().open)
        openCalendar('D');
    // Covers both a window that could not be created and a cancelled question; the displayed month
    // is then unchanged.
    if (!state().open || !settleDiaryPage())
        return false;
    setDisplayed(month, year);
    // The cell is looked up only after setDisplayed has rebuilt the grid for the requested month.
    chooseCell(mainToday().grid.cellOfDay(day));
    return true;
}

}  // namespace organiser
