// The oldest diary file, "KESTREL.$$D" (38-byte binary records), and its
// conversion into the short text records of "KESTREL.D$$".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace converters {

constexpr int kBinaryDiaryRecordSize = 38;

struct BinaryDiaryRecord {
    std::uint8_t year;  // year - 1900
    std::uint8_t month;
    std::uint8_t day;
    std::uint8_t startHour;  // 99: deleted record; 80-89: no start time
    std::uint8_t startMinute;
    std::uint8_t endHour;  // 80-89: no end time
    std::uint8_t endMinute;
    std::uint8_t alarm;  // bits 0-6 lead minutes (80-89: none), bit 7 completed
    char description[30];
};
static_assert(sizeof(BinaryDiaryRecord) == kBinaryDiaryRecordSize);
static_assert(offsetof(BinaryDiaryRecord, startHour) == 3);
static_assert(offsetof(BinaryDiaryRecord, endHour) == 5);
static_assert(offsetof(BinaryDiaryRecord, alarm) == 7);
static_assert(offsetof(BinaryDiaryRecord, description) == 8);

// The short record (converters/common/old_layouts.h) of one binary record (escapes not yet applied).
std::string shortDiaryRecord(const BinaryDiaryRecord& old);

// The whole short file of a binary file (records = size / 38), graphic
// escapes applied.
std::string convertBinaryDiary(std::string_view oldFile, int& records);

}  // namespace converters
