// The alarm scheduler's stepping, ringing, sounding, snooze and clock jumps.
#include "organiser/clock/alarm_scheduler.h"

#include <algorithm>
#include <cstring>

#include "foundation/settings/national_formats.h"
#include "foundation/symbols/graphic_symbols.h"

namespace organiser {

namespace {

constexpr std::int64_t kMinutesPerDay = 1440;
// Beyond a week every alarm of the table has had its minute.
constexpr std::int64_t kMissedScanLimit = 8 * kMinutesPerDay;

// Counts years from March, so that the leap day comes last, and returns days since 1 January 1970.
// For that date y becomes 1969, era 4, yoe 369 and doy 306; doe is 135080, and 584388 + 135080 -
// 719468 gives 0.
std::int64_t daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = static_cast<int>(y - era * 400);
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// 0 Saturday .. 6 Friday; day 0 (1 January 1970) was a Thursday.
int dayIndexOfDay(std::int64_t day) { return static_cast<int>(((day + 5) % 7 + 7) % 7); }

// Rounds down for negative values as well, so minute -1 belongs to day -1 and is its minute 1439,
// where plain division would give day 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool slotDue(const AlarmEntry& e, int hour, int minute, int dayIndex)
{
    return e.isOn() && (e.day == dayIndex || e.day == kEveryDay) && (e.hour == hour || e.hour == kEveryHour) &&
           e.minute == minute;
}

}  // namespace

std::int64_t clockMinutes(const platform::DateTime& t)
{
    return daysFromCivil(t.year, t.month, t.day) * kMinutesPerDay + t.hour * 60 + t.minute;
}

AlarmScheduler::AlarmScheduler()
{
    m_table.clearUserAlarms();
    resetSnooze(m_table.snooze());
}

void AlarmScheduler::diaryAlarmsBuilt(const platform::DateTime& when)
{
    m_diaryDay = daysFromCivil(when.year, when.month, when.day);
}

// The current minute counts as already checked, so the first one that can ring is the next.
void AlarmScheduler::start(const platform::DateTime& now) { m_lastChecked = clockMinutes(now); }

ClockTime AlarmScheduler::lastChecked() const
{
    const std::int64_t inDay = m_lastChecked - floorDiv(m_lastChecked, kMinutesPerDay) * kMinutesPerDay;
    return {static_cast<int>(inDay / 60), static_cast<int>(inDay % 60)};
}

std::string AlarmScheduler::timeText(int hour, int minute) const
{
    static const foundation::NationalFormats builtIn;
    return foundation::formatTime(m_formats ? *m_formats : builtIn, hour, minute);
}

std::string AlarmScheduler::slotMessage(const AlarmEntry& e, int shownHour) const
{
    std::string text = timeText(shownHour, e.minute) + "  ";
    // A flags value of 0 or 1 means no graphic. prepareSnooze takes this layout apart again, so
    // the two must change together.
    const foundation::GraphicSymbol* g = e.flags > 1 ? foundation::graphicSymbolForNumber(e.graphic()) : nullptr;
    if (g)
        text += foundation::graphicSymbolText(*g) + " ";
    return text + e.commentText();
}

// Handles only what stepMinutes should not ring minute by minute: the first call, a clock set
// back, and a gap above kMissedJumpMinutes, whose alarms are reported as one list.
void AlarmScheduler::checkJump(const platform::DateTime& now)
{
    const std::int64_t current = clockMinutes(now);
    if (m_lastChecked < 0) {
        m_lastChecked = current;
        return;
    }
    const std::int64_t gap = current - m_lastChecked;
    if (gap < 0) {
        // Set back to an earlier day: that day's alarms are new ones.
        if (floorDiv(current, kMinutesPerDay) != floorDiv(m_lastChecked, kMinutesPerDay))
            m_lastChecked = current;
        // Set back within the same day, m_lastChecked stays ahead, so nothing rings again until
        // the clock has passed it.
        return;
    }
    if (gap <= kMissedJumpMinutes)
        return;

    // The minutes after the last checked one and before the current one.
    const std::int64_t first = m_lastChecked + 1;
    // The current minute is left out so that it can ring normally. With 600 checked and 700
    // current, 601 to 699 are scanned, m_lastChecked becomes 699 and stepMinutes rings 700.
    const std::int64_t last = current - 1;
    std::vector<std::string> missed;
    bool saveWanted = false;
    for (int s = 0; s < kAlarmSlots; ++s) {
        AlarmEntry& e = m_table.slots[s];
        for (std::int64_t t = first; t <= last && t < first + kMissedScanLimit; ++t) {
            const std::int64_t day = floorDiv(t, kMinutesPerDay);
            const int hour = static_cast<int>((t - day * kMinutesPerDay) / 60);
            const int minute = static_cast<int>((t - day * kMinutesPerDay) % 60);
            if (!slotDue(e, hour, minute, dayIndexOfDay(day)))
                continue;
            missed.push_back(foundation::toDisplayForm(slotMessage(e, hour)));
            if (!e.eachOccurrence()) {
                e.on = 0;
                saveWanted = saveWanted || s < kUserAlarms;
            }
            // A slot is reported once per jump, however often it fell due.
            break;
        }
    }
    if (m_diaryDay >= 0) {
        for (int i = 0; i < m_diary.count; ++i) {
            DiaryAlarm& a = m_diary.entries[i];
            if (a.hour < 0 || a.hour > 23 || a.minute > 59)
                continue;
            const std::int64_t t = m_diaryDay * kMinutesPerDay + a.hour * 60 + a.minute;
            if (t < first || t > last)
                continue;
            // Overwriting the hour marks the entry as rung; the message uses startHour and
            // startMinute, which stay intact.
            a.hour = static_cast<std::int8_t>(DiaryAlarm::kRung);
            missed.push_back(foundation::toDisplayForm(timeText(a.startHour, a.startMinute) + "  " + a.description));
        }
    }
    m_lastChecked = last;
    if (saveWanted && m_hooks.saveAlarms)
        m_hooks.saveAlarms();
    if (!missed.empty()) {
        if (m_hooks.repaintClock)
            m_hooks.repaintClock();
        if (m_hooks.reportMissed)
            m_hooks.reportMissed(missed);
    }
}

// One call is one tick. ringOne sets the counter to 2, so the next tick makes it 3 and plays; with
// m_soundCount 4 the tune plays at 3 and 6, and at 7 the counter returns to 0.
void AlarmScheduler::sound()
{
    if (m_soundCounter > 0) {
        ++m_soundCounter;
        if (m_soundCounter < m_soundCount + 3) {
            if (m_soundCounter % 3 == 0 && m_hooks.playTune && m_hooks.playTune(m_currentTune))
                stopSoundingAtNextTick();
        } else {
            m_soundCounter = 0;
            if (m_hooks.repaintClock)
                m_hooks.repaintClock();
        }
    }
    if (m_soundCounter <= 0)
        m_currentTune = 0;
}

void AlarmScheduler::stepMinutes(const platform::DateTime& now)
{
    checkJump(now);
    const std::int64_t current = clockMinutes(now);
    while (m_lastChecked < current) {
        ++m_lastChecked;
        const std::int64_t day = floorDiv(m_lastChecked, kMinutesPerDay);
        const int hour = static_cast<int>((m_lastChecked - day * kMinutesPerDay) / 60);
        const int minute = static_cast<int>((m_lastChecked - day * kMinutesPerDay) % 60);
        // Kept across the calls for one minute, so ringOne resumes after the slot it just rang.
        // Starting over would find a repeating alarm again without end.
        int slot = 0;
        while (ringOne(hour, minute, dayIndexOfDay(day), slot)) {}
    }
}

bool AlarmScheduler::ringOne(int hour, int minute, int dayIndex, int& slot)
{
    bool popUp = false;
    bool found = false;
    for (; slot < kAlarmSlots; ++slot) {
        AlarmEntry& e = m_table.slots[slot];
        if (!slotDue(e, hour, minute, dayIndex))
            continue;
        m_message = slotMessage(e, e.hour == kEveryHour ? hour : e.hour);
        if (!e.eachOccurrence()) {
            e.on = 0;
            if (slot < kUserAlarms && m_hooks.saveAlarms)
                m_hooks.saveAlarms();
        }
        popUp = e.popUp != 0;
        m_currentTune = e.tune;
        ++slot;
        found = true;
        break;
    }
    if (!found) {
        for (int i = 0; i < m_diary.count; ++i) {
            DiaryAlarm& a = m_diary.entries[i];
            if (a.hour != hour || a.minute != minute)
                continue;
            a.hour = static_cast<std::int8_t>(DiaryAlarm::kRung);
            m_message = timeText(a.startHour, a.startMinute) + "  " + a.description;
            // Any other tune character leaves m_currentTune as it was.
            if (a.tune >= '0' && a.tune <= '9')
                m_currentTune = a.tune - '0';
            popUp = true;
            found = true;
            break;
        }
    }
    if (!found)
        return false;
    if (m_message.size() > kAlarmMessageLength)
        m_message.resize(kAlarmMessageLength);
    if (m_soundCount > 0)
        m_soundCounter = 2;
    if (popUp) {
        // Must come before present(), because the user's answer there may call snooze(), which
        // only sets the minute and switches the slot on.
        prepareSnooze();
        if (m_hooks.present)
            m_hooks.present();
    }
    if (m_hooks.repaintClock)
        m_hooks.repaintClock();
    return true;
}

void AlarmScheduler::prepareSnooze()
{
    AlarmEntry& s = m_table.snooze();
    s.tune = static_cast<std::uint8_t>(m_currentTune);
    // The graphic follows the time text and two blanks.
    std::size_t pos = std::min<std::size_t>(5, m_message.size());
    pos = m_message.find(' ', pos);
    pos = pos == std::string::npos ? m_message.size() : std::min(pos + 2, m_message.size());
    s.flags = 0;
    for (int g = 1; g <= kGraphicCount; ++g) {
        const std::string glyphs = foundation::graphicSymbolText(*foundation::graphicSymbolForNumber(g));
        if (m_message.compare(pos, glyphs.size(), glyphs) == 0) {
            s.setFlags(g, false);
            pos = std::min(pos + glyphs.size() + 1, m_message.size());
            break;
        }
    }
    // Only the comment is stored, without time or graphic, so slotMessage can put the new time in
    // front when the snooze rings.
    s.setComment(std::string_view(m_message).substr(pos));
}

void AlarmScheduler::snooze(int currentMinute)
{
    AlarmEntry& s = m_table.snooze();
    s.on = 1;
    // Wraps within the hour: 58 + 5 gives minute 3.
    s.minute = static_cast<std::uint8_t>((currentMinute + 5) % 60);
    m_soundCounter = 0;
}

std::optional<ClockTime> AlarmScheduler::nextAlarm(const platform::DateTime& now) const
{
    const int dayIndex = dayIndexOfDay(daysFromCivil(now.year, now.month, now.day));
    // The qualifier is needed, as the member of the same name would otherwise hide the free
    // function.
    return organiser::nextAlarm(m_table, m_diary, {now.hour, now.minute}, dayIndex);
}

}  // namespace organiser
