// The run of the diary converter: "KESTREL.$$D" into "KESTREL.D$$" in the
// working directory, with its progress printed.
#pragma once

#include <ostream>

namespace converters {

// Returns the program's exit status (0 also when nothing was there to
// convert: the run reports it and ends).
int runShift(std::ostream& out);

}  // namespace converters
