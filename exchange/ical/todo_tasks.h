// To-do lists as iCalendar tasks: one VTODO per task of a to-do file, with
// PRIORITY from a "1"-"9" priority code, DUE from the target date (two-digit
// years: 89-99 are 1989-1999, 00-88 are 2000-2088), STATUS:COMPLETED for a
// completed task, and a UID that stays with the task's place in the list.
#pragma once

#include <libical/ical.h>

#include <string>
#include <vector>

namespace exchange {

struct ToDoTask {
    int slot = 0;             // 0..49, the place in the list
    std::string priority;     // the two characters as stored
    int dueDay = 0;           // 0 without a valid target date
    int dueMonth = 0;
    int dueYear = 0;
    std::string description;  // 180 characters, glyphs decoded
    bool completed = false;
};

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

}  // namespace exchange
