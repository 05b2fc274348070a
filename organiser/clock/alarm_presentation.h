// Presenting a ringing alarm: the "PMAlarm" panel centred on the screen
// with the alarm's graphic enlarged, its wrapped message and the Cancel,
// Snooze and Reset buttons; or, when a text session is in front, the
// text-mode pop-up that waits for "+" or Enter. Either way a desktop
// notification goes out too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

namespace organiser {

namespace alarm_panel {
inline constexpr std::string_view kClass = "PMAlarm";
inline constexpr std::string_view kSwitchTitle = "Kestrel: Alarm Panel";
inline constexpr std::string_view kNotificationSummary = "Kestrel alarm";
inline constexpr int kCancel = 617;
inline constexpr int kSnooze = 618;
inline constexpr int kReset = 619;
inline constexpr int kWidth = 336;
inline constexpr int kHeight = 278;
inline constexpr int kLineLength = 40;
}  // namespace alarm_panel

// Shows the alarm `message` (panel or text-mode pop-up by the foreground
// query) and sends the desktop notification.
void presentAlarm(const std::string& message);

// The alarm panel's frame, or kNoWindow while it is closed; its text.
platform::Hwnd alarmPanel();
const std::string& alarmPanelText();

// The panel's lines of a message: the next 40 characters each, or, when
// more remain, those up to the last blank within them (none: 40); the
// next line starts at that blank.
std::vector<std::string> wrapAlarmMessage(std::string_view text);

// The terminal the text-mode pop-up takes (tests: a pseudo-terminal);
// empty for the one the layer finds.
void setAlarmPopupTerminal(std::string path);

// The text-mode pop-up itself: shows `message`, plays the current tune
// once, waits for "+" (snooze) or Enter. False when no terminal could be
// taken.
bool runTextPopup(const std::string& message);

}  // namespace organiser
