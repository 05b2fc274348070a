// The to-do sort by the ToDoSort setting: up to three keys (priority,
// date, description) applied from the least significant, then optionally
// completed tasks to the end; each key one stable bubble sort of the 50
// rows, priorities and descriptions compared through the national
// collating table, dates by the windowed year.
#pragma once

#include <string_view>

#include "foundation/settings/national_formats.h"
#include "organiser/todolist/todo_list.h"

namespace organiser {

inline constexpr std::string_view kDefaultToDoSort = "0330";

// Sort-field codes of the setting.
inline constexpr char kSortPriority = '0';
inline constexpr char kSortDate = '1';
inline constexpr char kSortDescription = '2';
inline constexpr char kSortNone = '3';

// Sorts `list` by `setting` (four characters; a missing fourth is "0").
void sortToDoList(ToDoList& list, std::string_view setting, const foundation::NationalFormats& formats);

}  // namespace organiser
