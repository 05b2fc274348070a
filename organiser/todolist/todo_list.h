// The to-do list: the 194-byte ToDoRecord, the ToDoList of 50 of them, the
// rules of the target date (validation in the national order, "is due"
// through the two-digit year window), and the to-do file of exactly 50
// records (9700 bytes), read whole and replaced whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/settings/national_formats.h"

namespace organiser {

// ToDoRecord positions; they are also the positions of the to-do template.
namespace todo_pos {
inline constexpr int kPriority = 0;  // 2 characters
inline constexpr int kDate = 2;      // 8 characters in the national order
inline constexpr int kDateLength = 8;
inline constexpr int kFirstSeparator = 4;
inline constexpr int kSecondSeparator = 7;
inline constexpr int kDescription = 10;  // 180 characters
inline constexpr int kDescriptionLength = 180;
inline constexpr int kCompletion = 190;  // CompletionFlag
inline constexpr int kBar = 191;         // "|" CR LF
inline constexpr int kEdited = 191;      // positions 0-190 are the editable part
}  // namespace todo_pos

inline constexpr int kToDoRows = 50;
inline constexpr std::string_view kDefaultToDoFileName = "KESTREL.$T$";
inline constexpr int kMsgToDoOpenError = 728;    // "Error Opening ToDo File!"
inline constexpr int kMsgToDoDateInvalid = 730;  // followed by the date picture

struct ToDoRecord {
    static constexpr std::size_t kSize = 194;
    char bytes[kSize];

    ToDoRecord() { clear(); }
    // Positions 0-190 blank, then "|" CR LF.
    void clear();
    // Positions 0-190 blank (the terminator stays).
    void blank() { std::memset(bytes, ' ', todo_pos::kEdited); }

    std::string_view priority() const { return {bytes, 2}; }
    std::string_view date() const { return {bytes + todo_pos::kDate, todo_pos::kDateLength}; }
    std::string_view description() const { return {bytes + todo_pos::kDescription, todo_pos::kDescriptionLength}; }
    char completion() const { return bytes[todo_pos::kCompletion]; }
    bool isCompleted() const { return completion() == 'C'; }
    bool hasDate() const { return bytes[todo_pos::kDate] != ' '; }
    // Positions 0-189 blank: an empty slot.
    bool isEmpty() const;
    bool hasDescription() const;
};
static_assert(sizeof(ToDoRecord) == 194);

using ToDoList = std::array<ToDoRecord, kToDoRows>;
static_assert(sizeof(ToDoList) == 9700);

// A date as year (full, through the window), month and day.
struct ToDoDate {
    int year = 0;
    int month = 0;
    int day = 0;
    auto operator<=>(const ToDoDate&) const = default;
};

// Positions of the year, month and day fields in the national order.
struct DateFieldPositions {
    int year;
    int month;
    int day;
};
DateFieldPositions dateFieldPositions(char dateOrder);

// Validate date: positions 4 and 7 become blank; a blank date passes;
// otherwise the six digit places must hold digits, the month 1-12 and the
// day 1-31 (any year 00-99 is valid: 00-88 are 2000-2088). On success the
// separators are put back. The caller shows message 730 on failure.
bool validateToDoDate(ToDoRecord& record, const foundation::NationalFormats& formats);

// The record's date, when its six digit places hold digits.
bool toDoDate(const ToDoRecord& record, char dateOrder, ToDoDate& out);

// Is due: a date is present and not later than today.
bool isDue(const ToDoRecord& record, char dateOrder, const ToDoDate& today);

// "%02d%s%02d%s%02d" of the date in the national order, two-digit year.
std::string formatToDoDate(const ToDoDate& date, const foundation::NationalFormats& formats);

// The message-730 text tail: the date picture.
std::string toDoDateHint(const foundation::NationalFormats& formats);

// --- The file -----------------------------------------------------------------

enum class ToDoFileStatus { Ok, NotFound, OpenFailed };

// Load: a missing file leaves the list as it is (NotFound); a readable file
// fills as many records as it holds (escapes decoded over positions 0-190
// of each); a file that cannot be read leaves the list unchanged.
ToDoFileStatus loadToDoFile(std::string_view name, ToDoList& list);

// Save: the 50 records, positions 0-190 with graphic escapes, replacing the
// file as a whole (a temporary file renamed over it): always 9700 bytes.
ToDoFileStatus saveToDoFile(std::string_view name, const ToDoList& list);

// The bytes Save writes.
std::string toDoFileBytes(const ToDoList& list);

// Every record cleared (the state at the first opening).
void clearToDoList(ToDoList& list);

}  // namespace organiser
