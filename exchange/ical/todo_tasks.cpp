// To-do tasks to VTODOs.
#include "exchange/ical/todo_tasks.h"

#include "exchange/ical/calendar_text.h"
#include "foundation/symbols/graphic_symbols.h"
#include "organiser/diary/dates.h"
#include "platform/core/error.h"
#include "platform/os/file.h"

#include <cctype>
#include <cstdio>

namespace exchange {

namespace {

// The to-do record: priority 0-1, target date 2-9, description 10-189,
// CompletionFlag 190, "|" CR LF.
constexpr std::size_t kRecordSize = 194;
constexpr std::size_t kRecords = 50;
constexpr std::size_t kPriority = 0;
constexpr std::size_t kDate = 2;
constexpr std::size_t kDescription = 10;
constexpr std::size_t kDescriptionLength = 180;
constexpr std::size_t kCompletion = 190;
constexpr std::size_t kEscapedLength = 191;

bool twoDigits(const char* p, int& value)
{
    if (!std::isdigit(static_cast<unsigned char>(p[0])) || !std::isdigit(static_cast<unsigned char>(p[1])))
        return false;
    value = (p[0] - '0') * 10 + (p[1] - '0');
    return true;
}

}  // namespace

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
    if (bytes.size() != kRecordSize * kRecords) {
        result.error = fileName + ": damaged to-do list (" + std::to_string(bytes.size()) +
                       " bytes, not 50 records of 194)";
        return result;
    }
    for (std::size_t slot = 0; slot < kRecords; ++slot) {
        std::string record = bytes.substr(slot * kRecordSize, kRecordSize);
        foundation::decodeGraphicEscapes(record.data(), kEscapedLength);
        if (record.find_first_not_of(' ', 0) >= kCompletion) continue;  // an empty slot
        ToDoTask task;
        task.slot = static_cast<int>(slot);
        task.priority = record.substr(kPriority, 2);
        task.description = record.substr(kDescription, kDescriptionLength);
        task.completed = record[kCompletion] == 'C';
        const char* d = record.data() + kDate;
        int a = 0, b = 0, c = 0;
        if (twoDigits(d, a) && twoDigits(d + 3, b) && twoDigits(d + 6, c)) {
            int day, month, yy;
            if (dateOrder == '0') { month = a; day = b; yy = c; }
            else if (dateOrder == '1') { day = a; month = b; yy = c; }
            else { yy = a; month = b; day = c; }
            const int year = organiser::fullYearOfTwoDigits(yy);
            if (organiser::isValidDate(day, month, year)) {
                task.dueDay = day;
                task.dueMonth = month;
                task.dueYear = year;
            }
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
