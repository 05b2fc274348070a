// Old and new files of the converters.
#include "converters/common/file_copy.h"

#include "platform/os/file.h"

namespace converters {

// NotFound from the read also gives Missing, so a file that disappears after the existence check
// is reported as absent; each status besides Ok and NotFound becomes Unreadable.
OldFile readOldFile(std::string_view name, std::string& contents)
{
    if (!platform::fileExists(name))
        return OldFile::Missing;
    switch (platform::readWholeFile(name, contents)) {
    case platform::FileStatus::Ok: return OldFile::Read;
    case platform::FileStatus::NotFound: return OldFile::Missing;
    default: return OldFile::Unreadable;
    }
}

bool writeNewFile(std::string_view name, std::string_view contents)
{
    // Any status but Ok counts as failure.
    return platform::replaceWholeFile(name, contents) == platform::FileStatus::Ok;
}

}  // namespace converters
