// The main program's start-up sequence, ClockWindow, message loop and end.
#include "organiser/startup/startup.h"

#include <string>

#include "foundation/graphics/graphics_font.h"
#include "foundation/panels/about_panel.h"
#include "foundation/panels/frame_setup.h"
#include "foundation/panels/launcher.h"
#include "foundation/panels/message_panel.h"
#include "foundation/panels/placement.h"
#include "foundation/settings/colours.h"
#include "foundation/settings/program_settings.h"
#include "organiser/startup/main_state.h"
#include "organiser/startup/startup_hooks.h"
#include "platform/core/strings.h"
#include "platform/gfx/presentation_space.h"
#include "platform/os/clock.h"
#include "platform/win/frame.h"
#include "platform/win/keys.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

namespace organiser {

using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;

namespace {

// Day and month names are held in 10-byte fields.
constexpr std::size_t kNameLimit = 9;
// The names are read by counting up from the first id: day i is string 731 + i and month i is
// string 740 + i, so ids 731 to 738 and 740 to 751 must each stay an unbroken run in display
// order.
constexpr int kFirstDayName = 731;
constexpr int kFirstMonthName = 740;
constexpr int kClassNameString = 700;
constexpr int kTitleString = 701;

// A string that cannot be loaded comes back as empty text, not as an error, so a caller that
// cannot work with an empty text has to test for it, as is done for the class name below.
std::string loadText(int id, std::size_t limit = 512) { return platform::loadString(id, limit).value_or(""); }

// Runs first in initialise: the class registration, the heading, the colours and the title text
// all read what is stored here. The hooks it calls must already be plugged in, because an empty
// hook is passed over without notice.
void readSettings()
{
    foundation::ProgramSettings& ps = foundation::programSettings();
    MainState& ms = mainState();
    // 1. The blank line of comparisons and padding.
    ms.blankLine.assign(256, ' ');
    // 2. Print settings.
    ps.print = foundation::readPrintSettings();
    // 3. National values and the date picture (5: with the collating table).
    ps.national = foundation::readNationalFormats();
    // The hook is called for twelve-hour entry alone. With 24-hour times nothing is called, so the
    // part behind the hook has to start out in 24-hour form.
    ms.twelveHourEntry = ps.national.twelveHour();
    if (ms.twelveHourEntry && mainHooks().setTwelveHourEntry)
        mainHooks().setTwelveHourEntry(true);
    // 4. Icon size.
    ms.iconSize = platform::iconSize();
    // 6. Colours, to-do sort and defaults.
    ps.colours = foundation::readColours(foundation::kColourRulesMain);
    ms.toDoSort = foundation::readToDoSort();
    ms.toDoDefaults = foundation::readToDoDefaults();
    // 7, 8. Alarms and tunes.
    if (mainHooks().loadAlarmTable)
        mainHooks().loadAlarmTable();
    if (mainHooks().loadTuneTable)
        mainHooks().loadTuneTable();
    // 9. Day and month names.
    for (int i = 0; i < 8; ++i)
        ms.dayNames[i] = loadText(kFirstDayName + i, kNameLimit);
    for (int i = 0; i < 12; ++i)
        ps.monthNames[i] = loadText(kFirstMonthName + i, kNameLimit);
    // 10. Class name and title.
    ms.className = loadText(kClassNameString);
    ms.title = loadText(kTitleString);
    // The class is registered and the frame's client created under this same text, so the
    // substitute has to be in place before either happens.
    if (ms.className.empty())
        ms.className = "KESTREL";
}

// The frame's place: the saved placement, or the 42 mm x 42 mm client in
// the top-right corner 3 pels from the edges.
platform::WindowPos clockPlacement(Hwnd frame)
{
    // This is the one shared placement, not a local copy. restorePlacement fills it, and
    // initialise reads iconX and iconY from it after this function returns, so nothing in between
    // may restore another window's placement.
    foundation::WindowPlacement& p = foundation::sharedPlacement();
    bool saved = foundation::restorePlacement(frame, foundation::keys::ClockPos, true);
    // A saved text that gives no size would make the clock vanish: it gets
    // the default size and place instead.
    if (saved && p.cx > 0 && p.cy > 0)
        return {p.x, p.y, p.cx, p.cy};
    // The resolution is in pels per metre, so 42/1000 of it is 42 mm. Multiplying first keeps the
    // precision of whole numbers: 3780 * 42 / 1000 gives 158, while 3780 / 1000 * 42 would give
    // only 126.
    platform::Size res = platform::screenResolution();
    int cx = res.cx * 42 / 1000;
    int cy = res.cy * 42 / 1000;
    // The 42 mm are meant for the client, so the rectangle is widened by the frame's borders and
    // title bar. If that calculation fails, the client size itself serves as the frame size.
    platform::Rect r =
        platform::calcFrameRect(frame, platform::Rect{0, 0, cx, cy}, false).value_or(platform::Rect{0, 0, cx, cy});
    platform::Size desk = platform::desktopSize();
    p.cx = r.width();
    p.cy = r.height();
    // With a desktop 1024 pels wide and a frame of 170, x is 1024 - 170 - 3 = 851. The y axis runs
    // upwards from the bottom edge, so taking the height and the gap from the desktop's height
    // puts the frame at the top.
    p.x = desk.cx - p.cx - 3;
    p.y = desk.cy - p.cy - 3;
    return {p.x, p.y, p.cx, p.cy};
}

void paintClient(Hwnd hwnd)
{
    // beginPaint and endPaint enclose both ways of painting, so a plugged-in clock face draws
    // between them and must not call them itself.
    platform::beginPaint(hwnd);
    if (mainHooks().paintClock) {
        mainHooks().paintClock(hwnd);
    } else if (platform::gfx::Surface* surface = platform::windowSurface(hwnd)) {
        // Until the face is drawn, the client shows the window background.
        platform::gfx::PresentationSpace ps(*surface);
        ps.setColour(foundation::programSettings().colours[foundation::ColourSlot::WindowBackground]);
        std::optional<platform::Rect> r = platform::windowRect(hwnd);
        // Only the width and height of the rectangle are used, as drawing starts at the client's
        // own origin. The far corner is the last pel inside, 199 for a width of 200.
        if (r && !r->empty()) {
            ps.move({0, 0});
            ps.box({r->width() - 1, r->height() - 1}, platform::gfx::BoxStyle::Fill);
        }
    }
    platform::endPaint(hwnd);
}

// A plugged-in clockTick takes over the whole tick, the title bar included; nothing below the
// return runs then.
void tick(Hwnd hwnd)
{
    if (mainHooks().clockTick) {
        mainHooks().clockTick(hwnd);
        return;
    }
    // Until the clock face comes, a tick refreshes the title bar.
    std::string title = clockTitleText();
    Hwnd frame = platform::frameOf(hwnd);
    // The timer comes every second but the title mostly stays the same between two ticks, so the
    // text is set only when it differs, which spares the title bar needless redrawing.
    if (frame && platform::windowText(frame) != title)
        platform::setWindowText(frame, title);
}

void openOptions(Hwnd hwnd)
{
    if (mainHooks().openOptionsPanel)
        mainHooks().openOptionsPanel(hwnd);
}

MResult onCommand(Hwnd hwnd, MParam mp1)
{
    // The command number is in the low half of mp1. It must be one of the ids that initialise puts
    // into the system menu; other numbers are ignored.
    switch (platform::shortLow(mp1)) {
    case kCmdSavePosition: saveAllPlacements(); break;
    case kCmdOptions: openOptions(hwnd); break;
    case kCmdAbout: foundation::aboutPanel(hwnd); break;
    default: break;
    }
    return 0;
}

MResult onChar(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    platform::KeyInfo key = platform::decodeChar(mp1, mp2);
    // Only the press counts. Without the keyUp test, releasing the key would open the options
    // panel a second time. Every other key goes on to the default procedure.
    if (!key.keyUp() && key.isVirtual()) {
        if (key.key == platform::VirtualKey::Enter || key.key == platform::VirtualKey::Newline) {
            openOptions(hwnd);
            return 1;
        }
    }
    return platform::defaultWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

// Builds the text field by field in the order of the heading, reading the clock once so that the
// time, day and date belong to the same moment. A width shortens a longer piece but does not pad a
// shorter one, and the blank after a field also follows the last one.
std::string clockTitleText()
{
    const MainState& ms = mainState();
    const foundation::NationalFormats& nf = foundation::programSettings().national;
    platform::DateTime now = platform::currentDateTime();
    std::string out;
    for (const foundation::HeadingField& f : ms.clockHeading.fields) {
        std::string piece;
        switch (f.code) {
        case '1': out += ms.clockHeading.freeText; break;
        case '2': out += foundation::formatTime(nf, now.hour, now.minute).substr(0, f.width); break;
        // dayNames starts with Saturday while weekday counts from Sunday as 0, hence the shift:
        // Sunday gives (0 + 1) % 7 = 1 and Saturday (6 + 1) % 7 = 0. The remainder also keeps
        // "Every Day" at index 7 out of the title.
        case '3': out += ms.dayNames[(now.weekday + 1) % 7].substr(0, f.width); break;
        case '4': out += foundation::formatDate(nf, now.day, now.month, now.year).substr(0, f.width); break;
        default: break;
        }
        // Code 5 adds neither text nor a blank, so it leaves no gap in the title.
        if (f.code != '5')
            out += ' ';
    }
    return out;
}

MResult clockWindowProc(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    switch (msg) {
    case Msg::Paint: paintClient(hwnd); return 0;
    case Msg::Timer:
        if (mp1 == kClockTimer)
            tick(hwnd);
        return 0;
    case Msg::Command: return onCommand(hwnd, mp1);
    case Msg::Button1DoubleClick: openOptions(hwnd); return 1;
    case Msg::Char: return onChar(hwnd, msg, mp1, mp2);
    case Msg::MinMax:
        // The minimised state is held twice, here and in the window table, and both must change
        // together.
        mainState().clockMinimised = platform::boolOf(mp1);
        setMainWindowMinimised(MainWindow::Clock, platform::boolOf(mp1));
        return 0;
    // The message is not passed on to the default procedure: the window stays until shutDown, so a
    // Cancel in one of the closing questions leaves the clock running untouched.
    case Msg::Close: closeMainProgram(); return 0;
    case Msg::SaveApplication: saveAllPlacements(); return platform::defaultWindowProc(hwnd, msg, mp1, mp2);
    default: return platform::defaultWindowProc(hwnd, msg, mp1, mp2);
    }
}

bool initialise(bool iconic)
{
    readSettings();
    MainState& ms = mainState();
    // /1: the digital face from the first paint on.
    ms.clockFormat = ms.options.digitalClock ? 1 : 0;

    // 11. The ClockWindow class.
    if (!platform::registerClass(ms.className, clockWindowProc, platform::kClassSizeRedraw))
        return false;

    // 12. The frame.
    platform::StdWindowParams params;
    params.frameFlags = kClockFrameFlags;
    params.clientClass = ms.className;
    params.title = ms.title;
    platform::StdWindow w = platform::createStdWindow(params);
    if (!w.frame) {
        foundation::errorPanel(platform::kNoWindow, "WinCreateStdWindow - Clock");
        // Without its one window the program could not be used or ended.
        return false;
    }
    ms.clockFrame = w.frame;
    ms.clockClient = w.client;
    // Set as soon as the frame exists, so that the steps after it find an owner for their
    // messages; shutDown takes it back together with the handles.
    foundation::programSettings().messageOwner = w.frame;
    setMainWindowFrame(MainWindow::Clock, w.frame);
    foundation::loadGraphicsFont(w.client);
    foundation::prepareGraphicsBitmap(foundation::programSettings().colours[foundation::ColourSlot::ClockAlarmMarker]);

    // 13-15. Heading, placement.
    ms.clockHeadingText = foundation::readProfileText(foundation::keys::ClockHed);
    // The heading must be parsed before the first tick at the end of this function, since
    // clockTitleText builds the title from these fields.
    ms.clockHeading = foundation::parseClockHeading(ms.clockHeadingText);
    platform::WindowPos pos = clockPlacement(w.frame);

    // 16. Shown on top and active; minimised with /i, then the icon moved
    // to its saved position.
    using namespace platform;
    if (iconic) {
        // The first call gives the normal size and place along with the minimising, so that there
        // is a proper window to restore to. The second moves only the icon; without kSwpSize its
        // two zeros are not taken as a size.
        setWindowPos(w.frame, kZTop, pos.x, pos.y, pos.cx, pos.cy, kSwpSize | kSwpMove | kSwpZOrder | kSwpMinimise);
        const foundation::WindowPlacement& p = foundation::sharedPlacement();
        setWindowPos(w.frame, kZTop, p.iconX, p.iconY, 0, 0, kSwpMove | kSwpShow);
    } else {
        setWindowPos(w.frame, kZTop, pos.x, pos.y, pos.cx, pos.cy,
                     kSwpSize | kSwpMove | kSwpZOrder | kSwpShow | kSwpActivate);
    }

    // 17. The system menu's own items.
    Hwnd sys = systemMenu(w.frame);
    MenuItem separator;
    separator.separator = true;
    insertMenuItem(sys, separator);
    insertMenuItem(sys, MenuItem{kCmdSavePosition, std::string(foundation::kSavePositionItem), false, true, false, {}});
    insertMenuItem(sys, MenuItem{kCmdOptions, "~Options...", false, true, false, {}});
    insertMenuItem(sys, MenuItem{kCmdAbout, "~About (and Help)", false, true, false, {}});

    // 18-20. Wait pointer (the layer keeps it), switch entry, timer 1.
    addSwitchEntry(w.frame, kClockSwitchTitle);
    // tick and shutDown rely on the timer belonging to the client window under this id.
    startTimer(w.client, kClockTimer, kClockTimerMs);
    if (!mainHooks().clockTick)
        tick(w.client);  // the title at once, not a second later
    return true;
}

// A blank letter means the option was not given. The separate programs get their argument as it
// was typed, while the program's own windows open through hooks and are passed over when the hook
// is empty. The letter is handed on unchanged because its case carries meaning.
void performStartRequests(const StartupOptions& o)
{
    MainHooks& h = mainHooks();
    if (o.calculator != ' ')
        foundation::launch("KSADDER", o.calculatorArgument);
    if (o.calendar != ' ' && h.openCalendar)
        h.openCalendar(o.calendar);
    if (o.notePad != ' ' && h.openNotePad)
        h.openNotePad(o.notePad, o.noteFile);
    if (o.miniBase != ' ')
        foundation::launch("KSCARDS", o.miniBaseArgument);
    if (o.miniSpread != ' ')
        foundation::launch("KSLEDGER", o.miniSpreadArgument);
    if (o.toDoList != ' ' && h.openToDoList)
        h.openToDoList(o.toDoList, o.toDoFile);
    if (o.monthly != ' ' && h.openMonthlySummary)
        h.openMonthlySummary(o.monthly);
}

bool closeMainProgram()
{
    // Both questions come before anything final. A refusal by the to-do list keeps the program
    // running although the diary page has been settled by then, and the note-pad is saved only
    // once both have agreed.
    MainHooks& h = mainHooks();
    if (h.settleDiaryPage && !h.settleDiaryPage())
        return false;
    if (h.settleToDoList && !h.settleToDoList())
        return false;
    if (h.saveNotePad)
        h.saveNotePad();
    // Quit is only posted here. The windows still exist until the message loop in runKestrel takes
    // it and goes on to shutDown.
    platform::postQuitMessage();
    return true;
}

void shutDown()
{
    MainState& ms = mainState();
    // The timer is stopped while its window still exists. The handles are cleared further down, so
    // a second call finds nothing to stop or destroy.
    if (ms.clockClient)
        platform::stopTimer(ms.clockClient, kClockTimer);
    if (ms.clockFrame)
        platform::destroyWindow(ms.clockFrame);
    setMainWindowFrame(MainWindow::Clock, platform::kNoWindow);
    ms.clockFrame = platform::kNoWindow;
    ms.clockClient = platform::kNoWindow;
    foundation::programSettings().messageOwner = platform::kNoWindow;
}

int runKestrel(int argc, char** argv)
{
    MainState& ms = mainState();
    ms.options = scanCommandLine(argc, argv);
    if (!platform::initWindowSystem(argc, argv))
        return 1;
    // Must come before initialise, whose readSettings already calls the alarm and tune hooks.
    plugInParts();
    if (initialise(ms.options.iconic == 'i')) {
        performStartRequests(ms.options);
        platform::Message m;
        while (platform::getMessage(m))
            platform::dispatchMessage(m);
        shutDown();
    }
    // Also reached when initialise fails, so whatever it had set up in the window layer by then is
    // still cleared.
    platform::resetWindows();
    return 0;
}

}  // namespace organiser
