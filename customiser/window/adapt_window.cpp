// The customiser's window procedure: start-up, painting the sample, the
// cursor timer, the menu commands, the saved position and closing.
#include "customiser/window/adapt_window.h"

#include <algorithm>

#include "customiser/window/adapt_state.h"
#include "customiser/window/sample_layout.h"
#include "foundation/graphics/graphics_font.h"
#include "foundation/panels/about_panel.h"
#include "foundation/panels/frame_setup.h"
#include "foundation/panels/message_panel.h"
#include "foundation/panels/placement.h"
#include "foundation/settings/profile_keys.h"
#include "platform/core/strings.h"
#include "platform/win/frame.h"
#include "platform/win/message.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

namespace customiser {

namespace window {

using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;

namespace {

// Builds the main window and answers its messages. createAdaptWindow fills the shared State,
// registers the window classes, creates and places the frame and loads the tunes; from then on
// adaptWindowProc hands each message to a small handler. The handlers and the editors they open
// all work on the one State returned by state(). Texts and class name must be in State before
// registration and creation, since both use them, and onCreate names its font after the class.
constexpr std::string_view kSwitchTitle = "Kestrel: Customiser";
constexpr std::string_view kCreateWindowFailure = "WinCreateStdWindow - KSAdapt";
constexpr std::string_view kCreateSpaceFailure = "GpiCreatePS - KSAdapt";
constexpr std::string_view kSwitchEntryFailure = "WinAddSwitchEntry - KSAdapt";

// A string that cannot be loaded becomes an empty one, so callers need no check of their own.
std::string adaptString(int id) { return platform::loadString(id).value_or(""); }

}  // namespace

// The State is built on the first call and lives until the program ends; each caller gets the same
// object, so a change made by one editor is seen at once by the others.
State& state()
{
    static State s;
    return s;
}

// Hands its argument back so that a write, its error panel and the test of its result fit in one
// condition. Callers use this to update the held settings only after a successful write.
bool reportWrite(bool written)
{
    if (!written)
        foundation::errorPanel(state().client, kWriteFailure);
    return written;
}

// The high half of mp2 names the action and the low half, read as signed, carries the thumb's
// position. The result is clamped last: value 3 with page 5 and first 0 gives -2 on a page up,
// which becomes 0. An unknown action gives nothing, which differs from a step that leaves the
// value where it was.
std::optional<int> scrollStep(MParam mp2, int value, int page, int first, int last)
{
    int next;
    switch (static_cast<platform::ScrollCommand>(platform::shortHigh(mp2))) {
    case platform::ScrollCommand::LineUp: next = value - 1; break;
    case platform::ScrollCommand::LineDown: next = value + 1; break;
    case platform::ScrollCommand::PageUp: next = value - page; break;
    case platform::ScrollCommand::PageDown: next = value + page; break;
    case platform::ScrollCommand::SliderTrack:
    case platform::ScrollCommand::SliderPosition: next = platform::sshortLow(mp2); break;
    default: return std::nullopt;
    }
    return std::clamp(next, first, last);
}

bool isCancel(MParam mp1)
{
    const int id = platform::shortLow(mp1);
    return id == kButtonCancel || id == platform::kDidCancel;
}

namespace {

// Shared by the menu command and the SaveApplication message, so both store the position under the
// same profile key, along with the minimised state.
void savePosition() { foundation::savePlacement(state().frame, state().minimised, foundation::keys::CustPos); }

void onCommand(int id)
{
    switch (id) {
    case kCmdClockHeading: clockHeadingCustomiser(); break;
    case kCmdClockPlacement: clockPlacement(); break;
    case kCmdTuneDesigner: openTuneDesigner(); break;
    case kCmdAlarmCount: alarmSoundLimit(); break;
    case kCmdColours: colourCustomiser(); break;
    case kCmdToDoDefaults: toDoDefaults(); break;
    case kCmdDialDetails: dialDetails(); break;
    case kCmdPrinterSetup: printerSetup(); break;
    case kCmdAbout: foundation::aboutPanel(state().client, kAboutDialogId, kAboutVersionStatic); break;
    case kCmdSavePosition: savePosition(); break;
    default: break;  // F1 (419) does nothing here
    }
}

// Sets up the drawing space before the first paint is asked for. If the window has no surface, the
// error is shown, ps stays null and the cursor timer is not started.
MResult onCreate(Hwnd hwnd)
{
    auto& s = state();
    s.client = hwnd;
    platform::gfx::Surface* surface = platform::windowSurface(hwnd);
    if (!surface) {
        foundation::errorPanel(platform::kDesktop, kCreateSpaceFailure);
        return 0;
    }
    s.ps = std::make_unique<platform::gfx::PresentationSpace>(*surface);
    // Logical font 29, named after the class, for the sample's texts.
    if (foundation::loadGraphicsFont(hwnd) &&
        s.ps->createLogicalFont(foundation::kGraphicsFontId, s.className, foundation::graphicsFont().attributes))
        s.ps->selectFont(foundation::kGraphicsFontId);
    // With overpaint for both mixes, new drawing replaces what lies under it, text backgrounds
    // included, so repainted text does not blend with the old.
    s.ps->setMix(platform::gfx::Mix::Overpaint);
    s.ps->setBackMix(platform::gfx::Mix::Overpaint);
    platform::startTimer(hwnd, kCursorTimer, kCursorMilliseconds);
    platform::invalidateRect(hwnd);
    return 0;
}

// beginPaint and endPaint run even while minimised, because they mark the area as painted;
// skipping them would leave the paint request pending.
MResult onPaint(Hwnd hwnd)
{
    platform::beginPaint(hwnd);
    if (!state().minimised)
        paintSample();
    platform::endPaint(hwnd);
    return 0;
}

// Both timers arrive here. A cursor tick is dropped while minimised, but the placement timer is
// served in either state.
MResult onTimer(MParam mp1)
{
    if (platform::shortLow(mp1) == kCursorTimer && !state().minimised)
        blinkCursor();
    else if (platform::shortLow(mp1) == kPlacementTimer)
        askClockPlacement();
    return 0;
}

// Minimising stops the blinking; restoring starts it again.
MResult onMinMax(Hwnd hwnd, MParam mp1)
{
    auto& s = state();
    s.minimised = platform::boolOf(mp1);
    // The running test keeps a message that does not follow a minimise from starting the cursor
    // timer a second time.
    if (s.minimised)
        platform::stopTimer(hwnd, kCursorTimer);
    else if (!platform::timerRunning(hwnd, kCursorTimer))
        platform::startTimer(hwnd, kCursorTimer, kCursorMilliseconds);
    return 0;
}

// Drops the drawing space and clears the handles, so that State holds no window that has gone.
MResult onDestroy()
{
    auto& s = state();
    s.ps.reset();
    s.client = s.frame = platform::kNoWindow;
    s.minimised = false;
    return 0;
}

MResult adaptWindowProc(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    switch (msg) {
    case Msg::Create: return onCreate(hwnd);
    case Msg::Paint: return onPaint(hwnd);
    case Msg::EraseBackground: return 0;
    case Msg::Command: onCommand(platform::shortLow(mp1)); return 0;
    case Msg::Timer: return onTimer(mp1);
    case Msg::MinMax: return onMinMax(hwnd, mp1);
    // Close only asks the message loop to end; the window is not destroyed here.
    case Msg::Close: platform::postQuitMessage(); return 0;
    // The position is saved first, and the message still goes on to the default procedure.
    case Msg::SaveApplication: savePosition(); return platform::defaultWindowProc(hwnd, msg, mp1, mp2);
    case Msg::Destroy: return onDestroy();
    default: return platform::defaultWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

}  // namespace window

// Gives the live settings, not a copy: a change made through this reference is what the editors
// see.
CustomiserSettings& adaptSettings() { return window::state().settings; }
const organiser::TuneTable& adaptTunes() { return window::state().tunes; }

AdaptWindow createAdaptWindow()
{
    using namespace window;
    auto& s = state();
    // State outlives a window, so the fields that belong to one opening are set afresh here,
    // before a message can reach the handlers.
    s.settings = readCustomiserSettings();
    s.className = adaptString(string_id::kClassName);
    s.title = adaptString(string_id::kTitle);
    s.minimised = s.cursorShown = false;
    s.heading = HeadingEditor();
    s.tempClock = platform::kNoWindow;

    // A class that cannot be registered ends the program.
    if (!platform::registerClass(s.className, adaptWindowProc) || !registerTempClock() || !registerTuneClass())
        return {};
    platform::StdWindowParams params;
    // There is no sizing border and no maximise button among these flags, in keeping with the
    // fixed client size given to placeFixedFrame below.
    params.frameFlags = platform::kFrameTitleBar | platform::kFrameSysMenu | platform::kFrameMenu |
                        platform::kFrameMinButton | platform::kFrameDlgBorder | platform::kFrameIcon |
                        platform::kFrameAccelTable;
    params.clientClass = s.className;
    params.title = s.title;
    params.resourceId = kMainMenuId;
    const platform::StdWindow w = platform::createStdWindow(params);
    if (!w.frame) {
        foundation::errorPanel(platform::kDesktop, kCreateWindowFailure);
        return {};
    }
    s.frame = w.frame;
    s.client = w.client;
    foundation::placeFixedFrame(w.frame, foundation::keys::CustPos, params.frameFlags, sample::kClientWidth,
                                sample::kClientHeight, false);
    foundation::addSavePositionItems(w.frame, kCmdSavePosition, kCmdAbout);
    // A failed switch entry is reported, but the window stays usable and start-up goes on.
    if (!platform::addSwitchEntry(w.frame, kSwitchTitle))
        foundation::errorPanel(platform::kDesktop, kSwitchEntryFailure);
    // A separate editor does the loading, so the designer's own state in State is not touched.
    // Loading comes after the window exists because the warning needs it as owner. The table is
    // taken over even when load returned a message.
    TuneEditor loader;
    if (const auto message = loader.load())
        foundation::messagePanel(*message, foundation::kPanelWarning, s.client, adaptString(string_id::kTuneTitle));
    s.tunes = loader.table();
    platform::setFocus(w.client);
    return {w.frame, w.client};
}

}  // namespace customiser
