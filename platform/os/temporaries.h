// Stale temporary files of whole-file saves. A save writes
// ".<name>.<pid>-<n>-<r>.tmp" beside the file while it holds the file's
// lock and renames it over the file; a save killed half-way leaves it
// behind. Whoever holds the lock of <name> knows that no save of it is
// running, so every temporary of <name> is then stale and goes.
#pragma once

#include <string>
#include <string_view>

namespace platform::os_internal {

// Whether `entry` (a name in a folder) is a temporary of a save of `base`.
bool isTemporaryOf(std::string_view entry, std::string_view base);

// The name whose save left the temporary `entry`, or "" when `entry` is
// not a temporary of the suite's pattern.
std::string temporaryBase(std::string_view entry);

// Removes the temporaries of `base` in `folder`. The caller holds the lock
// of `base`.
void removeTemporariesOf(const std::string& folder, std::string_view base);

// Removes every stale temporary of the working directory: those of a name
// whose lock can be taken at once (no save of it is running).
void removeStaleTemporaries();

}  // namespace platform::os_internal
