// The ClockWindow's own work: the full redraw and the tick of timer 1 (the
// face, the title, the day change, then the alarm scheduler), the
// OptionsPanel (dialog 258) and its actions, and the main program's one
// AlarmScheduler. They plug into the start-up's hooks (plugInClock).
#pragma once

#include "organiser/clock/alarm_scheduler.h"
#include "platform/win/types.h"

namespace organiser {

struct MainHooks;

// OptionsPanel buttons.
namespace options {
inline constexpr int kDialog = 258;
inline constexpr int kSetAlarm = 259;
inline constexpr int kNotePad = 260;
inline constexpr int kDiary = 261;
inline constexpr int kCalculator = 262;
inline constexpr int kMiniBase = 263;
inline constexpr int kMiniSpread = 264;
inline constexpr int kSoundCount = 265;
inline constexpr int kCustomise = 266;
inline constexpr int kExit = 267;
inline constexpr int kToDoList = 291;
inline constexpr int kUtilities = 341;
inline constexpr int kClockFormat = 346;
inline constexpr int kCancelSnooze = 347;
}  // namespace options

// The message that lists the alarms missed during a jump of the clock.
inline constexpr int kMsgMissedAlarms = 820;

AlarmScheduler& mainAlarms();

// Fills the clock's entries of the main hooks: loadAlarmTable,
// paintClock, clockTick, openOptionsPanel and rebuildDiaryAlarms.
void plugInClock(MainHooks& hooks);

// The parts of the ClockWindow (also called by the hooks).
void paintClock(platform::Hwnd client);
void clockTick(platform::Hwnd client);
void openOptionsPanel(platform::Hwnd client);
// Runs the action of an OptionsPanel button (the panel has closed).
void optionsAction(platform::Hwnd client, int button);
// A full redraw of the clock at the next painting.
void repaintClock();
// Today's diary alarms from the store's page when it holds today.
void rebuildDiaryAlarms();

// Forgets the drawn face and the first tick (tests start each clock anew).
void resetClock();

}  // namespace organiser
