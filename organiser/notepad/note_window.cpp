// The note-pad window's procedure: creation and placement, painting the
// stacked pages, keys to the editor, the mouse (cells, marking, tabs), the
// scroll bar, the blink timer, minimising and the automatic save.
#include "organiser/notepad/note_window.h"

#include <algorithm>
#include <optional>

#include "foundation/graphics/graphics_font.h"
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
constexpr int kTextX = 18;
constexpr int kRowBase = 192;    // base line of row 0
constexpr int kRowStep = 14;
constexpr int kCell = 8;
constexpr int kMoreX = 346;
constexpr unsigned char kMoreMark = 0xAF;
constexpr int kDragScroll = 5;
// The cards: the front one and, behind it, each rear page 8 right and 20
// up; a rear page's tab is the strip of its card above the one before.
constexpr int kCardLeft = 10;
constexpr int kCardBottom = 30;
constexpr int kCardRight = 354;
constexpr int kCardTop = 206;
constexpr int kCardShiftX = 8;
constexpr int kCardShiftY = 20;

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

void outline(int x0, int y0, int x1, int y1, int colour)
{
    gfx::PresentationSpace& ps = *state().ps;
    ps.setColour(colour);
    ps.move({x0, y0});
    ps.box({x1, y1}, gfx::BoxStyle::Outline);
}

void text(int x, int y, std::string_view s, int colour, int back)
{
    gfx::PresentationSpace& ps = *state().ps;
    ps.setColour(colour);
    ps.setBackColour(back);
    ps.setBackMix(gfx::Mix::Overpaint);
    ps.charString({x, y}, s);
}

void card(int k, int fill)
{
    const int dx = k * kCardShiftX, dy = k * kCardShiftY;
    fillBox(kCardLeft + dx, kCardBottom + dy, kCardRight + dx, kCardTop + dy, fill);
    outline(kCardLeft + dx, kCardBottom + dy, kCardRight + dx, kCardTop + dy, colourOf(ColourSlot::PanelEdges));
}

void drawFrame()
{
    fillBox(0, 0, kClientWidth - 1, kClientHeight - 1, colourOf(ColourSlot::WindowBackground));
    for (int k = kNotePages - 1; k >= 1; --k)
        card(k, colourOf(ColourSlot::NotePadBackpages));
    card(0, colourOf(ColourSlot::InputAreaBackground));
}

// The front-page cell under client point p (kept inside the text area
// when `clamp`), or nothing.
std::optional<NoteCell> cellAt(platform::Point p, bool clamp)
{
    int row = (kRowBase + gfx::kAscender - 1 - p.y) / kRowStep;
    int column = (p.x - kTextX) / kCell;
    if (p.x < kTextX)
        column = -1;
    if (!clamp && (p.y > kRowBase + gfx::kAscender - 1 || row < 0 || row >= kNotePageLines || column < 0 ||
                   column >= kNoteVisibleColumns))
        return std::nullopt;
    row = std::clamp(row, 0, kNotePageLines - 1);
    column = std::clamp(column, 0, kNoteVisibleColumns - 1);
    return NoteCell{row, state().editor.scrollOffset() + column};
}

// The rear page (1..4) whose tab holds client point p, or 0.
int tabAt(platform::Point p)
{
    for (int k = kNotePages - 1; k >= 1; --k) {
        const int dx = k * kCardShiftX, dy = k * kCardShiftY;
        if (p.x >= kCardLeft + dx && p.x <= kCardRight + dx && p.y <= kCardTop + dy &&
            p.y > kCardTop + dy - kCardShiftY)
            return k;
    }
    return 0;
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
    s.pad.clear();
    s.editor.reset();
    s.editor.setChanged(false);
    s.initialised = false;
    s.fileName.clear();
}

std::string caption()
{
    return platform::loadString(kCaptionString).value_or("Note-Pad");
}

void updateTitle()
{
    State& s = state();
    if (s.frame)
        platform::setWindowText(s.frame, caption() + " - " + s.fileName);
}

// --- Drawing -----------------------------------------------------------------------

void drawTabs()
{
    if (!canDraw())
        return;
    const NotePad& pad = state().pad;
    for (int k = 1; k < kNotePages; ++k)
        text(kTextX + k * kCardShiftX, 193 + k * kCardShiftY, pad.line(k * kNotePageLines).substr(0, 40),
             colourOf(ColourSlot::NotePadBackpagesText), colourOf(ColourSlot::NotePadBackpages));
}

void drawPage()
{
    State& s = state();
    if (!canDraw())
        return;
    const NoteEditor& e = s.editor;
    const int fore = colourOf(ColourSlot::InputAreaText);
    const int back = colourOf(ColourSlot::InputAreaBackground);
    const int marked = colourOf(ColourSlot::NotePadMarkedArea);
    const bool mark = e.hasMark();
    const MarkedArea area = e.markedArea();
    for (int r = 0; r < kNotePageLines; ++r) {
        const int y = kRowBase - kRowStep * r;
        const std::string_view line = s.pad.line(r);
        const std::string_view shown = line.substr(e.scrollOffset(), kNoteVisibleColumns);
        // The row in at most three runs: before, inside and after the mark.
        int from = kNoteVisibleColumns, to = kNoteVisibleColumns;
        if (mark && r >= area.top && r <= area.bottom) {
            from = std::clamp(area.left - e.scrollOffset(), 0, kNoteVisibleColumns);
            to = std::clamp(area.right - e.scrollOffset() + 1, 0, kNoteVisibleColumns);
        }
        if (from > 0)
            text(kTextX, y, shown.substr(0, from), fore, back);
        if (to > from)
            text(kTextX + from * kCell, y, shown.substr(from, to - from), fore, marked);
        if (to < kNoteVisibleColumns)
            text(kTextX + to * kCell, y, shown.substr(to), fore, back);
        if (r == e.line() && s.focused && s.cursorShown) {
            const char glyph = static_cast<char>(e.insertMode() ? 0x02 : 0x01);
            const bool inMark = mark && area.contains(r, e.position());
            text(kTextX + e.column() * kCell, y, std::string_view(&glyph, 1), colourOf(ColourSlot::Cursor),
                 inMark ? marked : back);
        }
        bool more = false;
        for (int p = e.scrollOffset() + kNoteVisibleColumns; p <= kNoteLastPosition - 1; ++p)
            more = more || line[p] != ' ';
        const char m = more ? static_cast<char>(kMoreMark) : ' ';
        text(kMoreX, y, std::string_view(&m, 1), fore, back);
    }
}

void updateScrollBar()
{
    State& s = state();
    if (!s.hScroll)
        return;
    platform::scrollSetBar(s.hScroll, s.editor.scrollOffset(), 0, kNoteMaxScroll);
    platform::scrollSetThumb(s.hScroll, kNoteVisibleColumns, kNoteLineLength);
}

bool autoSave()
{
    State& s = state();
    if (!s.editor.changed())
        return true;
    if (saveNoteFile(s.fileName, s.pad) != NoteFileStatus::Ok) {
        foundation::messagePanel(kMsgOpenError, foundation::kPanelWarning, s.client ? s.client : platform::kDesktop,
                                 caption());
        return false;
    }
    s.editor.setChanged(false);
    updateTitle();
    return true;
}

void loadFile(const std::string& name)
{
    State& s = state();
    s.fileName = name;
    switch (loadNoteFile(name, s.pad)) {
    case NoteFileStatus::Ok: updateTitle(); break;
    case NoteFileStatus::NotFound: break;
    case NoteFileStatus::Failed:
        foundation::messagePanel(kMsgOpenError, foundation::kPanelWarning, s.client, caption());
        break;
    }
    s.editor.reset();
    s.editor.setChanged(false);
    updateScrollBar();
    if (s.client)
        platform::invalidateRect(s.client);
}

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
    state().cursorShown = true;
    drawPage();
    drawTabs();
    updateScrollBar();
}

MResult onCreate(Hwnd hwnd)
{
    State& s = state();
    s.client = hwnd;
    if (gfx::Surface* surface = platform::windowSurface(hwnd)) {
        s.ps = std::make_unique<gfx::PresentationSpace>(*surface);
        if (foundation::loadGraphicsFont(hwnd))
            foundation::selectGraphicsFont(*s.ps);
    } else {
        foundation::errorPanel(platform::kDesktop, "GpiCreatePS - Note");
    }
    return 0;
}

MResult onPaint(Hwnd hwnd)
{
    platform::beginPaint(hwnd);
    if (canDraw()) {
        drawFrame();
        drawTabs();
        drawPage();
    }
    platform::endPaint(hwnd);
    return 0;
}

MResult onChar(Hwnd hwnd, MParam mp1, MParam mp2)
{
    const platform::KeyInfo k = platform::decodeChar(mp1, mp2);
    State& s = state();
    if (k.keyUp() || k.alt() || k.ctrl())
        return platform::defaultWindowProc(hwnd, Msg::Char, mp1, mp2);
    if (k.deadKey())
        return 1;
    bool ok = true;
    if (k.isVirtual() && k.key != platform::VirtualKey::Space && k.key != platform::VirtualKey::None) {
        switch (k.key) {
        case platform::VirtualKey::Backspace: case platform::VirtualKey::Delete: case platform::VirtualKey::Tab:
        case platform::VirtualKey::Backtab: case platform::VirtualKey::Enter: case platform::VirtualKey::Newline:
        case platform::VirtualKey::Home: case platform::VirtualKey::End: case platform::VirtualKey::Left:
        case platform::VirtualKey::Right: case platform::VirtualKey::Up: case platform::VirtualKey::Down:
        case platform::VirtualKey::Insert:
            ok = s.editor.key(k.key);
            break;
        default:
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
    if (const int page = tabAt(p)) {
        s.editor.bringToFront(page);
        refresh();
        return 1;
    }
    const std::optional<NoteCell> cell = cellAt(p, false);
    if (!cell)
        return 1;
    s.editor.pressAt(*cell);
    if (s.editor.markState() == MarkState::FirstCorner && s.editor.markKind() == MarkKind::Block) {
        s.dragging = true;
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
    if (p.x < kTextX)
        s.editor.setScrollOffset(s.editor.scrollOffset() - kDragScroll);
    else if (p.x >= kTextX + kNoteVisibleColumns * kCell)
        s.editor.setScrollOffset(s.editor.scrollOffset() + kDragScroll);
    if (const std::optional<NoteCell> cell = cellAt(p, true))
        s.editor.dragTo(*cell);
    refresh();
    return 1;
}

MResult onButton1Up()
{
    State& s = state();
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
    if (const std::optional<NoteCell> cell = cellAt(platform::mousePoint(mp1), false)) {
        state().editor.moveTo(*cell);
        refresh();
        viewCompleteLine();
    }
    return 1;
}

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
    case ScrollCommand::SliderPosition: offset = platform::sshortLow(mp2); break;
    default: return 0;
    }
    // The cursor keeps its screen column.
    offset = std::clamp(offset, 0, kNoteMaxScroll);
    e.moveTo({e.line(), offset + column});
    e.setScrollOffset(offset);
    e.moveTo({e.line(), offset + column});
    refresh();
    return 0;
}

MResult onTimer(MParam mp1)
{
    if (mp1 == kBlinkTimer) {
        state().cursorShown = !state().cursorShown;
        drawPage();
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
        autoSave();
    } else {
        platform::startTimer(hwnd, kBlinkTimer, platform::cursorBlinkMilliseconds());
        platform::invalidateRect(hwnd);
    }
    return 0;
}

MResult onClose()
{
    State& s = state();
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
    s.frame = s.client = s.hScroll = platform::kNoWindow;
    s.minimised = s.focused = s.dragging = false;
    return 0;
}

MResult onCommand(Hwnd hwnd, MParam mp1, MParam mp2)
{
    if (static_cast<platform::CommandSource>(platform::shortLow(mp2)) == platform::CommandSource::PushButton)
        platform::setFocus(hwnd);
    command(platform::shortLow(mp1));
    if (state().frame)
        refresh();
    return 0;
}

MResult noteWindowProc(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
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
        s.pad.clear();
        loadFile(s.fileName);
    } else {
        s.editor.reset();
        if (platform::fileExists(s.fileName))
            updateTitle();
    }

    foundation::restorePlacement(w.frame, foundation::keys::NotePos, true);
    const foundation::WindowPlacement place = foundation::sharedPlacement();
    const platform::Rect frameRect =
        platform::calcFrameRect(params.frameFlags, {0, 0, kClientWidth, kClientHeight}, false);
    const int cx = frameRect.width(), cy = frameRect.height();
    if (letter == 'n') {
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

bool noteWindowOpen()
{
    return static_cast<bool>(state().frame);
}

platform::Hwnd noteWindowFrame()
{
    return state().frame;
}

bool saveNoteWindow()
{
    return autoSave();
}

}  // namespace organiser
