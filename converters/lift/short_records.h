// The short diary, to-do and note-pad records of the earlier release and
// their conversion into the current 213-byte diary records, 194-byte to-do
// records and 183-byte note-pad lines.
#pragma once

#include <string>
#include <string_view>

namespace converters {

// The clock in force when hours are written: on the 12-hour clock hours get
// the first character of the before-noon or after-noon text.
struct HourStyle {
    bool twelveHour = false;
    char am = 'a';
    char pm = 'p';
};

// A current diary record from a 61-byte short record (escapes applied).
std::string diaryRecordFromShort(std::string_view old, const HourStyle& style);
// The whole current diary file of a short file (records = size / 61).
std::string convertShortDiary(std::string_view oldFile, const HourStyle& style, int& records);

// The 50 current to-do records of an old to-do file; records the old file
// does not hold become blank records.
std::string convertShortToDo(std::string_view oldFile);

// The 60 current note-pad lines of an old note-pad file: 40-byte lines in
// a file smaller than 2410 bytes, else 43-byte lines.
std::string convertShortNotes(std::string_view oldFile);

}  // namespace converters
