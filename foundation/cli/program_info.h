// The two GNU options every program of the suite answers before anything
// else: "--help" (what the command line takes) and "--version". They begin
// with "--", so they never clash with the suite's slash options.
#pragma once

#include <optional>
#include <string_view>

namespace foundation {

// When an argument is "--help" or "--version", prints the answer for
// `program` (its executable name, e.g. "kestrel") to standard output and
// returns the exit status 0; otherwise nothing is printed and the program
// goes on.
std::optional<int> answerInfoOptions(int argc, const char* const* argv, std::string_view program);

// The usage text of `program` ("" for an unknown one).
std::string_view usageText(std::string_view program);

}  // namespace foundation
