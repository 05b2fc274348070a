// The to-do list report: a boxed table of 87-byte lines under the page
// header "TODO-LIST: " and the file name, the rows from the top down to the
// first empty one, descriptions wrapped in 60-column segments, a new page
// when a task no longer fits on the page (PrtLines2).
#pragma once

#include <string_view>

#include "foundation/print/print_output.h"
#include "organiser/todolist/todo_list.h"
#include "platform/os/clock.h"

namespace organiser {

inline constexpr std::string_view kToDoReportTitle = "TODO-LIST: ";
inline constexpr int kToDoReportWidth = 81;

// Writes the table into an open wide report (the prologue is written, the
// epilogue is the caller's report.end()).
void writeToDoReport(foundation::Report& report, const ToDoList& list, std::string_view fileName,
                     const platform::DateTime& when);

}  // namespace organiser
