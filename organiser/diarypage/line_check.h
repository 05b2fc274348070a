// The checks of a diary line before the cursor leaves it or the page is
// saved (the line is normalised in place: single digits get their leading
// "0", missing minutes become "00", separators and the AM/PM letter are
// filled in, the description loses its leading blanks), the combined
// message of its faults, and the text of "View Complete Entry". Plain code.
#pragma once

#include <string>

#include "organiser/diary/diary_record.h"

namespace organiser {

struct TuneTable;

// One bit per fault, in the order the message lists them (strings 755-763).
enum DiaryFault : unsigned {
    kFaultStartHour = 1u << 0,
    kFaultStartMinute = 1u << 1,
    kFaultEndHour = 1u << 2,
    kFaultEndMinutes = 1u << 3,
    kFaultAlarmTime = 1u << 4,
    kFaultEndWithoutStart = 1u << 5,
    kFaultAlarmWithoutStart = 1u << 6,
    kFaultTuneWithoutAlarm = 1u << 7,
    kFaultNoDescription = 1u << 8,
};
inline constexpr int kDiaryFaultCount = 9;
inline constexpr int kMsgInvalidDiaryFields = 754;  // followed by 755.. per fault

struct LineRules {
    bool twelveHour = false;
    char timeSeparator = ':';
    char am = 'a';  // first characters of the before-noon and after-noon texts
    char pm = 'p';
};

// Normalises `line` and returns its faults (0 when it is valid).
unsigned checkDiaryLine(DiaryLine& line, const LineRules& rules);

// String 754 followed by the string of every fault in `faults`.
std::string diaryFaultMessage(unsigned faults);

// The text of "View Complete Entry": times, alarm, tune (with its name when
// an alarm is set), the description in display form, status and comment;
// lines break at CR.
std::string completeEntryText(const DiaryLine& line, const TuneTable& tunes);

}  // namespace organiser
