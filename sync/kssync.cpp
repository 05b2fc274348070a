// kssync: a Kestrel diary and to-do list kept in step with a CalDAV
// calendar collection.
#include "sync/cli/sync_run.h"

#include <iostream>

int main(int argc, char** argv)
{
    const kssync::ParsedOptions parsed = kssync::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok) {
        std::cerr << "kssync: " << parsed.error << "\nTry 'kssync --help' for more information.\n";
        return 2;
    }
    return kssync::runKssync(parsed.options, std::cout, std::cerr);
}
