// The to-do window's procedure: creation and placement, painting by the
// fixed layout, keys and mouse to the line editor, the scroll bars, the
// blink timer, minimising, and the services of todo_window.h.
#include "organiser/todolist/todo_window.h"

#include <cstdio>
#include <cstring>

#include "foundation/graphics/graphics_font.h"
#include "foundation/panels/frame_setup.h"
#include "foundation/panels/message_panel.h"
#include "foundation/panels/placement.h"
#include "foundation/settings/program_settings.h"
#include "foundation/symbols/graphic_symbols.h"
#include "organiser/startup/main_state.h"
#include "organiser/todolist/todo_window_state.h"
#include "platform/core/strings.h"
#include "platform/dialog/controls.h"
#include "platform/os/clock.h"
#include "platform/os/file.h"
#include "platform/os/sound.h"
#include "platform/win/frame.h"
#include "platform/win/keys.h"
#include "platform/win/message.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

namespace organiser {

namespace todo {

using foundation::ColourSlot;
using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;
namespace gfx = platform::gfx;

namespace {

constexpr int kClassNameString = 725;
constexpr int kCaptionString = 726;
constexpr std::string_view kSwitchTitle = "Kestrel: ToDo-List";

struct ButtonPlace {
    int id;
    const char* text;
    int x;
    int cx;
};
// Only the horizontal place and width differ from button to button; createControls gives them all
// the same y and height.
constexpr ButtonPlace kButtons[] = {
    {kButtonSaveQuit, "Save & Quit", 19, 100},
    {kButtonSave, "Save", 140, 50},
    {kButtonCopyToDiary, "Copy to Diary", 211, 108},
    {kButtonNextFile, "Next File", 341, 78},
    {kButtonPrint, "Print", 441, 50},
    {kButtonExit, "Exit", 512, 50},
};

}  // namespace


// Built at the first call and kept until the program ends. The window handles in it are valid only
// between creation and onDestroy; the list and file name stay valid across closings.
State& state()
{
    static State s;
    return s;
}

// Clearing `initialised` is what makes the next openToDoWindow take a file name and load it;
// without that it would show the blanked list.
void forget()
{
    State& s = state();
    clearToDoList(s.list);
    s.initialised = false;
    s.fileName.clear();
    s.changed = false;
    s.editor.reset();
}

std::string caption() { return platform::loadString(kCaptionString).value_or("ToDo-List"); }

void updateTitle()
{
    State& s = state();
    if (s.frame)
        platform::setWindowText(s.frame, caption() + " - " + s.fileName);
}

// --- The line editor's owner ---------------------------------------------------------

char* Owner::rowText(int row) { return state().list[row].bytes; }

// The row is redrawn on both outcomes because validation edits the record itself: it blanks the
// separators and puts them back only on success.
bool Owner::validateRow(int row)
{
    State& s = state();
    if (validateToDoDate(s.list[row], foundation::programSettings().national)) {
        drawRow(row);
        return true;
    }
    drawRow(row);
    // String 730 ends in a blank: the date picture follows it.
    std::string message =
        platform::loadString(kMsgToDoDateInvalid).value_or("") + toDoDateHint(foundation::programSettings().national);
    // The desktop stands in as owner while there is no client window.
    platform::messageBox(s.client ? s.client : platform::kDesktop, message, caption(), foundation::kPanelOkWarning);
    // Puts the cursor on the first character of the date (position 2), as a click with button 1
    // would, but only when the failing row is the one being edited.
    if (row == s.editor.row())
        s.editor.click(row, 2, 1);
    return false;
}

void Owner::redrawRow(int row)
{
    drawRow(row);
    drawStatus();
}

void Owner::redrawAllRows() { drawAllRows(); }

// Changes are tracked for the list as a whole, so the row number is not needed.
void Owner::markRowModified(int row)
{
    (void)row;
    changedList();
}

// The vertical range is that of the top row, not of the rows: with 50 rows and 10 visible it runs
// from 0 to 40, and 40 shows rows 40 to 49. The thumbs show the visible share, 10 of 50 rows and
// 50 of 180 description characters. Either bar may be absent, so each is tested.
void Owner::updateScrollBars()
{
    State& s = state();
    if (s.hScroll) {
        platform::scrollSetBar(s.hScroll, s.editor.scroll(), 0, s.editor.params().maxScroll());
        platform::scrollSetThumb(s.hScroll, 50, 180);
    }
    if (s.vScroll) {
        platform::scrollSetBar(s.vScroll, s.editor.topRow(), 0, kToDoRows - 10);
        platform::scrollSetThumb(s.vScroll, 10, kToDoRows);
    }
}

// Shows the whole description in a message box, since the grid has room for only part of it. The
// text is converted to display form first; "\r" separates the lines.
void Owner::viewCompleteEntry(int row)
{
    State& s = state();
    const ToDoRecord& r = s.list[row];
    std::string t = "Priority: ";
    t += r.priority();
    t += "\rDate    : ";
    t += r.date();
    t += "\rStatus : ";
    t += r.isCompleted() ? "Completed" : "Incomplete";
    t += "  \r\rDescription: \r";
    t += foundation::toDisplayForm(r.description());
    platform::messageBox(s.client, t, caption(), foundation::kPanelEnter);
}

void changedList()
{
    state().changed = true;
    drawStatus();
}

// --- Procedure -------------------------------------------------------------------------

namespace {

// Stores the client handle itself, because openToDoWindow fills in its handles only after
// createStdWindow has returned. The presentation space made here lives until onDestroy.
MResult onCreate(Hwnd hwnd)
{
    State& s = state();
    s.client = hwnd;
    s.ps = foundation::windowSpace(hwnd, "GpiCreatePS - ToDo");
    return 0;
}

MResult onPaint(Hwnd hwnd)
{
    platform::beginPaint(hwnd);
    drawFrameAndHeadings();
    drawAllRows();
    platform::endPaint(hwnd);
    return 0;
}

MResult onChar(Hwnd hwnd, MParam mp1, MParam mp2)
{
    const platform::KeyInfo k = platform::decodeChar(mp1, mp2);
    State& s = state();
    // A key the editor takes makes the cursor visible at once, whatever the blink phase; a key it
    // declines goes on to the default procedure.
    if (s.editor.handleChar(k)) {
        s.editor.showCursor();
        drawCursor();
        return 1;
    }
    return platform::defaultWindowProc(hwnd, Msg::Char, mp1, mp2);
}

MResult onButton(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    State& s = state();
    // The focus is taken before the hit test, so a click outside the grid cells also brings the
    // keyboard here.
    platform::setFocus(hwnd);
    int visible = 0, column = 0;
    if (!cellAt(platform::mousePoint(mp1), visible, column))
        return platform::defaultWindowProc(hwnd, msg, mp1, mp2);
    // cellAt counts from the first visible row, so the top row is added: with top row 12, visible
    // row 3 is list row 15.
    s.editor.click(s.editor.topRow() + visible, column, msg == Msg::Button2Down ? 2 : 1);
    drawCursor();
    return 1;
}

MResult onHScroll(MParam mp1, MParam mp2)
{
    if (platform::shortLow(mp1) != kHScrollId)
        return 0;
    state().editor.horizontalScroll(static_cast<platform::ScrollCommand>(platform::shortHigh(mp2)),
                                    platform::sshortLow(mp2));
    return 0;
}

// Turns each scroll command into a new top row, a page being the 10 visible rows. No limit is
// applied here: PageUp from top row 3 asks for -7, and the bounds are left to setTopRow.
MResult onVScroll(MParam mp1, MParam mp2)
{
    if (platform::shortLow(mp1) != kVScrollId)
        return 0;
    LineEditor& e = state().editor;
    using platform::ScrollCommand;
    switch (static_cast<ScrollCommand>(platform::shortHigh(mp2))) {
    case ScrollCommand::LineUp: e.setTopRow(e.topRow() - 1); break;
    case ScrollCommand::LineDown: e.setTopRow(e.topRow() + 1); break;
    case ScrollCommand::PageUp: e.setTopRow(e.topRow() - 10); break;
    case ScrollCommand::PageDown: e.setTopRow(e.topRow() + 10); break;
    case ScrollCommand::SliderTrack:
    case ScrollCommand::SliderPosition: e.setTopRow(platform::sshortLow(mp2)); break;
    default: break;
    }
    return 0;
}

MResult onTimer(MParam mp1)
{
    if (mp1 == kBlinkTimer) {
        state().editor.toggleBlink();
        drawCursor();
    }
    return 0;
}

// Gaining the focus starts the blink timer unless the window is minimised; otherwise a running
// timer is stopped. The cursor is redrawn both ways, after `focused` has its new value.
MResult onFocus(Hwnd hwnd, MParam mp2)
{
    State& s = state();
    s.focused = platform::boolOf(mp2);
    if (s.focused && !s.minimised)
        platform::startTimer(hwnd, kBlinkTimer, platform::cursorBlinkMilliseconds());
    else if (platform::timerRunning(hwnd, kBlinkTimer))
        platform::stopTimer(hwnd, kBlinkTimer);
    s.editor.showCursor();
    drawCursor();
    return 0;
}

MResult onMinMax(Hwnd hwnd, MParam mp1)
{
    State& s = state();
    s.minimised = platform::boolOf(mp1);
    setMainWindowMinimised(MainWindow::ToDo, s.minimised);
    // This is the one button whose handle is kept in the state, so that it can be hidden while the
    // window is minimised.
    if (s.saveQuitButton)
        platform::showWindow(s.saveQuitButton, !s.minimised);
    if (s.minimised) {
        if (platform::timerRunning(hwnd, kBlinkTimer))
            platform::stopTimer(hwnd, kBlinkTimer);
    } else {
        platform::startTimer(hwnd, kBlinkTimer, platform::cursorBlinkMilliseconds());
        platform::invalidateRect(hwnd);
    }
    return 0;
}

// An empty `frame` is how the rest of the code knows that no window is open, so the handles must
// be cleared here. The list, file name, `changed` and `initialised` are left alone for the next
// opening.
MResult onDestroy()
{
    State& s = state();
    s.ps.reset();
    setMainWindowFrame(MainWindow::ToDo, platform::kNoWindow);
    s.frame = s.client = s.hScroll = s.vScroll = s.saveQuitButton = platform::kNoWindow;
    s.minimised = false;
    s.focused = false;
    return 0;
}

MResult onCommand(Hwnd hwnd, MParam mp1, MParam mp2)
{
    // A pushed button holds the focus after the click; giving it back lets the next key reach the
    // editor.
    if (static_cast<platform::CommandSource>(platform::shortLow(mp2)) == platform::CommandSource::PushButton)
        platform::setFocus(hwnd);
    command(platform::shortLow(mp1));
    return 0;
}

// Uses the same settings key that openToDoWindow places the window by.
void savePlacement()
{
    State& s = state();
    if (s.frame)
        foundation::savePlacement(s.frame, s.minimised, foundation::keys::ToDoPos);
}

MResult toDoWindowProc(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    switch (msg) {
    case Msg::Create: return onCreate(hwnd);
    case Msg::Paint: return onPaint(hwnd);
    // Nothing is erased, as onPaint draws the frame, headings and all rows on each paint.
    case Msg::EraseBackground: return 0;
    case Msg::Char: return onChar(hwnd, mp1, mp2);
    case Msg::Button1Down:
    case Msg::Button2Down: return onButton(hwnd, msg, mp1, mp2);
    case Msg::HScroll: return onHScroll(mp1, mp2);
    case Msg::VScroll: return onVScroll(mp1, mp2);
    case Msg::Timer: return onTimer(mp1);
    case Msg::SetFocus: return onFocus(hwnd, mp2);
    case Msg::Command: return onCommand(hwnd, mp1, mp2);
    case Msg::MinMax: return onMinMax(hwnd, mp1);
    // The default procedure does not see the close request; closeWindow alone handles it.
    case Msg::Close: closeWindow(); return 0;
    case Msg::SaveApplication: savePlacement(); return 0;
    case Msg::Destroy: return onDestroy();
    default: return platform::defaultWindowProc(hwnd, msg, mp1, mp2);
    }
}

// The keyboard stays with the client after a click on a scroll bar.
platform::WindowProc g_scrollBarProc;
// The bar's own procedure runs first and its result is returned; only then is the focus passed on
// to the client, if one exists.
MResult scrollBarProc(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    const MResult result = g_scrollBarProc ? g_scrollBarProc(hwnd, msg, mp1, mp2) : 0;
    if (msg == Msg::SetFocus && platform::boolOf(mp2) && state().client)
        platform::setFocus(state().client);
    return result;
}

void createControls(Hwnd client)
{
    State& s = state();
    s.hScroll = platform::createScrollBar(client, kHScrollId, {159, 39, 404, 14}, false);
    s.vScroll = platform::createScrollBar(client, kVScrollId, {576, 58, 16, 183}, true);
    // One variable holds the former procedure of both bars, the second assignment replacing the
    // first, so both bars must have the same one.
    for (Hwnd bar : {s.hScroll, s.vScroll})
        if (bar)
            g_scrollBarProc = platform::subclassWindow(bar, scrollBarProc);
    for (const ButtonPlace& b : kButtons) {
        platform::ControlTemplate t;
        t.kind = platform::ControlKind::PushButton;
        t.id = b.id;
        t.text = b.text;
        t.x = b.x;
        t.y = 7;
        t.cx = b.cx;
        t.cy = 22;
        const Hwnd button = platform::createControl(client, t);
        if (b.id == kButtonSaveQuit)
            s.saveQuitButton = button;
    }
    // Comes last because the bars must exist before their range and thumb can be set.
    s.owner.updateScrollBars();
}

}  // namespace

}  // namespace todo

using namespace todo;

// A lower case 't' means minimised: an open window is then not restored, and a new one gets no
// focus. `fileName` counts only until the first load; afterwards it is ignored, whether the window
// is open or being reopened.
void openToDoWindow(char letter, std::string_view fileName)
{
    State& s = state();
    if (s.frame) {
        if (platform::isMinimised(s.frame) && letter != 't')
            platform::restoreWindow(s.frame);
        // The zero position and size are ignored, as the flags ask only for z-order and
        // activation.
        platform::setWindowPos(s.frame, platform::kZTop, 0, 0, 0, 0, platform::kSwpZOrder | platform::kSwpActivate);
        platform::setFocus(s.client);
        return;
    }
    // `initialised` is set only once the window exists, so if creation fails the next call
    // prepares the list and name again.
    if (!s.initialised) {
        clearToDoList(s.list);
        s.fileName = fileName.empty() ? std::string(kDefaultToDoFileName) : std::string(fileName);
    }
    const std::string className = platform::loadString(kClassNameString).value_or("TODO");
    platform::registerClass(className, toDoWindowProc);
    platform::StdWindowParams params;
    params.frameFlags = platform::kFrameTitleBar | platform::kFrameSysMenu | platform::kFrameMenu |
                        platform::kFrameMinButton | platform::kFrameDlgBorder | platform::kFrameIcon |
                        platform::kFrameAccelTable;
    params.clientClass = className;
    const std::string title = caption();
    params.title = title;
    params.resourceId = kMenuId;
    const platform::StdWindow w = platform::createStdWindow(params);
    if (!w.frame) {
        foundation::errorPanel(platform::kDesktop, "WinCreateStdWindow - ToDo");
        return;
    }
    s.frame = w.frame;
    s.client = w.client;
    s.editor.setNational(foundation::programSettings().national);
    createControls(w.client);
    setMainWindowFrame(MainWindow::ToDo, w.frame);
    if (!s.initialised) {
        s.initialised = true;
        loadFile(s.fileName);
    } else {
        // The list in memory is kept and only the editor starts afresh. The file name joins the
        // title only if that file exists.
        s.editor.reset();
        if (platform::fileExists(s.fileName))
            updateTitle();
    }
    s.owner.updateScrollBars();

    foundation::placeFixedFrame(w.frame, foundation::keys::ToDoPos, params.frameFlags, kClientWidth, kClientHeight,
                                letter == 't');
    if (!(letter == 't'))
        platform::setFocus(w.client);
    platform::addSwitchEntry(w.frame, kSwitchTitle);
}

bool toDoWindowOpen() { return static_cast<bool>(state().frame); }

platform::Hwnd toDoWindowFrame() { return state().frame; }

// With no window there is nothing to ask about, so the program may close.
bool settleToDoWindow()
{
    if (!state().frame)
        return true;
    return askToSave();
}

}  // namespace organiser
