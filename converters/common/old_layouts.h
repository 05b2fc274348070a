// The record layouts of the earlier releases' files, as named offsets:
// the 61-byte short diary record of "KESTREL.D$$" (written by ksshift, read
// by kslift), the 63-byte short to-do record and the short note-pad lines;
// and the current to-do record and note-pad line they become. The current
// diary record is the diary's own (organiser/diary/diary_record.h).
#pragma once

#include <cstddef>

namespace converters {

// The short diary record: "YY/MM/DD HH:MM HH:MM AA T" and a 30-byte
// description, the completion flag and day mark, "|" CR LF. Blanks stand
// for a time or alarm that is not there.
namespace short_diary {
inline constexpr int kSize = 61;
inline constexpr int kDate = 0;  // "YY/MM/DD "
inline constexpr int kDateLength = 9;
inline constexpr int kStart = 9;  // "HH:MM"
inline constexpr int kEnd = 15;   // "HH:MM"
inline constexpr int kTimeLength = 5;
inline constexpr int kAlarmLead = 21;  // two digits
inline constexpr int kAlarmLeadLength = 2;
inline constexpr int kTune = 24;
inline constexpr int kDescription = 26;
inline constexpr int kDescriptionLength = 30;
inline constexpr int kCompletion = 56;  // "C" when completed
inline constexpr int kDayMark = 57;
inline constexpr int kBar = 58;  // "|" CR LF
// The times, alarm and tune, from the start time to the description.
inline constexpr int kTimesLength = kDescription - kStart;

static_assert(kStart == kDate + kDateLength);
static_assert(kEnd == kStart + kTimeLength + 1);
static_assert(kAlarmLead == kEnd + kTimeLength + 1);
static_assert(kTune == kAlarmLead + kAlarmLeadLength + 1);
static_assert(kDescription == kTune + 2);
static_assert(kCompletion == kDescription + kDescriptionLength);
static_assert(kDayMark == kCompletion + 1 && kBar == kDayMark + 1);
static_assert(kBar + 3 == kSize);
}  // namespace short_diary

// The short to-do record: priority, date and description, completion flag.
namespace short_todo {
inline constexpr int kSize = 63;
inline constexpr int kPriority = 0;
inline constexpr int kText = 1;  // date and description
inline constexpr int kTextLength = 58;
inline constexpr int kCompletion = 59;
static_assert(kCompletion == kText + kTextLength);
static_assert(kCompletion < kSize);
}  // namespace short_todo

// The current to-do record: the same fields wider apart, "|" CR LF.
namespace todo_record {
inline constexpr int kRecords = 50;  // the file always holds 50
inline constexpr int kSize = 194;
inline constexpr int kPriority = 0;
inline constexpr int kText = 2;  // date and description
inline constexpr int kCompletion = 190;
inline constexpr int kBar = 191;  // "|" CR LF
static_assert(kText + short_todo::kTextLength <= kCompletion);
static_assert(kBar == kCompletion + 1 && kBar + 3 == kSize);
}  // namespace todo_record

// The note-pad: 60 lines. An old file smaller than kWideLinesFrom bytes
// holds bare 40-byte lines; a larger one ends each line with "|" CR LF.
namespace notes {
inline constexpr int kLines = 60;
inline constexpr int kShortWidth = 40;
inline constexpr std::size_t kWideLinesFrom = 2410;
inline constexpr int kShortWideStride = kShortWidth + 3;
inline constexpr int kLineSize = 183;  // the current line, "|" CR LF at its end
static_assert(std::size_t(kLines) * kShortWidth < kWideLinesFrom);
static_assert(std::size_t(kLines) * kShortWideStride >= kWideLinesFrom);
static_assert(kShortWidth + 3 <= kLineSize);
}  // namespace notes

}  // namespace converters
