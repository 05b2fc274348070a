// To-do tasks to VTODOs.
#include "exchange/ical/todo_tasks.h"

#include "exchange/ical/calendar_text.h"
#include "foundation/symbols/graphic_symbols.h"
#include "organiser/diary/dates.h"
#include "organiser/todolist/todo_list.h"
#include "platform/core/error.h"
#include "platform/os/file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>

namespace exchange {

namespace {

constexpr std::size_t kDate = organiser::todo_pos::kDate;
constexpr std::size_t kPriority = organiser::todo_pos::kPriority;
constexpr std::size_t kDescription = organiser::todo_pos::kDescription;
constexpr std::size_t kDescriptionLength = organiser::todo_pos::kDescriptionLength;
constexpr std::size_t kCompletion = organiser::todo_pos::kCompletion;
// The 191 bytes handled here are priority at 0-1, date at 2-9, description at 10-189 and
// completion at 190.
constexpr std::size_t kEdited = organiser::todo_pos::kEdited;

constexpr const char* kTextProperty = "X-KESTREL-TEXT";
constexpr const char* kPriorityProperty = "X-KESTREL-PRIORITY";
constexpr const char* kDateProperty = "X-KESTREL-DATE";

// The component owns the property once it is added, so nothing is freed here.
void addX(icalcomponent* c, const char* name, const std::string& value)
{
    icalproperty* p = icalproperty_new_x(value.c_str());
    icalproperty_set_x_name(p, name);
    icalcomponent_add_property(c, p);
}

// Returns the first property of exactly this name, or nullptr. The text belongs to the component
// and must not outlive it. The walk uses the component's own iterator, so it must not run inside
// another property loop over the same component.
const char* findX(icalcomponent* c, std::string_view name)
{
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY)) {
        const char* n = icalproperty_get_x_name(p);
        if (n && name == n)
            return icalproperty_get_x(p);
    }
    return nullptr;
}

// The priority code in the form PRIORITY carries: one digit 1-9, in either
// place of the two; 0 for any other code.
int priorityDigit(const std::string& code)
{
    const std::size_t first = code.find_first_not_of(' ');
    // A blank code has no first character, and substr would throw on npos, so it starts at 0 and
    // trims to nothing. "5 " and " 5" both give 5; "12" and "AB" give 0.
    const std::string p(trimRight(code.substr(first == std::string::npos ? 0 : first)));
    return p.size() == 1 && p[0] >= '1' && p[0] <= '9' ? p[0] - '0' : 0;
}

// "[" and "]" around a field keep its blanks, which readers strip.
std::optional<std::string_view> unbracket(const char* value)
{
    const std::string_view v = value ? value : "";
    // The length test comes first because front and back need a character. "[ 5]" gives " 5", and
    // "[]" gives an empty field, which is not the same as no field.
    if (v.size() < 2 || v.front() != '[' || v.back() != ']')
        return std::nullopt;
    return v.substr(1, v.size() - 2);
}

}  // namespace

ToDoTask taskOfRecord(std::string_view text, int slot, char dateOrder)
{
    organiser::ToDoRecord record;
    std::memcpy(record.bytes, text.data(), std::min(text.size(), kEdited));
    ToDoTask task;
    task.slot = slot;
    task.priority = std::string(record.priority());
    task.description = std::string(record.description());
    task.completed = record.isCompleted();
    task.dateField = std::string(record.date());
    organiser::ToDoDate due;
    if (organiser::toDoDate(record, dateOrder, due) && organiser::isValidDate(due.day, due.month, due.year)) {
        task.dueDay = due.day;
        task.dueMonth = due.month;
        task.dueYear = due.year;
    }
    return task;
}

ToDoReadResult readToDoTasks(const std::string& fileName, char dateOrder)
{
    ToDoReadResult result;
    std::string bytes;
    const platform::FileStatus status = platform::readWholeFile(fileName, bytes);
    if (status != platform::FileStatus::Ok) {
        result.error =
            fileName + ": " +
            (status == platform::FileStatus::NotFound ? std::string("no such file")
                                                      : platform::takeLastError().value_or("cannot be read"));
        return result;
    }
    // The to-do list always writes its 50 records whole: anything else is
    // not a list exchange should guess at.
    if (bytes.size() != sizeof(organiser::ToDoList)) {
        // 50 records of 194 make 9700 bytes; the copies in the loop below rely on exactly that
        // size.
        result.error =
            fileName + ": damaged to-do list (" + std::to_string(bytes.size()) + " bytes, not 50 records of 194)";
        return result;
    }
    for (int slot = 0; slot < organiser::kToDoRows; ++slot) {
        organiser::ToDoRecord record;
        std::memcpy(record.bytes, bytes.data() + slot * organiser::ToDoRecord::kSize, organiser::ToDoRecord::kSize);
        // Escapes are decoded before the fields are cut out, since taskOfRecord expects decoded
        // text.
        foundation::decodeGraphicEscapes(record.bytes, kEdited);
        // Empty slots are skipped but not renumbered: the UID is built from the slot, so a task
        // keeps it when others before it are removed.
        if (record.isEmpty())
            continue;
        result.tasks.push_back(taskOfRecord({record.bytes, kEdited}, slot, dateOrder));
    }
    result.ok = true;
    return result;
}

// The caller owns the returned component and frees it, unless it is added to a parent.
icalcomponent* toDoEvent(const ToDoTask& task, const std::string& fileStem, icaltimetype stamp)
{
    icalcomponent* todo = icalcomponent_new(ICAL_VTODO_COMPONENT);
    std::string stem;
    for (char c : fileStem)
        stem += std::isalnum(static_cast<unsigned char>(c))
                    ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                    : '_';
    const std::string uid = "kestrel-" + stem + "-task-" + std::to_string(task.slot) + "@kestrel.invalid";
    icalcomponent_add_property(todo, icalproperty_new_uid(uid.c_str()));
    icalcomponent_add_property(todo, icalproperty_new_dtstamp(stamp));
    const std::string summary = displayUtf8(task.description);
    icalcomponent_add_property(todo, icalproperty_new_summary(summary.c_str()));
    const int priority = priorityDigit(task.priority);
    if (priority)
        icalcomponent_add_property(todo, icalproperty_new_priority(priority));
    if (task.dueDay) {
        // Starting from a null date makes this a DATE value, without a time or zone.
        icaltimetype due = icaltime_null_date();
        due.year = task.dueYear;
        due.month = task.dueMonth;
        due.day = task.dueDay;
        icalcomponent_add_property(todo, icalproperty_new_due(due));
    }
    icalcomponent_add_property(
        todo, icalproperty_new_status(task.completed ? ICAL_STATUS_COMPLETED : ICAL_STATUS_NEEDSACTION));
    // What the standard properties leave out, after them.
    const std::string exact = fileFormUtf8(task.description);
    if (exact != summary)
        addX(todo, kTextProperty, exact);
    // Any code but a digit followed by a blank goes along as it stands.
    const bool plainDigit = priority && task.priority == std::string(1, static_cast<char>('0' + priority)) + " ";
    // "5 " needs only PRIORITY:5. " 5" sends PRIORITY:5 and "[ 5]", so its column survives; "AB"
    // sends only the bracketed code, and a blank code neither.
    if (!plainDigit && !trimRight(task.priority).empty())
        addX(todo, kPriorityProperty, "[" + fileFormUtf8(task.priority) + "]");
    if (!task.dueDay && !trimRight(task.dateField).empty())
        addX(todo, kDateProperty, "[" + fileFormUtf8(task.dateField) + "]");
    return todo;
}

bool taskRecordText(icalcomponent* todo, const foundation::NationalFormats& formats, std::string& record,
                    std::string& why, std::vector<std::string>& notes)
{
    // Fields that the task lacks stay blank. Each replace below swaps equal lengths, so the record
    // stays 191 bytes.
    record.assign(kEdited, ' ');
    const char* summary = icalcomponent_get_summary(todo);
    const std::string what = "\"" + std::string(summary ? summary : "") + "\"";
    const char* exact = findX(todo, kTextProperty);
    // The exact text counts only while it still matches the title: "Retitled" with a leftover "Old
    // title" gives "Retitled".
    std::string text = entryTextOf(summary, exact);
    if (text.size() > kDescriptionLength) {
        notes.push_back(what + ": the text is cut to 180 characters");
        text.resize(kDescriptionLength);
    }
    // Also true for an empty text, so a task without a title still shows something in the list.
    if (text.find_first_not_of(' ') == std::string::npos)
        text = "?";
    record.replace(kDescription, text.size(), text);

    const char* code = findX(todo, kPriorityProperty);
    const int priority = icalcomponent_get_first_property(todo, ICAL_PRIORITY_PROPERTY)
                             ? icalproperty_get_priority(icalcomponent_get_first_property(todo, ICAL_PRIORITY_PROPERTY))
                             : 0;
    // The bracketed code goes before PRIORITY, because a code like " 5" arrives in both forms and
    // only the brackets tell its column.
    if (const auto bracketed = unbracket(code)) {
        const std::string c = entryTextFromFileUtf8(*bracketed).substr(0, 2);
        record.replace(kPriority, c.size(), c);
    } else if (priority >= 1 && priority <= 9) {
        record[kPriority] = static_cast<char>('0' + priority);
    }

    icalproperty* dueProperty = icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY);
    if (dueProperty) {
        icaltimetype due = icalproperty_get_due(dueProperty);
        // A due time of another zone counts on the local date.
        if (!due.is_date && (icaltime_is_utc(due) || due.zone)) {
            // With local time one hour ahead, 23:30Z on 14 March is due on the 15th. A time with
            // neither UTC nor a zone keeps its written date.
            const time_t seconds = icaltime_as_timet_with_zone(due, due.zone);
            std::tm local{};
            localtime_r(&seconds, &local);
            due.year = local.tm_year + 1900;
            due.month = local.tm_mon + 1;
            due.day = local.tm_mday;
        }
        // Checked after the change to local time, which can move a date across New Year. On false
        // the record is already partly filled and must not be used.
        if (!organiser::yearInWindow(due.year)) {
            why = "a target date outside 1989-2088";
            return false;
        }
        const std::string date = organiser::formatToDoDate({due.year, due.month, due.day}, formats);
        record.replace(kDate, std::min<std::size_t>(date.size(), 8), date.substr(0, 8));
    } else if (const auto field = unbracket(findX(todo, kDateProperty))) {
        // Reached only without a DUE, so a real date wins over the kept text.
        const std::string f = entryTextFromFileUtf8(*field).substr(0, 8);
        record.replace(kDate, f.size(), f);
    }
    const icalproperty_status status = icalcomponent_get_status(todo);
    // A COMPLETED property is enough, whatever STATUS says.
    if (status == ICAL_STATUS_COMPLETED || icalcomponent_get_first_property(todo, ICAL_COMPLETED_PROPERTY))
        record[kCompletion] = 'C';
    return true;
}

}  // namespace exchange
