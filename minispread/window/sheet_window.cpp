// The sheet window's procedure: start-up, the keyboard and mouse, the
// scroll bars, selecting cells, the cursor timer and closing.
#include "minispread/window/sheet_window.h"

#include <string_view>

#include "foundation/graphics/graphics_font.h"
#include "foundation/panels/frame_setup.h"
#include "foundation/panels/message_panel.h"
#include "foundation/panels/placement.h"
#include "foundation/settings/profile_keys.h"
#include "minispread/sheet/file_names.h"
#include "minispread/window/sheet_layout.h"
#include "minispread/window/window_state.h"
#include "platform/core/cp437.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/message_box.h"
#include "platform/os/sound.h"
#include "platform/win/frame.h"
#include "platform/win/keys.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

namespace minispread {

namespace window {

using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;
using platform::VirtualKey;

namespace {

constexpr std::string_view kSwitchTitle = "Kestrel: Mini-Spreadsheet";
constexpr std::string_view kCreateWindowFailure = "WinCreateStdWindow - Spread";
constexpr std::string_view kCreateSpaceFailure = "GpiCreatePS - Spread";
constexpr std::string_view kVertScrollFailure = "WinCreateStdWindow - VertScroll";
constexpr std::string_view kHorzScrollFailure = "WinCreateStdWindow - HorzScroll";
constexpr std::string_view kSwitchEntryFailure = "WinAddSwitchEntry - KSLedger";

// The mini-spreadsheet shows its messages with an exclamation icon: file
// notices with an Enter button, formula errors with OK.
platform::MessageBoxStyle messageStyle(MessageStyle style)
{
    return style == MessageStyle::FormulaError ? foundation::kPanelOkWarning : foundation::kPanelWarning;
}

}  // namespace

State& state()
{
    // The one state is built on first use and lives until the program ends. It is shared by the
    // window procedure, the drawing and the panels, so a bar's saved procedure can be kept in it
    // by reference.
    static State s;
    return s;
}

void WindowReporter::message(const SheetMessage& message)
{
    std::string text = message.text;
    // A '^' in the message text marks a line break; the change is made in a copy, leaving the
    // caller's message as it was.
    for (char& c : text)
        if (c == '^')
            c = '\r';
    platform::messageBox(state().client, text, message.caption, messageStyle(message.style));
}

void WindowReporter::titleChanged(std::string_view title)
{
    // While onCreate runs the frame handle is not stored yet, so a title reported then is skipped;
    // the frame gets its first title from the creation parameters.
    if (state().frame)
        platform::setWindowText(state().frame, title);
}

void updateScrollBars()
{
    const auto& s = state();
    // Either bar may be missing, because its creation failed or the window is gone, so each is
    // tested by itself. The bars run from 0, so a scroll value is the slider position as it
    // stands.
    if (s.vertBar)
        platform::scrollSetPos(s.vertBar, s.view.rowScroll());
    if (s.horzBar)
        platform::scrollSetPos(s.horzBar, s.view.columnScroll());
}

void selectCell(bool viewMoved, int fromColumn, int fromRow)
{
    auto& s = state();
    // The view has already moved when this is called. The sheet takes over its position before any
    // drawing, since the highlight is decided from the sheet.
    s.sheet.setCurrentCell(s.view.currentColumn(), s.view.currentRow());
    // A cell with a formula opens on the formula line, any other on the value line, so the mode
    // can change with each selection.
    const Cell& cell = s.sheet.cell(s.sheet.currentColumn(), s.sheet.currentRow());
    // Typing that was not committed with Enter is dropped here.
    if (cell.formulaBlank())
        s.input.fill(InputMode::Value, cell.value());
    else
        s.input.fill(InputMode::Formula, cell.formula());
    updateScrollBars();
    // A scroll shifts every shown cell and the headings, so the whole grid is redrawn and the from
    // cell is not used. Otherwise only the cell losing the highlight and the one gaining it are
    // painted.
    if (viewMoved) {
        drawGrid();
    } else {
        drawSheetCell(fromColumn, fromRow);
        drawSheetCell(s.sheet.currentColumn(), s.sheet.currentRow());
    }
    drawTopPanel();
}

void resetView()
{
    auto& s = state();
    s.view.home();
    s.input.resetInsertMode();
    // Passing true forces the full grid, which is needed after a load even if A1 was already
    // current; the two zeros are then ignored.
    selectCell(true, 0, 0);
}

namespace {

// --- Moving ------------------------------------------------------------------

// Runs a move of the view; when the current cell changed, selects it and
// repaints what the move changed.
template <typename Move>
void moveBy(Move move)
{
    auto& s = state();
    // The move changes the view in place, so the old cell and scrolls must be noted first. Right
    // from column B repaints just B and C; right from F at the view's edge scrolls instead, and
    // the whole grid is redrawn.
    const int fromColumn = s.view.currentColumn(), fromRow = s.view.currentRow();
    const int columnScroll = s.view.columnScroll(), rowScroll = s.view.rowScroll();
    // The move's own result decides whether anything happens. A move that returns true without
    // changing the view still selects the cell again.
    if (!move(s.view))
        return;
    const bool viewMoved = columnScroll != s.view.columnScroll() || rowScroll != s.view.rowScroll();
    selectCell(viewMoved, fromColumn, fromRow);
}

// --- Editing -----------------------------------------------------------------

// Tab and its fellows: the line being left shows the stored text again,
// the other one becomes active with its stored text.
void switchLine()
{
    auto& s = state();
    const Cell& cell = s.sheet.cell(s.sheet.currentColumn(), s.sheet.currentRow());
    // Filling sets mode and text together, and both come from the stored cell, so text typed on
    // the line being left is not carried over. Redrawing the top panel then shows both stored
    // texts.
    if (s.input.mode() == InputMode::Value)
        s.input.fill(InputMode::Formula, cell.formula());
    else
        s.input.fill(InputMode::Value, cell.value());
    drawTopPanel();
}

void commitLine()
{
    auto& s = state();
    const int column = s.sheet.currentColumn(), row = s.sheet.currentRow();
    // The typed text is copied out so that it stays the same while the sheet works on it.
    const std::string typed(s.input.text());
    if (s.input.mode() == InputMode::Value)
        s.sheet.enterValue(column, row, typed);
    else
        s.sheet.enterFormula(column, row, typed);
    // The mode and text stay as they are; only the cursor goes back to the start. No attempt is
    // made to tell which cells the entry changed, so the whole grid is redrawn.
    s.input.home();
    drawGrid();
    drawTopPanel();
}

template <typename Edit>
void editLine(Edit edit)
{
    // Edits touch the input line alone; the sheet sees nothing until commitLine. The redraw hides
    // the cursor until the next timer tick.
    edit(state().input);
    drawActiveLine();
}

// The keys of the table; false for a key it does not name.
bool virtualKey(const platform::KeyInfo& k)
{
    // This first table is tried whether or not Shift is down, so Shift with Home or Delete acts
    // like the plain key. Only the arrows differ below.
    switch (k.key) {
    case VirtualKey::Enter:
    case VirtualKey::Newline: commitLine(); return true;
    case VirtualKey::Tab:
    case VirtualKey::Backtab: switchLine(); return true;
    case VirtualKey::Backspace: editLine([](InputLine& l) { l.backspace(); }); return true;
    case VirtualKey::Delete: editLine([](InputLine& l) { l.deleteAtCursor(); }); return true;
    case VirtualKey::Insert: editLine([](InputLine& l) { l.toggleInsert(); }); return true;
    case VirtualKey::Home: editLine([](InputLine& l) { l.home(); }); return true;
    case VirtualKey::End: editLine([](InputLine& l) { l.end(); }); return true;
    case VirtualKey::PageUp: moveBy([](SheetView& v) { return v.pageUp(); }); return true;
    case VirtualKey::PageDown: moveBy([](SheetView& v) { return v.pageDown(); }); return true;
    default: break;
    }
    // With Shift the arrows belong to the text: left and right move the cursor, up and down change
    // the line. Without it they move the current cell.
    if (k.shift()) {
        switch (k.key) {
        case VirtualKey::Left: editLine([](InputLine& l) { l.left(); }); return true;
        case VirtualKey::Right: editLine([](InputLine& l) { l.right(); }); return true;
        case VirtualKey::Up:
        case VirtualKey::Down: switchLine(); return true;
        default: return false;
        }
    }
    switch (k.key) {
    case VirtualKey::Left: moveBy([](SheetView& v) { return v.left(); }); return true;
    case VirtualKey::Right: moveBy([](SheetView& v) { return v.right(); }); return true;
    case VirtualKey::Up: moveBy([](SheetView& v) { return v.up(); }); return true;
    case VirtualKey::Down: moveBy([](SheetView& v) { return v.down(); }); return true;
    default: return false;
    }
}

MResult onChar(Hwnd hwnd, MParam mp1, MParam mp2)
{
    const auto k = platform::decodeChar(mp1, mp2);
    // Releases and dead keys are not typing; Ctrl and Alt keys belong to
    // the accelerators and the menu.
    if (k.keyUp() || k.deadKey() || k.alt() || (k.ctrl() && !k.isVirtual()))
        return platform::defaultWindowProc(hwnd, Msg::Char, mp1, mp2);
    // Virtual keys go first because Enter, Tab and Backspace can also carry a control character,
    // which would beep below. A Ctrl combination skips both this test and the next and ends in the
    // default procedure.
    if (k.isVirtual() && !k.ctrl() && virtualKey(k))
        return 1;
    if (k.isChar() && !k.ctrl()) {
        // The unsigned type matters: where char is signed, codes from 0x80 up would be negative
        // and be refused as control characters.
        const auto c = static_cast<unsigned char>(k.character);
        // Control characters (Esc and the like) are no text for a cell.
        if (c < 0x20 || c == 0x7F) {
            // Esc is not in the key table, so it arrives here and is swallowed silently; other
            // control characters beep.
            if (k.key != VirtualKey::Esc)
                platform::alarm(platform::AlarmKind::Warning);
            return 1;
        }
        editLine([c](InputLine& l) { l.type(static_cast<char>(c)); });
        return 1;
    }
    return platform::defaultWindowProc(hwnd, Msg::Char, mp1, mp2);
}

// --- Mouse ---------------------------------------------------------------------

MResult onButton1Down(Hwnd hwnd, MParam mp1, MParam mp2)
{
    auto& s = state();
    platform::setFocus(hwnd);
    const auto p = platform::mousePoint(mp1);
    // A click selects the cell under it, even the current one (whose
    // typing not committed is then dropped, as with any selection).
    if (const auto cell = layout::cellAt(p.x, p.y)) {
        // Returning true makes moveBy select even when the position is unchanged. The view does
        // not scroll on a click, so just the old and new cells are repainted.
        moveBy([&](SheetView& v) {
            v.setScreenCell(cell->column, cell->row);
            return true;
        });
        return 1;
    }
    if (const auto line = layout::lineAt(p.x, p.y)) {
        // A click in the line already active only moves the cursor and keeps the typing. In the
        // other line the switch comes first, because it refills the input line, and the cursor is
        // placed in the new text.
        const InputMode wanted = line->line == layout::LineHit::Value ? InputMode::Value : InputMode::Formula;
        if (s.input.mode() != wanted)
            switchLine();
        editLine([&](InputLine& l) { l.setCursor(line->position); });
        return 1;
    }
    return platform::defaultWindowProc(hwnd, Msg::Button1Down, mp1, mp2);
}

// --- Scroll bars -----------------------------------------------------------------

// A scroll bar's notification as the new first row or column, or nothing.
std::optional<int> scrolledTo(MParam mp2, int scroll, int page)
{
    // The position is in the low half of the second parameter and the command in the high half.
    // The result is not limited here: a page down from row 25 gives 35, which setRowScroll cuts to
    // 30.
    const int position = platform::sshortLow(mp2);
    switch (static_cast<platform::ScrollCommand>(platform::shortHigh(mp2))) {
    case platform::ScrollCommand::LineUp: return scroll - 1;
    case platform::ScrollCommand::LineDown: return scroll + 1;
    case platform::ScrollCommand::PageUp: return scroll - page;
    case platform::ScrollCommand::PageDown: return scroll + page;
    case platform::ScrollCommand::SliderTrack:
    case platform::ScrollCommand::SliderPosition: return position;
    default: return std::nullopt;
    }
}

MResult onVScroll(MParam mp1, MParam mp2)
{
    if (platform::shortLow(mp1) != layout::kVertScrollId)
        return 0;
    // A notification that names no new position, such as the end of a scroll, just sets the
    // sliders back to the view's real scroll.
    if (const auto to = scrolledTo(mp2, state().view.rowScroll(), kRowPage))
        moveBy([&](SheetView& v) { return v.setRowScroll(*to); });
    else
        updateScrollBars();
    return 0;
}

MResult onHScroll(MParam mp1, MParam mp2)
{
    if (platform::shortLow(mp1) != layout::kHorzScrollId)
        return 0;
    // The same as for rows, but a page is six columns.
    if (const auto to = scrolledTo(mp2, state().view.columnScroll(), kColumnPage))
        moveBy([&](SheetView& v) { return v.setColumnScroll(*to); });
    else
        updateScrollBars();
    return 0;
}

// --- Life of the window ------------------------------------------------------------

MResult onCreate(Hwnd hwnd)
{
    auto& s = state();
    // The handle is stored at once, since messages and panels raised during creation use it as
    // their owner.
    s.client = hwnd;
    // If no space can be made the pointer stays null, and the drawing functions then do nothing.
    s.ps = foundation::windowSpace(hwnd, kCreateSpaceFailure);
    if (s.ps)
        s.ps->setBackMix(platform::gfx::Mix::Overpaint);
    s.sheet.clearSheet();
    s.sheet.setSheetFileName({});
    s.view.home();
    // The state outlives the window, so the sheet, view and input line are all reset here rather
    // than relying on fresh members.
    s.input = InputLine();
    return 0;
}

MResult onPaint(Hwnd hwnd)
{
    // The begin and end calls mark the invalid area as painted; without them the paint message
    // would keep coming. Drawing itself uses the kept space and redraws the whole client, whatever
    // part was invalid.
    platform::beginPaint(hwnd);
    if (state().minimised)
        paintIcon(hwnd);
    else
        paintAll();
    platform::endPaint(hwnd);
    return 0;
}

// The cursor blinks only while the window is active and not minimised.
void runCursor()
{
    auto& s = state();
    // The wanted state is compared with the timer's real one, so repeated messages neither restart
    // a running timer nor stop an idle one.
    const bool wanted = s.active && !s.minimised && s.client;
    if (wanted && !platform::timerRunning(s.client, kCursorTimer)) {
        platform::startTimer(s.client, kCursorTimer, kCursorMilliseconds);
    } else if (!wanted && platform::timerRunning(s.client, kCursorTimer)) {
        platform::stopTimer(s.client, kCursorTimer);
        // The timer may have stopped with the cursor showing, so the line is redrawn to remove it.
        // If the window is minimised the call returns without drawing.
        drawActiveLine();
    }
}

MResult onActivate(MParam mp1)
{
    state().active = platform::boolOf(mp1);
    runCursor();
    return 0;
}

MResult onMinMax(MParam mp1)
{
    // The flag must be set before runCursor, which reads it to decide whether the timer should
    // run.
    state().minimised = platform::boolOf(mp1);
    runCursor();
    return 0;
}

MResult onTimer(MParam mp1)
{
    if (platform::shortLow(mp1) == kCursorTimer)
        blinkCursor();
    return 0;
}

// Closing asks the save question; Cancel keeps the window open.
MResult onClose()
{
    // A false answer leaves the window as it was; a true one ends the message loop.
    if (settleChanges())
        platform::postQuitMessage();
    return 0;
}

MResult onDestroy()
{
    auto& s = state();
    // With the space and handles cleared, drawing, scroll bar updates, title changes and focus
    // handling all skip their work. The sheet's contents are left alone until the next onCreate.
    s.ps.reset();
    s.client = s.frame = s.vertBar = s.horzBar = platform::kNoWindow;
    s.active = s.minimised = false;
    return 0;
}

MResult sheetWindowProc(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    switch (msg) {
    case Msg::Create: return onCreate(hwnd);
    case Msg::Paint: return onPaint(hwnd);
    // Nothing is erased here because painting fills the entire client itself, and erasing first
    // would only add flicker.
    case Msg::EraseBackground: return 0;
    case Msg::Char: return onChar(hwnd, mp1, mp2);
    case Msg::Button1Down: return onButton1Down(hwnd, mp1, mp2);
    case Msg::VScroll: return onVScroll(mp1, mp2);
    case Msg::HScroll: return onHScroll(mp1, mp2);
    case Msg::Command: onCommand(platform::shortLow(mp1)); return 0;
    case Msg::Timer: return onTimer(mp1);
    case Msg::Activate: return onActivate(mp1);
    case Msg::MinMax: return onMinMax(mp1);
    case Msg::Close: return onClose();
    case Msg::SaveApplication: savePlacement(); return 0;
    case Msg::Destroy: return onDestroy();
    default: return platform::defaultWindowProc(hwnd, msg, mp1, mp2);
    }
}

// The keyboard stays with the client: a click on a scroll bar would
// otherwise leave the editing keys with the bar.
MResult keepFocus(const platform::WindowProc& proc, Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    // The bar's own procedure runs first, so it completes its handling before the focus moves on.
    // It is still empty if a message arrives before subclassing has returned, and the result is
    // then 0.
    const MResult result = proc ? proc(hwnd, msg, mp1, mp2) : 0;
    // The second parameter tells gaining from losing the focus; only a gain is passed to the
    // client, and only while there is one.
    if (msg == Msg::SetFocus && platform::boolOf(mp2) && state().client)
        platform::setFocus(state().client);
    return result;
}

Hwnd createBar(Hwnd client, int id, const platform::WindowPos& pos, bool vertical, int last, int visible, int total,
               std::string_view failure, platform::WindowProc& previous)
{
    const Hwnd bar = platform::createScrollBar(client, id, pos, vertical);
    if (!bar) {
        // A missing bar is reported but not fatal: the null handle is returned and the sheet works
        // without it.
        foundation::errorPanel(platform::kDesktop, failure);
        return bar;
    }
    // The range is that of the scroll, not of the cells: for rows it is 0 to 30, with a thumb of
    // 10 out of 40.
    platform::scrollSetBar(bar, 0, 0, last);
    platform::scrollSetThumb(bar, visible, total);
    // The handler keeps a reference to `previous`, so the caller must pass storage that outlives
    // the bar; both callers use fields of the shared state. A local variable would be left
    // dangling.
    previous = platform::subclassWindow(
        bar, [&previous](Hwnd h, Msg m, MParam a, MParam b) { return keepFocus(previous, h, m, a, b); });
    return bar;
}

}  // namespace

}  // namespace window

StartOptions scanArguments(const std::vector<std::string>& arguments)
{
    StartOptions options;
    // Arguments that do not start with "/s" or "/S" are ignored, and a later match overrides an
    // earlier one.
    for (const auto& a : arguments) {
        if (a.size() < 2 || a[0] != '/' || (a[1] != 's' && a[1] != 'S'))
            continue;
        // Case carries meaning: "/s:plan" starts minimised and "/S:plan" does not. It is read from
        // the argument as given, before the upper-casing below removes the difference.
        options.minimised = a[1] == 's';
        // Upper-cased as the name panel names every sheet, so "/S:plan"
        // loads the PLAN.$$S it made (file names are case-sensitive here).
        options.fileName = commandLineSheetFileName(platform::cp437::toUpper(a));
    }
    return options;
}

Sheet& windowSheet() { return window::state().sheet; }
const InputLine& windowInputLine() { return window::state().input; }
const SheetView& windowView() { return window::state().view; }

SheetWindow createSheetWindow(const StartOptions& options)
{
    using namespace window;
    auto& s = state();
    // Colours, print settings and names are loaded before the window exists, so the first paint
    // already finds them.
    s.colours = foundation::readColours(foundation::kColourRulesMiniSpread);
    s.print = foundation::readPrintSettings();
    // The twelve month strings have consecutive ids, and index 0 is the first month.
    for (int m = 0; m < 12; ++m)
        s.monthNames[m] = sheetString(string_id::kFirstMonth + m);
    const std::string className = sheetString(string_id::kClassName);
    s.title = sheetString(string_id::kTitle);
    // The flags are cleared before creation, because activation messages may arrive during it and
    // must not be overwritten afterwards.
    s.minimised = s.active = false;

    // The class must be registered before the frame is made, since the frame creates its client by
    // this class name.
    platform::registerClass(className, sheetWindowProc);
    platform::StdWindowParams params;
    params.frameFlags = platform::kFrameTitleBar | platform::kFrameSysMenu | platform::kFrameMenu |
                        platform::kFrameMinButton | platform::kFrameDlgBorder | platform::kFrameIcon |
                        platform::kFrameAccelTable;
    params.clientClass = className;
    params.title = s.title;
    params.resourceId = kMenuId;
    const platform::StdWindow w = platform::createStdWindow(params);
    // Without a frame there is nothing to go on with, so an empty result is returned; later
    // failures are reported and start-up continues.
    if (!w.frame) {
        foundation::errorPanel(platform::kDesktop, kCreateWindowFailure);
        return {};
    }
    s.frame = w.frame;
    s.client = w.client;
    s.vertBar =
        createBar(w.client, layout::kVertScrollId,
                  {layout::kVertScrollX, layout::kVertScrollY, layout::kVertScrollWidth, layout::kVertScrollHeight},
                  true, kMaxRowScroll, layout::kViewRows, kRows, kVertScrollFailure, s.vertBarProc);
    s.horzBar =
        createBar(w.client, layout::kHorzScrollId,
                  {layout::kHorzScrollX, layout::kHorzScrollY, layout::kHorzScrollWidth, layout::kHorzScrollHeight},
                  false, kMaxColumnScroll, layout::kViewColumns, kColumns, kHorzScrollFailure, s.horzBarProc);
    // This follows the creation of the bars so that their sliders are set too.
    resetView();

    foundation::placeFixedFrame(w.frame, foundation::keys::SpreadPos, params.frameFlags, layout::kClientWidth,
                                layout::kClientHeight, options.minimised);
    foundation::addSavePositionItems(w.frame, kCmdSavePosition, kCmdAbout);
    if (!platform::addSwitchEntry(w.frame, kSwitchTitle))
        foundation::errorPanel(platform::kDesktop, kSwitchEntryFailure);
    platform::setFocus(w.client);

    // Loading waits until the window is complete, so that messages have an owner and the title a
    // frame. Any result but Missing resets the view to A1 and redraws; a missing file leaves the
    // display as it was.
    if (options.fileName && s.sheet.loadSheet(*options.fileName) != LoadResult::Missing)
        resetView();
    return {w.frame, w.client};
}

}  // namespace minispread
