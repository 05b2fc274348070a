// ksexport: the suite's diary, to-do, card and sheet files in the formats of
// other calendars, address books and spreadsheets, and calendars into a
// diary.
#include "exchange/cli/export_run.h"

#include <iostream>

int main(int argc, char** argv)
{
    const exchange::ParsedOptions parsed = exchange::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok) {
        std::cerr << "ksexport: " << parsed.error << "\nTry 'ksexport --help' for more information.\n";
        return 2;
    }
    return exchange::runKsexport(parsed.options, std::cout, std::cerr);
}
