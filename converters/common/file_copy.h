// Reading an old data file and writing its converted form, each under the
// suite's exclusive file access.
#pragma once

#include <string>
#include <string_view>

namespace converters {

enum class OldFile { Read, Missing, Unreadable };

OldFile readOldFile(std::string_view name, std::string& contents);

// Writes the converted file whole. A file of that name that was there
// before is replaced: a longer earlier file never leaves stale records
// behind the converted ones.
bool writeNewFile(std::string_view name, std::string_view contents);

}  // namespace converters
