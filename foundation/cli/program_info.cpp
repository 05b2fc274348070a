// The usage texts of the suite's programs, in one table, and the answer to
// --help and --version.
#include "foundation/cli/program_info.h"

#include <cstdio>
#include <string>

namespace foundation {

namespace {

// Answers the two information options from one constant table that pairs a program name with its
// usage text. The option scan walks the arguments and, for help, has the lookup find the text by
// exact, case-sensitive name. Both print to standard output and leave ending the program to the
// caller, who receives an exit status or nothing. No state is kept between calls, and the views
// returned point at string literals, so they stay valid for the whole run.
struct Usage {
    std::string_view program;
    std::string_view text;
};

// The lookup takes the first row whose name matches, so a second row with the same name would
// never be reached. Each text ends in a line break, which the manual-page line printed after it
// relies on to leave one blank line between.
constexpr Usage kUsages[] = {
    {"kestrel", "Usage: kestrel [/c|/C] [/d|/D|/e|/E] [/f|/F] [/i] [/1] [/m[:NAME]|/M[:NAME]]\n"
                "               [/n[:NAME]|/N[:NAME]] [/s[:NAME]|/S[:NAME]] [/t[:NAME]|/T[:NAME]]\n"
                "The desktop clock with alarms, calendar, diary, monthly summary, to-do list\n"
                "and note-pad. Works on the files of the folder it is started in.\n"
                "A lower-case letter opens its window minimised, an upper-case one normally:\n"
                "  /c /C   start the calculator (ksadder)\n"
                "  /d /D   open the calendar; /e /E also today's diary page\n"
                "  /f /F   open the monthly summary\n"
                "  /i      start the clock minimised\n"
                "  /1      show the digital clock face\n"
                "  /m /M   start the card file (kscards), :NAME opening NAME.$$F\n"
                "  /n /N   open the note-pad, :NAME opening NAME.$N$\n"
                "  /s /S   start the mini-spreadsheet (ksledger), :NAME opening NAME.$$S\n"
                "  /t /T   open the to-do list, :NAME opening NAME.$T$\n"},
    {"ksadder", "Usage: ksadder [/c|/C]\n"
                "The adding machine with a tally roll. /c starts it minimised.\n"},
    {"kscards", "Usage: kscards [/m|/M][:NAME]\n"
                "The card file. /m starts it minimised; :NAME opens NAME.$$F of the folder\n"
                "it is started in.\n"},
    {"ksledger", "Usage: ksledger [/s|/S][:NAME]\n"
                 "The mini-spreadsheet. /s starts it minimised; :NAME opens NAME.$$S of the\n"
                 "folder it is started in.\n"},
    {"kssundry", "Usage: kssundry\n"
                 "Deletes and renames the suite's files of the folder it is started in, and\n"
                 "views, sorts, searches and prints the diary and to-do archives.\n"},
    {"ksadapt", "Usage: ksadapt\n"
                "The customiser: colours, the clock heading and start-up place, alarm tunes,\n"
                "printer control strings and other defaults of the suite.\n"},
    {"kslift", "Usage: kslift\n"
               "Converts the short-record diary, to-do and note-pad files of the folder it\n"
               "is started in into the current layouts; the old files stay.\n"},
    {"ksshift", "Usage: ksshift\n"
                "Converts the binary diary file KESTREL.$$D of the folder it is started in\n"
                "into the short-record diary KESTREL.D$$; the old file stays.\n"},
};

}  // namespace

std::string_view usageText(std::string_view program)
{
    for (const Usage& u : kUsages)
        if (u.program == program)
            return u.text;
    // An unknown name gives an empty view, not an error; help then prints just the manual-page
    // line and still reports status 0.
    return {};
}

// The first matching argument decides: "--version --help" prints the version and never looks at
// the second. Other arguments are passed over without complaint, wherever they stand.
std::optional<int> answerInfoOptions(int argc, const char* const* argv, std::string_view program)
{
    // Starts at 1 because argument 0 is the program's own name.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help") {
            const std::string_view text = usageText(program);
            std::fwrite(text.data(), 1, text.size(), stdout);
            // A string view need not end in a zero byte, so the length goes along as the
            // precision, which printf expects as an int.
            std::printf("\nSee the manual page %.*s(1).\n", static_cast<int>(program.size()), program.data());
            return 0;
        }
        if (a == "--version") {
            std::printf("%.*s (Kestrel) %s\n", static_cast<int>(program.size()), program.data(), KESTREL_VERSION);
            return 0;
        }
    }
    // Callers must test whether a value is present, not whether it is nonzero: the status given
    // after an answer is 0 too.
    return std::nullopt;
}

}  // namespace foundation
