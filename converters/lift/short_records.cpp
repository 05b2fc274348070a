// Short records to current records.
#include "converters/lift/short_records.h"

#include <cstdio>

#include "foundation/symbols/graphic_symbols.h"

namespace converters {
namespace {

constexpr int kLine = 9;  // a diary record's line starts at byte 9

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
    rec.replace(size - 3, 3, "|\r\n");
    return rec;
}

}  // namespace

std::string diaryRecordFromShort(std::string_view old, const HourStyle& style)
{
    std::string rec = blankRecord(kDiaryRecordSize);
    rec.replace(0, 14, old.substr(0, 14));                // date and start time
    rec.replace(kLine + 7, 5, old.substr(15, 5));         // end time
    rec.replace(kLine + 13, 36, old.substr(20, 36));      // alarm, tune, description
    rec.replace(kLine + 199, 2, old.substr(56, 2));       // completion flag, day mark
    rec[kLine + 5] = ' ';
    rec[kLine + 12] = ' ';
    if (style.twelveHour) {
        toTwelveHour(rec, kLine + 0, kLine + 5, style);
        toTwelveHour(rec, kLine + 7, kLine + 12, style);
    }
    foundation::encodeGraphicEscapes(rec.data(), kDiaryRecordSize - 3);
    return rec;
}

std::string convertShortDiary(std::string_view oldFile, const HourStyle& style, int& records)
{
    constexpr int kShort = 61;
    records = static_cast<int>(oldFile.size() / kShort);
    std::string out;
    out.reserve(static_cast<std::size_t>(records) * kDiaryRecordSize);
    for (int i = 0; i < records; ++i)
        out += diaryRecordFromShort(oldFile.substr(static_cast<std::size_t>(i) * kShort, kShort), style);
    return out;
}

std::string convertShortToDo(std::string_view oldFile)
{
    std::string out;
    for (int i = 0; i < kToDoRecords; ++i) {
        std::string rec = blankRecord(kToDoRecordSize);
        std::size_t at = static_cast<std::size_t>(i) * kShortToDoRecordSize;
        if (at + kShortToDoRecordSize <= oldFile.size()) {
            std::string_view old = oldFile.substr(at, kShortToDoRecordSize);
            rec[0] = old[0];                  // priority
            rec.replace(2, 58, old.substr(1, 58));  // date and description
            rec[190] = old[59];               // completion flag
        }
        foundation::encodeGraphicEscapes(rec.data(), 190);
        out += rec;
    }
    return out;
}

std::string convertShortNotes(std::string_view oldFile)
{
    const std::size_t stride = oldFile.size() < 2410 ? kShortNoteWidth : kShortNoteWidth + 3;
    std::string out;
    for (int i = 0; i < kNoteLines; ++i) {
        std::string line = blankRecord(kNoteLineSize);
        std::size_t at = static_cast<std::size_t>(i) * stride;
        for (std::size_t k = 0; k < kShortNoteWidth && at + k < oldFile.size(); ++k)
            line[k] = oldFile[at + k];
        foundation::encodeGraphicEscapes(line.data(), kShortNoteWidth);
        out += line;
    }
    return out;
}

}  // namespace converters
