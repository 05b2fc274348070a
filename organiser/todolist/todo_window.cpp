// The to-do window's procedure: creation and placement, painting by the
// fixed layout, keys and mouse to the line editor, the scroll bars, the
// blink timer, minimising, and the services of todo_window.h.
#include "organiser/todolist/todo_window.h"

#include <cstdio>
#include <cstring>

#include "foundation/graphics/graphics_font.h"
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

using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;
using foundation::ColourSlot;
namespace gfx = platform::gfx;

namespace {

constexpr int kClassNameString = 725;
constexpr int kCaptionString = 726;
constexpr std::string_view kSwitchTitle = "Kestrel: ToDo-List";
constexpr int kRowBase = 221;      // base line of row 0
constexpr int kRowStep = 18;
constexpr int kGridBottom = 54;
constexpr int kGridTop = 234;
constexpr int kGridLeft = 12;
constexpr int kGridRight = 574;
constexpr int kPriorityX = 18;
constexpr int kDoneX = 40;
constexpr int kDateX = 86;
constexpr int kDescriptionX = 156;
constexpr int kMoreX = 560;
constexpr int kCell = 8;
constexpr unsigned char kMoreMark = 0xAF;

struct ButtonPlace {
    int id;
    const char* text;
    int x;
    int cx;
};
constexpr ButtonPlace kButtons[] = {
    {kButtonSaveQuit, "Save & Quit", 19, 100}, {kButtonSave, "Save", 140, 50},
    {kButtonCopyToDiary, "Copy to Diary", 211, 108}, {kButtonNextFile, "Next File", 341, 78},
    {kButtonPrint, "Print", 441, 50},         {kButtonExit, "Exit", 512, 50},
};

int colourOf(ColourSlot slot)
{
    return foundation::programSettings().colours[slot];
}

bool canDraw()
{
    return state().ps && !state().minimised;
}

void fillBox(int x0, int y0, int x1, int y1, int colour)
{
    gfx::PresentationSpace& ps = *state().ps;
    ps.setColour(colour);
    ps.move({x0, y0});
    ps.box({x1, y1}, gfx::BoxStyle::Fill);
}

void text(int x, int y, std::string_view s, int colour, int back)
{
    gfx::PresentationSpace& ps = *state().ps;
    ps.setColour(colour);
    ps.setBackColour(back);
    ps.setBackMix(gfx::Mix::Overpaint);
    ps.charString({x, y}, s);
}

// The x of screen column `column` of a row: priority, date, description.
int columnX(int column)
{
    if (column < 2)
        return kPriorityX + column * kCell;
    if (column < todo_pos::kDescription)
        return kDateX + (column - 2) * kCell;
    return kDescriptionX + (column - todo_pos::kDescription) * kCell;
}

// The screen column at x, or -1 between the fields.
int columnAt(int x)
{
    if (x >= kPriorityX && x < kPriorityX + 2 * kCell)
        return (x - kPriorityX) / kCell;
    if (x >= kDateX && x < kDateX + 8 * kCell)
        return 2 + (x - kDateX) / kCell;
    if (x >= kDescriptionX && x < kDescriptionX + 50 * kCell)
        return todo_pos::kDescription + (x - kDescriptionX) / kCell;
    return -1;
}

int rowColour(const ToDoRecord& r)
{
    if (r.isCompleted())
        return colourOf(ColourSlot::ToDoListEntryCompleted);
    const platform::DateTime now = platform::currentDateTime();
    if (isDue(r, foundation::programSettings().national.dateOrder, {now.year, now.month, now.day}))
        return colourOf(ColourSlot::ToDoListEntryOutstanding);
    return colourOf(ColourSlot::InputAreaText);
}

void drawFrame()
{
    State& s = state();
    fillBox(0, 0, kClientWidth - 1, kClientHeight - 1, colourOf(ColourSlot::WindowBackground));
    fillBox(6, 26, 592, 276, colourOf(ColourSlot::PanelEdges));
    fillBox(8, 30, 588, 274, colourOf(ColourSlot::PanelFaces));
    fillBox(382, 249, 584, 271, colourOf(ColourSlot::PanelEdges));
    fillBox(384, 253, 580, 269, colourOf(ColourSlot::InputAreaBackground));
    const int face = colourOf(ColourSlot::PanelFaces);
    text(102, 260, "Date", colourOf(ColourSlot::ToDoListHeadingText), face);
    text(14, 242, "Priority", colourOf(ColourSlot::ToDoListHeadingText), face);
    text(156, 242, "Task-Description", colourOf(ColourSlot::ToDoListHeadingText), face);
    text(86, 242, toDoDateHint(foundation::programSettings().national), colourOf(ColourSlot::ToDoListHeadingDate), face);
    fillBox(kGridLeft, kGridBottom, kGridRight, kGridTop, colourOf(ColourSlot::InputAreaBackground));
    gfx::PresentationSpace& ps = *s.ps;
    ps.setColour(colourOf(ColourSlot::PanelEdges));
    for (int y = kGridBottom; y <= kGridTop; y += kRowStep) {
        ps.move({kGridLeft, y});
        ps.line({kGridRight, y});
    }
    for (int x : {kGridLeft, 82, 154, kGridRight}) {
        ps.move({x, kGridBottom});
        ps.line({x, kGridTop});
    }
}

}  // namespace

State& state()
{
    static State s;
    return s;
}

void forget()
{
    State& s = state();
    clearToDoList(s.list);
    s.initialised = false;
    s.fileName.clear();
    s.changed = false;
    s.editor.reset();
}

std::string caption()
{
    return platform::loadString(kCaptionString).value_or("ToDo-List");
}

void updateTitle()
{
    State& s = state();
    if (s.frame)
        platform::setWindowText(s.frame, caption() + " - " + s.fileName);
}

// --- Drawing -------------------------------------------------------------------

void drawRow(int row)
{
    State& s = state();
    if (!canDraw())
        return;
    const int visible = row - s.editor.topRow();
    if (visible < 0 || visible >= 10)
        return;
    const ToDoRecord& r = s.list[row];
    const int y = kRowBase - kRowStep * visible;
    const int colour = rowColour(r);
    const int back = colourOf(ColourSlot::InputAreaBackground);
    text(kPriorityX, y, r.priority(), colour, back);
    text(kDoneX, y, r.isCompleted() ? "Done" : "    ", colour, back);
    text(kDateX, y, r.date(), colour, back);
    text(kDescriptionX, y, r.description().substr(s.editor.scroll(), 50), colour, back);
    bool more = false;
    for (int p = todo_pos::kDescription + s.editor.scroll() + 50; p <= 188; ++p)
        more = more || r.bytes[p] != ' ';
    const char mark = more ? static_cast<char>(kMoreMark) : ' ';
    text(kMoreX, y, std::string_view(&mark, 1), colour, back);
    if (row == s.editor.row())
        drawCursor();
}

void drawAllRows()
{
    for (int row = state().editor.topRow(); row < state().editor.topRow() + 10; ++row)
        drawRow(row);
    drawStatus();
}

void drawCursor()
{
    State& s = state();
    if (!canDraw())
        return;
    const LineEditor& e = s.editor;
    const int visible = e.row() - e.topRow();
    if (visible < 0 || visible >= 10 || e.screenColumn() < 0)
        return;
    const int y = kRowBase - kRowStep * visible;
    const int x = columnX(e.screenColumn());
    const ToDoRecord& r = s.list[e.row()];
    const int back = colourOf(ColourSlot::InputAreaBackground);
    if (s.focused && e.cursorShown()) {
        const char glyph = static_cast<char>(e.cursorGlyph());
        text(x, y, std::string_view(&glyph, 1), colourOf(ColourSlot::Cursor), back);
    } else {
        text(x, y, std::string_view(r.bytes + e.position(), 1), rowColour(r), back);
    }
}

void drawStatus()
{
    State& s = state();
    if (!canDraw())
        return;
    const platform::DateTime now = platform::currentDateTime();
    const char order = foundation::programSettings().national.dateOrder;
    int due = 0, other = 0, done = 0;
    for (const ToDoRecord& r : s.list) {
        if (r.isEmpty())
            continue;
        if (r.isCompleted())
            ++done;
        else if (isDue(r, order, {now.year, now.month, now.day}))
            ++due;
        else
            ++other;
    }
    char a[32], b[32], c[32];
    std::snprintf(a, sizeof a, "ToDo:%-2d ", due);
    std::snprintf(b, sizeof b, "Other:%-2d ", other);
    std::snprintf(c, sizeof c, "Done:%-2d ", done);
    const int back = colourOf(ColourSlot::InputAreaBackground);
    int x = 386;
    text(x, 257, a, colourOf(ColourSlot::ToDoListEntryOutstanding), back);
    x += 8 * static_cast<int>(std::strlen(a));
    text(x, 257, b, colourOf(ColourSlot::InputAreaText), back);
    x += 8 * static_cast<int>(std::strlen(b));
    text(x, 257, c, colourOf(ColourSlot::ToDoListEntryCompleted), back);
}

// --- The line editor's owner ---------------------------------------------------------

char* Owner::rowText(int row)
{
    return state().list[row].bytes;
}

bool Owner::validateRow(int row)
{
    State& s = state();
    if (validateToDoDate(s.list[row], foundation::programSettings().national)) {
        drawRow(row);
        return true;
    }
    drawRow(row);
    // String 730 ends in a blank: the date picture follows it.
    std::string message = platform::loadString(kMsgToDoDateInvalid).value_or("") +
                          toDoDateHint(foundation::programSettings().national);
    platform::messageBox(s.client ? s.client : platform::kDesktop, message, caption(),
                         foundation::kPanelOkWarning);
    if (row == s.editor.row())
        s.editor.click(row, 2, 1);
    return false;
}

void Owner::redrawRow(int row)
{
    drawRow(row);
    drawStatus();
}

void Owner::redrawAllRows()
{
    drawAllRows();
}

void Owner::markRowModified(int row)
{
    (void)row;
    changedList();
}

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

MResult onCreate(Hwnd hwnd)
{
    State& s = state();
    s.client = hwnd;
    if (gfx::Surface* surface = platform::windowSurface(hwnd)) {
        s.ps = std::make_unique<gfx::PresentationSpace>(*surface);
        if (foundation::loadGraphicsFont(hwnd))
            foundation::selectGraphicsFont(*s.ps);
    } else {
        foundation::errorPanel(platform::kDesktop, "GpiCreatePS - ToDo");
    }
    return 0;
}

MResult onPaint(Hwnd hwnd)
{
    platform::beginPaint(hwnd);
    if (canDraw()) {
        drawFrame();
        drawAllRows();
    }
    platform::endPaint(hwnd);
    return 0;
}

MResult onChar(Hwnd hwnd, MParam mp1, MParam mp2)
{
    const platform::KeyInfo k = platform::decodeChar(mp1, mp2);
    State& s = state();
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
    platform::setFocus(hwnd);
    const platform::Point p = platform::mousePoint(mp1);
    const int column = columnAt(p.x);
    const int visible = (kGridTop - 1 - p.y) / kRowStep;
    if (column < 0 || p.y < kGridBottom || p.y >= kGridTop || visible < 0 || visible >= 10)
        return platform::defaultWindowProc(hwnd, msg, mp1, mp2);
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
    if (static_cast<platform::CommandSource>(platform::shortLow(mp2)) == platform::CommandSource::PushButton)
        platform::setFocus(hwnd);
    command(platform::shortLow(mp1));
    return 0;
}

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
    case Msg::Close: closeWindow(); return 0;
    case Msg::SaveApplication: savePlacement(); return 0;
    case Msg::Destroy: return onDestroy();
    default: return platform::defaultWindowProc(hwnd, msg, mp1, mp2);
    }
}

// The keyboard stays with the client after a click on a scroll bar.
platform::WindowProc g_scrollBarProc;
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
    s.owner.updateScrollBars();
}

}  // namespace

}  // namespace todo

using namespace todo;

void openToDoWindow(char letter, std::string_view fileName)
{
    State& s = state();
    if (s.frame) {
        if (platform::isMinimised(s.frame) && letter != 't')
            platform::restoreWindow(s.frame);
        platform::setWindowPos(s.frame, platform::kZTop, 0, 0, 0, 0, platform::kSwpZOrder | platform::kSwpActivate);
        platform::setFocus(s.client);
        return;
    }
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
        s.editor.reset();
        if (platform::fileExists(s.fileName))
            updateTitle();
    }
    s.owner.updateScrollBars();

    foundation::restorePlacement(w.frame, foundation::keys::ToDoPos, true);
    const foundation::WindowPlacement place = foundation::sharedPlacement();
    const platform::Rect frameRect =
        platform::calcFrameRect(params.frameFlags, {0, 0, kClientWidth, kClientHeight}, false);
    const int cx = frameRect.width(), cy = frameRect.height();
    if (letter == 't') {
        platform::setRestorePosition(w.frame, {place.x, place.y, cx, cy});
        platform::setWindowPos(w.frame, platform::kZTop, place.x, place.y, cx, cy,
                               platform::kSwpMove | platform::kSwpSize);
        if (place.iconX != -1 && place.iconY != -1)
            platform::setIconPosition(w.frame, {place.iconX, place.iconY});
        platform::setWindowPos(w.frame, platform::kZTop, 0, 0, 0, 0, platform::kSwpMinimise | platform::kSwpShow);
    } else {
        platform::setWindowPos(w.frame, platform::kZTop, place.x, place.y, cx, cy,
                               platform::kSwpMove | platform::kSwpSize | platform::kSwpShow |
                                   platform::kSwpActivate | platform::kSwpZOrder);
        platform::setFocus(w.client);
    }
    platform::addSwitchEntry(w.frame, kSwitchTitle);
}

bool toDoWindowOpen()
{
    return static_cast<bool>(state().frame);
}

platform::Hwnd toDoWindowFrame()
{
    return state().frame;
}

bool settleToDoWindow()
{
    if (!state().frame)
        return true;
    return askToSave();
}

}  // namespace organiser
