// What the to-do list tells the diary's windows after writing the diary.
#include "organiser/startup/startup_hooks.h"
#include "organiser/todolist/todo_window.h"

namespace organiser {

void diaryWrittenOn(int /*day*/, int /*month*/, int /*year*/)
{
    MainHooks& h = mainHooks();
    if (h.refreshMonthlySummary)
        h.refreshMonthlySummary();
}

}  // namespace organiser
