// Where propagation and duplication plug into the main program: the diary
// page's "Propagate/Delete Lines" and "Duplicate/Delete Lines" commands and
// the calendar's duplication mode.
#pragma once

namespace organiser {

void plugInPropagation();

}  // namespace organiser
