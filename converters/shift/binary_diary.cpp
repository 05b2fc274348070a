// Binary diary records to short text records.
#include "converters/shift/binary_diary.h"

#include <cstdio>
#include <cstring>

#include "converters/common/old_layouts.h"
#include "foundation/symbols/graphic_symbols.h"

namespace converters {
namespace {

namespace sd = short_diary;

static_assert(sizeof(BinaryDiaryRecord::description) == sd::kDescriptionLength);

// "HH:MM HH:MM AA   ": the times, the alarm lead and the blanks up to the description.
constexpr int kTimesLength = sd::kTimesLength;
static_assert(kTimesLength == 17);

// Two digits of a byte: a damaged byte above 99 never widens its field.
int two(std::uint8_t v) { return v % 100; }

}  // namespace

std::string shortDiaryRecord(const BinaryDiaryRecord& old)
{
    std::string out(sd::kSize, ' ');
    bool completed = (old.alarm & 0x80) != 0;
    std::uint8_t alarm = old.alarm & 0x7F;
    char buf[32];
    // Years from 2000 on are written with two digits like every other year.
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d ", two(old.year), two(old.month), two(old.day));
    out.replace(sd::kDate, sd::kDateLength, buf, sd::kDateLength);
    if (old.startHour != 99) {
        std::snprintf(buf, sizeof buf, "%02d:%02d %02d:%02d %02d   ", two(old.startHour), two(old.startMinute),
                      two(old.endHour), two(old.endMinute), two(alarm));
        out.replace(sd::kStart, kTimesLength, buf, kTimesLength);
        out.replace(sd::kDescription, sd::kDescriptionLength, old.description, sd::kDescriptionLength);
        out[sd::kCompletion] = completed ? 'C' : ' ';
        // An hour or alarm printed with a first digit "8" means none.
        if (out[sd::kStart] == '8')
            out.replace(sd::kStart, sd::kTimeLength, sd::kTimeLength, ' ');
        if (out[sd::kEnd] == '8')
            out.replace(sd::kEnd, sd::kTimeLength, sd::kTimeLength, ' ');
        if (out[sd::kAlarmLead] == '8')
            out.replace(sd::kAlarmLead, sd::kAlarmLeadLength, sd::kAlarmLeadLength, ' ');
    }
    out[sd::kDayMark] = ' ';
    out.replace(sd::kBar, 3, "|\r\n");
    return out;
}

std::string convertBinaryDiary(std::string_view oldFile, int& records)
{
    records = static_cast<int>(oldFile.size() / kBinaryDiaryRecordSize);
    std::string out;
    out.reserve(static_cast<std::size_t>(records) * sd::kSize);
    for (int i = 0; i < records; ++i) {
        BinaryDiaryRecord old;
        std::memcpy(&old, oldFile.data() + i * kBinaryDiaryRecordSize, sizeof old);
        std::string rec = shortDiaryRecord(old);
        // Glyph pairs stand only in the description: the escapes stop at its
        // end, so a pair cut off there never takes the completion flag.
        foundation::encodeGraphicEscapes(rec.data(), sd::kCompletion);
        out += rec;
    }
    return out;
}

}  // namespace converters
