// To-do tasks to VTODOs.
#include "exchange/ical/todo_tasks.h"

#include "exchange/ical/calendar_text.h"
#include "foundation/symbols/graphic_symbols.h"
#include "organiser/diary/dates.h"
#include "organiser/todolist/todo_list.h"
#include "platform/core/error.h"
#include "platform/os/file.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace exchange {

ToDoReadResult readToDoTasks(const std::string& fileName, char dateOrder)
{
    ToDoReadResult result;
    std::string bytes;
    const platform::FileStatus status = platform::readWholeFile(fileName, bytes);
    if (status != platform::FileStatus::Ok) {
        result.error = fileName + ": " +
                       (status == platform::FileStatus::NotFound ? std::string("no such file")
                                                                 : platform::takeLastError().value_or("cannot be read"));
        return result;
    }
    // The to-do list always writes its 50 records whole: anything else is
    // not a list exchange should guess at.
    if (bytes.size() != sizeof(organiser::ToDoList)) {
        result.error = fileName + ": damaged to-do list (" + std::to_string(bytes.size()) +
                       " bytes, not 50 records of 194)";
        return result;
    }
    for (int slot = 0; slot < organiser::kToDoRows; ++slot) {
        organiser::ToDoRecord record;
        std::memcpy(record.bytes, bytes.data() + slot * organiser::ToDoRecord::kSize, organiser::ToDoRecord::kSize);
        foundation::decodeGraphicEscapes(record.bytes, organiser::todo_pos::kEdited);
        if (record.isEmpty()) continue;
        ToDoTask task;
        task.slot = slot;
        task.priority = std::string(record.priority());
        task.description = std::string(record.description());
        task.completed = record.isCompleted();
        organiser::ToDoDate due;
        if (organiser::toDoDate(record, dateOrder, due) && organiser::isValidDate(due.day, due.month, due.year)) {
            task.dueDay = due.day;
            task.dueMonth = due.month;
            task.dueYear = due.year;
        }
        result.tasks.push_back(task);
    }
    result.ok = true;
    return result;
}

icalcomponent* toDoEvent(const ToDoTask& task, const std::string& fileStem, icaltimetype stamp)
{
    icalcomponent* todo = icalcomponent_new(ICAL_VTODO_COMPONENT);
    std::string stem;
    for (char c : fileStem)
        stem += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : '_';
    const std::string uid = "kestrel-" + stem + "-task-" + std::to_string(task.slot) + "@kestrel.invalid";
    icalcomponent_add_property(todo, icalproperty_new_uid(uid.c_str()));
    icalcomponent_add_property(todo, icalproperty_new_dtstamp(stamp));
    const std::string summary = displayUtf8(task.description);
    icalcomponent_add_property(todo, icalproperty_new_summary(summary.c_str()));
    // A priority code of one digit 1-9, in either place of its two.
    const std::string p = std::string(trimRight(task.priority.substr(task.priority.find_first_not_of(' ') == std::string::npos ? 0 : task.priority.find_first_not_of(' '))));
    if (p.size() == 1 && p[0] >= '1' && p[0] <= '9')
        icalcomponent_add_property(todo, icalproperty_new_priority(p[0] - '0'));
    if (task.dueDay) {
        icaltimetype due = icaltime_null_date();
        due.year = task.dueYear;
        due.month = task.dueMonth;
        due.day = task.dueDay;
        icalcomponent_add_property(todo, icalproperty_new_due(due));
    }
    icalcomponent_add_property(todo, icalproperty_new_status(task.completed ? ICAL_STATUS_COMPLETED
                                                                           : ICAL_STATUS_NEEDSACTION));
    return todo;
}

}  // namespace exchange
