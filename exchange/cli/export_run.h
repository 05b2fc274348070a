// What ksexport does for one command line: reads the named file of the
// suite (never changing it), builds the text of the other format and hands
// it out whole, or imports a calendar into a diary. Messages go to `err`;
// the result is the exit status (0 done, 1 bad input, 2 bad usage).
#pragma once

#include "exchange/cli/options.h"

#include <ostream>

namespace exchange {

int runKsexport(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace exchange
