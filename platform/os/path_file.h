// Files named by a path on a program's command line (an export written for
// another program, a calendar file to import): not data files of the
// working directory, so no lock is taken and the path may name any folder.
// The suite's own data files always go through file.h.
#pragma once

#include "platform/os/file.h"

#include <string>
#include <string_view>

namespace platform {

// Reads the whole file at `path` (a regular file only).
FileStatus readFileAtPath(const std::string& path, std::string& contents);

// Writes `contents` as the whole file at `path` through a temporary file
// beside it and a rename, so a reader never sees half a file and a failed
// write leaves no file; an existing file keeps its permissions, and a
// read-only one is refused (AccessDenied).
FileStatus writeFileAtPath(const std::string& path, std::string_view contents);

}  // namespace platform
