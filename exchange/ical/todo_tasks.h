// To-do lists as iCalendar tasks: one VTODO per task of a to-do file, with
// PRIORITY from a "1"-"9" priority code, DUE from the target date (two-digit
// years: 89-99 are 1989-1999, 00-88 are 2000-2088), STATUS:COMPLETED for a
// completed task, and a UID that stays with the task's place in the list.
// What those leave out goes along for the lists that read it back: the
// exact text when glyphs make it differ (X-KESTREL-TEXT), another priority
// code (X-KESTREL-PRIORITY) and a target date that is no date
// (X-KESTREL-DATE), both in brackets. And back: a VTODO as the fields of a to-do record.
#pragma once

#include "foundation/settings/national_formats.h"

#include <libical/ical.h>

#include <string>
#include <vector>

namespace exchange {

struct ToDoTask {
    int slot = 0;          // 0..49, the place in the list
    std::string priority;  // the two characters as stored
    int dueDay = 0;        // 0 without a valid target date
    int dueMonth = 0;
    int dueYear = 0;
    std::string description;  // 180 characters, glyphs decoded
    bool completed = false;
    std::string dateField;  // the 8 characters of the target date as stored
};

// The task of one record's first 191 bytes (graphic escapes decoded).
ToDoTask taskOfRecord(std::string_view record, int slot, char dateOrder);

struct ToDoReadResult {
    bool ok = false;
    std::string error;
    std::vector<ToDoTask> tasks;  // the slots that hold a task
};

// Reads the to-do file `fileName` of the working directory; `dateOrder` is
// the national iDate ('0' month/day/year, '1' day/month/year, else
// year/month/day). A file of another size than 50 records is damaged.
ToDoReadResult readToDoTasks(const std::string& fileName, char dateOrder);

icalcomponent* toDoEvent(const ToDoTask& task, const std::string& fileStem, icaltimetype stamp);

// The first 191 bytes of the to-do record of a VTODO: priority, target date
// in the national order and separator, description (cut to 180, glyphs as
// codes), completion. False, with `why`, for a task the list cannot hold (a
// target date outside 1989-2088).
bool taskRecordText(icalcomponent* todo, const foundation::NationalFormats& formats, std::string& record,
                    std::string& why, std::vector<std::string>& notes);

}  // namespace exchange
