// Reading the command line of ksexport.
#include "exchange/cli/options.h"

#include "exchange/cli/option_value.h"

namespace exchange {

// Gathers the arguments in one pass from left to right, then checks whether what was gathered fits
// together. Options with a value go through optionValue, which shares the loop index so that it
// can consume the next argument. File names are judged only after the loop, because --import-ics
// may follow them. Help and version return at once, and a usage fault comes back as text in a
// result whose ok is still false.
const char* usageText()
{
    return "Usage: ksexport [OPTION]... FILE\n"
           "  or:  ksexport --import-ics FILE.ics --to DIARY.$D$\n"
           "Writes a Kestrel file in the format other programs read; the file's\n"
           "extension says what it holds:\n"
           "  NAME.$D$  diary       as iCalendar events (RFC 5545)\n"
           "  NAME.$T$  to-do list  as iCalendar tasks\n"
           "  NAME.$$F  card file   as vCard 4.0 (RFC 6350), or CSV with --csv\n"
           "  NAME.$$S  sheet       as CSV of its values (RFC 4180)\n"
           "The Kestrel file is only read, never changed.\n"
           "\n"
           "  -o, --output=FILE    write to FILE instead of standard output (\"-\")\n"
           "      --csv            write a card file as CSV\n"
           "      --import-ics=ICS add the events of ICS to the diary named by --to\n"
           "      --to=DIARY       the diary (\".$D$\") --import-ics writes into\n"
           "  -h, --help           show this help and exit\n"
           "  -V, --version        show the version and exit\n"
           "\n"
           "Exit status: 0 done, 1 bad input (a missing or damaged file), 2 bad usage.\n";
}

ParsedOptions parseOptions(const std::vector<std::string>& args)
{
    ParsedOptions p;
    Options& o = p.options;
    std::vector<std::string> operands;
    bool importing = false;
    // Hands back a copy of p with ok still false, so a fault ends the parse in one statement.
    auto fail = [&](std::string why) {
        p.error = std::move(why);
        return p;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Everything after "--" becomes an operand unexamined, so a file whose name begins with a
        // dash can still be named.
        if (a == "--") {
            operands.insert(operands.end(), args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        }
        auto value = [&](std::string_view longName, std::string_view shortName, std::string& into) {
            return optionValue(args, i, longName, shortName, into);
        };
        int r = 0;
        if ((r = value("--output", "-o", o.output)) != 0) {
            if (r < 0)
                return fail("option '" + a + "' needs a file name");
            continue;
        }
        if ((r = value("--import-ics", "", o.icsFile)) != 0) {
            if (r < 0)
                return fail("option '" + a + "' needs a file name");
            importing = true;
            continue;
        }
        if ((r = value("--to", "", o.diaryFile)) != 0) {
            if (r < 0)
                return fail("option '" + a + "' needs a file name");
            continue;
        }
        if (a == "--csv") {
            o.csv = true;
        } else if (a == "-h" || a == "--help") {
            // Returns before the rest of the line is read: "-h --bogus" shows the help, while
            // "--bogus -h" fails on the unknown option.
            o.command = Command::Help;
            p.ok = true;
            return p;
        } else if (a == "-V" || a == "--version") {
            o.command = Command::Version;
            p.ok = true;
            return p;
        } else if (a.size() > 1 && a[0] == '-') {
            return fail("unknown option '" + a + "'");
        } else {
            operands.push_back(a);
        }
    }
    // The two modes name their files differently: an import uses only option values and allows no
    // operand, an export needs exactly one operand and refuses --to.
    if (importing) {
        if (!operands.empty())
            return fail("--import-ics takes no other file");
        if (o.diaryFile.empty())
            return fail("--import-ics needs --to DIARY.$D$");
        o.command = Command::Import;
    } else {
        if (!o.diaryFile.empty())
            return fail("--to is only for --import-ics");
        if (operands.size() != 1)
            return fail(operands.empty() ? "no file named" : "more than one file named");
        o.input = operands[0];
    }
    p.ok = true;
    return p;
}

}  // namespace exchange
