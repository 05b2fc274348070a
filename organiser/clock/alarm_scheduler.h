// The alarm scheduler: the AlarmTable and today's diary alarms, the last
// checked minute and its stepping, find-and-ring in slot then list order,
// the repeated sounding of a ringing alarm every third tick, the snooze and
// the handling of a jump of the clock. Plain code: it reaches the windows,
// the tune player and the profile through its hooks.
//
// Clock jumps. Normally the stepping advances one minute a tick. When the
// clock is found more than kMissedJumpMinutes ahead of the last checked
// minute (the computer slept, or the clock was set forward), the minutes
// passed in between are not rung: every alarm that would have rung there
// is listed once through `reportMissed`, a first-occurrence alarm among
// them is switched off as if it had rung and a diary alarm is marked rung;
// the current minute then rings as usual. A clock set back on the same day
// rings nothing until it passes the last checked minute again, so no alarm
// rings twice for one minute; a clock set back to an earlier day starts
// checking from its new time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "organiser/clock/alarm_table.h"
#include "platform/os/clock.h"

namespace foundation {
struct NationalFormats;
}

namespace organiser {

// Up to this many minutes behind the clock, the minutes are stepped and
// rung one by one (a tune or the text-mode pop-up held the tick); further
// behind, the minutes in between count as missed.
inline constexpr int kMissedJumpMinutes = 5;
// An alarm message holds at most this many characters.
inline constexpr std::size_t kAlarmMessageLength = 511;

struct AlarmHooks {
    // An alarm rang with its pop-up wanted; the message is alarmMessage().
    std::function<void()> present;
    // Plays tune 0-9 once; true when input interrupted it.
    std::function<bool(int tune)> playTune;
    std::function<void()> repaintClock;
    // A first-occurrence user alarm rang and was switched off: the ten
    // user alarms are to be saved.
    std::function<void()> saveAlarms;
    // After a jump of the clock: one line per missed alarm, time and text.
    std::function<void(const std::vector<std::string>& missed)> reportMissed;
};

class AlarmScheduler {
public:
    AlarmScheduler();

    AlarmTable& table() { return m_table; }
    const AlarmTable& table() const { return m_table; }
    DiaryAlarmList& diaryAlarms() { return m_diary; }
    const DiaryAlarmList& diaryAlarms() const { return m_diary; }
    void setHooks(AlarmHooks hooks) { m_hooks = std::move(hooks); }
    void setFormats(const foundation::NationalFormats* formats) { m_formats = formats; }

    // The diary alarms were rebuilt from the page of the date of `when`.
    void diaryAlarmsBuilt(const platform::DateTime& when);

    // The last checked minute becomes that of `now`: its alarms do not ring.
    void start(const platform::DateTime& now);

    // Before the day change of a tick: a forward jump of the clock is
    // handled here, so that the alarms of the day left are still listed.
    void checkJump(const platform::DateTime& now);
    // The sounding of the ringing alarm (every tick).
    void sound();
    // Steps the last checked minute up to that of `now`, ringing what is
    // due at each stepped minute.
    void stepMinutes(const platform::DateTime& now);

    // The snooze on at (minute + 5) mod 60; the sounding stops.
    void snooze(int currentMinute);
    void cancelSnooze() { m_table.snooze().on = 0; }
    bool snoozeOn() const { return m_table.snooze().isOn(); }

    // The next alarm of today after `now`.
    std::optional<ClockTime> nextAlarm(const platform::DateTime& now) const;

    int soundCount() const { return m_soundCount; }
    void setSoundCount(int count) { m_soundCount = count; }
    int soundCounter() const { return m_soundCounter; }
    void setSoundCounter(int counter) { m_soundCounter = counter; }
    // The counter value at which sounding ends at the next tick.
    void stopSoundingAtNextTick() { m_soundCounter = m_soundCount + 3; }
    int currentTune() const { return m_currentTune; }
    const std::string& alarmMessage() const { return m_message; }
    ClockTime lastChecked() const;

private:
    bool ringOne(int hour, int minute, int dayIndex, int& slot);
    void prepareSnooze();
    std::string timeText(int hour, int minute) const;
    std::string slotMessage(const AlarmEntry& e, int shownHour) const;

    AlarmTable m_table;
    DiaryAlarmList m_diary;
    AlarmHooks m_hooks;
    const foundation::NationalFormats* m_formats = nullptr;
    std::int64_t m_lastChecked = -1;  // minutes since 1 January 1970 of the clock
    std::int64_t m_diaryDay = -1;     // day of the diary alarms
    int m_soundCount = 30;
    int m_soundCounter = 0;
    int m_currentTune = 0;
    std::string m_message;
};

// Minutes since 1 January 1970 of a reading of the clock (its day and
// time as shown, whatever the zone).
std::int64_t clockMinutes(const platform::DateTime& t);

}  // namespace organiser
