// The command line of the main program: StartupOptions and the scan that
// fills them before any window exists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace organiser {

inline constexpr std::string_view kDefaultNoteFile = "KESTREL.$N$";
inline constexpr std::string_view kDefaultToDoFile = "KESTREL.$T$";

// Each option character is a blank when the option was not given, else
// the letter exactly as typed (lower case opens minimised).
struct StartupOptions {
    char calculator = ' ';      // c/C: start KSADDER with calculatorArgument
    char calendar = ' ';        // d/D/e/E: open the calendar (e/E also today's page)
    char notePad = ' ';         // n/N
    char miniBase = ' ';        // m/M: start KSCARDS with miniBaseArgument
    char miniSpread = ' ';      // s/S: start KSLEDGER with miniSpreadArgument
    char toDoList = ' ';        // t/T
    char monthly = ' ';         // f/F: open the monthly summary
    char iconic = ' ';          // i: the clock starts minimised
    bool digitalClock = false;  // /1: the clock-format flag is 1
    std::string calculatorArgument;
    std::string miniBaseArgument;
    std::string miniSpreadArgument;
    std::string noteFile{kDefaultNoteFile};
    std::string toDoFile{kDefaultToDoFile};
};

// Scans the arguments (without the program name) in order; arguments not
// beginning with "/" and unknown letters are ignored, and a later argument
// of a kind overwrites an earlier one.
StartupOptions scanCommandLine(const std::vector<std::string>& arguments);

// The same from main's argc and argv (argument 0 skipped), converting each
// argument from the system's text to code page 437.
StartupOptions scanCommandLine(int argc, char** argv);

}  // namespace organiser
