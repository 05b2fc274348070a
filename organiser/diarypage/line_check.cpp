// Diary line validation and the texts built from a line.
#include "organiser/diarypage/line_check.h"

#include <algorithm>
#include <cstring>

#include "foundation/symbols/graphic_symbols.h"
#include "organiser/clock/tune_table.h"
#include "platform/core/strings.h"

namespace organiser {

namespace {

namespace lp = line_pos;

// Checks one diary line in place and builds the texts shown about it. checkDiaryLine first brings
// the fixed character fields into standard form, then collects every fault it finds as a bit.
// diaryFaultMessage turns those bits into text, and completeEntryText lays out a line for reading.
// The fields have fixed places in the text and blanks mean "not given", so the checks must keep
// each field's width.
struct NumericField {
    int pos;
    bool hour;
    unsigned fault;
};

constexpr NumericField kFields[] = {
    {lp::kStartHour, true, kFaultStartHour},  {lp::kStartMinute, false, kFaultStartMinute},
    {lp::kEndHour, true, kFaultEndHour},      {lp::kEndMinute, false, kFaultEndMinutes},
    {lp::kAlarmLead, false, kFaultAlarmTime},
};

// A time of the line: its hour and minute fields, separator and AM/PM place.
struct TimeFields {
    int hour, minute, separator, meridian;
    unsigned hourFault;
};
// The order counts: checkDiaryLine keeps the start time in present[0] and the end time in
// present[1].
constexpr TimeFields kTimes[] = {
    {lp::kStartHour, lp::kStartMinute, lp::kStartSeparator, lp::kStartMeridian, kFaultStartHour},
    {lp::kEndHour, lp::kEndMinute, lp::kEndSeparator, lp::kEndMeridian, kFaultEndHour},
};

// Places that are always blank.
constexpr int kAlwaysBlank[] = {6, 13, 16, 18};

bool blank2(const char* t, int p) { return t[p] == ' ' && t[p + 1] == ' '; }

// The two digits' value, or -1 when they are not two digits.
int value2(const char* t, int p)
{
    // After padField a lone digit has its zero, so a remaining blank or letter gives -1, which
    // callers treat as a fault.
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!digit(t[p]) || !digit(t[p + 1]))
        return -1;
    return (t[p] - '0') * 10 + (t[p + 1] - '0');
}

// "9 " and " 9" become "09".
void padField(char* t, int p)
{
    // Has to come first: two blanks would otherwise turn into "0 " and a field left empty would be
    // reported as wrong.
    if (blank2(t, p))
        return;
    if (t[p + 1] == ' ') {
        t[p + 1] = t[p];
        t[p] = '0';
    } else if (t[p] == ' ') {
        t[p] = '0';
    }
}

std::string padded(std::string text, std::size_t width)
{
    // Fills up to the width but does not cut a longer text.
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

std::string tableText(int id) { return platform::loadString(id).value_or(""); }

}  // namespace

unsigned checkDiaryLine(DiaryLine& line, const LineRules& rules)
{
    char* t = line.text;
    unsigned faults = 0;
    // A 12-hour entry runs from 1 to 12, so hour 00 is a fault there; a 24-hour entry runs from 0
    // to 23.
    const int lowHour = rules.twelveHour ? 1 : 0;
    const int highHour = rules.twelveHour ? 12 : 23;

    // 1. Each numeric field: blank, or two digits in range.
    for (const NumericField& f : kFields) {
        padField(t, f.pos);
        if (blank2(t, f.pos))
            continue;
        const int v = value2(t, f.pos);
        // The alarm lead has no hour flag, so it is held to 0 to 59 like the minutes.
        if (v < 0 || (f.hour ? (v < lowHour || v > highHour) : v > 59))
            faults |= f.fault;
    }
    // 2-3. Times: minutes filled in, separator and AM/PM letter.
    bool present[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        const TimeFields& f = kTimes[i];
        const bool hourBlank = blank2(t, f.hour);
        const bool minuteBlank = blank2(t, f.minute);
        // An hour alone means the full hour: "9" has become "09" and gets minutes "00".
        if (minuteBlank && !hourBlank) {
            t[f.minute] = t[f.minute + 1] = '0';
        } else if (!minuteBlank && hourBlank) {
            // Minutes alone mean the hour after midnight in 24-hour entry, so 30 becomes 00 and
            // 30. The 12-hour clock has no hour 0, so there it is a fault of the hour.
            if (rules.twelveHour)
                faults |= f.hourFault;
            else
                t[f.hour] = t[f.hour + 1] = '0';
        }
        // Looked at again after the filling in. A time with a fault still counts as present, so it
        // does not bring the "without start" faults with it.
        present[i] = !blank2(t, f.hour) || !blank2(t, f.minute);
        if (!present[i]) {
            // Without digits, a separator or letter left from an erased time would make the line
            // look non-empty.
            t[f.separator] = ' ';
            t[f.meridian] = ' ';
            continue;
        }
        t[f.separator] = rules.timeSeparator;
        if (!rules.twelveHour) {
            t[f.meridian] = ' ';
        } else if (t[f.meridian] == ' ') {
            const int hour = value2(t, f.hour);
            // A letter already there is kept; a missing one is guessed from office hours: 8 to 11
            // get the morning letter, 12 and 1 to 7 the afternoon one, so 9 is morning and 2
            // afternoon.
            t[f.meridian] = hour >= 8 && hour <= 11 ? rules.am : rules.pm;
        }
    }
    for (int p : kAlwaysBlank)
        t[p] = ' ';
    // 4. What needs a start time, and a tune without alarm.
    const bool alarm = !blank2(t, lp::kAlarmLead);
    if (present[1] && !present[0])
        faults |= kFaultEndWithoutStart;
    if (alarm && !present[0])
        faults |= kFaultAlarmWithoutStart;
    if (t[lp::kTune] != ' ' && !alarm)
        faults |= kFaultTuneWithoutAlarm;
    // 5. The description starts at its first non-blank character.
    char* d = t + lp::kDescription;
    char* end = d + lp::kDescriptionLength;
    char* first = std::find_if(d, end, [](char c) { return c != ' '; });
    if (first != d && first != end) {
        const auto n = end - first;
        // Source and target overlap, hence memmove. With two leading blanks in a field of 30, 28
        // characters move down and the last two places are blanked, so no old text is left at the
        // end.
        std::memmove(d, first, static_cast<std::size_t>(n));
        std::fill(d + n, end, ' ');
    }
    // The pointer still tells of the state before the move, where end means all blank. A day mark
    // explains the line by itself, so only unmarked lines with a start time need a description.
    if (first == end && line.dayMark() == ' ' && present[0])
        faults |= kFaultNoDescription;
    return faults;
}

std::string diaryFaultMessage(unsigned faults)
{
    std::string text = tableText(kMsgInvalidDiaryFields);
    // The string for bit i stands at the heading's number + 1 + i, so the string table and the
    // fault bits must keep the same order: bit 2 reads heading + 3.
    for (int i = 0; i < kDiaryFaultCount; ++i)
        if (faults & (1u << i))
            text += tableText(kMsgInvalidDiaryFields + 1 + i);
    return text;
}

std::string completeEntryText(const DiaryLine& line, const TuneTable& tunes)
{
    const char* t = line.text;
    const bool alarm = t[lp::kAlarmLead] != ' ';
    std::string tune(1, t[lp::kTune]);
    if (alarm) {
        // With an alarm set, a blank tune stands for tune 0. The range test keeps the index inside
        // the table for other characters.
        const char digit = t[lp::kTune] == ' ' ? '0' : t[lp::kTune];
        std::string name = tunes.tunes[digit >= '0' && digit <= '9' ? digit - '0' : 0].nameText();
        // Drops a label in front of the name, up to and including the first ": "; a name without
        // one is used whole.
        const std::size_t colon = name.find(": ");
        if (colon != std::string::npos)
            name = name.substr(colon + 2);
        tune = std::string(1, digit) + " - " + name.substr(0, 18);
    }
    // Takes the characters straight from the line, so a blank time shows as blanks and the layout
    // keeps its width. Lines end in a bare carriage return.
    std::string text = "Start: " + std::string(t + lp::kStartHour, 6) + "\r";
    text += "End : " + std::string(t + lp::kEndHour, 6) + "\r";
    text += "Alarm: " + std::string(t + lp::kAlarmLead, 2) + "\r";
    text += "Tune : " + padded(tune, 28) + "\r\r";
    text += "Description: \r" + foundation::toDisplayForm(line.description());
    const char* status = line.completion() == kCompleted ? "Completed" : "Not-Completed";
    const char* comment = "";
    switch (line.dayMark()) {
    case kOutOfOffice: comment = "Out of Office"; break;
    case kPersonalHoliday: comment = "Pers. Holiday"; break;
    case kNationalHoliday: comment = "Nat. Holiday"; break;
    default: break;
    }
    text += "\r\rStatus: " + padded(status, 13) + "\rComment: " + padded(comment, 13);
    return text;
}

}  // namespace organiser
