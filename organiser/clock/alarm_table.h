// The alarm records: the 38-byte AlarmEntry of the ten user alarms (stored
// together as the 380-byte profile value `Alarms`) and the snooze, the
// AlarmTable of eleven slots, the 187-byte DiaryAlarm of an alarmed diary
// entry of today and the list of them built from today's page. Plain code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {
struct NationalFormats;
}

namespace organiser {

struct DiaryPage;

inline constexpr int kUserAlarms = 10;
inline constexpr int kSnoozeSlot = 10;
inline constexpr int kAlarmSlots = 11;
inline constexpr int kEveryDay = 7;
inline constexpr int kEveryHour = 24;
inline constexpr int kAlarmCommentLength = 29;
inline constexpr int kGraphicCount = 32;

struct AlarmEntry {
    std::uint8_t tune = 0;    // 0-9
    std::uint8_t on = 0;      // 1 on, 0 off
    std::uint8_t day = 0;     // day index 0 Saturday .. 6 Friday, 7 every day
    std::uint8_t hour = 0;    // 0-23, 24 every hour
    std::uint8_t minute = 0;  // 0-59
    std::uint8_t flags = 0;   // bit 0: each occurrence; bits 1-7: graphic 0-32
    std::uint8_t popUp = 1;   // 1 present the alarm, 0 sound only
    char comment[31] = {};    // NUL-terminated, at most 29 characters

    bool isOn() const { return on == 1; }
    bool eachOccurrence() const { return (flags & 1) != 0; }
    int graphic() const { return flags >> 1; }
    void setFlags(int graphic, bool each) { flags = static_cast<std::uint8_t>(graphic * 2 + (each ? 1 : 0)); }
    std::string commentText() const;
    void setComment(std::string_view text);
};
static_assert(sizeof(AlarmEntry) == 38);

struct AlarmTable {
    std::array<AlarmEntry, kAlarmSlots> slots{};

    AlarmEntry& snooze() { return slots[kSnoozeSlot]; }
    const AlarmEntry& snooze() const { return slots[kSnoozeSlot]; }
    // Slots 0-9 tune 0 and off (what a missing `Alarms` leaves).
    void clearUserAlarms();
};

// The snooze as start-up leaves it: cleared, every day, every hour, pop-up
// on, off.
void resetSnooze(AlarmEntry& snooze);

// Slots 0-9 as the 380 bytes of `Alarms`.
std::vector<std::uint8_t> formatAlarms(const AlarmTable& table);
// Slots 0-9 from a stored value: first cleared, then as many whole or
// partial 38-byte records as the value holds copied over them. Every
// comment stays NUL-terminated whatever the value held.
void parseAlarms(AlarmTable& table, std::span<const std::uint8_t> value);

// Reads and writes `Alarms` in the profile. Loading leaves the snooze as
// it is; saving returns false (the layer's error text kept) on failure.
void loadAlarms(AlarmTable& table);
bool saveAlarms(const AlarmTable& table);

// One alarmed diary entry of today.
struct DiaryAlarm {
    static constexpr std::uint8_t kRung = 99;
    std::int8_t hour = 0;     // alarm hour; -1 never rings; 99 once rung
    std::uint8_t minute = 0;  // alarm minute
    std::uint8_t startHour = 0;
    std::uint8_t startMinute = 0;
    char tune = ' ';             // "0".."9" or blank
    char description[182] = {};  // trailing blanks cut, NUL-terminated

    bool rung() const { return hour == kRung; }
};
static_assert(sizeof(DiaryAlarm) == 187);

inline constexpr int kMaxDiaryAlarms = 18;

struct DiaryAlarmList {
    std::array<DiaryAlarm, kMaxDiaryAlarms> entries{};
    int count = 0;
};

// The list from the loaded lines of `page` (today's): every line with an
// alarm lead time and no completion mark, in page order. A line whose
// start time or lead time is not a number is skipped.
void buildDiaryAlarms(DiaryAlarmList& list, const DiaryPage& page, const foundation::NationalFormats& formats);

// An hour and minute of today.
struct ClockTime {
    int hour = 0;
    int minute = 0;
    friend auto operator<=>(const ClockTime&, const ClockTime&) = default;
};

// The earliest alarm of today later than `now` (hour, minute): the diary
// alarms not yet rung and the table slots that are on for `dayIndex` or
// every day, an every-hour slot taken at its next occurrence.
std::optional<ClockTime> nextAlarm(const AlarmTable& table, const DiaryAlarmList& diary, ClockTime now, int dayIndex);

}  // namespace organiser
