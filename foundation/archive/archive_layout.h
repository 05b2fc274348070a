// The columns of the two archive lines the main program appends and the
// utilities read back and rewrite: the 243-byte diary archive line and
// the 223-byte to-do archive line (each its text and CR LF), and the
// 20-character archive stamp both end with. Plain code: no window system.
#pragma once

#include <cstddef>

namespace foundation::archive {

// The stamp of when a line was archived, after one blank: day "%2d",
// blank, three letters of the month, blank, year "%4d", blank, then
// hours, minutes and seconds "%02d" with the time separator between.
namespace stamp {
inline constexpr std::size_t kDay = 1;  // from the blank before the stamp
inline constexpr std::size_t kMonth = 4;
inline constexpr std::size_t kYear = 8;
inline constexpr std::size_t kTime = 13;
inline constexpr std::size_t kTimeLength = 8;
inline constexpr std::size_t kLength = 21;  // the blank and 20 characters
}  // namespace stamp

inline constexpr std::size_t kLineEndLength = 2;  // CR LF
inline constexpr std::size_t kMonthLetters = 3;
inline constexpr std::size_t kDescriptionLength = 180;

namespace diary {
inline constexpr std::size_t kLineSize = 243;
inline constexpr std::size_t kWidth = kLineSize - kLineEndLength;
inline constexpr std::size_t kDay = 0;       // "%2d"
inline constexpr std::size_t kMonth = 3;     // three letters
inline constexpr std::size_t kYear = 7;      // "%4d"
inline constexpr std::size_t kWeekday = 12;  // three letters
inline constexpr std::size_t kMark = 16;     // "PHol", "NHol", "Out " or blanks
inline constexpr std::size_t kMarkLength = 4;
inline constexpr std::size_t kDiaryLine = 21;  // positions 0-198 of the DiaryLine
inline constexpr std::size_t kDiaryLineLength = 199;
inline constexpr std::size_t kStartTime = 21;  // "hh:mm" and its AM/PM letter
inline constexpr std::size_t kStartAmPm = 26;
inline constexpr std::size_t kEndTime = 28;
inline constexpr std::size_t kEndAmPm = 33;
inline constexpr std::size_t kTimeLength = 5;
inline constexpr std::size_t kDescription = 40;
inline constexpr std::size_t kStamp = 220;  // the blank before the stamp
static_assert(kDiaryLine + kDiaryLineLength == kStamp);
static_assert(kDescription + kDescriptionLength == kStamp);
static_assert(kStamp + stamp::kLength == kWidth);
}  // namespace diary

namespace todo {
inline constexpr std::size_t kLineSize = 223;
inline constexpr std::size_t kWidth = kLineSize - kLineEndLength;
inline constexpr std::size_t kPriority = 3;
inline constexpr std::size_t kPriorityLength = 2;
inline constexpr std::size_t kDate = 10;  // 8 characters, national order
inline constexpr std::size_t kDateLength = 8;
inline constexpr std::size_t kDescription = 20;
inline constexpr std::size_t kStamp = 200;
static_assert(kDescription + kDescriptionLength == kStamp);
static_assert(kStamp + stamp::kLength == kWidth);
}  // namespace todo

}  // namespace foundation::archive
