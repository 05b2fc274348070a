// What the to-do list tells the diary's windows after writing the diary.
#include "organiser/diarymarks/diary_page_commands.h"
#include "organiser/todolist/todo_window.h"

namespace organiser {

void diaryWrittenOn(int day, int month, int year)
{
    showDiaryWrittenOn(day, month, year);
}

}  // namespace organiser
