// Error texts, self-closing descriptors and the atomic whole-file replace
// shared by the OS services.
#include "platform/os/os_internal.h"

#include "platform/core/cp437.h"
#include "platform/core/error.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::os_internal {

// The C library's text is converted to code page 437, the encoding in which the layer keeps its
// error texts; a null result becomes "unknown error".
std::string systemErrorText(int err)
{
    char buffer[256];
    // The GNU strerror_r returns the text, which may or may not be `buffer`.
    const char* text = strerror_r(err, buffer, sizeof buffer);
    return cp437::fromUtf8(text ? text : "unknown error");
}

// The error number comes in as a value, so a caller can save errno, do its clean-up and still
// report the first failure.
void setErrnoError(std::string_view what, int err)
{
    std::string text(what);
    text += ": ";
    text += systemErrorText(err);
    setLastError(text);
}

FdGuard::~FdGuard() { reset(); }

FdGuard& FdGuard::operator=(FdGuard&& other) noexcept
{
    // The other guard gives up its descriptor before this one takes it, so one descriptor never
    // has two owners; reset closes the one held until now.
    if (this != &other)
        reset(other.release());
    return *this;
}

void FdGuard::reset(int fd)
{
    // A negative number means nothing is held. Passing the number already held would close it and
    // then keep the closed number.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

// The moved-from lock is left with descriptor -1, so its own release does nothing and cannot
// remove the file now held here.
SidecarLock::SidecarLock(SidecarLock&& other) noexcept
    : m_fd(std::move(other.m_fd)), m_path(std::move(other.m_path)), m_removeOnRelease(other.m_removeOnRelease)
{}

SidecarLock& SidecarLock::operator=(SidecarLock&& other) noexcept
{
    if (this != &other) {
        // The lock held so far goes through release, not just through the descriptor's assignment,
        // which would close it but leave its lock file behind.
        release();
        m_fd = std::move(other.m_fd);
        m_path = std::move(other.m_path);
        m_removeOnRelease = other.m_removeOnRelease;
    }
    return *this;
}

SidecarLock::Result SidecarLock::acquire(const std::string& path, bool wait)
{
    // One object holds one lock at most; a lock taken earlier is given up even when the new one
    // then fails.
    release();
    for (int attempt = 0; attempt < 64; ++attempt) {
        // O_NOFOLLOW refuses a symbolic link as the lock file. O_CLOEXEC matters because an flock
        // lasts as long as any copy of the descriptor, so a started program would otherwise keep
        // the lock alive.
        FdGuard fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
        // A lock file this user may not write can still be locked, as flock works on a descriptor
        // opened for reading only.
        if (fd.get() < 0 && errno == EACCES)
            fd.reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        if (fd.get() < 0)
            return Result::Failed;
        int rc;
        do {
            rc = ::flock(fd.get(), LOCK_EX | (wait ? 0 : LOCK_NB));
        } while (rc != 0 && errno == EINTR);
        // EWOULDBLOCK can only come from LOCK_NB, so Busy is a result of calls that do not wait.
        if (rc != 0)
            return errno == EWOULDBLOCK ? Result::Busy : Result::Failed;
        struct stat held {
        }, named{};
        if (::fstat(fd.get(), &held) != 0)
            return Result::Failed;
        // Device and inode together identify a file. Say A holds inode 10 and B has opened it: A
        // unlinks and releases, and C creates inode 11 at the path. B now has a lock on inode 10,
        // sees the mismatch and goes round again.
        if (::stat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            m_fd = std::move(fd);
            m_path = path;
            m_removeOnRelease = !wait;
            return Result::Locked;
        }
        // The previous holder removed this lock file as we took it: the
        // lock is on a file nobody else will see; start again.
    }
    // Each call in the last round succeeded, so errno would say nothing about giving up after 64
    // rounds; Failed promises a meaningful one.
    errno = EAGAIN;
    return Result::Failed;
}

void SidecarLock::release()
{
    if (m_fd.get() < 0)
        return;
    // Removed while still held, so no-one can take a lock on it afterwards
    // believing it is the current one.
    if (m_removeOnRelease)
        ::unlink(m_path.c_str());
    // Closing the descriptor is what drops the lock. A second release then sees -1 and returns at
    // once.
    m_fd.reset();
    m_path.clear();
}

std::vector<std::string> pathFolders()
{
    std::vector<std::string> folders;
    const char* path = std::getenv("PATH");
    if (!path)
        return folders;
    std::string_view rest = path;
    while (true) {
        std::size_t colon = rest.find(':');
        // Without a further colon, substr takes the whole rest. "/usr/bin::bin:/opt" gives
        // "/usr/bin" and "/opt": the empty entry and the relative "bin" are passed over.
        std::string_view entry = rest.substr(0, colon);
        if (!entry.empty() && entry.front() == '/')
            folders.emplace_back(entry);
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    return folders;
}

bool isExecutableFile(const std::string& path)
{
    // stat follows links, so a link to a program counts. The regular-file test is needed because
    // access with X_OK also succeeds for folders that may be searched.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string findOnPath(const std::string& file)
{
    // A name with a slash is a path already and is not searched for. The folders below are never
    // empty, so looking at their last character is valid.
    if (file.empty() || file.find('/') != std::string::npos)
        return {};
    for (const std::string& folder : pathFolders()) {
        std::string candidate = folder + (folder.back() == '/' ? "" : "/") + file;
        if (isExecutableFile(candidate))
            return candidate;
    }
    return {};
}

std::string lockFileName(std::string_view base)
{
    std::string name = ".";
    name += base;
    name += ".lck";
    return name;
}

bool isLayerFileName(std::string_view name)
{
    auto endsWith = [&](std::string_view tail) {
        return name.size() >= tail.size() && name.substr(name.size() - tail.size()) == tail;
    };
    // The length test refuses a bare ".lck" or ".tmp"; ".x.lck" is accepted, which covers the
    // names made by lockFileName and atomicReplace.
    return name.size() > 4 && name.front() == '.' && (endsWith(".lck") || endsWith(".tmp"));
}

bool makeParentFolders(const std::string& file)
{
    // The search starts at 1 to skip the root's slash, and the last part is never made: "/a/b/c"
    // makes "/a" and then "/a/b".
    for (std::size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1)) {
        const std::string folder = file.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

bool atomicReplace(const std::string& folder, const std::string& base, const std::string& target,
                   std::string_view contents, int mode)
{
    // A fresh name, created exclusively (so the usual umask applies).
    std::string temp;
    FdGuard fd;
    // The process number separates programs and the counter separates calls and threads within
    // one; a name that is taken all the same fails with EEXIST and is tried again with a new one.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100 && fd.get() < 0; ++attempt) {
        temp = folder + "/." + base + "." + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) +
               "-" + std::to_string(::random() % 100000) + ".tmp";
        fd.reset(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.get() < 0 && errno != EEXIST)
            break;
    }
    if (fd.get() < 0) {
        setErrnoError(base + " (temporary file)", errno);
        return false;
    }
    auto fail = [&](int err) {
        ::unlink(temp.c_str());
        setErrnoError(base, err);
        return false;
    };
    if (!writeAll(fd.get(), contents.data(), contents.size()))
        return fail(errno);
    // fchmod sets the mode exactly, while the mode given to open is cut by the umask.
    if (mode >= 0 && ::fchmod(fd.get(), static_cast<mode_t>(mode)) != 0)
        return fail(errno);
    // The contents must be on disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (::fsync(fd.get()) != 0)
        return fail(errno);
    // The guard lets go first, so the descriptor is not closed twice even when close reports an
    // error.
    if (::close(fd.release()) != 0)
        return fail(errno);
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return fail(errno);
    // The rename itself must reach the disk too.
    FdGuard dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A failure here is not reported, since the target has already been replaced.
    if (dir.get() >= 0)
        ::fsync(dir.get());
    return true;
}

}  // namespace platform::os_internal
