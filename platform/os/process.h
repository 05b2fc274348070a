// Starting a companion program of the suite as an independent process.
//
// The program is named as the suite names it ("KSADDER.EXE", "KSCARDS"):
// the name is taken in lower case with a trailing ".EXE" dropped and looked
// for beside the running program first, then along PATH (absolute entries
// only: never in the working directory). No shell is involved, so neither
// the name nor the arguments can change what runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class StartStatus {
    Ok,
    NotFound,     // no such program beside this one or along PATH
    StartFailed,  // found, but the system refused to start it
};

// Starts `program` with `arguments` (code page 437 texts, passed to it as
// UTF-8, one argument each, exactly as given) in the working directory,
// with the inherited environment, in a session of its own; it runs on when
// this program ends. Returns at once; a failure leaves an error text.
StartStatus startProgram(std::string_view program, const std::vector<std::string>& arguments);

// "KSADDER.EXE" -> "ksadder"; empty when the name cannot name a program
// (empty, holding a "/" or a NUL, or beginning with ".").
std::string programFileName(std::string_view program);

// The full path `program` would be started from, or empty.
std::string findProgram(std::string_view program);

// The folder of the running program (from /proc/self/exe). Tests may point
// it elsewhere; an empty folder returns to the real one.
std::string runningProgramFolder();
void setRunningProgramFolder(std::string_view folder);

}  // namespace platform
