// The fixed records of the diary: the 201-byte DiaryLine of the diary page,
// the 213-byte DiaryRecord of the diary file and the 14-byte
// DiaryIndexEntry of the in-memory index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace organiser {

// DiaryLine positions; they are also the columns of the diary page.
namespace line_pos {
inline constexpr int kStartHour = 0;  // 2 digits or blanks
inline constexpr int kStartSeparator = 2;
inline constexpr int kStartMinute = 3;
inline constexpr int kStartMeridian = 5;  // AM/PM character on the 12-hour clock
inline constexpr int kEndHour = 7;
inline constexpr int kEndSeparator = 9;
inline constexpr int kEndMinute = 10;
inline constexpr int kEndMeridian = 12;
inline constexpr int kAlarmLead = 14;  // 2 digits 00-99, blanks for no alarm
inline constexpr int kTune = 17;       // "0".."9" or blank
inline constexpr int kDescription = 19;
inline constexpr int kDescriptionLength = 180;
inline constexpr int kCompletion = 199;  // CompletionFlag
inline constexpr int kDayMark = 200;     // DayMark
}  // namespace line_pos

// CompletionFlag and DayMark values.
inline constexpr char kCompleted = 'C';
inline constexpr char kOutOfOffice = 'T';
inline constexpr char kPersonalHoliday = 'H';
inline constexpr char kNationalHoliday = 'N';

// One diary entry as the page holds it: single-byte text, blanks for empty
// fields, never NUL-terminated.
struct DiaryLine {
    static constexpr std::size_t kSize = 201;
    char text[kSize];

    DiaryLine() { clear(); }
    void clear() { std::memset(text, ' ', kSize); }

    std::string_view description() const { return {text + line_pos::kDescription, line_pos::kDescriptionLength}; }
    void setDescription(std::string_view s);
    char completion() const { return text[line_pos::kCompletion]; }
    char dayMark() const { return text[line_pos::kDayMark]; }
    bool hasStartTime() const { return text[line_pos::kStartHour] != ' '; }
    // Description and DayMark blank: such a line stores nothing.
    bool isEmpty() const;
    bool operator==(const DiaryLine& o) const { return std::memcmp(text, o.text, kSize) == 0; }
};
static_assert(sizeof(DiaryLine) == 201);

// One record of the diary file: "YY/MM/DD ", the line, "|" CR LF.
struct DiaryRecord {
    static constexpr std::size_t kSize = 213;
    static constexpr std::size_t kLineOffset = 9;
    static constexpr std::size_t kBarOffset = 210;
    char bytes[kSize];

    DiaryRecord();
    // Sets bytes 0-8 to "%02d/%02d/%02d " of the two-digit year, month, day.
    void setDate(int day, int month, int year);
    void setLine(const DiaryLine& line);
    DiaryLine line() const;
    // The line fields as stored in the record.
    const char* lineText() const { return bytes + kLineOffset; }
    // The form of a record deleted by tidy or propagation.
    static DiaryRecord freeForm();
};
static_assert(sizeof(DiaryRecord) == 213);

// One slot of the DiaryIndex. Bytes 0-4 are the sort key. The year byte
// holds the year - 1900 (89..188 through the two-digit window); a free
// record and an unused slot are marked above that range, so that they sort
// after every date: the classic markers 0x7D and 0x7E would be the years
// 2025 and 2026.
struct DiaryIndexEntry {
    static constexpr std::uint8_t kFree = 0xFD;
    static constexpr std::uint8_t kUnused = 0xFE;

    std::uint8_t year = kUnused;  // year - 1900, kFree or kUnused
    std::uint8_t month = 0;       // 1..12
    std::uint8_t day = 0;         // 1..31
    std::uint8_t startHour = 0;   // hour + 1 on the 24-hour scale, 0 without start time
    std::uint8_t startMinute = 0;
    std::uint8_t recordHigh = 0;  // record number, high byte first
    std::uint8_t recordLow = 0;
    char completion = ' ';     // CompletionFlag of the line
    char dayMark = ' ';        // DayMark of the line
    std::uint8_t endHour = 0;  // end hour + 1, or 0
    std::uint8_t endMinute = 0;
    char lead[2] = {' ', ' '};  // first two description bytes, file form
    char alarm = ' ';           // line position 14; blank means no alarm

    bool isFree() const { return year == kFree; }
    bool isUnused() const { return year == kUnused; }
    bool isDate() const { return year < kFree; }
    int fullYear() const { return 1900 + year; }
    int recordNumber() const { return recordHigh << 8 | recordLow; }
    void setRecordNumber(int n)
    {
        recordHigh = static_cast<std::uint8_t>(n >> 8);
        recordLow = static_cast<std::uint8_t>(n & 0xFF);
    }
    bool hasStartTime() const { return startHour != 0; }
    int startHour24() const { return startHour - 1; }  // -1 without start time
    bool hasEndTime() const { return endHour != 0; }
    int endHour24() const { return endHour - 1; }
    bool hasAlarm() const { return alarm != ' '; }
    bool isCompleted() const { return completion == kCompleted; }
    bool sameDate(int d, int m, int y) const { return isDate() && fullYear() == y && month == m && day == d; }
};
static_assert(sizeof(DiaryIndexEntry) == 14);
static_assert(offsetof(DiaryIndexEntry, recordHigh) == 5);
static_assert(offsetof(DiaryIndexEntry, completion) == 7);
static_assert(offsetof(DiaryIndexEntry, endHour) == 9);
static_assert(offsetof(DiaryIndexEntry, lead) == 11);
static_assert(offsetof(DiaryIndexEntry, alarm) == 13);

// Whether `a` sorts before `b` by the five-byte key.
bool indexKeyLess(const DiaryIndexEntry& a, const DiaryIndexEntry& b);

// Fills `entry` from a record in file form (date, times, flags, lead bytes);
// the record number is left as it is. `pmCharacter` is the first character
// of the after-noon text: on a 12-hour line "12" counts as hour 0 and that
// character adds 12.
void fillIndexEntry(DiaryIndexEntry& entry, const DiaryRecord& record, char pmCharacter);

}  // namespace organiser
