// The note-pad window's procedure: creation and placement, painting the
// stacked pages, keys to the editor, the mouse (cells, marking, tabs), the
// scroll bar, the blink timer, minimising and the automatic save.
#include "organiser/notepad/note_window.h"

#include <algorithm>
#include <optional>

#include "foundation/graphics/graphics_font.h"
#include "foundation/panels/frame_setup.h"
#include "foundation/panels/message_panel.h"
#include "foundation/panels/placement.h"
#include "foundation/settings/program_settings.h"
#include "foundation/symbols/graphic_symbols.h"
#include "organiser/notepad/note_window_state.h"
#include "organiser/startup/main_state.h"
#include "platform/core/strings.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/message_box.h"
#include "platform/os/file.h"
#include "platform/os/sound.h"
#include "platform/win/frame.h"
#include "platform/win/keys.h"
#include "platform/win/message.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

namespace organiser {

namespace note {

using foundation::ColourSlot;
using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;
namespace gfx = platform::gfx;

namespace {

constexpr int kClassNameString = 704;
constexpr int kCaptionString = 705;
constexpr int kMsgOpenError = 708;
constexpr std::string_view kSwitchTitle = "Kestrel: Note-Pad";

}  // namespace


// One state for the whole program, made at the first call. It outlives the window, which is how
// the text is still there when the window is closed and opened again.
State& state()
{
    static State s;
    return s;
}

// Drops the text together with any unsaved changes. With initialised false, the next
// openNoteWindow takes the file name it is given and reads that file.
void forget()
{
    State& s = state();
    s.pad.clear();
    s.editor.reset();
    s.editor.setChanged(false);
    s.initialised = false;
    s.fileName.clear();
}

std::string caption() { return platform::loadString(kCaptionString).value_or("Note-Pad"); }

void updateTitle()
{
    State& s = state();
    // Without a frame there is nothing to title; openNoteWindow sets s.frame before it loads the
    // file for this reason.
    if (s.frame)
        platform::setWindowText(s.frame, caption() + " - " + s.fileName);
}

// True means that nothing is left to save, whether it was just written or had not changed. After a
// failure the change flag stays set, so the next minimise, close or end of session tries again.
bool autoSave()
{
    State& s = state();
    if (!s.editor.changed())
        return true;
    if (saveNoteFile(s.fileName, s.pad) != NoteFileStatus::Ok) {
        // The panel needs an owner even when the window is gone, hence the desktop.
        foundation::messagePanel(kMsgOpenError, foundation::kPanelWarning, s.client ? s.client : platform::kDesktop,
                                 caption());
        return false;
    }
    s.editor.setChanged(false);
    // A file that did not exist at loading exists from here on, and the title now gets its name.
    updateTitle();
    return true;
}

// Does not clear the pad: with a missing or short file the earlier lines remain, so the caller
// clears it first if they should not. The name is taken over whatever the outcome, and the next
// save goes to it.
void loadFile(const std::string& name)
{
    State& s = state();
    s.fileName = name;
    switch (loadNoteFile(name, s.pad)) {
    case NoteFileStatus::Ok: updateTitle(); break;
    // A missing file is no error. The title stays as it is until autoSave has created the file.
    case NoteFileStatus::NotFound: break;
    case NoteFileStatus::Failed:
        foundation::messagePanel(kMsgOpenError, foundation::kPanelWarning, s.client, caption());
        break;
    }
    // Cursor and mark belonged to the text before, and loading is not a change by the user, so
    // both the editor and the change flag start afresh.
    s.editor.reset();
    s.editor.setChanged(false);
    updateScrollBar();
    if (s.client)
        platform::invalidateRect(s.client);
}

// The window shows 40 of the 180 columns, so the cursor's line is shown in full in a message box.
void viewCompleteLine()
{
    State& s = state();
    platform::messageBox(s.client, foundation::toDisplayForm(s.pad.line(s.editor.line())), caption(),
                         foundation::kPanelEnter);
}

// --- Procedure ---------------------------------------------------------------------

namespace {

void refresh()
{
    // Starts the blink with the cursor visible, so that it can be seen right after a key or click
    // and not half a blink later.
    state().cursorShown = true;
    drawPage();
    drawTabs();
    updateScrollBar();
}

MResult onCreate(Hwnd hwnd)
{
    State& s = state();
    s.client = hwnd;
    // The drawing space is kept in the state for the life of the window and given back in
    // onDestroy.
    s.ps = foundation::windowSpace(hwnd, "GpiCreatePS - Note");
    return 0;
}

MResult onPaint(Hwnd hwnd)
{
    platform::beginPaint(hwnd);
    drawFrame();
    drawTabs();
    drawPage();
    platform::endPaint(hwnd);
    return 0;
}

MResult onChar(Hwnd hwnd, MParam mp1, MParam mp2)
{
    const platform::KeyInfo k = platform::decodeChar(mp1, mp2);
    State& s = state();
    // Key releases must go first, or each key would act twice. Alt and Ctrl combinations are not
    // text and go to the default procedure.
    if (k.keyUp() || k.alt() || k.ctrl())
        return platform::defaultWindowProc(hwnd, Msg::Char, mp1, mp2);
    // A dead key is taken without typing anything.
    if (k.deadKey())
        return 1;
    bool ok = true;
    // Space is a virtual key but also a character, so it is sent on to the typing branch below.
    if (k.isVirtual() && k.key != platform::VirtualKey::Space && k.key != platform::VirtualKey::None) {
        switch (k.key) {
        case platform::VirtualKey::Backspace:
        case platform::VirtualKey::Delete:
        case platform::VirtualKey::Tab:
        case platform::VirtualKey::Backtab:
        case platform::VirtualKey::Enter:
        case platform::VirtualKey::Newline:
        case platform::VirtualKey::Home:
        case platform::VirtualKey::End:
        case platform::VirtualKey::Left:
        case platform::VirtualKey::Right:
        case platform::VirtualKey::Up:
        case platform::VirtualKey::Down:
        case platform::VirtualKey::Insert: ok = s.editor.key(k.key); break;
        default:
            // Other virtual keys are typed if they also carry a character; the rest, such as
            // function keys, go to the default procedure.
            if (!k.isChar())
                return platform::defaultWindowProc(hwnd, Msg::Char, mp1, mp2);
            ok = s.editor.type(static_cast<unsigned char>(k.character));
            break;
        }
    } else if (k.isChar()) {
        ok = s.editor.type(static_cast<unsigned char>(k.character));
    } else {
        return platform::defaultWindowProc(hwnd, Msg::Char, mp1, mp2);
    }
    // False from the editor means a limit: Backspace at position 0, or typing at position 179,
    // where the character was still stored.
    if (!ok)
        platform::alarm(platform::AlarmKind::Warning);
    refresh();
    return 1;
}

MResult onButton1Down(Hwnd hwnd, MParam mp1)
{
    State& s = state();
    platform::setFocus(hwnd);
    const platform::Point p = platform::mousePoint(mp1);
    // Tabs are tried before cells. tabAt gives 0 where there is no tab, and page 0 is the front
    // page, which needs no bringing forward.
    if (const int page = tabAt(p)) {
        s.editor.bringToFront(page);
        refresh();
        return 1;
    }
    const std::optional<NoteCell> cell = cellAt(p, false);
    if (!cell)
        return 1;
    s.editor.pressAt(*cell);
    // True for a block just anchored by pressAt and for one begun with the keys, so the mouse can
    // finish either. A complete mark or a line mark starts no drag.
    if (s.editor.markState() == MarkState::FirstCorner && s.editor.markKind() == MarkKind::Block) {
        s.dragging = true;
        // With the capture, the moves and the release arrive even when the pointer leaves the
        // window; without it the drag could stay open.
        platform::setCapture(hwnd);
    }
    refresh();
    return 1;
}

MResult onMouseMove(Hwnd hwnd, MParam mp1, MParam mp2)
{
    State& s = state();
    if (!s.dragging)
        return platform::defaultWindowProc(hwnd, Msg::MouseMove, mp1, mp2);
    const platform::Point p = platform::mousePoint(mp1);
    // Scrolling comes before the cell is looked up, so that the second corner is set in the view
    // as it now stands. The editor clamps the offset to 0..140, so the sum needs no check here.
    s.editor.setScrollOffset(s.editor.scrollOffset() + dragScrollAt(p));
    if (const std::optional<NoteCell> cell = cellAt(p, true))
        s.editor.dragTo(*cell);
    refresh();
    return 1;
}

MResult onButton1Up()
{
    State& s = state();
    // A release that ends no drag, such as after a click on a tab, must leave the mark alone.
    if (s.dragging) {
        s.dragging = false;
        platform::setCapture(platform::kNoWindow);
        s.editor.release();
        refresh();
    }
    return 1;
}

MResult onButton1DoubleClick()
{
    state().editor.unmark();
    refresh();
    return 1;
}

MResult onButton2Down(Hwnd hwnd, MParam mp1)
{
    platform::setFocus(hwnd);
    // Button 2 moves the cursor and leaves the mark as it is. The redraw comes before the message
    // box, which holds up this procedure until it is closed.
    if (const std::optional<NoteCell> cell = cellAt(platform::mousePoint(mp1), false)) {
        state().editor.moveTo(*cell);
        refresh();
        viewCompleteLine();
    }
    return 1;
}

// Works out the new offset from the scroll command, clamps it, and moves the cursor along with the
// view. Commands not listed return without a redraw.
MResult onHScroll(MParam mp1, MParam mp2)
{
    if (platform::shortLow(mp1) != kHScrollId)
        return 0;
    NoteEditor& e = state().editor;
    const int column = e.column();
    int offset = e.scrollOffset();
    using platform::ScrollCommand;
    switch (static_cast<ScrollCommand>(platform::shortHigh(mp2))) {
    case ScrollCommand::LineUp: offset -= 1; break;
    case ScrollCommand::LineDown: offset += 1; break;
    case ScrollCommand::PageUp: offset -= kNoteVisibleColumns; break;
    case ScrollCommand::PageDown: offset += kNoteVisibleColumns; break;
    case ScrollCommand::SliderTrack:
    // For the slider the low word is the new offset itself, not a step.
    case ScrollCommand::SliderPosition: offset = platform::sshortLow(mp2); break;
    default: return 0;
    }
    // The cursor keeps its screen column.
    offset = std::clamp(offset, 0, kNoteMaxScroll);
    e.moveTo({e.line(), offset + column});
    e.setScrollOffset(offset);
    // Needed because setPosition scrolls only as far as it must. From offset 0 and column 0 to
    // offset 50, the first moveTo gives offset 11 and column 39; setScrollOffset(50) makes that
    // position 89; this call goes back to position 50, column 0.
    e.moveTo({e.line(), offset + column});
    refresh();
    return 0;
}

MResult onTimer(MParam mp1)
{
    if (mp1 == kBlinkTimer) {
        // Flips the cursor and redraws the page alone, since tabs and scroll bar do not blink.
        state().cursorShown = !state().cursorShown;
        drawPage();
    }
    return 0;
}

MResult onFocus(Hwnd hwnd, MParam mp2)
{
    State& s = state();
    s.focused = platform::boolOf(mp2);
    // Losing the focus, or gaining it while minimised, stops the blink. The timer is checked first
    // so that one not running is not stopped.
    if (s.focused && !s.minimised)
        platform::startTimer(hwnd, kBlinkTimer, platform::cursorBlinkMilliseconds());
    else if (platform::timerRunning(hwnd, kBlinkTimer))
        platform::stopTimer(hwnd, kBlinkTimer);
    refresh();
    return 0;
}

MResult onMinMax(Hwnd hwnd, MParam mp1)
{
    State& s = state();
    s.minimised = platform::boolOf(mp1);
    setMainWindowMinimised(MainWindow::NotePad, s.minimised);
    if (s.hScroll)
        platform::showWindow(s.hScroll, !s.minimised);
    if (s.minimised) {
        if (platform::timerRunning(hwnd, kBlinkTimer))
            platform::stopTimer(hwnd, kBlinkTimer);
        // The result is not needed here: after a failure the window is minimised all the same and
        // the text stays marked as changed.
        autoSave();
    } else {
        platform::startTimer(hwnd, kBlinkTimer, platform::cursorBlinkMilliseconds());
        // While minimised, paint messages were answered without drawing, so the whole client is
        // drawn anew.
        platform::invalidateRect(hwnd);
    }
    return 0;
}

MResult onClose()
{
    State& s = state();
    // The window closes even if the save failed. The text and its change flag stay in the state,
    // so opening the window again shows it and a later save can still write it.
    autoSave();
    if (s.frame)
        platform::destroyWindow(s.frame);
    return 0;
}

// The end of the session (or an end signal): the typing is saved, and so
// is the window's place.
MResult onSaveApplication()
{
    State& s = state();
    autoSave();
    if (s.frame)
        foundation::savePlacement(s.frame, s.minimised, foundation::keys::NotePos);
    return 0;
}

MResult onDestroy()
{
    State& s = state();
    s.ps.reset();
    setMainWindowFrame(MainWindow::NotePad, platform::kNoWindow);
    // Cleared handles are what the rest goes by: noteWindowOpen turns false and openNoteWindow
    // creates a new window. Pad, file name and initialised are kept on purpose for that next
    // opening.
    s.frame = s.client = s.hScroll = platform::kNoWindow;
    s.minimised = s.focused = s.dragging = false;
    return 0;
}

MResult onCommand(Hwnd hwnd, MParam mp1, MParam mp2)
{
    if (static_cast<platform::CommandSource>(platform::shortLow(mp2)) == platform::CommandSource::PushButton)
        platform::setFocus(hwnd);
    command(platform::shortLow(mp1));
    // The command may have closed the window, in which case onDestroy has cleared the frame and
    // nothing can be drawn.
    if (state().frame)
        refresh();
    return 0;
}

MResult noteWindowProc(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    // The begin and end pair marks the area as painted without drawing the page into the icon.
    // Without it the paint message would keep coming back.
    if (state().minimised && msg == Msg::Paint) {
        platform::beginPaint(hwnd);
        platform::endPaint(hwnd);
        return 0;
    }
    switch (msg) {
    case Msg::Create: return onCreate(hwnd);
    case Msg::Paint: return onPaint(hwnd);
    case Msg::EraseBackground: return 0;
    case Msg::Char: return onChar(hwnd, mp1, mp2);
    case Msg::Button1Down: return onButton1Down(hwnd, mp1);
    case Msg::MouseMove: return onMouseMove(hwnd, mp1, mp2);
    case Msg::Button1Up: return onButton1Up();
    case Msg::Button1DoubleClick: return onButton1DoubleClick();
    case Msg::Button2Down: return onButton2Down(hwnd, mp1);
    case Msg::HScroll: return onHScroll(mp1, mp2);
    case Msg::Timer: return onTimer(mp1);
    case Msg::SetFocus: return onFocus(hwnd, mp2);
    case Msg::Command: return onCommand(hwnd, mp1, mp2);
    case Msg::MinMax: return onMinMax(hwnd, mp1);
    case Msg::Close: return onClose();
    case Msg::SaveApplication: return onSaveApplication();
    case Msg::Destroy: return onDestroy();
    default: return platform::defaultWindowProc(hwnd, msg, mp1, mp2);
    }
}

// The scroll bar's own procedure. It is empty until subclassWindow has returned, which is why
// scrollBarProc tests it before the call.
platform::WindowProc g_scrollBarProc;
MResult scrollBarProc(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    const MResult result = g_scrollBarProc ? g_scrollBarProc(hwnd, msg, mp1, mp2) : 0;
    // The bar handles the message first, then passes the focus on, so that the keys keep reaching
    // onChar and not the bar.
    if (msg == Msg::SetFocus && platform::boolOf(mp2) && state().client)
        platform::setFocus(state().client);
    return result;
}

void createControls(Hwnd client)
{
    State& s = state();
    // The bar's id is the one onHScroll compares, so messages of other scroll bars are ignored
    // there.
    s.hScroll = platform::createScrollBar(client, kHScrollId, {20, 21, 327, 12}, false);
    if (s.hScroll)
        g_scrollBarProc = platform::subclassWindow(s.hScroll, scrollBarProc);
    platform::ControlTemplate t;
    t.kind = platform::ControlKind::PushButton;
    t.id = kButtonNext;
    t.text = "Next";
    t.x = 361;
    t.y = 4;
    t.cx = 50;
    t.cy = 22;
    platform::createControl(client, t);
    updateScrollBar();
}

}  // namespace

}  // namespace note

using namespace note;

// Opens the window or brings the open one to the front. The letter 'n' leaves a minimised window
// minimised, and for a new window it is passed on to the placement and keeps the focus from being
// taken.
void openNoteWindow(char letter, std::string_view fileName)
{
    State& s = state();
    if (s.frame) {
        if (platform::isMinimised(s.frame) && letter != 'n')
            platform::restoreWindow(s.frame);
        platform::setWindowPos(s.frame, platform::kZTop, 0, 0, 0, 0, platform::kSwpZOrder | platform::kSwpActivate);
        platform::setFocus(s.client);
        return;
    }
    // The name counts for the first opening or after forget; later openings go on with the file
    // and text still held in the state.
    if (!s.initialised)
        s.fileName = fileName.empty() ? std::string(kDefaultNoteFileName) : std::string(fileName);
    const std::string className = platform::loadString(kClassNameString).value_or("NOTE");
    platform::registerClass(className, noteWindowProc);
    platform::StdWindowParams params;
    params.frameFlags = platform::kFrameTitleBar | platform::kFrameSysMenu | platform::kFrameMenu |
                        platform::kFrameMinButton | platform::kFrameDlgBorder | platform::kFrameIcon |
                        platform::kFrameAccelTable;
    params.clientClass = className;
    const std::string title = caption();
    params.title = title;
    params.resourceId = kMenuId;
    const platform::StdWindow w = platform::createStdWindow(params);
    // Nothing has been stored in s.frame at this point, so after a failure the next call tries to
    // create the window again.
    if (!w.frame) {
        foundation::errorPanel(platform::kDesktop, "WinCreateStdWindow - Note");
        return;
    }
    s.frame = w.frame;
    s.client = w.client;
    createControls(w.client);
    setMainWindowFrame(MainWindow::NotePad, w.frame);
    if (!s.initialised) {
        s.initialised = true;
        // loadNoteFile leaves lines it does not read as they are, so the pad is blanked first in
        // case the file is missing or short.
        s.pad.clear();
        loadFile(s.fileName);
    } else {
        // The text is still in the pad, possibly with unsaved changes, so it is not read again.
        // reset leaves the change flag alone, and those changes can still be saved.
        s.editor.reset();
        // As in loadFile, the title shows the name only once the file exists.
        if (platform::fileExists(s.fileName))
            updateTitle();
    }

    foundation::placeFixedFrame(w.frame, foundation::keys::NotePos, params.frameFlags, kClientWidth, kClientHeight,
                                letter == 'n');
    if (!(letter == 'n'))
        platform::setFocus(w.client);
    platform::addSwitchEntry(w.frame, kSwitchTitle);
}

bool noteWindowOpen() { return static_cast<bool>(state().frame); }

platform::Hwnd noteWindowFrame() { return state().frame; }

bool saveNoteWindow() { return autoSave(); }

}  // namespace organiser
