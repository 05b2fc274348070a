// What every fuzz target of the suite's file readers shares: one scratch
// working directory (entered once, with its own profile) where the input is
// written under the name the reader opens, and the check that stops a run
// when an invariant of the suite's files breaks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/os/profile.h"

namespace fuzz {

inline void enterScratchDirectory()
{
    static bool entered = false;
    if (entered)
        return;
    entered = true;
    char pattern[] = "/tmp/kestrel-fuzz-XXXXXX";
    if (!mkdtemp(pattern))
        std::abort();
    std::filesystem::current_path(pattern);
    platform::profile::setPath(std::string(pattern) + "/profile.ini");
    // The scratch directory goes when the process ends normally.
    static struct Remove {
        std::string path;
        ~Remove()
        {
            std::error_code ec;
            std::filesystem::current_path("/", ec);
            std::filesystem::remove_all(path, ec);
        }
    } remove{pattern};
}

// Writes the input as the whole file `name` of the scratch directory.
inline void writeInput(const char* name, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline std::string readFile(const char* name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A broken invariant is a finding: say which and stop.
inline void check(bool ok, const char* what)
{
    if (ok)
        return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

}  // namespace fuzz
