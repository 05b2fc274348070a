// The shared record of desktop icon places: read, pruned of programs that
// have ended, changed and written back whole, all under its sidecar lock.
#include "platform/os/icon_places.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

#include "platform/os/os_internal.h"
#include "platform/os/profile.h"

namespace platform::icon_places {
namespace {

// Every public call except recordPath funnels one edit through update, which locks the record,
// reads it into entries, applies the edit and writes the whole list back. An entry is identified
// by process id and icon id together, and an edit that adds one first drops the old entry with the
// same pair, so this program cannot leave duplicates. Entries of ended processes vanish from the
// record at the next update, because the reader skips them and only what it returned is written
// again.
constexpr const char* kRecordName = ".kestrel-icons";
// More icons than any desktop shows: a record grown past it is damaged.
constexpr std::size_t kMaxEntries = 1000;
// A longer record is read only up to this many bytes.
constexpr std::size_t kMaxRecordBytes = 64 * 1024;

struct Entry {
    long pid = 0;
    std::uint32_t id = 0;
    Place place;
};

// Signal 0 delivers nothing and only tests whether the process exists; EPERM means it exists but
// belongs to another user. Zero and negative ids are refused first because kill takes them as
// process groups.
bool alive(long pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // "/home/u/x" gives "/home/u", "/x" gives "/", and a bare "x" gives ".".
    return slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : path.substr(0, slash));
}

// The entries of running programs; lines that do not parse are dropped.
std::vector<Entry> readRecord(const std::string& path)
{
    std::vector<Entry> out;
    // A record that cannot be opened reads as empty, so the first claim starts from no entries.
    // O_NOFOLLOW refuses a record that is a symbolic link.
    os_internal::FdGuard fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0)
        return out;
    std::string text(kMaxRecordBytes, '\0');
    std::size_t got = 0;
    if (!os_internal::readAll(fd.get(), text.data(), text.size(), got))
        return out;
    text.resize(got);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line) && out.size() < kMaxEntries) {
        std::istringstream fields(line);
        Entry e;
        // Read as a signed long so that "-1" is seen as negative and the line dropped; an unsigned
        // read would wrap it to a large valid id.
        long id = -1;
        if (!(fields >> e.pid >> id >> e.place.x >> e.place.y) || id < 0 || id > long(UINT32_MAX))
            continue;
        e.id = std::uint32_t(id);
        if (alive(e.pid))
            out.push_back(e);
    }
    return out;
}

bool writeRecord(const std::string& path, const std::vector<Entry>& entries)
{
    std::string text;
    for (const Entry& e : entries)
        text += std::to_string(e.pid) + ' ' + std::to_string(e.id) + ' ' + std::to_string(e.place.x) + ' ' +
                std::to_string(e.place.y) + '\n';
    return os_internal::atomicReplace(folderOf(path), kRecordName, path, text, 0600);
}

// Runs `change` on the record's entries under its lock and writes them
// back; false when the record cannot be locked.
bool update(const std::function<void(std::vector<Entry>&)>& change)
{
    const std::string path = recordPath();
    if (!os_internal::makeParentFolders(path))
        return false;
    // Held until this function returns, across read, change and write. Otherwise two programs
    // could start from the same list and the later write would lose the other's entry.
    os_internal::SidecarLock lock;
    if (lock.acquire(path, true) != os_internal::SidecarLock::Result::Locked)
        return false;
    std::vector<Entry> entries = readRecord(path);
    change(entries);
    return writeRecord(path, entries);
}

void drop(std::vector<Entry>& entries, long pid, std::uint32_t id)
{
    std::erase_if(entries, [&](const Entry& e) { return e.pid == pid && e.id == id; });
}

}  // namespace

std::string recordPath() { return folderOf(profile::path()) + "/" + kRecordName; }

Place claim(std::uint32_t id, const std::function<Place(const std::vector<Place>& others)>& choose)
{
    const long self = long(::getpid());
    Place chosen;
    bool chose = false;
    const bool recorded = update([&](std::vector<Entry>& entries) {
        std::vector<Place> others;
        // This program's own icons are left out, so `choose` learns nothing of them here.
        for (const Entry& e : entries)
            if (e.pid != self)
                others.push_back(e.place);
        chosen = choose(others);
        chose = true;
        drop(entries, self, id);
        entries.push_back(Entry{self, id, chosen});
    });
    // If update failed before running the edit, no place exists yet and one is chosen without
    // others. If only the write failed, the place already chosen stands, so `choose` runs exactly
    // once either way.
    if (!recorded && !chose)
        chosen = choose({});
    return chosen;
}

void hold(std::uint32_t id, Place place)
{
    const long self = long(::getpid());
    update([&](std::vector<Entry>& entries) {
        drop(entries, self, id);
        entries.push_back(Entry{self, id, place});
    });
}

void release(std::uint32_t id)
{
    const long self = long(::getpid());
    update([&](std::vector<Entry>& entries) { drop(entries, self, id); });
}

}  // namespace platform::icon_places
