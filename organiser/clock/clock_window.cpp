// The ClockWindow's redraw and tick, the OptionsPanel and the scheduler's
// hooks into the rest of the main program.
#include "organiser/clock/clock_window.h"

#include <string>
#include <vector>

#include "foundation/panels/launcher.h"
#include "foundation/panels/message_panel.h"
#include "foundation/settings/program_settings.h"
#include "foundation/symbols/graphic_symbols.h"
#include "organiser/clock/alarm_presentation.h"
#include "organiser/clock/alarm_setup_panel.h"
#include "organiser/clock/clock_face.h"
#include "organiser/clock/tune_player.h"
#include "organiser/startup/main_diary.h"
#include "organiser/startup/main_state.h"
#include "organiser/startup/startup.h"
#include "organiser/startup/startup_hooks.h"
#include "platform/core/strings.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/gfx/presentation_space.h"
#include "platform/os/clock.h"
#include "platform/os/sound.h"
#include "platform/win/frame.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace organiser {

using platform::Hwnd;

namespace {

// What the clock remembers between ticks. resetClock replaces it as a whole, so a new member with
// a default value is reset as well.
struct ClockState {
    ClockFace face;
    bool started = false;  // the first redraw or tick has set things up
    bool midnightPending = false;
    std::vector<std::string> missed;  // waiting to be shown
    bool showingMissed = false;
};

ClockState& state()
{
    static ClockState s;
    return s;
}

const foundation::ColourTable& colours() { return foundation::programSettings().colours; }

foundation::NationalFormats& formats() { return foundation::programSettings().national; }

bool inputWaiting()
{
    // The range covers the messages numbered from Char to Button2DoubleClick. playTune gets this
    // function as its test for breaking off a tune.
    platform::Message m;
    return platform::peekMessage(m, {platform::kNoWindow, platform::Msg::Char, platform::Msg::Button2DoubleClick},
                                 false);
}

void saveUserAlarms()
{
    // A failed save is only reported; the table in memory keeps its change.
    if (!saveAlarms(mainAlarms().table()))
        foundation::errorPanel(mainState().clockClient, "WinWriteProfileData - Kestrel");
}

void showMissed()
{
    // The message box lets the timer run on, so ticks can come back here while it is open. The
    // flag turns those calls away, and the loop shows the lines they have added in a further box.
    ClockState& s = state();
    if (s.showingMissed)
        return;
    s.showingMissed = true;
    while (!s.missed.empty()) {
        std::string text = foundation::messagePanelText(kMsgMissedAlarms);
        for (const std::string& line : s.missed)
            text += "\r" + line;
        // Emptied before the box opens, so that lines arriving meanwhile are kept and not cleared
        // along with those already shown.
        s.missed.clear();
        platform::messageBox(mainState().clockClient, text, mainState().title, foundation::kPanelWarning);
    }
    s.showingMissed = false;
}

void setUpScheduler()
{
    // Also needed after a fresh scheduler has been assigned, which has neither hooks nor formats.
    AlarmScheduler& a = mainAlarms();
    a.setFormats(&formats());
    AlarmHooks hooks;
    hooks.present = [] { presentAlarm(mainAlarms().alarmMessage()); };
    // True tells the scheduler that the user broke off the tune, which ends the sounding.
    hooks.playTune = [](int tune) { return playTune(mainTuneTable(), tune, inputWaiting) == PlayResult::Interrupted; };
    hooks.repaintClock = repaintClock;
    hooks.saveAlarms = saveUserAlarms;
    hooks.reportMissed = [](const std::vector<std::string>& lines) {
        // Only queued here; showMissed opens the box at the end of a timer tick. Lines still
        // waiting are kept.
        state().missed.insert(state().missed.end(), lines.begin(), lines.end());
    };
    a.setHooks(std::move(hooks));
}

// What the clock does when it is created: Refresh today (which builds
// today's diary alarms) and the last checked minute.
void startClock()
{
    ClockState& s = state();
    if (s.started)
        return;
    // Set before the work, so that a call coming back here from the refresh returns at once.
    s.started = true;
    if (!formats().afterNoon.empty())
        mainDiary().setPmCharacter(formats().afterNoon[0]);
    refreshMainToday();
    // The minute of the start counts as checked and does not ring; the next one does.
    mainAlarms().start(platform::currentDateTime());
}

// Day change: the diary page settles its changes first; a Cancel leaves
// the change pending until the next whole minute.
void dayChange()
{
    MainHooks& h = mainHooks();
    // Without a hook there is no page to settle and the change goes ahead.
    if (h.settleDiaryPage && !h.settleDiaryPage()) {
        state().midnightPending = true;
        return;
    }
    // Cleared before the refresh, otherwise each following minute would change the day again.
    state().midnightPending = false;
    if (h.dayChanged) {
        // The diary's part refreshes today, the calendar, the page and the
        // monthly summary.
        h.dayChanged();
    } else {
        refreshMainToday();
        if (h.refreshMonthlySummary)
            h.refreshMonthlySummary();
    }
}

void updateTitle(Hwnd client)
{
    const std::string title = clockTitleText();
    const Hwnd frame = platform::frameOf(client);
    // The frame is left alone when the text is the same, which is the usual case from one minute
    // to the next.
    if (frame && platform::windowText(frame) != title)
        platform::setWindowText(frame, title);
}

FaceSettings faceSettings()
{
    // A snapshot for ClockFace::paint. Code that changes one of these values has to call
    // repaintClock, since the ticks go on with the copy from the last paint.
    FaceSettings f;
    f.format = mainState().clockFormat;
    f.minimised = mainState().clockMinimised;
    f.outlineHands = mainState().clockHeading.outlineHands;
    f.colours = &colours();
    f.formats = &formats();
    return f;
}

// The tick: `afterPaint` when it follows a full redraw.
void runTick(Hwnd client, bool afterPaint)
{
    startClock();
    ClockState& s = state();
    const platform::DateTime now = platform::currentDateTime();
    AlarmScheduler& alarms = mainAlarms();
    // Comes before the day change, which can replace the diary alarms of the day that was jumped
    // over.
    alarms.checkJump(now);

    platform::gfx::Surface* surface = platform::windowSurface(client);
    const std::optional<platform::Rect> r = platform::windowRect(client);
    // Before the first paint the geometry is 0 by 0. Without a window rectangle the size counts as
    // unchanged.
    const bool sizeChanged = r && (r->width() != s.face.geometry().width || r->height() != s.face.geometry().height);
    if (surface && (!s.face.painted() || sizeChanged) && !afterPaint) {
        // Not drawn yet at this size: the paint that follows draws it all.
        platform::invalidateRect(client);
    }

    const int minuteOfDay = now.hour * 60 + now.minute;
    // Second 0 can be missed when a tick comes late. From 10:00:59 to 10:01:02 the different
    // minute of the day still makes it a whole minute.
    const bool wholeMinute = afterPaint || now.second == 0 || minuteOfDay != s.face.drawnMinute();
    const TodayState& today = mainToday();
    // A year of 0 means that today has not been set yet, which is no day change.
    const bool otherDay =
        today.year != 0 && (today.day != now.day || today.month != now.month || today.year != now.year);
    if (wholeMinute) {
        // Three causes: the tick of midnight itself, a change the diary page refused earlier, and
        // a date that no longer matches today, as when the date was set or midnight was slept
        // through.
        if ((now.hour == 0 && now.minute == 0 && !afterPaint) || s.midnightPending || otherDay)
            dayChange();
        updateTitle(client);
    }
    // With a new size nothing is drawn here, as the old geometry would put the hands in the wrong
    // place.
    if (surface && s.face.painted() && !sizeChanged) {
        platform::gfx::PresentationSpace ps(*surface);
        if (wholeMinute)
            s.face.minuteStep(ps, now, afterPaint);
        // In a whole minute minuteStep has dealt with the old second hand already, so there is
        // nothing to erase.
        s.face.secondStep(ps, now, !wholeMinute);
    }
    // Sounding goes before stepping, so an alarm that rings in this tick plays its first tune in
    // the next one.
    alarms.sound();
    alarms.stepMinutes(now);
    // The message waits for the timer's tick: a modal box is not opened
    // while the clock paints.
    if (!afterPaint)
        showMissed();
}

}  // namespace

AlarmScheduler& mainAlarms()
{
    // One object for the whole run. resetClock assigns into it, so references stay valid while the
    // contents change.
    static AlarmScheduler scheduler;
    return scheduler;
}

void resetClock()
{
    state() = ClockState{};
    mainAlarms() = AlarmScheduler{};
    // Must follow the assignment above, which drops the hooks.
    setUpScheduler();
}

void repaintClock()
{
    if (mainState().clockClient)
        platform::invalidateRect(mainState().clockClient);
}

void rebuildDiaryAlarms()
{
    const TodayState& today = mainToday();
    const DiaryPage& page = mainDiary().page();
    // The store may be showing another day; today's alarms then stay as they were built.
    if (page.day != today.day || page.month != today.month || page.year != today.year)
        return;
    buildDiaryAlarms(mainAlarms().diaryAlarms(), page, formats());
    platform::DateTime when;
    when.day = today.day;
    when.month = today.month;
    when.year = today.year;
    // Only the date is filled in, to tell the scheduler which day the list belongs to.
    mainAlarms().diaryAlarmsBuilt(when);
    repaintClock();
}

void paintClock(Hwnd client)
{
    // Before nextAlarm is asked, so that the first picture already knows today's diary alarms.
    startClock();
    platform::gfx::Surface* surface = platform::windowSurface(client);
    const std::optional<platform::Rect> r = platform::windowRect(client);
    if (!surface || !r)
        return;
    platform::gfx::PresentationSpace ps(*surface);
    const platform::DateTime now = platform::currentDateTime();
    state().face.paint(ps, r->width(), r->height(), faceSettings(), mainAlarms().nextAlarm(now));
    // paint leaves the hands out; this tick adds them, as paint has just reset the face.
    runTick(client, true);
}

void clockTick(Hwnd client) { runTick(client, false); }

void openOptionsPanel(Hwnd client)
{
    auto proc = [](Hwnd dlg, platform::Msg msg, platform::MParam mp1, platform::MParam mp2) -> platform::MResult {
        switch (msg) {
        case platform::Msg::InitDialog:
            // Falls through to the default handling, so the dialog still gets its normal start.
            platform::enableItem(dlg, options::kCancelSnooze, mainAlarms().snoozeOn());
            break;
        // Every button closes the panel, and its number becomes the result of dialogBox. The
        // action runs only after that.
        case platform::Msg::Command: platform::dismissDialog(dlg, platform::shortLow(mp1)); return 0;
        default: break;
        }
        return platform::defaultDialogProc(dlg, msg, mp1, mp2);
    };
    const int button = platform::dialogBox(client, options::kDialog, proc);
    if (button == platform::kDidError)
        foundation::errorPanel(client, "WinDlgBox - Options");
    else
        optionsAction(client, button);
}

void optionsAction(Hwnd client, int button)
{
    MainHooks& h = mainHooks();
    // A window whose part is not built yet answers with the warning beep.
    auto open = [](bool available, const auto& call) {
        if (available)
            call();
        else
            platform::alarm(platform::AlarmKind::Warning);
    };
    switch (button) {
    case options::kDiary: open(bool(h.openCalendar), [&] { h.openCalendar('D'); }); break;
    // The note-pad and to-do list open their files as the command line named them.
    case options::kNotePad: open(bool(h.openNotePad), [&] { h.openNotePad('N', mainState().options.noteFile); }); break;
    case options::kToDoList:
        open(bool(h.openToDoList), [&] { h.openToDoList('T', mainState().options.toDoFile); });
        break;
    case options::kCalculator: foundation::launch("KSADDER", "/C"); break;
    case options::kMiniBase: foundation::launch("KSCARDS", "/M"); break;
    case options::kMiniSpread: foundation::launch("KSLEDGER", "/S"); break;
    case options::kSetAlarm: alarmSetupPanel(client, false); break;
    case options::kCancelSnooze:
        mainAlarms().cancelSnooze();
        // The next alarm on the face is worked out again in the redraw.
        repaintClock();
        break;
    case options::kSoundCount: soundLimitPanel(client); break;
    case options::kClockFormat:
        // Swaps 0 and 1, analogue and digital. The face takes it over in the redraw.
        mainState().clockFormat ^= 1;
        repaintClock();
        break;
    case options::kUtilities: foundation::launch("KSSUNDRY", " "); break;
    case options::kCustomise: foundation::launch("KSADAPT", " "); break;
    default: break;  // Exit, Esc: the panel only closes
    }
}

void plugInClock(MainHooks& hooks)
{
    // The scheduler is wired at once, while the stored alarms wait until the start-up calls
    // loadAlarmTable.
    setUpScheduler();
    hooks.loadAlarmTable = [] {
        AlarmScheduler& a = mainAlarms();
        loadAlarms(a.table());
        // The snooze is never stored, so it is reset apart from the loaded slots.
        resetSnooze(a.table().snooze());
        a.setSoundCount(colours().alarmSoundCount());
    };
    hooks.paintClock = paintClock;
    hooks.clockTick = clockTick;
    hooks.openOptionsPanel = openOptionsPanel;
    hooks.rebuildDiaryAlarms = rebuildDiaryAlarms;
}

}  // namespace organiser
