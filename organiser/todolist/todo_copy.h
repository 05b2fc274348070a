// Copy Current Line to Diary: a dated task becomes a diary entry of its
// date, with the default start time and alarm tune of the ToDoDft setting,
// written into a free or new record of the open diary through the store.
#pragma once

#include <string_view>

#include "foundation/settings/national_formats.h"
#include "organiser/diary/diary_record.h"
#include "organiser/diary/diary_store.h"
#include "organiser/todolist/todo_list.h"

namespace organiser {

enum class CopyToDiaryResult {
    Copied,
    Refused,     // no date or no description: the warning beep
    OpenFailed,  // message 712 was shown by the store
    DiaryFull,   // the caller shows message 715; nothing was written
};

// The diary line of a task: start time, alarm and tune from `toDoDefaults`
// (character 1 start hour + 33 or blank, 2 start minute + 33, 3 tune + 33
// or blank), the time in the national form, description and
// CompletionFlag from the record, the description moved to its first
// non-blank character.
DiaryLine diaryLineOfTask(const ToDoRecord& record, std::string_view toDoDefaults,
                          const foundation::NationalFormats& formats);

// Writes the task into the diary on its date.
CopyToDiaryResult copyTaskToDiary(const ToDoRecord& record, std::string_view toDoDefaults,
                                  const foundation::NationalFormats& formats, DiaryStore& diary,
                                  ToDoDate* copiedDate = nullptr);

}  // namespace organiser
