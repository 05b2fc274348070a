// Finding and removing the temporaries that killed saves left behind.
#include "platform/os/temporaries.h"

#include "platform/os/os_internal.h"

#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace platform::os_internal {

namespace {

// Recognises the leftover files of interrupted saves by name alone and deletes them. A folder's
// names go one by one through the pattern check, which yields the name the save was for. One
// removal relies on its caller's lock, the other takes the lock itself for each file.
constexpr std::string_view kTail = ".tmp";

bool digits(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// "<pid>-<n>-<r>", as the atomic replace names its temporaries.
bool isStamp(std::string_view s)
{
    std::size_t a = s.find('-');
    if (a == std::string_view::npos)
        return false;
    std::size_t b = s.find('-', a + 1);
    if (b == std::string_view::npos)
        return false;
    // The third part runs to the end, so a further dash fails the digit check: "1-2-3-4" is no
    // stamp.
    return digits(s.substr(0, a)) && digits(s.substr(a + 1, b - a - 1)) && digits(s.substr(b + 1));
}

template <class Visit>
void eachEntry(const std::string& folder, Visit visit)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    // Names are gathered first, so the visitor can delete files without disturbing the directory
    // scan.
    std::vector<std::string> names;
    while (struct dirent* entry = ::readdir(dir))
        names.emplace_back(entry->d_name);
    ::closedir(dir);
    for (const std::string& name : names)
        visit(name);
}

}  // namespace

std::string temporaryBase(std::string_view entry)
{
    if (entry.size() <= kTail.size() + 2 || entry.front() != '.' || entry.substr(entry.size() - kTail.size()) != kTail)
        return {};
    std::string_view inner = entry.substr(1, entry.size() - 1 - kTail.size());
    // The last dot splits off the stamp, so names may hold dots: ".a.txt.12-3-4.tmp" gives
    // "a.txt".
    std::size_t dot = inner.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || !isStamp(inner.substr(dot + 1)))
        return {};
    return std::string(inner.substr(0, dot));
}

bool isTemporaryOf(std::string_view entry, std::string_view base)
{
    // Ordinary files yield an empty base, so without the first test an empty `base` would match
    // them all.
    return !base.empty() && temporaryBase(entry) == base;
}

void removeTemporariesOf(const std::string& folder, std::string_view base)
{
    eachEntry(folder, [&](const std::string& name) {
        if (isTemporaryOf(name, base))
            ::unlinkat(AT_FDCWD, (folder + "/" + name).c_str(), 0);
    });
}

void removeStaleTemporaries()
{
    eachEntry(".", [](const std::string& name) {
        const std::string base = temporaryBase(name);
        if (base.empty())
            return;
        SidecarLock lock;
        // On any other result the file stays, as a running save may still rename it.
        if (lock.acquire(lockFileName(base), false) == SidecarLock::Result::Locked)
            ::unlink(name.c_str());
    });
}

}  // namespace platform::os_internal
