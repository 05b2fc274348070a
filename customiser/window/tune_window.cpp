// The ALARM TUNE DESIGNER: a top-level window of class "TuneClass" beside
// the customiser, with the value, pitch, note and tempo scroll bars, the
// Save, Quit and Play buttons, its menu, the keyboard and the mouse. It
// works on its own copy of the tunes, loaded when it opens; what is not
// saved is lost when it closes.
#include <algorithm>
#include <array>

#include "customiser/tunes/tune_layout.h"
#include "customiser/window/adapt_state.h"
#include "customiser/window/adapt_window.h"
#include "customiser/window/tune_window.h"
#include "foundation/panels/message_panel.h"
#include "organiser/clock/tune_player.h"
#include "platform/core/strings.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/os/sound.h"
#include "platform/win/frame.h"
#include "platform/win/keys.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace customiser::window {

namespace {

using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;
using platform::VirtualKey;
namespace L = tune_layout;

// Runs the tune designer window, from its creation to the release of its handles. openTuneDesigner
// loads the tunes into the editor, creates the frame, drawing space and controls, and keeps the
// handles in state(), where the other functions find them. tuneWindowProc sends keys, clicks, bar
// movements and commands to small functions that change the editor, redraw just the parts
// concerned and set the bars again from the result. Edits reach the main window's table only
// through a successful save(). The window class has to be registered before the designer is
// opened.
constexpr int kSelectDialog = 282, kSelectList = 283;
constexpr int kRenameDialog = 284, kRenameEntry = 285;
// The same flags create the frame and feed calcFrameRect; if they differed, the client would not
// come out at its intended size.
constexpr std::uint32_t kDesignerFlags = platform::kFrameTitleBar | platform::kFrameSysMenu | platform::kFrameMenu |
                                         platform::kFrameDlgBorder | platform::kFrameAccelTable;

std::string tuneString(int id) { return platform::loadString(id).value_or(""); }

TuneEditor& editor() { return state().designer; }
// Read afresh at each use, since the handle changes with every opening and is kNoWindow once the
// designer is destroyed.
Hwnd client() { return state().designerClient; }

void message(int id)
{
    foundation::messagePanel(id, foundation::kPanelWarning, client(), tuneString(string_id::kTuneTitle));
}

// --- Scroll bars -------------------------------------------------------------------

void setBar(int id, int position) { platform::scrollSetPos(platform::dialogItem(client(), id), position); }

// The value, pitch and note bars show the current note; the tempo bar the tune.
void updateBars()
{
    // Also called when an edit was refused, to bring a dragged thumb back to the value the editor
    // really holds.
    setBar(L::kValueScrollId, editor().note().duration);
    setBar(L::kPitchScrollId, staffPosition(editor().note().pitch));
    setBar(L::kNoteScrollId, editor().currentNote());
    setBar(L::kTempoScrollId, editor().tune().tempo);
}

// --- Changing the tune ---------------------------------------------------------------

// A change to the current note: its old picture erased, the change made,
// the new one drawn as current, the staff lines redrawn.
template <typename Change>
void changeNote(Change change)
{
    const int n = editor().currentNote();
    // The erase must come before the change: drawNote takes the shape and place from the slot, and
    // after the change the old picture could no longer be found.
    drawNote(n, NoteColour::Erase);
    const bool changed = change();
    drawNote(n, NoteColour::Current);
    // Erasing took the pels of the staff lines under the old picture with it, even when the change
    // was then refused.
    drawStaffLines();
    if (changed)
        updateBars();
}

void selectNote(int n)
{
    const int old = editor().currentNote();
    // The arrow keys pass note - 1 and note + 1 unchecked, so -1 and 20 can arrive here. The
    // editor judges the number, and false leaves picture and bars alone.
    if (!editor().selectNote(n))
        return;
    // No erase is needed, as both notes keep shape and place and only change colour.
    drawNote(old, NoteColour::Other);
    drawNote(editor().currentNote(), NoteColour::Current);
    updateBars();
}

void setPitch(int position)
{
    // A rest cannot be moved, but a dragged thumb has to go back. Dropping the thumb at the note's
    // own position changes nothing either, so an accidental on it survives.
    if (editor().noteIsRest() || position == staffPosition(editor().note().pitch)) {
        updateBars();
        return;
    }
    changeNote([&] { return editor().setStaffPosition(position); });
}

void setValue(int code)
{
    // Without this test an unchanged value would still erase and redraw the note. A real change
    // may move the pitch as well: in the designer test, value 12 makes a rest and the pitch bar
    // goes to 6.
    if (code == editor().note().duration)
        return;
    changeNote([&] { return editor().setDuration(code); });
}

void setTempo(int tempo)
{
    // The editor decides whether the tempo is accepted, so Shift+Left and Shift+Right can simply
    // pass one less or one more.
    if (!editor().setTempo(tempo))
        return;
    updateBars();
    drawTempoLabel();
}

void setAccidental(Accidental a)
{
    // Unlike setPitch, which ignores a rest quietly, this tells the user with an alarm.
    if (editor().noteIsRest()) {
        platform::alarm(platform::AlarmKind::Error);
        return;
    }
    changeNote([&] { return editor().setAccidental(a); });
}

void repaintAll()
{
    // For changes that reach beyond one note. It paints at once instead of waiting for a paint
    // message.
    updateBars();
    paintDesigner();
}

// --- Commands ----------------------------------------------------------------------------

void play()
{
    const platform::Pointer previous = platform::setPointer(platform::Pointer::Wait);
    // Plays the designer's copy, unsaved edits included. The wait pointer stays until playTune
    // returns.
    organiser::playTune(editor().tune(), nullptr);
    platform::setPointer(previous);
}

void save()
{
    // save() gives back a message id on failure and nothing on success. The main window's table is
    // replaced only on success, so it does not get ahead of the file.
    if (const auto error = editor().save())
        message(*error);
    else
        state().tunes = editor().table();
    platform::setFocus(client());
}

// Destroying the frame leads to onDestroy, which drops the drawing space and the handles, so
// nothing may be drawn in the designer after this call.
void close() { platform::destroyWindow(state().designerFrame); }

void selectTune()
{
    // Stays -1 when the dialog is cancelled. The dialog procedure sets it by reference, and it is
    // read only after dialogBox has returned.
    int chosen = -1;
    auto proc = [&](Hwnd dlg, Msg msg, MParam mp1, MParam mp2) -> MResult {
        switch (msg) {
        case Msg::InitDialog: {
            const Hwnd list = platform::dialogItem(dlg, kSelectList);
            // Names are appended in table order, because the list index is later used directly as
            // the tune number.
            for (const std::string& name : editor().table().names())
                platform::listInsertItem(list, platform::kListEnd, name);
            platform::listSelectItem(list, editor().currentTune());
            break;
        }
        case Msg::Control:
            // The control's id is in the low half and its notification in the high half. ListEnter
            // on an entry does the same as pressing Save.
            if (platform::shortLow(mp1) == kSelectList &&
                static_cast<platform::Notify>(platform::shortHigh(mp1)) == platform::Notify::ListEnter) {
                chosen = platform::listSelection(platform::dialogItem(dlg, kSelectList));
                platform::dismissDialog(dlg, kButtonSave);
            }
            return 0;
        case Msg::Command:
            if (platform::shortLow(mp1) == kButtonSave) {
                chosen = platform::listSelection(platform::dialogItem(dlg, kSelectList));
                platform::dismissDialog(dlg, kButtonSave);
            } else if (isCancel(mp1)) {
                platform::dismissDialog(dlg, kButtonCancel);
            }
            return 0;
        default: break;
        }
        return platform::defaultDialogProc(dlg, msg, mp1, mp2);
    };
    platform::dialogBox(client(), kSelectDialog, proc);
    // After a cancel the current tune is simply selected again.
    editor().selectTune(chosen >= 0 ? chosen : editor().currentTune());
    repaintAll();
}

void renameTune()
{
    auto proc = [](Hwnd dlg, Msg msg, MParam mp1, MParam mp2) -> MResult {
        switch (msg) {
        case Msg::InitDialog:
            // The limit is set before the text so that it holds for whatever the user types over
            // the old title.
            platform::setEntryLimit(dlg, kRenameEntry, static_cast<int>(kTuneTitleLength));
            platform::setItemText(dlg, kRenameEntry, editor().tuneTitle());
            break;
        case Msg::Command:
            if (platform::shortLow(mp1) == kButtonSave) {
                // Changes the editor's copy only; the file keeps the old name until the next save.
                // An entry that gives no text counts as an empty title.
                editor().renameTune(platform::itemText(dlg, kRenameEntry).value_or(""));
                platform::dismissDialog(dlg, kButtonSave);
            } else if (isCancel(mp1)) {
                platform::dismissDialog(dlg, kButtonCancel);
            }
            return 0;
        default: break;
        }
        return platform::defaultDialogProc(dlg, msg, mp1, mp2);
    };
    platform::dialogBox(client(), kRenameDialog, proc);
    // Notes and bars do not depend on the name, so redrawing the title panel is enough; after a
    // cancel it shows the old title again.
    drawTuneTitle();
}

void clearTune()
{
    editor().clearTune();
    repaintAll();
}

void help()
{
    foundation::messagePanel(string_id::kTuneHelp, foundation::kPanelEnter, client(),
                             tuneString(string_id::kTuneTitle));
}

void onCommand(int id)
{
    switch (id) {
    case kCmdSaveTunes:
    case L::kSaveButtonId: save(); break;
    case L::kQuitButtonId: close(); break;
    case L::kPlayButtonId: play(); break;
    case kCmdSelectTune: selectTune(); break;
    case kCmdSharpen: setAccidental(Accidental::Sharp); break;
    case kCmdFlatten: setAccidental(Accidental::Flat); break;
    case kCmdRemoveAccidental: setAccidental(Accidental::Natural); break;
    case kCmdClearTune: clearTune(); break;
    case kCmdRenameTune: renameTune(); break;
    case kCmdHelp: help(); break;
    default: break;
    }
}

// --- Keyboard, mouse and scroll bars --------------------------------------------------------

bool virtualKey(const platform::KeyInfo& k)
{
    const int note = editor().currentNote();
    // With Shift the arrows change tempo and duration, without it the note and its pitch. True
    // means the key was handled, even if a limit stopped the change; false passes it on to the
    // default procedure.
    if (k.shift()) {
        switch (k.key) {
        case VirtualKey::Left: setTempo(editor().tune().tempo - 1); return true;
        case VirtualKey::Right: setTempo(editor().tune().tempo + 1); return true;
        case VirtualKey::Up: setValue(std::max(editor().note().duration - 1, 0)); return true;
        case VirtualKey::Down: setValue(std::min(editor().note().duration + 1, kLastDurationCode)); return true;
        default: return false;
        }
    }
    switch (k.key) {
    case VirtualKey::Left: selectNote(note - 1); return true;
    case VirtualKey::Right: selectNote(note + 1); return true;
    case VirtualKey::Home: selectNote(0); return true;
    case VirtualKey::End: selectNote(organiser::kTuneSlots - 1); return true;
    // Up lowers the position because 0 is the top of the staff: from A3 at 13 to B3 at 12. The
    // limits keep it within 0 and kStaffPositions - 1.
    case VirtualKey::Up: setPitch(std::max(staffPosition(editor().note().pitch) - 1, 0)); return true;
    case VirtualKey::Down:
        setPitch(std::min(staffPosition(editor().note().pitch) + 1, kStaffPositions - 1));
        return true;
    default: return false;
    }
}

MResult onChar(Hwnd hwnd, MParam mp1, MParam mp2)
{
    const auto k = platform::decodeChar(mp1, mp2);
    // Releases are passed on, otherwise one press of P would play the tune twice. Alt and Ctrl
    // combinations are not the designer's letters either.
    if (k.keyUp() || k.alt() || k.ctrl())
        return platform::defaultWindowProc(hwnd, Msg::Char, mp1, mp2);
    if (k.isVirtual() && virtualKey(k))
        return 1;
    if (k.isChar()) {
        switch (k.character) {
        case 'P':
        case 'p': play(); return 1;
        case 'S':
        case 's': save(); return 1;
        case 'Q':
        case 'q': close(); return 1;
        default: break;
        }
    }
    return platform::defaultWindowProc(hwnd, Msg::Char, mp1, mp2);
}

MResult onButton1Down(Hwnd hwnd, MParam mp1, MParam mp2)
{
    // The client takes the keyboard for any click in it, even one outside the staff area that is
    // then passed on.
    platform::setFocus(hwnd);
    const auto p = platform::mousePoint(mp1);
    if (p.x < L::kClickLeft || p.x > L::kClickRight || p.y < L::kClickBottom || p.y > L::kClickTop)
        return platform::defaultWindowProc(hwnd, Msg::Button1Down, mp1, mp2);
    // The old current note in the text colour; the clicked one erased where
    // it stood, then drawn as current where the click puts it.
    const int old = editor().currentNote();
    // Each note owns a column kNoteStep wide: with 16, an offset of 35 gives note 2. Clicks beside
    // the first or last column count as that note.
    const int n = std::clamp((p.x - L::kNotesX) / L::kNoteStep, 0, organiser::kTuneSlots - 1);
    // When the clicked note is already current, recolouring it would be wasted, as it is erased
    // next.
    if (n != old)
        drawNote(old, NoteColour::Other);
    editor().selectNote(n);
    // Has to stand between selectNote and click(), since click() may change the pitch that tells
    // where the old picture is.
    drawNote(n, NoteColour::Erase);
    editor().click(p.x, p.y);
    drawNote(n, NoteColour::Current);
    drawStaffLines();
    updateBars();
    return 1;
}

// Tempo page-left from 1 stays; otherwise the steps of each bar.
void onScroll(MParam mp1, MParam mp2)
{
    // The bar's id comes in the first parameter, the scroll command in the high half of the
    // second.
    const int id = platform::shortLow(mp1);
    const auto command = static_cast<platform::ScrollCommand>(platform::shortHigh(mp2));
    switch (id) {
    case L::kValueScrollId:
        // scrollStep turns the command into a new value within the limits, or nothing when there
        // is none to set. The page here is 3, so paging down takes value 6 to 9.
        if (const auto v = scrollStep(mp2, editor().note().duration, 3, 0, kLastDurationCode))
            setValue(*v);
        break;
    case L::kPitchScrollId:
        if (const auto v = scrollStep(mp2, staffPosition(editor().note().pitch), 5, 0, kStaffPositions - 1))
            setPitch(*v);
        break;
    case L::kNoteScrollId:
        // Pages by 4 notes, for example from note 2 to note 6.
        if (const auto v = scrollStep(mp2, editor().currentNote(), 4, 0, organiser::kTuneSlots - 1))
            selectNote(*v);
        break;
    case L::kTempoScrollId:
        if (command == platform::ScrollCommand::PageUp && editor().tune().tempo == kMinTempo)
            break;
        if (const auto v = scrollStep(mp2, editor().tune().tempo, 10, kMinTempo, kMaxTempo))
            setTempo(*v);
        break;
    default: break;
    }
}

MResult onPaint(Hwnd hwnd)
{
    platform::beginPaint(hwnd);
    // Redraws everything through designerPs, whatever part was invalid; the begin and end around
    // it mark the window as painted.
    paintDesigner();
    platform::endPaint(hwnd);
    return 0;
}

MResult onDestroy()
{
    auto& s = state();
    // The drawing space belongs to the vanishing window's surface. Clearing the handles lets
    // openTuneDesigner make a new designer and stops keepFocus from using the old client.
    s.designerPs.reset();
    s.designerFrame = s.designerClient = platform::kNoWindow;
    return 0;
}

MResult tuneWindowProc(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    switch (msg) {
    case Msg::Paint: return onPaint(hwnd);
    // No separate erase: paintDesigner starts by filling the whole client, and erasing first would
    // only flicker.
    case Msg::EraseBackground: return 0;
    case Msg::Char: return onChar(hwnd, mp1, mp2);
    case Msg::Button1Down: return onButton1Down(hwnd, mp1, mp2);
    case Msg::VScroll:
    case Msg::HScroll: onScroll(mp1, mp2); return 0;
    case Msg::Command: onCommand(platform::shortLow(mp1)); return 0;
    case Msg::Close: close(); return 0;
    case Msg::Destroy: return onDestroy();
    default: return platform::defaultWindowProc(hwnd, msg, mp1, mp2);
    }
}

// The keyboard stays with the designer's client: a click on a bar or a
// button would otherwise leave the note keys with it.
MResult keepFocus(const platform::WindowProc& proc, Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    // The control's own procedure goes first so that it finishes with the focus message before the
    // focus moves on. The procedure can still be empty while the control is being subclassed.
    const MResult result = proc ? proc(hwnd, msg, mp1, mp2) : 0;
    if (msg == Msg::SetFocus && platform::boolOf(mp2) && client())
        platform::setFocus(client());
    return result;
}

// One row per control of the designer. first and last are the range of a scroll bar and unused for
// a button; failure is the text of the error panel if the control cannot be created.
struct Child {
    int id;
    platform::ControlKind kind;
    std::string_view text;
    int x, y, cx, cy;
    int first, last;
    std::string_view failure;
};
// Places are in client coordinates with y counted from the bottom, so the buttons at 16 are the
// lowest row. A row's index also selects its entry in childProcs().
constexpr Child kChildren[] = {
    {L::kValueScrollId, platform::ControlKind::VScrollBar, "", 26, 95, 16, 100, 0, kLastDurationCode,
     "WinCreateStdWindow - ValueScroll"},
    {L::kPitchScrollId, platform::ControlKind::VScrollBar, "", 448, 95, 16, 100, 0, kStaffPositions - 1,
     "WinCreateStdWindow - PitchScroll"},
    {L::kNoteScrollId, platform::ControlKind::HScrollBar, "", 144, 66, 200, 14, 0, organiser::kTuneSlots - 1,
     "WinCreateStdWindow - NoteScroll"},
    {L::kTempoScrollId, platform::ControlKind::HScrollBar, "", 144, 238, 200, 14, kMinTempo, kMaxTempo,
     "WinCreateStdWindow - TempoScroll"},
    {L::kSaveButtonId, platform::ControlKind::PushButton, "Save", 60, 16, 60, 22, 0, 0, "WinCreateWindow - TuneEnter"},
    {L::kQuitButtonId, platform::ControlKind::PushButton, "Quit", 212, 16, 60, 22, 0, 0,
     "WinCreateWindow - TuneCancel"},
    {L::kPlayButtonId, platform::ControlKind::PushButton, "Play", 370, 16, 60, 22, 0, 0, "WinCreateWindow - TunePlay"},
};

std::array<platform::WindowProc, std::size(kChildren)>& childProcs()
{
    // Static because the subclass procedures hold references into it after createChildren has
    // returned. Each new designer fills the entries again.
    static std::array<platform::WindowProc, std::size(kChildren)> procs;
    return procs;
}

void createChildren(Hwnd clientWindow)
{
    for (std::size_t i = 0; i < std::size(kChildren); ++i) {
        const Child& c = kChildren[i];
        platform::ControlTemplate t;
        t.kind = c.kind;
        t.id = c.id;
        t.text = std::string(c.text);
        t.x = c.x;
        t.y = c.y;
        t.cx = c.cx;
        t.cy = c.cy;
        const Hwnd child = platform::createControl(clientWindow, t);
        if (!child) {
            // A control that fails is reported and skipped; the others are still created.
            foundation::errorPanel(clientWindow, c.failure);
            continue;
        }
        // The thumb starts at the lower limit; updateBars gives it the real position once all
        // controls exist.
        if (c.kind != platform::ControlKind::PushButton)
            platform::scrollSetBar(child, c.first, c.first, c.last);
        // The lambda is built before subclassWindow returns the old procedure, so it captures the
        // array entry by reference and finds the procedure there later.
        platform::WindowProc& previous = childProcs()[i];
        previous = platform::subclassWindow(
            child, [&previous](Hwnd h, Msg m, MParam a, MParam b) { return keepFocus(previous, h, m, a, b); });
    }
}

}  // namespace

bool registerTuneClass() { return platform::registerClass(tuneString(string_id::kTuneClass), tuneWindowProc); }

void openTuneDesigner()
{
    auto& s = state();
    if (s.designerFrame)
        return;  // one designer at a time
    // Loading replaces whatever an earlier designer left unsaved. A failure is reported but does
    // not stop the opening; the built-in tunes are then shown.
    if (const auto error = s.designer.load())
        message(*error);
    const std::string className = tuneString(string_id::kTuneClass);
    const std::string title = tuneString(string_id::kTuneTitle);
    platform::StdWindowParams params;
    params.frameFlags = kDesignerFlags;
    params.clientClass = className;
    params.title = title;
    params.resourceId = kTuneMenuId;
    const platform::StdWindow w = platform::createStdWindow(params);
    // designerFrame is still unset here, so a later request can try again.
    if (!w.frame) {
        foundation::errorPanel(s.client, "WinCreateStdWindow - Tune");
        return;
    }
    // Stored before the controls are made, since client(), and with it keepFocus and updateBars,
    // reads the handles from state().
    s.designerFrame = w.frame;
    s.designerClient = w.client;
    if (platform::gfx::Surface* surface = platform::windowSurface(w.client))
        s.designerPs = std::make_unique<platform::gfx::PresentationSpace>(*surface);
    else
        foundation::errorPanel(s.client, "GpiCreatePS - Tune");
    createChildren(w.client);
    // The frame's top edge 3 below the top of the screen, its client from x 34.
    const platform::Rect r =
        platform::calcFrameRect(kDesignerFlags, {34, 0, 34 + L::kClientWidth, L::kClientHeight}, false);
    const platform::Size desk = platform::desktopSize();
    // y is the frame's bottom edge: on a screen 480 high, a frame 300 high goes to 480 - 3 - 300 =
    // 177 and its top to 477. The window is shown only now, with its controls in place.
    platform::setWindowPos(w.frame, platform::kZTop, r.left, desk.cy - 3 - r.height(), r.width(), r.height(),
                           platform::kSwpMove | platform::kSwpSize | platform::kSwpShow | platform::kSwpActivate |
                               platform::kSwpZOrder);
    updateBars();
    platform::setFocus(w.client);
    // Asks for a full paint now that the drawing space exists; an earlier one would have drawn
    // nothing.
    platform::invalidateRect(w.client);
}

}  // namespace customiser::window
