// The mini-base window's procedure: start-up, the browse, search and
// editing keys, the mouse on the card lines and the key list, the list's
// scroll bar, the buttons and menus of each state, the cursor timer and
// closing.
#include "minibase/window/card_window.h"

#include <memory>
#include <string_view>

#include "foundation/graphics/graphics_font.h"
#include "foundation/panels/frame_setup.h"
#include "foundation/panels/message_panel.h"
#include "foundation/panels/placement.h"
#include "foundation/settings/profile_keys.h"
#include "foundation/symbols/graphic_symbols.h"
#include "minibase/window/card_layout.h"
#include "minibase/window/window_state.h"
#include "platform/core/cp437.h"
#include "platform/core/strings.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/message_box.h"
#include "platform/dialog/template.h"
#include "platform/os/sound.h"
#include "platform/win/frame.h"
#include "platform/win/keys.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

namespace minibase {

namespace window {

using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;
using platform::VirtualKey;

namespace {

constexpr std::string_view kSwitchTitle = "Kestrel: Mini-Database";
constexpr std::string_view kCreateWindowFailure = "WinCreateStdWindow - MBase";
constexpr std::string_view kCreateSpaceFailure = "GpiCreatePS - MBase";
constexpr std::string_view kSwitchEntryFailure = "WinAddSwitchEntry - KSCards";
constexpr std::string_view kEditingButtons[] = {"Save", "Quit"};
// The order is that of s.buttons and layout::kButtons. Slots 0 and 1 are shared with
// kEditingButtons, and slot 3 is the one openedForUpdate shows.
constexpr std::string_view kBrowsingButtons[] = {"Add", "Edit", "Dial", "Next File", "Exit"};

void beep() { platform::alarm(platform::AlarmKind::Warning); }

}  // namespace

// Gives the window a fresh store, browser and editor without replacing the State object. The
// browser is built on the store, so it is destroyed first and constructed last. Both are rebuilt
// at the same addresses, which the references handed out by windowStore and windowBrowser depend
// on.
void State::renew()
{
    std::destroy_at(&browser);
    std::destroy_at(&store);
    std::construct_at(&store, reporter);
    std::construct_at(&browser, store);
    editor = CardEditor();
    listLayout.clear();
}

// The one State is created at the first call and lives until the program ends, so it outlasts the
// window; onDestroy clears the handles in it.
State& state()
{
    static State s;
    return s;
}

std::string miniBaseString(int id)
{
    // The mini-base loads at most 255 characters of a piece.
    return platform::loadString(id, 255).value_or(std::string());
}

// --- The store's reports ---------------------------------------------------------

void WindowReporter::message(int stringId)
{
    foundation::messagePanel(stringId, foundation::kPanelWarning, state().client, state().title,
                             foundation::kPieceLimitSmall);
}

void WindowReporter::errorPanel(const std::string& text) { foundation::errorPanel(state().client, text); }
void WindowReporter::errorPanel(std::string_view text) { foundation::errorPanel(state().client, text); }
void WindowReporter::progress(std::string_view text) { drawProgress(text); }

void WindowReporter::waitPointer(bool on)
{
    auto& s = state();
    // pointerWait keeps a second "on" from saving the wait pointer as the previous one. The calls
    // are not counted: after on, on, off the former pointer is back at once.
    if (on && !s.pointerWait) {
        s.previousPointer = platform::setPointer(platform::Pointer::Wait);
        s.pointerWait = true;
    } else if (!on && s.pointerWait) {
        platform::setPointer(s.previousPointer);
        s.pointerWait = false;
    }
}

void WindowReporter::warningBeep() { beep(); }

void WindowReporter::openedForUpdate(const std::string& fileName)
{
    auto& s = state();
    // A file can be opened while there is no frame or button; those steps are then skipped.
    if (s.frame)
        platform::setWindowText(s.frame, s.title + " - " + fileName);
    // Next File is shown here without waiting for updateControls. During an edit it stays hidden,
    // as in the table there.
    if (s.buttons[3] && !s.editor.editing())
        platform::showWindow(s.buttons[3], true);
}

// --- Controls of each state --------------------------------------------------------

void updateListBar()
{
    auto& s = state();
    if (!s.listBar)
        return;
    const ListScrollBar bar = s.browser.scrollBar();
    platform::scrollSetBar(s.listBar, bar.position, bar.first, bar.last);
    platform::scrollSetThumb(s.listBar, bar.visible, bar.total);
}

void updateViewMenu()
{
    auto& s = state();
    const Hwnd menu = platform::frameMenu(s.frame);
    if (!menu)
        return;
    for (int k = 0; k < kCardLines; ++k) {
        // The two branches differ in kind, so the result is a temporary copy, which the reference
        // keeps alive to the end of the loop body.
        const std::string& heading = s.store.loaded() ? s.store.headings()[k] : std::string();
        std::string text = foundation::toDisplayForm(heading);
        if (text.find_first_not_of(' ') == std::string::npos)
            text = "Line " + std::to_string(k + 1);
        platform::setMenuItemText(menu, kCmdFirstView + k, text);
    }
}

// Derives what is visible and enabled from the editor, the store, the minimised flag and the
// directory, so it must run after any of them changes. It keeps no state of its own and can be
// repeated freely.
void updateControls()
{
    auto& s = state();
    const bool editing = s.editor.editing();
    const bool loaded = s.store.loaded();
    const bool anyFile = !listedCardFiles().empty();
    // One entry per button, in slot order. While editing in a window of normal size this gives
    // true, true, false, false, false: Save and Quit alone. With no file loaded and no edit, only
    // Exit is left, plus Next File if the directory has a card file.
    const bool shown[] = {(loaded || editing) && !s.minimised, loaded || editing, loaded && !editing,
                          anyFile && !editing, !editing};
    for (int i = 0; i < 5; ++i) {
        if (!s.buttons[i])
            continue;
        // Only the first two slots change their caption, and they get it before they are shown.
        if (i < 2)
            platform::setControlText(s.buttons[i], editing ? kEditingButtons[i] : kBrowsingButtons[i]);
        platform::showWindow(s.buttons[i], shown[i]);
    }
    if (s.listBar)
        platform::showWindow(s.listBar, loaded && !editing);
    if (const Hwnd menu = platform::frameMenu(s.frame)) {
        platform::enableMenuItem(menu, kFileMenu, !editing);
        platform::enableMenuItem(menu, kAddUpdateMenu, !editing && loaded);
        platform::enableMenuItem(menu, kViewMenu, !editing && loaded);
        platform::enableMenuItem(menu, kPrintMenu, !editing && loaded);
        platform::enableMenuItem(menu, kEditMenu, editing);
        platform::enableMenuItem(menu, kGraphicsMenu, editing);
    }
}

// Brings the screen in line with the browser's position: the position gives a card number through
// cardAt, the card is read into s.card, and then the bar, the card and the right side are redrawn.
// Without a loaded file it does nothing, so callers need not check.
void showCurrent()
{
    auto& s = state();
    if (!s.store.loaded())
        return;
    s.card = s.store.readCard(s.store.cardAt(s.browser.currentPosition()));
    updateListBar();
    drawCardPanel();
    drawRightSide();
}

// To be called after a file has been read successfully. It moves everything that depends on the
// file over to the new one.
void afterRead()
{
    auto& s = state();
    // The reset comes before showCurrent, which would otherwise use a position from the previous
    // file.
    s.browser.reset();
    s.listLayout = s.store.listLayout();
    updateViewMenu();
    updateControls();
    if (s.client)
        platform::invalidateRect(s.client);
    showCurrent();
}

// The cursor blinks only while editing in the active, shown window.
void runCursor()
{
    auto& s = state();
    const bool wanted = s.editor.editing() && s.active && !s.minimised && s.client;
    if (wanted && !platform::timerRunning(s.client, kCursorTimer)) {
        platform::startTimer(s.client, kCursorTimer, kCursorMilliseconds);
    } else if (!wanted && platform::timerRunning(s.client, kCursorTimer)) {
        platform::stopTimer(s.client, kCursorTimer);
        // The flag is cleared before the redraw, so that the line is not drawn with a cursor
        // nobody will blink away. If the edit is already over there is no edited line to redraw.
        s.cursorShown = false;
        if (s.editor.editing())
            drawCardLine(s.editor.line());
    }
}

namespace {

// --- Browsing ----------------------------------------------------------------------

void browse(BrowseKey key)
{
    state().browser.browse(key);
    showCurrent();
}

// The change may move the browser to another card, so the card is shown again before the search
// field is drawn.
template <typename Search>
void search(Search change)
{
    change(state().browser);
    showCurrent();
    drawSearchField();
}

// --- Editing -----------------------------------------------------------------------

// Runs an editing key; redraws the line left and the line now edited.
template <typename Edit>
void edit(Edit change)
{
    auto& s = state();
    const int before = s.editor.line();
    s.cursorShown = false;
    // A false result means the editor refused the key. The line is redrawn all the same.
    if (!change(s.editor))
        beep();
    drawCardLine(before);
    if (s.editor.line() != before)
        drawCardLine(s.editor.line());
}

// Returns true when the key was used up. For any other key false lets onChar go on and treat the
// same message as a character.
bool editingKey(const platform::KeyInfo& k)
{
    switch (k.key) {
    case VirtualKey::Backspace:
        edit([](CardEditor& e) {
            e.backspace();
            return true;
        });
        return true;
    case VirtualKey::Delete:
        edit([](CardEditor& e) {
            e.deleteAtCursor();
            return true;
        });
        return true;
    case VirtualKey::Insert:
        edit([](CardEditor& e) {
            e.toggleInsert();
            return true;
        });
        return true;
    case VirtualKey::Tab:
        edit([](CardEditor& e) {
            e.tab();
            return true;
        });
        return true;
    case VirtualKey::Backtab:
        edit([](CardEditor& e) {
            e.backtab();
            return true;
        });
        return true;
    case VirtualKey::Enter:
    case VirtualKey::Newline:
        edit([](CardEditor& e) {
            e.enter();
            return true;
        });
        return true;
    case VirtualKey::Up:
        edit([](CardEditor& e) {
            e.up();
            return true;
        });
        return true;
    case VirtualKey::Down:
        edit([](CardEditor& e) {
            e.down();
            return true;
        });
        return true;
    case VirtualKey::Left:
        edit([](CardEditor& e) {
            e.left();
            return true;
        });
        return true;
    // The one key here that passes on the editor's own result, so a refused move to the right
    // beeps. The others report true and stay silent.
    case VirtualKey::Right: edit([](CardEditor& e) { return e.right(); }); return true;
    case VirtualKey::Home:
        edit([](CardEditor& e) {
            e.home();
            return true;
        });
        return true;
    case VirtualKey::End:
        edit([](CardEditor& e) {
            e.end_();
            return true;
        });
        return true;
    default: return false;
    }
}

bool browsingKey(const platform::KeyInfo& k)
{
    switch (k.key) {
    case VirtualKey::Up: browse(BrowseKey::Up); return true;
    case VirtualKey::Down: browse(BrowseKey::Down); return true;
    case VirtualKey::PageUp: browse(BrowseKey::PageUp); return true;
    case VirtualKey::PageDown: browse(BrowseKey::PageDown); return true;
    case VirtualKey::Backspace: search([](CardBrowser& b) { b.eraseSearch(); }); return true;
    // These keys do nothing while browsing but count as handled, so they do not reach the default
    // procedure.
    case VirtualKey::Tab:
    case VirtualKey::Backtab:
    case VirtualKey::Enter:
    case VirtualKey::Newline: return true;
    default: return false;
    }
}

// Sorts a key by state: the editor while editing, the browser when a file is loaded, otherwise the
// default procedure. In both states the virtual keys are tried before the character.
MResult onChar(Hwnd hwnd, MParam mp1, MParam mp2)
{
    auto& s = state();
    const auto k = platform::decodeChar(mp1, mp2);
    // Releases are passed on, or each key would act twice. Alt and Ctrl combinations are not text
    // and go to the default procedure too.
    if (k.keyUp() || k.deadKey() || k.alt() || k.ctrl())
        return platform::defaultWindowProc(hwnd, Msg::Char, mp1, mp2);
    if (s.editor.editing()) {
        if (k.isVirtual() && editingKey(k))
            return 1;
        if (k.isChar()) {
            // The unsigned type matters for the upper half of the code page: as a signed char 0x84
            // would be -124 and fail the test against 0x20.
            const auto c = static_cast<unsigned char>(k.character);
            if (c < 0x20 || c == 0x7F) {
                // Control characters are swallowed with a beep, except Esc, which is swallowed
                // silently.
                if (k.key != VirtualKey::Esc)
                    beep();
                return 1;
            }
            edit([c](CardEditor& e) { return e.type(static_cast<char>(c)); });
            return 1;
        }
        return platform::defaultWindowProc(hwnd, Msg::Char, mp1, mp2);
    }
    if (!s.store.loaded())
        return platform::defaultWindowProc(hwnd, Msg::Char, mp1, mp2);
    if (k.isVirtual() && browsingKey(k))
        return 1;
    if (k.isChar()) {
        const auto c = static_cast<unsigned char>(k.character);
        // While browsing, control characters are dropped without a beep.
        if (c >= 0x20 && c != 0x7F)
            search([c](CardBrowser& b) { b.typeSearch(static_cast<char>(c)); });
        return 1;
    }
    return platform::defaultWindowProc(hwnd, Msg::Char, mp1, mp2);
}

// --- Mouse -------------------------------------------------------------------------

MResult onButton1Down(Hwnd hwnd, MParam mp1, MParam mp2)
{
    auto& s = state();
    platform::setFocus(hwnd);
    const auto p = platform::mousePoint(mp1);
    if (s.editor.editing()) {
        // A click outside the card lines gives no position and goes to the default procedure.
        if (const auto at = layout::lineClickAt(p.x, p.y)) {
            edit([&](CardEditor& e) {
                e.moveTo(at->line, at->column);
                return true;
            });
            return 1;
        }
    } else if (s.store.loaded() && layout::kKeyList.contains(p.x, p.y)) {
        // The click counts as handled even when clickList reports no change; only the redraw is
        // saved.
        if (s.browser.clickList(p.y))
            showCurrent();
        return 1;
    }
    return platform::defaultWindowProc(hwnd, Msg::Button1Down, mp1, mp2);
}

// --- The list's scroll bar ------------------------------------------------------------

MResult onVScroll(MParam mp1, MParam mp2)
{
    auto& s = state();
    // Scrolling the list during an edit, or with no file, is ignored.
    if (platform::shortLow(mp1) != layout::kListBarId || s.editor.editing() || !s.store.loaded())
        return 0;
    const int position = platform::sshortLow(mp2);
    bool moved = false;
    // The second parameter carries the command in its high half and the slider position in its low
    // half. The position is used only for the two slider commands.
    switch (static_cast<platform::ScrollCommand>(platform::shortHigh(mp2))) {
    case platform::ScrollCommand::LineUp: moved = s.browser.scrollList(ListScroll::LineUp); break;
    case platform::ScrollCommand::LineDown: moved = s.browser.scrollList(ListScroll::LineDown); break;
    case platform::ScrollCommand::PageUp: moved = s.browser.scrollList(ListScroll::PageUp); break;
    case platform::ScrollCommand::PageDown: moved = s.browser.scrollList(ListScroll::PageDown); break;
    case platform::ScrollCommand::SliderTrack:
    case platform::ScrollCommand::SliderPosition:
        moved = s.browser.scrollList(ListScroll::SliderPosition, position);
        break;
    default: break;
    }
    // Runs even when nothing moved, so the thumb returns to the browser's position after a drag
    // that was not accepted.
    updateListBar();
    // Only the key list is redrawn; the card on display is not read again.
    if (moved)
        drawKeyList();
    return 0;
}

// --- Life of the window -------------------------------------------------------------

MResult onCreate(Hwnd hwnd)
{
    auto& s = state();
    // This runs while the window is still being created, before createCardWindow has the handles,
    // so the client is recorded here for code that needs it early.
    s.client = hwnd;
    s.ps = foundation::windowSpace(hwnd, kCreateSpaceFailure);
    if (s.ps)
        s.ps->setBackMix(platform::gfx::Mix::Overpaint);
    return 0;
}

MResult onPaint(Hwnd hwnd)
{
    platform::beginPaint(hwnd);
    if (state().minimised)
        paintIcon(hwnd);
    else
        paintAll();
    platform::endPaint(hwnd);
    return 0;
}

MResult onActivate(MParam mp1)
{
    // The flag is stored first because runCursor reads it: losing activation stops the blinking,
    // gaining it during an edit starts it again.
    state().active = platform::boolOf(mp1);
    runCursor();
    return 0;
}

MResult onMinMax(MParam mp1)
{
    // Both calls below read this flag. updateControls hides the first button while the window is
    // minimised, and runCursor stops the cursor.
    state().minimised = platform::boolOf(mp1);
    updateControls();
    runCursor();
    return 0;
}

MResult onTimer(MParam mp1)
{
    if (platform::shortLow(mp1) == kCursorTimer)
        blinkCursor();
    return 0;
}

// Closing only while browsing; during an edit nothing happens.
MResult onClose()
{
    if (!state().editor.editing())
        platform::postQuitMessage();
    return 0;
}

MResult onDestroy()
{
    auto& s = state();
    // The presentation space belongs to the client window, so it is released before the handle is
    // cleared.
    s.ps.reset();
    // The statistics window may already be gone although its handle is still recorded, so the
    // handle is checked before it is destroyed.
    if (s.statistics && platform::isWindow(s.statistics))
        platform::destroyWindow(s.statistics);
    // Cleared handles are what updateListBar, updateControls and runCursor test, so late calls do
    // not touch destroyed windows. The store and browser keep their contents until the next renew.
    s.client = s.frame = s.listBar = s.statistics = platform::kNoWindow;
    s.buttons.fill(platform::kNoWindow);
    s.active = s.minimised = false;
    s.editor.end();
    return 0;
}

MResult cardWindowProc(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    switch (msg) {
    case Msg::Create: return onCreate(hwnd);
    case Msg::Paint: return onPaint(hwnd);
    case Msg::EraseBackground: return 0;
    case Msg::Char: return onChar(hwnd, mp1, mp2);
    case Msg::Button1Down: return onButton1Down(hwnd, mp1, mp2);
    case Msg::VScroll: return onVScroll(mp1, mp2);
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

// The keyboard stays with the client: a click on the scroll bar or a
// button would otherwise leave the browse and editing keys with it.
MResult keepFocus(const platform::WindowProc& proc, Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    // The control's own procedure runs first, so it completes its focus handling before the focus
    // moves on. The second parameter is true when the window gains the focus, so losing it
    // triggers nothing.
    const MResult result = proc ? proc(hwnd, msg, mp1, mp2) : 0;
    if (msg == Msg::SetFocus && platform::boolOf(mp2) && state().client)
        platform::setFocus(state().client);
    return result;
}

void createControls(Hwnd client)
{
    auto& s = state();
    s.listBar = platform::createScrollBar(
        client, layout::kListBarId,
        {layout::kListBarX, layout::kListBarY, layout::kListBarWidth, layout::kListBarHeight}, true, false);
    // The former procedure is looked up at each message, not captured, because it is stored only
    // once subclassWindow has returned.
    if (s.listBar)
        s.listBarProc = platform::subclassWindow(
            s.listBar, [](Hwnd h, Msg m, MParam a, MParam b) { return keepFocus(state().listBarProc, h, m, a, b); });
    for (int i = 0; i < 5; ++i) {
        platform::ControlTemplate button;
        button.kind = platform::ControlKind::PushButton;
        button.id = layout::kButtons[i].id;
        button.text = std::string(kBrowsingButtons[i]);
        button.x = layout::kButtons[i].x;
        button.y = layout::kButtonY;
        button.cx = layout::kButtons[i].width;
        button.cy = layout::kButtonHeight;
        // Buttons start hidden with their browsing captions; updateControls then shows those that
        // fit the state.
        button.style = platform::kCtlHidden;
        s.buttons[i] = platform::createControl(client, button, client);
        // The index is captured by value, so each button finds its own former procedure after the
        // loop has ended.
        if (s.buttons[i])
            s.buttonProcs[i] = platform::subclassWindow(s.buttons[i], [i](Hwnd h, Msg m, MParam a, MParam b) {
                return keepFocus(state().buttonProcs[i], h, m, a, b);
            });
    }
}

}  // namespace

}  // namespace window

// Arguments that do not start with /m or /M are skipped. Of several that do, the last one decides
// the minimised flag, and the last valid name is kept.
StartOptions scanArguments(const std::vector<std::string>& arguments)
{
    StartOptions options;
    for (const auto& a : arguments) {
        if (a.size() < 2 || a[0] != '/' || (a[1] != 'm' && a[1] != 'M'))
            continue;
        // The case of the letter carries the meaning: /m starts minimised, /M does not.
        options.minimised = a[1] == 'm';
        // The prefix takes 3 characters, so lengths 4 to 11 allow names of 1 to 8. "/M:cards"
        // gives "CARDS.$$F"; a longer name is ignored, though the letter still counts.
        if (a.size() >= 4 && a.size() <= 11 && a[2] == ':')
            options.fileName = platform::cp437::toUpper(a.substr(3)) + ".$$F";
    }
    return options;
}

CardStore& windowStore() { return window::state().store; }
const CardBrowser& windowBrowser() { return window::state().browser; }
const CardEditor& windowEditor() { return window::state().editor; }
const CardLines& windowCard() { return window::state().card; }
const std::string& windowListLayout() { return window::state().listLayout; }
platform::Hwnd statisticsWindow() { return window::state().statistics; }

CardWindow createCardWindow(const StartOptions& options)
{
    using namespace window;
    auto& s = state();
    // Comes first, so nothing from an earlier window reaches the new one.
    s.renew();
    s.colours = foundation::readColours(foundation::kColourRulesMiniBase);
    s.print = foundation::readPrintSettings();
    s.dialParm = foundation::readProfileText(foundation::keys::DialParm);
    s.hangParm = foundation::readProfileText(foundation::keys::HangParm);
    for (int m = 0; m < 12; ++m)
        s.monthNames[m] = miniBaseString(string_id::kFirstMonth + m);
    const std::string className = miniBaseString(string_id::kClassName);
    s.title = miniBaseString(string_id::kTitle);
    // Set before the window exists, since its creation already sends messages to cardWindowProc.
    // The card gets full-width blank lines, so there is something to paint before a file is read.
    s.minimised = s.active = false;
    s.card.fill(std::string(kLineWidth, ' '));

    platform::registerClass(className, cardWindowProc);
    platform::StdWindowParams params;
    params.frameFlags = platform::kFrameTitleBar | platform::kFrameSysMenu | platform::kFrameMenu |
                        platform::kFrameMinButton | platform::kFrameDlgBorder | platform::kFrameIcon |
                        platform::kFrameAccelTable;
    params.clientClass = className;
    params.title = s.title;
    params.resourceId = kMenuId;
    const platform::StdWindow w = platform::createStdWindow(params);
    if (!w.frame) {
        foundation::errorPanel(platform::kDesktop, kCreateWindowFailure);
        return {};
    }
    s.frame = w.frame;
    s.client = w.client;
    createControls(w.client);
    foundation::placeFixedFrame(w.frame, foundation::keys::MBasePos, params.frameFlags, layout::kClientWidth,
                                layout::kClientHeight, options.minimised);
    // Must precede updateControls, which reads the flag, just as createControls must have made the
    // buttons it shows.
    s.minimised = options.minimised;
    foundation::addSavePositionItems(w.frame, kCmdSavePosition, kCmdAbout);
    updateControls();
    // A failure here is reported, but the window stays in use.
    if (!platform::addSwitchEntry(w.frame, kSwitchTitle))
        foundation::errorPanel(platform::kDesktop, kSwitchEntryFailure);
    platform::setFocus(w.client);

    // The file is read last because afterRead draws and updates the controls, so they must exist.
    // If the read fails, the window stays open without the new file's display.
    if (options.fileName) {
        s.store.setFileName(*options.fileName);
        if (s.store.readFile(1))
            afterRead();
    }
    return {w.frame, w.client};
}

}  // namespace minibase
