// The alarm records, `Alarms` in the profile, today's diary alarms and the
// next alarm of the day.
#include "organiser/clock/alarm_table.h"

#include <algorithm>
#include <cstring>

#include "foundation/settings/national_formats.h"
#include "foundation/settings/settings.h"
#include "organiser/diary/diary_store.h"

namespace organiser {

std::string AlarmEntry::commentText() const { return std::string(comment, strnlen(comment, kAlarmCommentLength)); }

void AlarmEntry::setComment(std::string_view text)
{
    std::memset(comment, 0, sizeof comment);
    std::memcpy(comment, text.data(), std::min<std::size_t>(text.size(), kAlarmCommentLength));
}

void AlarmTable::clearUserAlarms()
{
    for (int i = 0; i < kUserAlarms; ++i) {
        slots[i].tune = 0;
        slots[i].on = 0;
    }
}

void resetSnooze(AlarmEntry& snooze)
{
    snooze = AlarmEntry{};
    snooze.day = kEveryDay;
    snooze.hour = kEveryHour;
    snooze.popUp = 1;
    snooze.on = 0;
}

std::vector<std::uint8_t> formatAlarms(const AlarmTable& table)
{
    std::vector<std::uint8_t> bytes(kUserAlarms * sizeof(AlarmEntry));
    std::memcpy(bytes.data(), table.slots.data(), bytes.size());
    return bytes;
}

void parseAlarms(AlarmTable& table, std::span<const std::uint8_t> value)
{
    table.clearUserAlarms();
    const std::size_t length = std::min(value.size(), kUserAlarms * sizeof(AlarmEntry));
    std::memcpy(table.slots.data(), value.data(), length);
    // A damaged value may leave a comment without its end.
    for (int i = 0; i < kUserAlarms; ++i)
        table.slots[i].comment[sizeof table.slots[i].comment - 1] = 0;
}

void loadAlarms(AlarmTable& table)
{
    if (auto value = foundation::readProfileData(foundation::keys::Alarms))
        parseAlarms(table, *value);
    else
        table.clearUserAlarms();
}

bool saveAlarms(const AlarmTable& table)
{
    return foundation::writeProfileData(foundation::keys::Alarms, formatAlarms(table));
}

namespace {

// Two digits of a line as a number, or -1 when they are not digits (a
// single digit with a blank before it counts, as the diary page writes
// " 5" for an alarm of five minutes).
int twoDigits(const char* p)
{
    const bool d0 = p[0] >= '0' && p[0] <= '9';
    const bool d1 = p[1] >= '0' && p[1] <= '9';
    if (d0 && d1)
        return (p[0] - '0') * 10 + (p[1] - '0');
    if (p[0] == ' ' && d1)
        return p[1] - '0';
    if (d0 && p[1] == ' ')
        return p[0] - '0';
    return -1;
}

}  // namespace

void buildDiaryAlarms(DiaryAlarmList& list, const DiaryPage& page, const foundation::NationalFormats& formats)
{
    list = DiaryAlarmList{};
    const int loaded = std::clamp(page.loadedCount, 0, kDiaryPageLines);
    for (int i = 0; i < loaded && list.count < kMaxDiaryAlarms; ++i) {
        const char* t = page.lines[i].text;
        if (t[line_pos::kAlarmLead] == ' ' || t[line_pos::kCompletion] != ' ')
            continue;
        int startHour = twoDigits(t + line_pos::kStartHour);
        const int startMinute = twoDigits(t + line_pos::kStartMinute);
        const int lead = twoDigits(t + line_pos::kAlarmLead);
        if (startHour < 0 || startMinute < 0 || lead < 0)
            continue;
        if (formats.twelveHour()) {
            if (startHour == 12)
                startHour = 0;
            if (!formats.afterNoon.empty() && t[line_pos::kStartMeridian] == formats.afterNoon[0])
                startHour += 12;
        }
        DiaryAlarm& a = list.entries[list.count++];
        // Minutes before the day began give hour -1: that alarm never rings.
        const int at = startHour * 60 + startMinute - lead;
        a.hour = static_cast<std::int8_t>(at < 0 ? -1 : at / 60);
        a.minute = static_cast<std::uint8_t>(at < 0 ? at + 60 : at % 60);
        a.startHour = static_cast<std::uint8_t>(startHour);
        a.startMinute = static_cast<std::uint8_t>(startMinute);
        a.tune = t[line_pos::kTune];
        std::string_view d = page.lines[i].description();
        while (!d.empty() && d.back() == ' ')
            d.remove_suffix(1);
        std::memcpy(a.description, d.data(), d.size());
        a.description[d.size()] = 0;
    }
}

std::optional<ClockTime> nextAlarm(const AlarmTable& table, const DiaryAlarmList& diary, ClockTime now, int dayIndex)
{
    std::optional<ClockTime> best;
    // Only times of today count: rung diary entries (hour 99), those that
    // never ring (-1) and an every-hour alarm whose next hour is tomorrow
    // are left out.
    auto consider = [&](ClockTime t) {
        if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59)
            return;
        if (t > now && (!best || t < *best))
            best = t;
    };
    for (int i = 0; i < diary.count; ++i)
        consider({diary.entries[i].hour, diary.entries[i].minute});
    for (const AlarmEntry& e : table.slots) {
        if (!e.isOn() || (e.day != dayIndex && e.day != kEveryDay))
            continue;
        int hour = e.hour;
        if (hour == kEveryHour)
            hour = now.minute < e.minute ? now.hour : now.hour + 1;
        consider({hour, e.minute});
    }
    return best;
}

}  // namespace organiser
