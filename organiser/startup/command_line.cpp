// The command-line scan of the main program.
#include "organiser/startup/command_line.h"

#include "platform/core/cp437.h"

namespace organiser {
namespace {

// "/n:NAME" and "/t:NAME" name a file when the whole argument is longer
// than 3 and shorter than 12 characters and its third is a colon. The name
// is upper-cased as the new-file panels name every file, so "/n:work"
// opens the WORK.$N$ the panel made (file names are case-sensitive here).
void applyFileOverride(std::string_view arg, std::string_view extension, std::string& fileName)
{
    if (arg.size() > 3 && arg.size() < 12 && arg[2] == ':')
        fileName = platform::cp437::toUpper(arg.substr(3)) + std::string(extension);
}

void scanOne(std::string_view arg, StartupOptions& o)
{
    if (arg.size() < 2 || arg[0] != '/')
        return;
    switch (arg[1]) {
    case 'c':
    case 'C':
        if (arg.size() < 3) {
            o.calculator = arg[1];
            o.calculatorArgument = std::string(arg);
        }
        break;
    case 'd':
    case 'D':
    case 'e':
    case 'E': o.calendar = arg[1]; break;
    case 'n':
    case 'N':
        o.notePad = arg[1];
        applyFileOverride(arg, ".$N$", o.noteFile);
        break;
    case 'm':
    case 'M':
        if (arg.size() < 12) {
            o.miniBase = arg[1];
            o.miniBaseArgument = std::string(arg);
        }
        break;
    case 's':
    case 'S':
        if (arg.size() < 12) {
            o.miniSpread = arg[1];
            o.miniSpreadArgument = std::string(arg);
        }
        break;
    case 't':
    case 'T':
        o.toDoList = arg[1];
        applyFileOverride(arg, ".$T$", o.toDoFile);
        break;
    case 'f':
    case 'F': o.monthly = arg[1]; break;
    case 'i': o.iconic = 'i'; break;
    case '1': o.digitalClock = true; break;
    default: break;  // unknown letters are ignored
    }
}

}  // namespace

StartupOptions scanCommandLine(const std::vector<std::string>& arguments)
{
    StartupOptions o;
    for (const std::string& arg : arguments)
        scanOne(arg, o);
    return o;
}

StartupOptions scanCommandLine(int argc, char** argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(platform::cp437::fromUtf8(argv[i] ? argv[i] : ""));
    return scanCommandLine(args);
}

}  // namespace organiser
