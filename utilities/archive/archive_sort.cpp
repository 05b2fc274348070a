// Sort keys and the sort of the archive lines.
#include "utilities/archive/archive_sort.h"

#include <algorithm>
#include <numeric>

namespace utilities {

namespace {

namespace archive = foundation::archive;
namespace diary = foundation::archive::diary;
namespace todo = foundation::archive::todo;

// The files' two-digit years: 89-99 are 1989-1999, 00-88 are 2000-2088.
constexpr int kFirstTwoDigitYear = 89;

// (10 x first + second - 528) modulo 256: two digits give their number,
// two blanks 80.
unsigned char pairValue(char first, char second)
{
    return static_cast<unsigned char>(
        (10 * static_cast<unsigned char>(first) + static_cast<unsigned char>(second) - 528) & 0xFF);
}

// 0-11 for the month whose name begins with the three letters, 12 for none.
char monthNumber(std::string_view letters, const SortContext& context)
{
    for (int m = 0; m < 12; ++m)
        if (context.monthNames[m].substr(0, archive::kMonthLetters) == letters)
            return static_cast<char>(m);
    return 12;
}

// A day written "%2d": a leading blank leaves the digit's value.
char dayNumber(std::string_view day)
{
    if (day[0] == ' ')
        return static_cast<char>(static_cast<unsigned char>(day[1]) - '0');
    return static_cast<char>(pairValue(day[0], day[1]));
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The year of a to-do date field: two digits through the window, so 2026
// ("26") sorts after 1999 ("99"); anything else by its pair value (two
// blanks, no date, before every year).
char toDoYear(char first, char second)
{
    const int value = pairValue(first, second);
    if (isDigit(first) && isDigit(second) && value < kFirstTwoDigitYear)
        return static_cast<char>(value + 100);
    return static_cast<char>(value);
}

// Year text, month number, day number and time text of an archive stamp.
std::string stampKey(std::string_view line, std::size_t at, const SortContext& context)
{
    std::string key(line.substr(at + archive::stamp::kYear, 4));
    key += monthNumber(line.substr(at + archive::stamp::kMonth, archive::kMonthLetters), context);
    key += dayNumber(line.substr(at + archive::stamp::kDay, 2));
    key += line.substr(at + archive::stamp::kTime, archive::stamp::kTimeLength);
    return key;
}

std::string diaryKey(char field, std::string_view line, const SortContext& context)
{
    switch (static_cast<DiaryField>(field)) {
    case DiaryField::DiaryDate: {
        std::string key(line.substr(diary::kYear, 4));
        key += monthNumber(line.substr(diary::kMonth, archive::kMonthLetters), context);
        key += dayNumber(line.substr(diary::kDay, 2));
        // AM before PM, then the time text; a blank start sorts first.
        key += line[diary::kStartAmPm];
        key += line.substr(diary::kStartTime, diary::kTimeLength);
        key += line[diary::kEndAmPm];
        key += line.substr(diary::kEndTime, diary::kTimeLength);
        return key;
    }
    case DiaryField::Description: return std::string(line.substr(diary::kDescription, archive::kDescriptionLength));
    case DiaryField::ArchiveDate: return stampKey(line, diary::kStamp, context);
    default: return {};
    }
}

std::string toDoDateKey(std::string_view date, char dateOrder)
{
    // Three two-character fields at 0-1, 3-4 and 6-7 of the date.
    auto field = [&](int k) { return date.substr(static_cast<std::size_t>(3 * k), 2); };
    int year = 0, month = 1, day = 2;
    if (dateOrder == '0') {
        month = 0, day = 1, year = 2;
    } else if (dateOrder == '1') {
        day = 0, month = 1, year = 2;
    }
    std::string key;
    key += toDoYear(field(year)[0], field(year)[1]);
    key += static_cast<char>(pairValue(field(month)[0], field(month)[1]));
    key += static_cast<char>(pairValue(field(day)[0], field(day)[1]));
    return key;
}

std::string toDoKey(char field, std::string_view line, const SortContext& context)
{
    switch (static_cast<ToDoField>(field)) {
    case ToDoField::Priority: return std::string(line.substr(todo::kPriority, todo::kPriorityLength));
    case ToDoField::ToDoDate: return toDoDateKey(line.substr(todo::kDate, todo::kDateLength), context.dateOrder);
    case ToDoField::Description: return std::string(line.substr(todo::kDescription, archive::kDescriptionLength));
    case ToDoField::ArchiveDate: return stampKey(line, todo::kStamp, context);
    default: return {};
    }
}

}  // namespace

const SortRules& sortRules(ArchiveKind kind) { return kind == ArchiveKind::Diary ? kDiarySortRules : kToDoSortRules; }

bool validSortOrder(ArchiveKind kind, std::string_view order)
{
    const SortRules& rules = sortRules(kind);
    if (order.size() != rules.levels || order[0] == rules.noneCode)
        return false;
    bool none = false;
    for (char c : order) {
        if (c < '0' || c > rules.noneCode || (none && c != rules.noneCode))
            return false;
        none = c == rules.noneCode;
    }
    return true;
}

std::string sortOrderOrDefault(ArchiveKind kind, std::string_view stored)
{
    return validSortOrder(kind, stored) ? std::string(stored) : std::string(sortRules(kind).defaultOrder);
}

std::string sortKey(ArchiveKind kind, char field, std::string_view line, const SortContext& context)
{
    if (line.size() < kindInfo(kind).width)
        return {};
    return kind == ArchiveKind::Diary ? diaryKey(field, line, context) : toDoKey(field, line, context);
}

void sortLines(LineTable& table, std::string_view order, const SortContext& context)
{
    const ArchiveKind kind = table.kind().kind;
    const char none = sortRules(kind).noneCode;
    std::vector<std::string> keys(static_cast<std::size_t>(table.count()));
    for (int i = 0; i < table.count(); ++i)
        for (char field : order) {
            if (field == none)
                break;
            // Every field's key has a fixed length, so the joined keys
            // compare level by level.
            keys[static_cast<std::size_t>(i)] += sortKey(kind, field, table.line(i), context);
        }
    std::vector<int> indices(keys.size());
    std::iota(indices.begin(), indices.end(), 0);
    std::stable_sort(indices.begin(), indices.end(), [&](int a, int b) {
        return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
    });
    table.reorder(indices);
}

}  // namespace utilities
