// The to-do file: loaded from any bytes over a list, saved, and loaded
// again to the same list; a save is always 50 records of 194 bytes.
#include "fuzz/fuzz_support.h"

#include "organiser/todolist/todo_list.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::enterScratchDirectory();
    fuzz::writeInput("FUZZ.$T$", data, size);
    organiser::ToDoList list;
    organiser::clearToDoList(list);
    if (organiser::loadToDoFile("FUZZ.$T$", list) != organiser::ToDoFileStatus::Ok)
        return 0;
    fuzz::check(organiser::saveToDoFile("SAVED.$T$", list) == organiser::ToDoFileStatus::Ok, "a loaded list saves");
    fuzz::check(fuzz::readFile("SAVED.$T$").size() == 9700, "a to-do file is 9700 bytes");
    organiser::ToDoList again;
    organiser::clearToDoList(again);
    fuzz::check(organiser::loadToDoFile("SAVED.$T$", again) == organiser::ToDoFileStatus::Ok, "a saved list loads");
    fuzz::check(organiser::toDoFileBytes(again) == organiser::toDoFileBytes(list), "a saved list loads the same");
    return 0;
}
