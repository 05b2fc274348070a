// Binary diary records to short text records.
#include "converters/shift/binary_diary.h"

#include <cstdio>
#include <cstring>

#include "foundation/symbols/graphic_symbols.h"

namespace converters {
namespace {
constexpr std::size_t kShortDescriptionEnd = 56;  // description is bytes 26-55
// Two digits of a byte: a damaged byte above 99 never widens its field.
int two(std::uint8_t v) { return v % 100; }
}  // namespace

std::string shortDiaryRecord(const BinaryDiaryRecord& old)
{
    std::string out(kShortDiaryRecordSize, ' ');
    bool completed = (old.alarm & 0x80) != 0;
    std::uint8_t alarm = old.alarm & 0x7F;
    char buf[32];
    // Years from 2000 on are written with two digits like every other year.
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d ", two(old.year), two(old.month), two(old.day));
    out.replace(0, 9, buf, 9);
    if (old.startHour != 99) {
        std::snprintf(buf, sizeof buf, "%02d:%02d %02d:%02d %02d   ", two(old.startHour),
                      two(old.startMinute), two(old.endHour), two(old.endMinute), two(alarm));
        out.replace(9, 17, buf, 17);
        out.replace(26, 30, old.description, 30);
        out[56] = completed ? 'C' : ' ';
        // An hour or alarm printed with a first digit "8" means none.
        if (out[9] == '8')
            out.replace(9, 5, 5, ' ');
        if (out[15] == '8')
            out.replace(15, 5, 5, ' ');
        if (out[21] == '8')
            out.replace(21, 2, 2, ' ');
    }
    out[57] = ' ';
    out.replace(58, 3, "|\r\n");
    return out;
}

std::string convertBinaryDiary(std::string_view oldFile, int& records)
{
    records = static_cast<int>(oldFile.size() / kBinaryDiaryRecordSize);
    std::string out;
    out.reserve(static_cast<std::size_t>(records) * kShortDiaryRecordSize);
    for (int i = 0; i < records; ++i) {
        BinaryDiaryRecord old;
        std::memcpy(&old, oldFile.data() + i * kBinaryDiaryRecordSize, sizeof old);
        std::string rec = shortDiaryRecord(old);
        // Glyph pairs stand only in the description: the escapes stop at its
        // end, so a pair cut off there never takes the completion flag.
        foundation::encodeGraphicEscapes(rec.data(), kShortDescriptionEnd);
        out += rec;
    }
    return out;
}

}  // namespace converters
