// Short records to current records, field by field of the old layouts
// (converters/common/old_layouts.h) and the diary's current record.
#include "converters/lift/short_records.h"

#include <cstdio>

#include "converters/common/old_layouts.h"
#include "foundation/symbols/graphic_symbols.h"
#include "organiser/diary/diary_record.h"

namespace converters {
namespace {

namespace line = organiser::line_pos;
using organiser::DiaryRecord;

constexpr int kLine = int(DiaryRecord::kLineOffset);  // where a diary record's line starts
constexpr int kBarLength = 3;                         // "|" CR LF

// The short record's times, alarm and tune (from the start time up to the
// description) sit as the current line has them, one gap wider before the
// end time and the alarm lead for the AM/PM characters.
static_assert(short_diary::kDate + short_diary::kDateLength == kLine + line::kStartHour);
static_assert(short_diary::kTune - short_diary::kAlarmLead == line::kTune - line::kAlarmLead);
static_assert(short_diary::kDescription - short_diary::kAlarmLead == line::kDescription - line::kAlarmLead);
static_assert(short_diary::kDescriptionLength <= line::kDescriptionLength);
static_assert(line::kDayMark == line::kCompletion + 1);
static_assert(int(DiaryRecord::kBarOffset) + kBarLength == int(DiaryRecord::kSize));

// From the gap after the end time to the end of the description.
constexpr int kShortAfterEnd = short_diary::kEnd + short_diary::kTimeLength;
constexpr int kLineAfterEnd = line::kEndMeridian + 1;
constexpr int kAlarmToDescriptionEnd = short_diary::kCompletion - kShortAfterEnd;
static_assert(kLineAfterEnd - line::kAlarmLead == kShortAfterEnd - short_diary::kAlarmLead);

// Rewrites a 24-hour hour at `hour` (two digits) for the 12-hour clock and
// puts the AM/PM character at `mark`.
void toTwelveHour(std::string& rec, int hour, int mark, const HourStyle& style)
{
    char hi = rec[hour];
    char lo = rec[hour + 1];
    if (hi < '0' || hi > '9' || lo < '0' || lo > '9')
        return;  // no time there
    int h = (hi - '0') * 10 + (lo - '0');
    bool pm = h >= 12;
    int shown = h == 0 ? 12 : (h > 12 ? h - 12 : h);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", shown % 100);
    rec[hour] = buf[0];
    rec[hour + 1] = buf[1];
    rec[mark] = pm ? style.pm : style.am;
}

std::string blankRecord(int size)
{
    std::string rec(size, ' ');
    rec.replace(size - kBarLength, kBarLength, "|\r\n");
    return rec;
}

}  // namespace

std::string diaryRecordFromShort(std::string_view old, const HourStyle& style)
{
    std::string rec = blankRecord(DiaryRecord::kSize);
    // Date and start time.
    rec.replace(0, kLine + short_diary::kTimeLength,
                old.substr(short_diary::kDate, short_diary::kDateLength + short_diary::kTimeLength));
    rec.replace(kLine + line::kEndHour, short_diary::kTimeLength,
                old.substr(short_diary::kEnd, short_diary::kTimeLength));
    // Alarm, tune, description.
    rec.replace(kLine + kLineAfterEnd, kAlarmToDescriptionEnd, old.substr(kShortAfterEnd, kAlarmToDescriptionEnd));
    // Completion flag and day mark.
    rec.replace(kLine + line::kCompletion, 2, old.substr(short_diary::kCompletion, 2));
    rec[kLine + line::kStartMeridian] = ' ';
    rec[kLine + line::kEndMeridian] = ' ';
    if (style.twelveHour) {
        toTwelveHour(rec, kLine + line::kStartHour, kLine + line::kStartMeridian, style);
        toTwelveHour(rec, kLine + line::kEndHour, kLine + line::kEndMeridian, style);
    }
    foundation::encodeGraphicEscapes(rec.data(), DiaryRecord::kBarOffset);
    return rec;
}

std::string convertShortDiary(std::string_view oldFile, const HourStyle& style, int& records)
{
    records = static_cast<int>(oldFile.size() / short_diary::kSize);
    std::string out;
    out.reserve(static_cast<std::size_t>(records) * DiaryRecord::kSize);
    for (int i = 0; i < records; ++i)
        out += diaryRecordFromShort(
            oldFile.substr(static_cast<std::size_t>(i) * short_diary::kSize, short_diary::kSize), style);
    return out;
}

std::string convertShortToDo(std::string_view oldFile)
{
    std::string out;
    for (int i = 0; i < todo_record::kRecords; ++i) {
        std::string rec = blankRecord(todo_record::kSize);
        std::size_t at = static_cast<std::size_t>(i) * short_todo::kSize;
        if (at + short_todo::kSize <= oldFile.size()) {
            std::string_view old = oldFile.substr(at, short_todo::kSize);
            rec[todo_record::kPriority] = old[short_todo::kPriority];
            rec.replace(todo_record::kText, short_todo::kTextLength,
                        old.substr(short_todo::kText, short_todo::kTextLength));
            rec[todo_record::kCompletion] = old[short_todo::kCompletion];
        }
        foundation::encodeGraphicEscapes(rec.data(), todo_record::kCompletion);
        out += rec;
    }
    return out;
}

std::string convertShortNotes(std::string_view oldFile)
{
    const std::size_t stride = oldFile.size() < notes::kWideLinesFrom ? notes::kShortWidth : notes::kShortWideStride;
    std::string out;
    for (int i = 0; i < notes::kLines; ++i) {
        std::string line = blankRecord(notes::kLineSize);
        std::size_t at = static_cast<std::size_t>(i) * stride;
        for (std::size_t k = 0; k < notes::kShortWidth && at + k < oldFile.size(); ++k)
            line[k] = oldFile[at + k];
        foundation::encodeGraphicEscapes(line.data(), notes::kShortWidth);
        out += line;
    }
    return out;
}

}  // namespace converters
