// The to-do sort.
#include "organiser/todolist/todo_sort.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

namespace organiser {

namespace {

constexpr int kCompareLength = 50;  // description characters compared

// A row with the keys prepared for comparing: a blank priority and a
// blank description begin with 0xFF; the date is year - 1900, month, day
// (0xFF for no date), so every dated task sorts before the undated ones
// and 2026 after 1999.
struct Row {
    ToDoRecord record;
    unsigned char priority[2];
    unsigned char date[3];
    unsigned char description[kCompareLength];
    bool hasDescription;
};

Row prepare(const ToDoRecord& r, char dateOrder)
{
    Row row;
    row.record = r;
    std::memcpy(row.priority, r.bytes, 2);
    if (row.priority[0] == ' ')
        row.priority[0] = 0xFF;
    ToDoDate d;
    if (r.hasDate() && toDoDate(r, dateOrder, d)) {
        row.date[0] = static_cast<unsigned char>(d.year - 1900);
        row.date[1] = static_cast<unsigned char>(d.month);
        row.date[2] = static_cast<unsigned char>(d.day);
    } else if (r.hasDate()) {
        // A damaged date sorts among the dated tasks, by its bytes.
        row.date[0] = 0xFE;
        row.date[1] = static_cast<unsigned char>(r.bytes[todo_pos::kDate]);
        row.date[2] = static_cast<unsigned char>(r.bytes[todo_pos::kDate + 1]);
    } else {
        row.date[0] = 0xFF;
        row.date[1] = row.date[2] = 0;
    }
    std::memcpy(row.description, r.bytes + todo_pos::kDescription, kCompareLength);
    row.hasDescription =
        std::any_of(row.description, row.description + kCompareLength, [](unsigned char c) { return c != ' '; });
    if (!row.hasDescription)
        row.description[0] = 0xFF;
    return row;
}

using After = std::function<bool(const Row& first, const Row& second)>;

// One stable bubble sort: pass i compares rows 0..n-1 with their
// successors, n shrinking by one each pass; stops after a pass without
// exchange.
void bubble(std::array<Row, kToDoRows>& rows, const After& after)
{
    for (int n = kToDoRows - 1; n > 0; --n) {
        bool exchanged = false;
        for (int i = 0; i < n; ++i) {
            if (after(rows[i], rows[i + 1])) {
                std::swap(rows[i], rows[i + 1]);
                exchanged = true;
            }
        }
        if (!exchanged)
            break;
    }
}

After keyFor(char code, const foundation::NationalFormats& f)
{
    switch (code) {
    case kSortPriority:
        return
            [&f](const Row& a, const Row& b) { return foundation::collatingCompare(f, a.priority, b.priority, 2) > 0; };
    case kSortDate: return [](const Row& a, const Row& b) { return std::memcmp(a.date, b.date, 3) > 0; };
    case kSortDescription:
        return [&f](const Row& a, const Row& b) {
            return foundation::collatingCompare(f, a.description, b.description, kCompareLength) > 0;
        };
    default: return nullptr;
    }
}

}  // namespace

void sortToDoList(ToDoList& list, std::string_view setting, const foundation::NationalFormats& formats)
{
    std::string s(setting.substr(0, 4));
    while (s.size() < 3)
        s += kDefaultToDoSort[s.size()];
    if (s.size() < 4)
        s += '0';

    std::array<Row, kToDoRows> rows;
    for (int i = 0; i < kToDoRows; ++i)
        rows[i] = prepare(list[i], formats.dateOrder);

    for (int k = 2; k >= 0; --k) {
        // The second and third fields may be None; the first never is.
        if (k > 0 && s[k] == kSortNone)
            continue;
        if (After after = keyFor(s[k], formats))
            bubble(rows, after);
    }
    if (s[3] == '1') {
        // A completed task never moves past an empty row, so the empty
        // rows stay at the end.
        bubble(rows, [](const Row& a, const Row& b) {
            return a.record.isCompleted() && !b.record.isCompleted() && b.hasDescription;
        });
    }
    for (int i = 0; i < kToDoRows; ++i)
        std::memcpy(list[i].bytes, rows[i].record.bytes, todo_pos::kEdited);
}

}  // namespace organiser
