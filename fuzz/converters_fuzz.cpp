// The old layouts of the converters: short and binary diaries, short to-do
// lists and note-pads converted from any bytes to whole current records.
#include "fuzz/fuzz_support.h"

#include "converters/lift/short_records.h"
#include "converters/shift/binary_diary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view old(reinterpret_cast<const char*>(data), size);
    int records = 0;
    const std::string diary = converters::convertShortDiary(old, {}, records);
    fuzz::check(diary.size() == static_cast<std::size_t>(records) * 213, "whole diary records");
    const std::string twelve = converters::convertShortDiary(old, {true, 'a', 'p'}, records);
    fuzz::check(twelve.size() == diary.size(), "the hour style keeps the record count");
    fuzz::check(converters::convertShortToDo(old).size() == 9700, "50 to-do records");
    fuzz::check(converters::convertShortNotes(old).size() == 10980, "60 note-pad lines");
    const std::string binary = converters::convertBinaryDiary(old, records);
    fuzz::check(binary.size() == static_cast<std::size_t>(records) * 61, "whole short records from a binary diary");
    return 0;
}
