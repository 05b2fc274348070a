// The run of the general converter: every old diary ("*.D$$"), to-do
// ("*.$$T") and note-pad ("*.$$N") file of the working directory into the
// current form, with its progress printed.
#pragma once

#include <ostream>

#include "converters/lift/short_records.h"

namespace converters {

// The hour style of the national settings "iTime", "s1159" and "s2359".
HourStyle nationalHourStyle();

int runLift(std::ostream& out, const HourStyle& style);

}  // namespace converters
