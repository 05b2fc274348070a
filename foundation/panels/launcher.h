// The launcher: starts another program of the suite by name as an
// independent process; a failure is reported with message 770.
#pragma once

#include <string_view>

namespace foundation {

inline constexpr int kMsgProgramNotFound = 770;

// Starts `name` ("KSADDER") with `argument` (its words, as the started
// program's command line would split them). When it cannot be started, the
// ErrorPanel shows message 770 followed by "<name>.EXE". Returns whether it
// started.
bool launch(std::string_view name, std::string_view argument);

}  // namespace foundation
