// Diary entries as iCalendar events (RFC 5545) and back. One VEVENT per
// entry: DTSTART/DTEND in floating local time (an untimed entry is an
// all-day event, a start without end lasts no time), SUMMARY in the display
// form, X-KESTREL-TEXT with the exact text when glyphs make the two differ,
// a DISPLAY VALARM for the alarm lead time, X-KESTREL-TUNE, STATUS:CONFIRMED,
// X-KESTREL-COMPLETED for a completed entry, CATEGORIES for the day marks,
// and a UID that stays the same for a record on its date.
#pragma once

#include "exchange/ical/diary_file.h"

#include <libical/ical.h>

#include <string>
#include <vector>

namespace exchange {

inline constexpr const char* kProductId = "-//Kestrel//ksexport//EN";

// A VCALENDAR with VERSION and PRODID; the caller frees it.
icalcomponent* newCalendar();

// The stable UID of an entry of the diary `fileStem` ("KESTREL").
std::string diaryUid(const std::string& fileStem, const DiaryEntry& entry);

// The VEVENT of one entry; `stamp` is its DTSTAMP (UTC).
icalcomponent* diaryEvent(const DiaryEntry& entry, const std::string& uid, icaltimetype stamp);

// How an imported line is written: the national time form.
struct LineForm {
    bool twelveHour = false;
    char timeSeparator = ':';
    char beforeNoon = 'a';
    char afterNoon = 'p';
};

// One diary entry to be written on a date.
struct ImportedEntry {
    int day = 0;
    int month = 0;
    int year = 0;
    organiser::DiaryLine line;
};

inline constexpr int kMaxOccurrences = 50;

// The entries one VEVENT stands for: itself, or its first 50 occurrences
// when it repeats; occurrences outside 1989-2088 are left out. What cannot
// be carried over (an alarm of more than 99 minutes, a cancelled event) is
// said in `notes`.
std::vector<ImportedEntry> eventEntries(icalcomponent* event, icalcomponent* calendar, const LineForm& form,
                                        std::vector<std::string>& notes);

// The line of an entry at `start` (local time; is_date for an untimed one)
// with the event's other fields. Exposed for the sync, which maps single
// events.
organiser::DiaryLine eventLine(icalcomponent* event, icaltimetype start, icaltimetype end, bool hasEnd,
                               const LineForm& form, std::vector<std::string>& notes);

}  // namespace exchange
