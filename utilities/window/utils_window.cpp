// The main window's procedure: start-up and the settings it reads, the
// four push buttons (reached by Tab and the arrows, pressed by Enter),
// the commands of the menu, the buttons and the system menu, and closing.
#include "utilities/window/utils_window.h"

#include <array>

#include "foundation/graphics/graphics_font.h"
#include "foundation/panels/about_panel.h"
#include "foundation/panels/frame_setup.h"
#include "foundation/panels/message_panel.h"
#include "foundation/panels/placement.h"
#include "foundation/settings/program_settings.h"
#include "platform/core/strings.h"
#include "platform/dialog/controls.h"
#include "platform/win/frame.h"
#include "platform/win/keys.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "utilities/window/window_state.h"

namespace utilities {

namespace window {

using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;
using platform::VirtualKey;

namespace {

constexpr std::string_view kClassName = "KSSundry";
constexpr std::string_view kSwitchTitle = "KSSundry Program";
constexpr std::string_view kCreateWindowFailure = "WinCreateStdWindow - Utils";
constexpr std::string_view kSwitchEntryFailure = "WinAddSwitchEntry - KSSundry";
// Size of the client area in pels, without the frame. The buttons in kButtons are placed by hand
// to fit it: the widest end at x 18 + 186 = 204, the top one at y 142 + 26 = 168.
constexpr int kClientWidth = 212;
constexpr int kClientHeight = 179;
// The utilities read a piece of a string with at most 300 characters.
constexpr std::size_t kStringLimit = 300;
// Enough for the longest English month name, "September" with 9 letters; longer names are cut.
constexpr std::size_t kMonthNameLength = 10;

// Position and size are in client pels with y counted from the bottom edge, so the button with the
// largest y is the top one.
struct ButtonAt {
    int id;
    std::string_view text;
    int x, y, cx, cy;
};
// The order here is also the order of the Tab walk, and entry 0 gets the focus when no button has
// it. Moving an entry changes the keyboard order, not the place on the screen.
constexpr std::array kButtons{
    ButtonAt{kCmdFilePanel, "Delete/Rename Files", 18, 142, 186, 26},
    ButtonAt{kCmdDiaryViewer, "View Diary Archive", 18, 106, 186, 26},
    ButtonAt{kCmdToDoViewer, "View ToDo-List Archive", 18, 70, 186, 26},
    ButtonAt{kCmdQuit, "Quit", 82, 11, 56, 30},
};

// Fills the window state and copies the shared part into the program settings, which the
// foundation code uses. It must run before the window is created, as the title and the background
// colour come from here.
void readSettings()
{
    auto& s = state();
    s.colours = foundation::readColours(foundation::kColourRulesUtilities);
    s.print = foundation::readPrintSettings();
    // The utilities read one page length, PrtLines, for all their reports.
    s.print.linesWide = s.print.linesNarrow;
    const std::string order = foundation::readProfileText(foundation::keys::iDate);
    // Only the first character counts; when the profile has no entry, '2' is used.
    s.sortContext.dateOrder = order.empty() ? '2' : order[0];
    foundation::ProgramSettings& ps = foundation::programSettings();
    for (int m = 0; m < 12; ++m) {
        // The twelve month strings must have consecutive ids from kFirstMonth. A string that
        // cannot be loaded leaves an empty name.
        std::string name = utilsString(string_id::kFirstMonth + m).substr(0, kMonthNameLength);
        s.sortContext.monthNames[m] = name;
        ps.monthNames[m] = name;
    }
    // Copied only after linesWide has been set above, so both copies hold the same page length.
    ps.print = s.print;
    ps.colours = s.colours;
    ps.national.dateOrder = s.sortContext.dateOrder;
    s.title = utilsString(string_id::kTitle);
}

void savePositions()
{
    auto& s = state();
    // The main window is saved first, together with its minimised flag, which the MinMax message
    // keeps up to date.
    foundation::savePlacement(s.frame, s.minimised, foundation::keys::UtilsPos);
    for (Viewer* v : {&s.diary, &s.todo})
        if (v->frame)
            savePlacement(*v);
}

// Menu items and buttons have separate ids for the same action (404 and 409 both open the file
// panel). Commands from the menu, the buttons, the system menu and the Enter key all end here, so
// a new action needs adding in this one place.
void onCommand(int id)
{
    switch (id) {
    case kCmdFilePanelMenu:
    case kCmdFilePanel: filePanel(); break;
    case kCmdDiaryViewerMenu:
    case kCmdDiaryViewer: openViewer(ArchiveKind::Diary); break;
    case kCmdToDoViewerMenu:
    case kCmdToDoViewer: openViewer(ArchiveKind::ToDo); break;
    case kCmdQuit: platform::postQuitMessage(); break;
    case kCmdAbout: foundation::aboutPanel(state().client, kAboutDialogId, kAboutVersionId); break;
    case kCmdSavePosition: savePositions(); break;
    default: break;
    }
}

// The buttons in the order Tab walks them.
int focusedButton()
{
    const Hwnd focus = platform::focusWindow();
    for (std::size_t i = 0; i < kButtons.size(); ++i)
        if (focus == platform::windowFromId(state().client, kButtons[i].id))
            return static_cast<int>(i);
    // The focus is on none of the buttons, for instance in another window. Callers must check for
    // -1 before using it as an index.
    return -1;
}

void focusButton(int step)
{
    const int n = static_cast<int>(kButtons.size());
    const int at = focusedButton();
    // Adding n keeps the remainder from going negative: from button 0 with step -1, (0 - 1 + 4) %
    // 4 = 3, the last one. From 3 with step 1 it is 8 % 4 = 0. Without a focused button either
    // direction starts at 0.
    const int next = at < 0 ? 0 : (at + step + n) % n;
    platform::setFocus(platform::windowFromId(state().client, kButtons[static_cast<std::size_t>(next)].id));
}

// Keys the buttons pass on: Tab and the arrows move between them, Enter
// presses the one with the focus.
MResult onChar(Hwnd hwnd, MParam mp1, MParam mp2)
{
    const auto k = platform::decodeChar(mp1, mp2);
    // A key sends a message on release too; without this check each press would move the focus
    // twice. Combinations with Alt or Ctrl and ordinary characters go to the default procedure.
    if (k.keyUp() || k.alt() || k.ctrl() || !k.isVirtual())
        return platform::defaultWindowProc(hwnd, Msg::Char, mp1, mp2);
    switch (k.key) {
    case VirtualKey::Tab:
    case VirtualKey::Down:
    case VirtualKey::Right: focusButton(1); return 1;
    case VirtualKey::Backtab:
    case VirtualKey::Up:
    case VirtualKey::Left: focusButton(-1); return 1;
    case VirtualKey::Enter:
    case VirtualKey::Newline:
        if (const int at = focusedButton(); at >= 0)
            onCommand(kButtons[static_cast<std::size_t>(at)].id);
        // Enter counts as handled even when no button has the focus.
        return 1;
    default: return platform::defaultWindowProc(hwnd, Msg::Char, mp1, mp2);
    }
}

MResult onPaint(Hwnd hwnd)
{
    platform::beginPaint(hwnd);
    if (platform::gfx::Surface* surface = platform::windowSurface(hwnd)) {
        platform::gfx::PresentationSpace ps(*surface);
        const auto r = platform::windowRect(hwnd);
        ps.setColour(state().colours[foundation::ColourSlot::WindowBackground]);
        ps.move({0, 0});
        // The box includes its corner pels, hence the minus 1: a width of 212 ends at x 211. The
        // constants stand in when the window's rectangle cannot be had.
        ps.box({r ? r->width() - 1 : kClientWidth - 1, r ? r->height() - 1 : kClientHeight - 1},
               platform::gfx::BoxStyle::Fill);
    }
    // The viewers take the graphics font's description found here.
    if (!foundation::graphicsFont().found)
        foundation::loadGraphicsFont(hwnd);
    // Reached on every path, also without a surface, as each beginPaint needs its endPaint.
    platform::endPaint(hwnd);
    return 0;
}

MResult onDestroy()
{
    auto& s = state();
    // The state outlives the window, so the handles are cleared to keep later calls from using a
    // window that is gone.
    s.frame = s.client = platform::kNoWindow;
    s.minimised = false;
    return 0;
}

MResult utilsWindowProc(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    switch (msg) {
    case Msg::Paint: return onPaint(hwnd);
    // Nothing is erased here because onPaint fills the whole client area itself.
    case Msg::EraseBackground: return 0;
    case Msg::Char: return onChar(hwnd, mp1, mp2);
    case Msg::Command: onCommand(platform::shortLow(mp1)); return 0;
    case Msg::MinMax: state().minimised = platform::boolOf(mp1); return 0;
    // Closing only ends the message loop. Positions are saved by the Save command or by
    // SaveApplication, not here.
    case Msg::Close: platform::postQuitMessage(); return 0;
    case Msg::SaveApplication: savePositions(); return 0;
    case Msg::Destroy: return onDestroy();
    default: return platform::defaultWindowProc(hwnd, msg, mp1, mp2);
    }
}

void createButtons(Hwnd client)
{
    for (const ButtonAt& b : kButtons) {
        platform::ControlTemplate t;
        t.kind = platform::ControlKind::PushButton;
        // The id is how the button is found again, by windowFromId for the focus and by onCommand
        // when it is pressed.
        t.id = b.id;
        t.text = std::string(b.text);
        t.x = b.x;
        t.y = b.y;
        t.cx = b.cx;
        t.cy = b.cy;
        t.style = platform::kCtlTabStop;
        platform::createControl(client, t);
    }
}

}  // namespace

State& state()
{
    // One instance for the whole program, built on the first call and shared by the main window
    // and the viewers.
    static State s;
    return s;
}

std::string utilsString(int id) { return platform::loadString(id, kStringLimit).value_or(""); }

}  // namespace window

UtilsWindow createUtilsWindow()
{
    using namespace window;
    auto& s = state();
    readSettings();
    s.minimised = false;
    // When the class cannot be registered the result is empty and, unlike for the frame below, no
    // panel is shown.
    if (!platform::registerClass(kClassName, utilsWindowProc))
        return {};
    platform::StdWindowParams params;
    params.frameFlags = platform::kFrameTitleBar | platform::kFrameSysMenu | platform::kFrameMenu |
                        platform::kFrameMinButton | platform::kFrameDlgBorder | platform::kFrameIcon |
                        platform::kFrameAccelTable;
    params.clientClass = kClassName;
    params.title = s.title;
    params.resourceId = kMainMenuId;
    const platform::StdWindow w = platform::createStdWindow(params);
    if (!w.frame) {
        foundation::errorPanel(platform::kDesktop, kCreateWindowFailure);
        return {};
    }
    // The handles must be stored before the buttons and the focus are used, since focusedButton
    // and onCommand find the client through the state.
    s.frame = w.frame;
    s.client = w.client;
    foundation::programSettings().messageOwner = w.frame;
    createButtons(w.client);

    foundation::placeFixedFrame(w.frame, foundation::keys::UtilsPos, params.frameFlags, kClientWidth, kClientHeight,
                                false);
    foundation::addSavePositionItems(w.frame, kCmdSavePosition, kCmdAbout);
    // A missing switch list entry is reported, but the window is kept and the start goes on.
    if (!platform::addSwitchEntry(w.frame, kSwitchTitle))
        foundation::errorPanel(platform::kDesktop, kSwitchEntryFailure);
    // Comes last because the button must already exist; from here Tab and the arrows have a
    // starting point.
    platform::setFocus(platform::windowFromId(w.client, kCmdFilePanel));
    return {w.frame, w.client};
}

}  // namespace utilities
