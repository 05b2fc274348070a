// The calculator's window procedure: painting by the fixed layout, press
// feedback, the keyboard map, the scroll bar, the commands and printing.
#include "calculator/window/calc_window.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "calculator/engine/keys.h"
#include "calculator/engine/number_text.h"
#include "calculator/engine/tally_print.h"
#include "calculator/window/layout.h"
#include "foundation/graphics/graphics_font.h"
#include "foundation/panels/about_panel.h"
#include "foundation/panels/frame_setup.h"
#include "foundation/panels/message_panel.h"
#include "foundation/panels/placement.h"
#include "foundation/print/print_output.h"
#include "foundation/settings/colours.h"
#include "foundation/settings/national_formats.h"
#include "foundation/settings/profile_keys.h"
#include "foundation/settings/settings.h"
#include "platform/core/error.h"
#include "platform/core/strings.h"
#include "platform/dialog/controls.h"
#include "platform/gfx/presentation_space.h"
#include "platform/os/clock.h"
#include "platform/os/sound.h"
#include "platform/win/frame.h"
#include "platform/win/keys.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace calculator {

namespace {

using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;
namespace gfx = platform::gfx;

// Connects the calculating engine to a window: messages become engine calls, and the engine calls
// back to sound the alarm and to redraw. One shared State holds the engine, the settings, the
// window handles and the drawing space. Keys from mouse and keyboard meet in pressKey, and moves
// of the roll's view go through viewChanged, which redraws less. createCalcWindow loads settings
// and strings before it creates the window, because the handlers use them; onCreate then makes the
// drawing space and sets up the engine. While the window is an icon, canDraw holds back the normal
// drawing but the engine still calculates.
constexpr std::string_view kSwitchTitle = "Kestrel: Calculator";
constexpr std::string_view kMemoryWord = "Memory";
constexpr std::string_view kCreateWindowFailure = "WinCreateStdWindow - Calc";
constexpr std::string_view kCreateSpaceFailure = "GpiCreatePS - Calc";
constexpr std::string_view kSwitchEntryFailure = "WinAddSwitchEntry - KSAdder";
constexpr int kStringLimit = 255;
constexpr int kAboutVersionStatic = 283;

// Keys of the keyboard by character.
struct CharKey {
    char character;
    Key key;
};
// Characters are compared exactly, so a letter needs an entry for each case. The letters stand for
// keys without a character of their own: S for the square root, T for the sign change, C for clear
// entry and A for all clear.
constexpr CharKey kCharKeys[] = {
    {'0', Key::Digit0},     {'1', Key::Digit1},     {'2', Key::Digit2},     {'3', Key::Digit3},
    {'4', Key::Digit4},     {'5', Key::Digit5},     {'6', Key::Digit6},     {'7', Key::Digit7},
    {'8', Key::Digit8},     {'9', Key::Digit9},     {'.', Key::Point},      {'+', Key::Add},
    {'-', Key::Subtract},   {'*', Key::Multiply},   {'/', Key::Divide},     {'%', Key::Percent},
    {'=', Key::Equals},     {'\r', Key::Equals},    {'S', Key::SquareRoot}, {'s', Key::SquareRoot},
    {'T', Key::ChangeSign}, {'t', Key::ChangeSign}, {'C', Key::ClearEntry}, {'c', Key::ClearEntry},
    {'A', Key::AllClear},   {'a', Key::AllClear},
};

struct VirtualKeyMap {
    platform::VirtualKey vk;
    Key key;
};
// Keys recognised by virtual key rather than by character. onChar tries this table after
// kCharKeys, so a key that carries both is taken by its character first.
constexpr VirtualKeyMap kVirtualKeys[] = {
    {platform::VirtualKey::Enter, Key::Equals},    {platform::VirtualKey::Newline, Key::Equals},
    {platform::VirtualKey::F5, Key::MemoryRecall}, {platform::VirtualKey::F6, Key::MemoryMinus},
    {platform::VirtualKey::F7, Key::MemoryPlus},   {platform::VirtualKey::F8, Key::MemoryClear},
};

// Filled by createCalcWindow before the window exists; the handlers only read it.
struct Settings {
    foundation::ColourTable colours;
    foundation::PrintSettings print;
    std::string timeSeparator = ":";
};

// Everything the window procedure needs between messages. The procedure receives just a handle, so
// this data is reached through state(), which allows for one calculator window per process.
struct State {
    CalcEngine engine;
    Settings settings;
    std::vector<std::string> monthNames;
    std::string title;
    Hwnd frame;
    Hwnd client;
    Hwnd scrollBar;
    // The scroll bar's own procedure, which scrollBarProc replaces and must go on calling.
    platform::WindowProc scrollBarProc;
    // Exists from onCreate to onDestroy and is null outside that time, which canDraw tests.
    std::unique_ptr<gfx::PresentationSpace> ps;
    bool minimised = false;
};

// The object is built on the first call and lasts until the program ends, so references to it,
// such as the one calcEngine hands out, outlive the window.
State& state()
{
    static State s;
    return s;
}

// String `id` of the program's table; empty when the table lacks it.
std::string tableString(int id) { return platform::loadString(id, kStringLimit).value_or(std::string()); }

using foundation::ColourSlot;

int colourOf(ColourSlot slot) { return state().settings.colours[slot]; }

// An invalid code gets the function colour, because keyGroup answers Function for it.
int faceColour(int code)
{
    switch (keyGroup(code)) {
    case KeyGroup::Numeric: return colourOf(ColourSlot::CalculatorNumericButtons);
    case KeyGroup::Memory: return colourOf(ColourSlot::CalculatorMemoryButtons);
    case KeyGroup::Function: break;
    }
    return colourOf(ColourSlot::CalculatorFunctionButtons);
}

// --- Drawing -------------------------------------------------------------------

bool canDraw() { return state().ps && !state().minimised; }

// Both corners belong to the box, which is why callers pass width - 1 and height - 1. The drawing
// space is used without a test, so it must exist.
void fillBox(const layout::Box& b, int colour)
{
    auto& ps = *state().ps;
    ps.setColour(colour);
    ps.move({b.x0, b.y0});
    ps.box({b.x1, b.y1}, gfx::BoxStyle::Fill);
}

// Text clipped to `field` (a long error line stays inside its field).
void drawText(layout::TextAt at, std::string_view text, int colour, const layout::Box& field)
{
    auto& ps = *state().ps;
    ps.setColour(colour);
    // The clip takes an origin and a size while a Box holds inclusive corners, hence the + 1:
    // corners 10 and 19 make a width of 10.
    ps.setClip({field.x0, field.y0, field.x1 - field.x0 + 1, field.y1 - field.y0 + 1});
    ps.charString({at.x, at.y}, text);
    // The drawing space is kept from call to call, so a clip left in place would also cut the next
    // drawing.
    ps.setClip({});
}

void drawKeyLabel(int code, int colour)
{
    const int r = keyRow(code), c = keyColumn(code);
    drawText(layout::keyLabel(r, c), keyLabel(code), colour, layout::keyFrame(r, c));
}

// Drawn from back to front: the frame's box would cover the face, and the face would cover the
// label.
void drawKey(int code)
{
    const int r = keyRow(code), c = keyColumn(code);
    fillBox(layout::keyFrame(r, c), colourOf(ColourSlot::PanelEdges));
    fillBox(layout::keyFace(r, c), faceColour(code));
    drawKeyLabel(code, colourOf(ColourSlot::CalculatorButtonText));
}

// Writes text without clearing behind it, so the caller must first fill the background or the old
// characters would show through.
void drawRollLines()
{
    const auto& s = state();
    for (int i = 0; i < kVisibleLines; ++i) {
        drawText({layout::kRollX, layout::kRollBaselines[i]}, s.engine.slot(s.engine.viewTop() + i),
                 colourOf(ColourSlot::CalculatorTallyRollText), layout::kTallyField);
    }
}

void updateScrollBar()
{
    const auto& s = state();
    if (!s.scrollBar)
        return;
    // The bar runs from the oldest used slot to the lowest view position: with 12 lines used that
    // is 188 to 195. With fewer lines than the view holds, `first` lies beyond kBottomViewTop, and
    // std::min makes the range a single position.
    const int first = s.engine.firstUsedLine();
    platform::sendMessage(s.scrollBar, platform::kMsgScrollSetBar, platform::mpFromSShorts(s.engine.viewTop(), 0),
                          platform::mpFromSShorts(std::min(first, kBottomViewTop), kBottomViewTop));
    platform::sendMessage(s.scrollBar, platform::kMsgScrollSetThumb,
                          platform::mpFromSShorts(kVisibleLines, kRollSlots - first));
}

// The drawing half of the engine's redisplay.
void drawRedisplay()
{
    // Comes before the canDraw test, so the bar keeps up with the roll while the window is an
    // icon.
    updateScrollBar();
    if (!canDraw())
        return;
    const auto& s = state();
    // The memory and tally fields are cleared before their text is drawn, since a shorter text
    // would leave the end of a longer one standing.
    fillBox(layout::kMemoryField, colourOf(ColourSlot::InputAreaBackground));
    drawText(layout::kMemoryValue, formatPlain(s.engine.memoryValue()), colourOf(ColourSlot::InputAreaText),
             layout::kMemoryField);
    fillBox(layout::kTallyField, colourOf(ColourSlot::InputAreaBackground));
    drawRollLines();
    drawText(layout::kCurrentLine, s.engine.currentLine(), colourOf(ColourSlot::InputAreaText), layout::kTallyField);
}

// A scroll of the view repaints the lines above the current one only.
void drawView()
{
    if (!canDraw())
        return;
    fillBox(layout::kTallyScrollArea, colourOf(ColourSlot::InputAreaBackground));
    drawRollLines();
}

// Draws from the window background forward. It does not test canDraw itself; onPaint does so
// before calling it.
void paintAll()
{
    auto& s = state();
    fillBox({0, 0, layout::kClientWidth - 1, layout::kClientHeight - 1}, colourOf(ColourSlot::WindowBackground));
    fillBox(layout::kMemoryFrame, colourOf(ColourSlot::PanelEdges));
    fillBox(layout::kMemoryFace, colourOf(ColourSlot::PanelFaces));
    drawText(layout::kMemoryWord, kMemoryWord, colourOf(ColourSlot::CalculatorButtonText), layout::kMemoryFace);
    fillBox(layout::kTallyFrame, colourOf(ColourSlot::PanelEdges));
    fillBox(layout::kTallyFace, colourOf(ColourSlot::PanelFaces));
    // The background fill covers the whole client, including the place of the scroll bar, so the
    // bar is asked to paint itself again.
    if (s.scrollBar)
        platform::invalidateRect(s.scrollBar);
    for (int code = 1; code <= kKeyCount; ++code)
        drawKey(code);
    // Memory, roll and current line are drawn by drawRedisplay, which the engine calls back. This
    // comes last because the faces painted above lie beneath those fields.
    s.engine.redisplay();
}

// --- Input -----------------------------------------------------------------------

// A key from the mouse or the keyboard: the face flashes while the engine
// works, then takes back the colour it had.
void pressKey(int code)
{
    auto& s = state();
    // Without a face to flash, the key still goes to the engine. An invalid code goes there too,
    // and the engine refuses it with a beep.
    if (!validKeyCode(code) || !canDraw()) {
        s.engine.press(code);
        return;
    }
    const int r = keyRow(code), c = keyColumn(code);
    const layout::Box face = layout::keyFace(r, c);
    // The corner of the face stands for the colour of the whole face and must be read before the
    // flash paints over it.
    const int remembered = s.ps->queryPel({face.x0, face.y0});
    fillBox(face, colourOf(ColourSlot::CalculatorFlashBackground));
    drawKeyLabel(code, colourOf(ColourSlot::CalculatorFlashText));
    s.engine.press(code);
    // The engine's callbacks ran during the press, so the drawing space is tested again before it
    // is used.
    if (!canDraw())
        return;
    // If the pel read was not a valid colour, the face takes the colour of its key group instead.
    fillBox(face, gfx::validColour(remembered) ? remembered : faceColour(code));
    drawKeyLabel(code, colourOf(ColourSlot::CalculatorButtonText));
}

// Takes the result of an engine view call. When the view already stood at its limit, neither the
// roll nor the bar is touched. The bar needs just a new position, because scrolling leaves its
// range as it was.
void viewChanged(bool changed)
{
    if (!changed)
        return;
    drawView();
    auto& s = state();
    if (s.scrollBar) {
        platform::sendMessage(s.scrollBar, platform::kMsgScrollSetPos, platform::mpFromSShorts(s.engine.viewTop(), 0));
    }
}

// The result says whether `vk` is a view key, not whether the view moved. Up on the oldest line
// therefore still counts as handled, and onChar neither beeps nor passes it on.
bool viewKey(platform::VirtualKey vk)
{
    auto& e = state().engine;
    switch (vk) {
    case platform::VirtualKey::Up: viewChanged(e.lineUp()); return true;
    case platform::VirtualKey::Down: viewChanged(e.lineDown()); return true;
    case platform::VirtualKey::PageUp: viewChanged(e.pageUp()); return true;
    case platform::VirtualKey::PageDown: viewChanged(e.pageDown()); return true;
    case platform::VirtualKey::Home: viewChanged(e.top()); return true;
    case platform::VirtualKey::End: viewChanged(e.bottom()); return true;
    default: return false;
    }
}

// Looks a key up in three steps: as a character, as a virtual key of the keypad, then as a view
// key. What matches none of them either sounds the alarm, if it is a plain character, or goes to
// the default procedure. A result of 1 reports the key as handled.
MResult onChar(Hwnd hwnd, MParam mp1, MParam mp2)
{
    const auto k = platform::decodeChar(mp1, mp2);
    // Releases, and keys held with Ctrl or Alt (the accelerators), are
    // not the keypad's.
    if (k.keyUp() || k.deadKey())
        return platform::defaultWindowProc(hwnd, Msg::Char, mp1, mp2);
    if (k.isChar() && !k.ctrl() && !k.alt()) {
        for (const auto& m : kCharKeys) {
            // The cast keeps a character above 127 from turning negative in the comparison where
            // char is signed.
            if (static_cast<unsigned char>(m.character) == k.character) {
                pressKey(code(m.key));
                return 1;
            }
        }
        // A character without a virtual key cannot match the steps below, so it is refused here.
        // One that has a virtual key gets a second chance.
        if (!k.isVirtual()) {
            platform::alarm(platform::AlarmKind::Warning);
            return 1;
        }
    }
    if (k.isVirtual() && !k.alt()) {
        for (const auto& m : kVirtualKeys) {
            if (m.vk == k.key) {
                pressKey(code(m.key));
                return 1;
            }
        }
        if (viewKey(k.key))
            return 1;
    }
    // Reached by a plain character that also has a virtual key when neither table nor viewKey
    // knows it.
    if (k.isChar() && !k.ctrl() && !k.alt()) {
        platform::alarm(platform::AlarmKind::Warning);
        return 1;
    }
    return platform::defaultWindowProc(hwnd, Msg::Char, mp1, mp2);
}

MResult onButton1Down(Hwnd hwnd, MParam mp1, MParam mp2)
{
    const auto p = platform::mousePoint(mp1);
    const int code = layout::hitTest(p.x, p.y);
    // Key codes start at 1, so hitTest can use 0 for a point that is on no key.
    if (code == 0)
        return platform::defaultWindowProc(hwnd, Msg::Button1Down, mp1, mp2);
    pressKey(code);
    return 1;
}

MResult onVScroll(MParam mp1, MParam mp2)
{
    if (platform::shortLow(mp1) != layout::kScrollBarId)
        return 0;
    auto& e = state().engine;
    // The low half of the second parameter is the slider position and the high half the command;
    // the position matters for the two slider commands alone.
    const int position = platform::sshortLow(mp2);
    switch (static_cast<platform::ScrollCommand>(platform::shortHigh(mp2))) {
    case platform::ScrollCommand::LineUp: viewChanged(e.lineUp()); break;
    case platform::ScrollCommand::LineDown: viewChanged(e.lineDown()); break;
    case platform::ScrollCommand::PageUp: viewChanged(e.pageUp()); break;
    case platform::ScrollCommand::PageDown: viewChanged(e.pageDown()); break;
    // The roll follows the slider while it is dragged. If the final position equals the last one
    // tracked, setViewTop returns false and nothing is drawn twice.
    case platform::ScrollCommand::SliderTrack:
    case platform::ScrollCommand::SliderPosition: viewChanged(e.setViewTop(position)); break;
    default: break;
    }
    return 0;
}

// --- Commands ----------------------------------------------------------------------

void printTallyRoll(foundation::PrintDestination destination)
{
    auto& s = state();
    foundation::Report report;
    // The calculator sends the printer control strings of wide reports.
    if (!report.begin(destination, foundation::ReportWidth::Wide, s.settings.print, {s.client}))
        return;
    // The clock is read just before the header is written.
    const platform::DateTime now = platform::currentDateTime();
    // Months count from 1 and the list from 0, so month 12 reads entry 11. A month outside 1 to 12
    // gives an empty name instead of an index beyond the list.
    const std::string month = now.month >= 1 && now.month <= 12 ? s.monthNames[now.month - 1] : std::string();
    const std::string header =
        foundation::pageHeaderText(kTallyTitle, kTallyHeaderWidth, now, s.settings.timeSeparator, month);
    // Prologue and epilogue stay empty here, because the print settings with the control strings
    // were handed to begin.
    const TallyPrintSettings print{s.settings.print.linesNarrow, {}, {}};
    // The report holds a zero byte after each page break's form feed, so it must travel as a
    // string with its length and not as a terminated one.
    report.write(tallyPrintBytes(s.engine, print, header));
    report.end();
}

// Serves both the menu command and the SaveApplication message, and records whether the window is
// an icon.
void savePlacement() { foundation::savePlacement(state().frame, state().minimised, foundation::keys::CalcPos); }

MResult onCommand(MParam mp1)
{
    auto& s = state();
    switch (platform::shortLow(mp1)) {
    case kCmdClearTallyRoll:
        // Empties the roll but not the calculation. The redisplay after it lets the scroll bar's
        // range follow as well as the lines.
        s.engine.clearTallyRoll();
        s.engine.redisplay();
        break;
    case kCmdPrintTallyRoll: printTallyRoll(foundation::PrintDestination::Printer); break;
    case kCmdSpoolTallyRoll: printTallyRoll(foundation::PrintDestination::Spool); break;
    case kCmdHelp:
        foundation::messagePanel(kHelpString, foundation::kPanelEnter, s.client, s.title, foundation::kPieceLimitSmall);
        break;
    case kCmdSavePosition: savePlacement(); break;
    case kCmdAbout: foundation::aboutPanel(s.client, kAboutDialogId, kAboutVersionStatic); break;
    default: break;
    }
    return 0;
}

MResult onCreate(Hwnd hwnd)
{
    auto& s = state();
    // Stored here already, since createCalcWindow receives the handle only after the window has
    // been created.
    s.client = hwnd;
    s.ps = foundation::windowSpace(hwnd, kCreateSpaceFailure);
    s.engine.setBeep([] { platform::alarm(platform::AlarmKind::Warning); });
    s.engine.setRedisplay(drawRedisplay);
    s.engine.setErrorLabels(
        {tableString(kDivideByZeroString), tableString(kNegativeRootString), tableString(kOverflowString)});
    // Comes after the drawing space, callbacks and labels, so a redisplay asked for during the
    // reset finds them ready. The scroll bar does not exist yet, and updateScrollBar returns early
    // for it.
    s.engine.reset();
    return 0;
}

// While minimised the window is its desktop icon: a small keypad under a
// display, in the window's own colours, instead of the layout.
void paintIcon(Hwnd hwnd)
{
    auto& s = state();
    const auto r = platform::windowRect(hwnd);
    // Below 8 pels the divisions that follow would leave keys too small to draw.
    if (!s.ps || !r || r->width() < 8 || r->height() < 8)
        return;
    const int w = r->width(), h = r->height();
    fillBox({0, 0, w - 1, h - 1}, colourOf(ColourSlot::WindowBackground));
    // y grows upward, so the display takes the top third and the keys lie below it.
    fillBox({2, h * 2 / 3, w - 3, h - 3}, colourOf(ColourSlot::InputAreaBackground));
    // For an icon of 32 by 32 this gives keyW = 28 / 3 = 9 and keyH = (21 - 3) / 3 = 6. The first
    // key then covers x 2 to 9 and the next starts at 11, which leaves a gap of one pel.
    const int keyW = (w - 4) / 3, keyH = (h * 2 / 3 - 3) / 3;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const int x = 2 + col * keyW, y = 2 + row * keyH;
            // The offsets of 1 pick the digits 1 to 9 out of the keypad: row 0 gives codes 7 to 9,
            // row 1 gives 12 to 14 and row 2 gives 17 to 19. They share the numeric colour.
            const int code = keyCode(row + 1, col + 1);
            fillBox({x, y, x + keyW - 2, y + keyH - 2}, faceColour(code));
        }
    }
}

MResult onPaint(Hwnd hwnd)
{
    // beginPaint and endPaint enclose the drawing even when there is nothing to draw, so the paint
    // request is settled in that case too.
    platform::beginPaint(hwnd);
    if (state().minimised) {
        paintIcon(hwnd);
    } else if (canDraw()) {
        paintAll();
    }
    platform::endPaint(hwnd);
    return 0;
}

// With the drawing space and handles cleared, canDraw and the scroll bar tests fail, and a later
// engine call draws nothing. The engine and its memory remain.
MResult onDestroy()
{
    auto& s = state();
    s.ps.reset();
    s.client = s.frame = s.scrollBar = platform::kNoWindow;
    return 0;
}

MResult calcWindowProc(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    switch (msg) {
    case Msg::Create: return onCreate(hwnd);
    case Msg::Paint: return onPaint(hwnd);
    // paintAll and paintIcon fill the whole area themselves, so the background is not erased
    // separately.
    case Msg::EraseBackground: return 0;
    case Msg::Char: return onChar(hwnd, mp1, mp2);
    case Msg::Button1Down: return onButton1Down(hwnd, mp1, mp2);
    // The second of two quick clicks comes as a double click: it presses
    // the key again, as on an adding machine.
    case Msg::Button1DoubleClick: return onButton1Down(hwnd, mp1, mp2);
    case Msg::VScroll: return onVScroll(mp1, mp2);
    case Msg::Command: return onCommand(mp1);
    // Later paint messages choose between icon and layout by this flag.
    case Msg::MinMax: state().minimised = platform::boolOf(mp1); return 0;
    case Msg::SaveApplication: savePlacement(); return 0;
    case Msg::Destroy: return onDestroy();
    default: return platform::defaultWindowProc(hwnd, msg, mp1, mp2);
    }
}

// The keyboard stays with the client: a click on the scroll bar would
// otherwise leave the view keys (Home, End) with the bar, which has no use
// for them.
MResult scrollBarProc(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    auto& s = state();
    // The bar's own procedure runs first, so it has finished with the focus change before the
    // focus is moved on.
    const MResult result = s.scrollBarProc ? s.scrollBarProc(hwnd, msg, mp1, mp2) : 0;
    // mp2 is true when the bar gains the focus. The message for losing it, which setFocus brings
    // about, fails this test, so the move does not repeat itself.
    if (msg == Msg::SetFocus && platform::boolOf(mp2) && s.client)
        platform::setFocus(s.client);
    return result;
}

}  // namespace

// The last of the two switches wins: "/c /C" starts the normal window. The comparison is exact,
// and other arguments are ignored.
StartOptions scanArguments(const std::vector<std::string>& arguments)
{
    StartOptions options;
    for (const auto& a : arguments) {
        if (a == "/c")
            options.minimised = true;
        if (a == "/C")
            options.minimised = false;
    }
    return options;
}

CalcEngine& calcEngine() { return state().engine; }

CalcWindow createCalcWindow(const StartOptions& options)
{
    auto& s = state();
    s.settings.colours = foundation::readColours(foundation::kColourRulesCalculator);
    s.settings.print = foundation::readPrintSettings();
    s.settings.timeSeparator = foundation::readNationalFormats().timeSeparator;
    // Cleared first so that a second call does not append twelve more names behind the old ones.
    s.monthNames.clear();
    for (int m = 0; m < 12; ++m)
        s.monthNames.push_back(tableString(kFirstMonthString + m));
    const std::string className = tableString(kClassNameString);
    s.title = tableString(kTitleString);
    s.minimised = false;

    // The class must be known before createStdWindow asks for a client of that class.
    platform::registerClass(className, calcWindowProc);
    platform::StdWindowParams params;
    // The dialog border and the lack of a maximise button keep the frame at a fixed size, which
    // the fixed layout relies on.
    params.frameFlags = platform::kFrameTitleBar | platform::kFrameSysMenu | platform::kFrameMenu |
                        platform::kFrameMinButton | platform::kFrameDlgBorder | platform::kFrameIcon |
                        platform::kFrameAccelTable;
    params.clientClass = className;
    params.title = s.title;
    params.resourceId = kMenuId;
    const platform::StdWindow w = platform::createStdWindow(params);
    if (!w.frame) {
        foundation::errorPanel(platform::kDesktop, kCreateWindowFailure);
        // The empty result has no frame, which main takes as the sign to end with 1.
        return {};
    }
    s.frame = w.frame;
    s.client = w.client;
    s.scrollBar = platform::createScrollBar(
        w.client, layout::kScrollBarId,
        {layout::kScrollBarX, layout::kScrollBarY, layout::kScrollBarWidth, layout::kScrollBarHeight}, true);
    // The previous procedure is kept for scrollBarProc to call. Without a bar the calculator still
    // works, as the other users of the handle test it.
    if (s.scrollBar)
        s.scrollBarProc = platform::subclassWindow(s.scrollBar, scrollBarProc);
    // The engine was reset before the bar existed, so this call gives the bar its first range.
    updateScrollBar();

    // The size is always the frame around the fixed client.
    foundation::restorePlacement(w.frame, foundation::keys::CalcPos, true);
    const foundation::WindowPlacement place = foundation::sharedPlacement();
    const platform::Rect frameRect =
        platform::calcFrameRect(params.frameFlags, {0, 0, layout::kClientWidth, layout::kClientHeight}, false);
    const int cx = frameRect.width(), cy = frameRect.height();
    if (options.minimised) {
        // The normal position is set before minimising, so that restoring the icon brings the
        // window to its saved place at full size.
        platform::setRestorePosition(w.frame, {place.x, place.y, cx, cy});
        platform::setWindowPos(w.frame, platform::kZTop, place.x, place.y, cx, cy,
                               platform::kSwpMove | platform::kSwpSize);
        // -1 in either coordinate means that no icon position is set, and the choice is left to
        // the window system.
        if (place.iconX != -1 && place.iconY != -1)
            platform::setIconPosition(w.frame, {place.iconX, place.iconY});
        // The zeros have no effect, because neither the move nor the size flag is given.
        platform::setWindowPos(w.frame, platform::kZTop, 0, 0, 0, 0, platform::kSwpMinimise | platform::kSwpShow);
    } else {
        platform::setWindowPos(w.frame, platform::kZTop, place.x, place.y, cx, cy,
                               platform::kSwpMove | platform::kSwpSize | platform::kSwpShow | platform::kSwpActivate |
                                   platform::kSwpZOrder);
    }

    foundation::addSavePositionItems(w.frame, kCmdSavePosition, kCmdAbout);
    // A failure here is reported but does not stop the start, since the window itself is usable.
    if (!platform::addSwitchEntry(w.frame, kSwitchTitle))
        foundation::errorPanel(platform::kDesktop, kSwitchEntryFailure);
    // The client handles the Char messages, so it needs the focus for the keyboard to work from
    // the start.
    platform::setFocus(w.client);
    return {w.frame, w.client};
}

}  // namespace calculator
