// An iCalendar file into a diary: every VEVENT (repeating ones with their
// first 50 occurrences) becomes diary entries, written through the diary
// store so its limits hold: at most 18 entries on a day, 1024 in the
// diary. Nothing in the diary is changed or lost; an entry that is already
// there on its day is not written twice.
#pragma once

#include "exchange/ical/diary_events.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace organiser {
class DiaryStore;
}

namespace exchange {

struct ParsedCalendar {
    bool ok = false;
    std::string error;                   // the file is not a calendar libical reads cleanly
    std::vector<ImportedEntry> entries;  // in the file's order
    std::vector<std::string> notes;
};

// Reads the whole calendar first, so a damaged file changes nothing.
ParsedCalendar parseCalendar(std::string_view icsText, const LineForm& form);

struct ImportResult {
    bool ok = false;  // false: the diary could not be opened or written
    int written = 0;
    int alreadyThere = 0;
    int refused = 0;         // a full day or a full diary
    bool diaryFull = false;  // 1024 records: the rest was refused
    std::vector<std::string> notes;
};

// Writes the entries into the open diary of `store` (its index built).
ImportResult writeEntries(organiser::DiaryStore& store, const std::vector<ImportedEntry>& entries);

}  // namespace exchange
