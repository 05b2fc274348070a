// ToDoRecord, the target-date rules and the to-do file.
#include "organiser/todolist/todo_list.h"

#include <algorithm>
#include <cstdio>

#include "foundation/symbols/graphic_symbols.h"
#include "organiser/diary/dates.h"
#include "platform/os/file.h"

namespace organiser {

namespace {

// Keeps to-do tasks as fixed-size byte records and moves them to and from the file. Loading copies
// whole records and decodes their symbol escapes; saving encodes them again. Between the two, the
// date is read straight from fixed byte positions, whose meaning depends on the national date
// order, so validating, parsing and the due test share one position table.
bool allBlank(const char* p, int n)
{
    return std::all_of(p, p + n, [](char c) { return c == ' '; });
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Callers must have checked both characters with isDigit: " 5" would give -16 * 10 + 5 = -155.
int twoDigits(const char* p) { return (p[0] - '0') * 10 + (p[1] - '0'); }

// Positions 4 and 7 are left out because they hold the separators.
constexpr int kDigitPlaces[] = {2, 3, 5, 6, 8, 9};

}  // namespace

void ToDoRecord::clear()
{
    std::memset(bytes, ' ', kSize);
    bytes[todo_pos::kBar] = '|';
    bytes[todo_pos::kBar + 1] = '\r';
    bytes[todo_pos::kBar + 2] = '\n';
}

// Stops before the completion flag, so a record with nothing but that flag set still counts as
// empty.
bool ToDoRecord::isEmpty() const { return allBlank(bytes, todo_pos::kCompletion); }

bool ToDoRecord::hasDescription() const
{
    return !allBlank(bytes + todo_pos::kDescription, todo_pos::kDescriptionLength);
}

DateFieldPositions dateFieldPositions(char dateOrder)
{
    switch (dateOrder) {
    case '0': return {8, 2, 5};
    case '1': return {8, 5, 2};
    default: return {2, 5, 8};
    }
}

bool validateToDoDate(ToDoRecord& record, const foundation::NationalFormats& formats)
{
    char* b = record.bytes;
    // The separators are blanked before the blank test; otherwise old ones would make an emptied
    // date look filled. They return only after the date passes, so a rejected date keeps blanks
    // there.
    b[todo_pos::kFirstSeparator] = ' ';
    b[todo_pos::kSecondSeparator] = ' ';
    if (allBlank(b + todo_pos::kDate, todo_pos::kDateLength))
        return true;
    for (int p : kDigitPlaces)
        if (!isDigit(b[p]))
            return false;
    const DateFieldPositions f = dateFieldPositions(formats.dateOrder);
    const int month = twoDigits(b + f.month);
    const int day = twoDigits(b + f.day);
    // The day is not checked against the month, so 31 February passes here.
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    const char sep = formats.dateSeparator.empty() ? ' ' : formats.dateSeparator[0];
    b[todo_pos::kFirstSeparator] = sep;
    b[todo_pos::kSecondSeparator] = sep;
    return true;
}

bool toDoDate(const ToDoRecord& record, char dateOrder, ToDoDate& out)
{
    // On false, `out` is left as it was. Separators and ranges are not looked at.
    for (int p : kDigitPlaces)
        if (!isDigit(record.bytes[p]))
            return false;
    const DateFieldPositions f = dateFieldPositions(dateOrder);
    out.year = fullYearOfTwoDigits(twoDigits(record.bytes + f.year));
    out.month = twoDigits(record.bytes + f.month);
    out.day = twoDigits(record.bytes + f.day);
    return true;
}

bool isDue(const ToDoRecord& record, char dateOrder, const ToDoDate& today)
{
    if (record.bytes[9] == ' ')
        return false;
    ToDoDate d;
    // A task dated today is already due. Completion plays no part here, so callers test
    // isCompleted first.
    return toDoDate(record, dateOrder, d) && d <= today;
}

std::string formatToDoDate(const ToDoDate& date, const foundation::NationalFormats& formats)
{
    return foundation::formatDate(formats, date.day, date.month, date.year);
}

std::string toDoDateHint(const foundation::NationalFormats& formats)
{
    return foundation::buildDatePicture(formats.dateOrder, formats.dateSeparator);
}

void clearToDoList(ToDoList& list)
{
    for (ToDoRecord& r : list)
        r.clear();
}

std::string toDoFileBytes(const ToDoList& list)
{
    std::string out;
    out.reserve(sizeof(ToDoList));
    for (const ToDoRecord& r : list) {
        // Encoding changes the bytes in place, so it works on a copy and the list in memory stays
        // decoded.
        ToDoRecord copy = r;
        foundation::encodeGraphicEscapes(copy.bytes, todo_pos::kEdited);
        out.append(copy.bytes, ToDoRecord::kSize);
    }
    return out;
}

ToDoFileStatus loadToDoFile(std::string_view name, ToDoList& list)
{
    std::string bytes;
    const platform::FileStatus status = platform::readWholeFile(name, bytes);
    if (status == platform::FileStatus::NotFound)
        return ToDoFileStatus::NotFound;
    if (status != platform::FileStatus::Ok)
        return ToDoFileStatus::OpenFailed;
    // The division drops an incomplete record at the end, and the cap protects the fixed list.
    // Rows beyond the last record read keep their old contents, so a caller wanting them blank
    // must call clearToDoList first.
    const std::size_t records = std::min<std::size_t>(bytes.size() / ToDoRecord::kSize, kToDoRows);
    for (std::size_t i = 0; i < records; ++i) {
        ToDoRecord& r = list[i];
        std::memcpy(r.bytes, bytes.data() + i * ToDoRecord::kSize, ToDoRecord::kSize);
        foundation::decodeGraphicEscapes(r.bytes, todo_pos::kEdited);
    }
    return ToDoFileStatus::Ok;
}

ToDoFileStatus saveToDoFile(std::string_view name, const ToDoList& list)
{
    return platform::replaceWholeFile(name, toDoFileBytes(list)) == platform::FileStatus::Ok
               ? ToDoFileStatus::Ok
               : ToDoFileStatus::OpenFailed;
}

}  // namespace organiser
