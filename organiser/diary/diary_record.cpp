// DiaryLine, DiaryRecord and index entry helpers.
#include "organiser/diary/diary_record.h"

#include "organiser/diary/dates.h"

#include <algorithm>
#include <cstdio>

namespace organiser {

namespace {

// The leading decimal number of `width` bytes (0 when there is none), as the
// standard text-to-number conversion reads it.
int leadingNumber(const char* p, int width)
{
    // Reading stops at `width` because the record fields have no terminator.
    int i = 0;
    while (i < width && p[i] == ' ')
        ++i;
    int value = 0;
    for (; i < width && p[i] >= '0' && p[i] <= '9'; ++i)
        value = value * 10 + (p[i] - '0');
    return value;
}

// Hour + 1 on the 24-hour scale, 0 when the time is blank.
std::uint8_t hourKey(const char* line, int hourPos, int meridianPos, char pmCharacter)
{
    // Only the first hour position decides whether there is a time, so a one-digit hour must not
    // be stored with a leading blank.
    if (line[hourPos] == ' ')
        return 0;
    int hour = leadingNumber(line + hourPos, 2);
    const char meridian = line[meridianPos];
    // A blank meridian means the 24-hour clock and the hour is taken as written. Otherwise 12
    // becomes 0 before the afternoon adds 12: 12 AM gives key 1, 12 PM gives 13 and 3 PM gives 16.
    if (meridian != ' ') {
        if (hour == 12)
            hour = 0;
        if (meridian == pmCharacter)
            hour += 12;
    }
    // The + 1 keeps midnight (1) apart from no time (0), so entries without a time sort first
    // within their day.
    return static_cast<std::uint8_t>(std::clamp(hour, 0, 98) + 1);
}

}  // namespace

void DiaryLine::setDescription(std::string_view s)
{
    const std::size_t n = std::min<std::size_t>(s.size(), line_pos::kDescriptionLength);
    // The old text is blanked before the copy, so `s` must not point into this line's own
    // description.
    std::memset(text + line_pos::kDescription, ' ', line_pos::kDescriptionLength);
    std::memcpy(text + line_pos::kDescription, s.data(), n);
}

bool DiaryLine::isEmpty() const
{
    const std::string_view d = description();
    // Times, alarm, tune and completion flag do not count: a line with only those is still empty.
    return dayMark() == ' ' && std::all_of(d.begin(), d.end(), [](char c) { return c == ' '; });
}

DiaryRecord::DiaryRecord()
{
    std::memset(bytes, ' ', kSize);
    bytes[kBarOffset] = '|';
    bytes[kBarOffset + 1] = '\r';
    bytes[kBarOffset + 2] = '\n';
}

void DiaryRecord::setDate(int day, int month, int year)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d ", ((year % 100) + 100) % 100, month % 100, day % 100);
    // Copies nine characters without the NUL, which would otherwise overwrite the first byte of
    // the line.
    std::memcpy(bytes, text, 9);
}

void DiaryRecord::setLine(const DiaryLine& line) { std::memcpy(bytes + kLineOffset, line.text, DiaryLine::kSize); }

DiaryLine DiaryRecord::line() const
{
    DiaryLine l;
    std::memcpy(l.text, bytes + kLineOffset, DiaryLine::kSize);
    return l;
}

DiaryRecord DiaryRecord::freeForm()
{
    DiaryRecord r;
    // The date is only a filler; fillIndexEntry recognises the record as free by its blank line.
    std::memcpy(r.bytes, "89/07/29", 8);
    return r;
}

// Comparing raw bytes gives date and time order because the first five members are unsigned bytes
// running from year to minute. Equal keys compare as not less, whatever their record numbers.
bool indexKeyLess(const DiaryIndexEntry& a, const DiaryIndexEntry& b) { return std::memcmp(&a, &b, 5) < 0; }

void fillIndexEntry(DiaryIndexEntry& entry, const DiaryRecord& record, char pmCharacter)
{
    const char* line = record.lineText();
    const int yy = leadingNumber(record.bytes, 2);
    // The window is applied before 1900 is taken off, so 99 is stored as 99 and 00 as 100, and the
    // byte keeps rising across the century.
    entry.year = static_cast<std::uint8_t>(fullYearOfTwoDigits(yy) - 1900);
    entry.month = static_cast<std::uint8_t>(leadingNumber(record.bytes + 3, 2));
    entry.day = static_cast<std::uint8_t>(leadingNumber(record.bytes + 6, 2));
    entry.startHour = hourKey(line, line_pos::kStartHour, line_pos::kStartMeridian, pmCharacter);
    entry.startMinute =
        entry.startHour ? static_cast<std::uint8_t>(leadingNumber(line + line_pos::kStartMinute, 2)) : 0;
    entry.endHour = hourKey(line, line_pos::kEndHour, line_pos::kEndMeridian, pmCharacter);
    entry.endMinute = entry.endHour ? static_cast<std::uint8_t>(leadingNumber(line + line_pos::kEndMinute, 2)) : 0;
    entry.completion = line[line_pos::kCompletion];
    entry.dayMark = line[line_pos::kDayMark];
    entry.lead[0] = line[line_pos::kDescription];
    entry.lead[1] = line[line_pos::kDescription + 1];
    entry.alarm = line[line_pos::kAlarmLead];
    // Comes last to replace the year set above. The other key bytes keep their values, but kFree
    // alone puts the entry behind every date.
    if (record.line().isEmpty())
        entry.year = DiaryIndexEntry::kFree;
}

}  // namespace organiser
