// The entries of a diary file read for exchange, never written: every
// record that holds an entry, with its date, its 24-hour times and its line
// (graphic escapes decoded), in the order of the diary index.
#pragma once

#include "organiser/diary/diary_record.h"

#include <string>
#include <vector>

namespace exchange {

struct DiaryEntry {
    int day = 0;
    int month = 0;
    int year = 0;  // full year, 1989-2088
    int recordNumber = 0;
    int startHour = -1;  // 24-hour clock; -1 without start time
    int startMinute = 0;
    int endHour = -1;  // -1 without end time
    int endMinute = 0;
    organiser::DiaryLine line;
};

struct DiaryReadResult {
    bool ok = false;
    std::string error;  // why the file was refused (damaged, unreadable)
    std::vector<std::string> warnings;
    std::vector<DiaryEntry> entries;
};

// Reads the diary `fileName` of the working directory. `pmCharacter` is the
// first character of the national after-noon text (12-hour lines). A file
// whose size is not a whole number of records, or a record without its
// date or its "|" CR LF end, is refused as damaged: exchange never guesses.
DiaryReadResult readDiaryEntries(const std::string& fileName, char pmCharacter);

}  // namespace exchange
