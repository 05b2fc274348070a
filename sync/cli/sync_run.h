// One run of kssync: the options checked, the password found, the state
// file locked, the collection listed, the diary (and to-do file) synced,
// the state saved and what happened reported.
#pragma once

#include "sync/cli/sync_options.h"

#include <ostream>

namespace kssync {

int runKssync(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace kssync
