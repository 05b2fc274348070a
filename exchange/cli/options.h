// The command line of ksexport, GNU style: options before or after the file,
// "--output=FILE" or "-o FILE", "--" ends the options.
#pragma once

#include <string>
#include <vector>

namespace exchange {

enum class Command { Export, Import, Help, Version };

struct Options {
    Command command = Command::Export;
    std::string input;         // the suite's file to export
    std::string output = "-";  // "-" is standard output
    bool csv = false;          // a card file as CSV instead of vCard
    std::string icsFile;       // --import-ics
    std::string diaryFile;     // --to
};

struct ParsedOptions {
    bool ok = false;
    std::string error;  // the usage fault, for standard error
    Options options;
};

ParsedOptions parseOptions(const std::vector<std::string>& args);

// The text of --help.
const char* usageText();

}  // namespace exchange
