// The ALARM SETUP PANEL (dialog 281), where the ten user alarms are set,
// and the ALARM SOUND LIMIT panel (dialog 288).
#pragma once

#include "platform/win/types.h"

namespace organiser {

namespace setup {
inline constexpr int kDialog = 281;
inline constexpr int kEnter = 256;
inline constexpr int kCancel = 257;
inline constexpr int kComment = 270;
inline constexpr int kMinuteText = 271;
inline constexpr int kHourText = 272;
inline constexpr int kDayText = 273;
inline constexpr int kMinuteBar = 274;
inline constexpr int kHourBar = 275;
inline constexpr int kDayBar = 276;
inline constexpr int kAlarmBar = 277;
inline constexpr int kOff = 278;
inline constexpr int kOn = 279;
inline constexpr int kAlarmText = 280;
inline constexpr int kFirstOnly = 268;
inline constexpr int kEachTime = 269;
inline constexpr int kTuneList = 294;
inline constexpr int kPopUp = 295;
inline constexpr int kGraphicText = 344;
inline constexpr int kGraphicBar = 345;
inline constexpr int kFirstGraphicName = 775;  // "- None -", then the 32 graphics
inline constexpr int kEveryHourText = 821;
inline constexpr int kCommentLimit = 30;
inline constexpr int kGraphicNameLength = 12;
}  // namespace setup

namespace soundlimit {
inline constexpr int kDialog = 288;
inline constexpr int kBar = 289;
inline constexpr int kText = 290;
inline constexpr int kSave = 256;
inline constexpr int kCancel = 257;
}  // namespace soundlimit

// Opens the set-up panel on the clock's alarms. In reset mode (from the
// alarm panel's "Reset to New Time") a free slot takes the snooze's
// comment, tune and graphic. Enter saves the alarms; Cancel loads them
// again, dropping every change of the panel.
void alarmSetupPanel(platform::Hwnd owner, bool resetMode);

// The sound count as a number of soundings (0-30); "Save & Quit" sets the
// AlarmSoundCount for this run.
void soundLimitPanel(platform::Hwnd owner);

}  // namespace organiser
