// Data files of the working directory: open with a sidecar lock, record
// reads and writes, whole-file read and replace, search, move and delete.
#include "platform/os/file.h"

#include "platform/core/cp437.h"
#include "platform/core/error.h"
#include "platform/os/os_internal.h"
#include "platform/os/temporaries.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

using os_internal::FdGuard;
using os_internal::preadAll;
using os_internal::pwriteAll;
using os_internal::SidecarLock;

namespace {

// File names are code page 437 in the programs and UTF-8 on disk.
std::string diskName(std::string_view name) { return cp437::toUtf8(name); }

std::string shown(std::string_view name) { return std::string(name); }

FileStatus badName(std::string_view name)
{
    setLastError(shown(name) + ": not a plain file name of the working directory");
    return FileStatus::BadName;
}

FileStatus statusFor(std::string_view name, int err)
{
    os_internal::setErrnoError(name, err);
    switch (err) {
    case ENOENT: return FileStatus::NotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
    case EBUSY: return FileStatus::AccessDenied;
    default: return FileStatus::IoError;
    }
}

// A file without any write permission is read-only, whoever asks (as the
// read-only attribute always was, also for the administrator).
bool isReadOnly(const struct stat& st) { return (st.st_mode & 0222) == 0; }

FileStatus readOnly(std::string_view name)
{
    setLastError(shown(name) + ": the file is read-only");
    return FileStatus::AccessDenied;
}

FileStatus inUse(std::string_view name)
{
    setLastError(shown(name) + ": in use by another program");
    return FileStatus::AccessDenied;
}

// Takes the lock of `name` (a disk name) without waiting. Where no lock
// file can be made (a folder the user may only read) a reader goes ahead
// unlocked: nobody can write there either.
FileStatus lockFile(std::string_view name, const std::string& disk, SidecarLock& lock, bool readOnly)
{
    switch (lock.acquire(os_internal::lockFileName(disk), false)) {
    case SidecarLock::Result::Locked: return FileStatus::Ok;
    case SidecarLock::Result::Busy: return inUse(name);
    case SidecarLock::Result::Failed:
        if (readOnly && (errno == EACCES || errno == EROFS || errno == EPERM))
            return FileStatus::Ok;
        return statusFor(shown(name) + " (lock)", errno);
    }
    return FileStatus::IoError;
}

char foldCase(char c) { return static_cast<char>(cp437::toUpper(static_cast<unsigned char>(c))); }

// "*" any run, "?" any one byte; letters without regard to case. "*.*"
// also matches names without a dot, as it always has.
bool matches(std::string_view pattern, std::string_view name)
{
    if (pattern == "*.*")
        pattern = "*";
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || foldCase(pattern[p]) == foldCase(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

}  // namespace

bool isPlainFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    if (name.find('/') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return false;
    return !os_internal::isLayerFileName(diskName(name));
}

struct File::Impl {
    std::string name;  // as the program gave it
    FdGuard fd;
    SidecarLock lock;
    bool writable = false;
    bool written = false;
    std::int64_t position = 0;
};

File::File() = default;
File::~File() { close(); }
File::File(File&&) noexcept = default;
File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        close();
        m_impl = std::move(other.m_impl);
    }
    return *this;
}

FileStatus File::open(std::string_view name, OpenMode mode, Access access)
{
    close();
    if (!isPlainFileName(name))
        return badName(name);
    auto impl = std::make_unique<Impl>();
    impl->name = std::string(name);
    const std::string disk = diskName(name);
    impl->writable = access == Access::ReadWrite || mode == OpenMode::CreateOrTruncate;
    if (FileStatus s = lockFile(name, disk, impl->lock, !impl->writable); s != FileStatus::Ok)
        return s;
    // With the lock ours no save of the file runs: its temporaries are
    // what killed saves left.
    if (impl->lock.held())
        os_internal::removeTemporariesOf(".", disk);

    // O_NONBLOCK so that a named pipe left in the folder cannot hang the open.
    int flags = (impl->writable ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK;
    if (mode != OpenMode::Existing)
        flags |= O_CREAT;
    impl->fd.reset(::open(disk.c_str(), flags, 0666));
    if (impl->fd.get() < 0)
        return statusFor(name, errno);
    struct stat st {};
    if (::fstat(impl->fd.get(), &st) != 0)
        return statusFor(name, errno);
    if (!S_ISREG(st.st_mode)) {
        setLastError(shown(name) + ": not a data file");
        return FileStatus::AccessDenied;
    }
    if (impl->writable && isReadOnly(st))
        return readOnly(name);
    ::fcntl(impl->fd.get(), F_SETFL, ::fcntl(impl->fd.get(), F_GETFL) & ~O_NONBLOCK);
    // Emptied only once the lock is ours.
    if (mode == OpenMode::CreateOrTruncate) {
        if (::ftruncate(impl->fd.get(), 0) != 0)
            return statusFor(name, errno);
        impl->written = true;
    }
    m_impl = std::move(impl);
    return FileStatus::Ok;
}

bool File::isOpen() const { return m_impl != nullptr; }

namespace {

FileStamp stampOf(const struct stat& st)
{
    if (st.st_size == 0)
        return {};
    return {static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace

FileStamp File::stamp() const
{
    struct stat st {};
    if (!m_impl || ::fstat(m_impl->fd.get(), &st) != 0)
        return {};
    return stampOf(st);
}

FileStamp fileStamp(std::string_view name)
{
    struct stat st {};
    if (!isPlainFileName(name) || ::stat(diskName(name).c_str(), &st) != 0)
        return {};
    return stampOf(st);
}

std::int64_t File::size() const
{
    if (!m_impl)
        return -1;
    struct stat st {};
    if (::fstat(m_impl->fd.get(), &st) != 0) {
        os_internal::setErrnoError(m_impl->name, errno);
        return -1;
    }
    return st.st_size;
}

bool File::seek(std::int64_t offset)
{
    if (!m_impl || offset < 0) {
        setLastError("seek: no open file or a negative position");
        return false;
    }
    m_impl->position = offset;
    return true;
}

std::int64_t File::position() const { return m_impl ? m_impl->position : -1; }

std::int64_t File::read(void* buffer, std::size_t length)
{
    if (!m_impl) {
        setLastError("read: no open file");
        return -1;
    }
    std::size_t done = 0;
    if (!preadAll(m_impl->fd.get(), buffer, length, m_impl->position, done)) {
        os_internal::setErrnoError(m_impl->name, errno);
        return -1;
    }
    m_impl->position += static_cast<std::int64_t>(done);
    return static_cast<std::int64_t>(done);
}

bool File::write(const void* data, std::size_t length)
{
    if (!m_impl || !m_impl->writable) {
        setLastError(m_impl ? m_impl->name + ": opened for reading only" : "write: no open file");
        return false;
    }
    if (!pwriteAll(m_impl->fd.get(), data, length, m_impl->position)) {
        os_internal::setErrnoError(m_impl->name, errno);
        return false;
    }
    m_impl->position += static_cast<std::int64_t>(length);
    m_impl->written = true;
    return true;
}

bool File::append(std::string_view bytes)
{
    if (!m_impl) {
        setLastError("append: no open file");
        return false;
    }
    std::int64_t end = size();
    if (end < 0)
        return false;
    m_impl->position = end;
    return write(bytes.data(), bytes.size());
}

bool File::truncate(std::int64_t length)
{
    if (!m_impl || !m_impl->writable || length < 0) {
        setLastError(m_impl ? m_impl->name + ": cannot be cut to that length" : "truncate: no open file");
        return false;
    }
    if (::ftruncate(m_impl->fd.get(), length) != 0) {
        os_internal::setErrnoError(m_impl->name, errno);
        return false;
    }
    m_impl->written = true;
    return true;
}

bool File::close()
{
    if (!m_impl)
        return true;
    bool ok = true;
    if (m_impl->written && ::fdatasync(m_impl->fd.get()) != 0) {
        os_internal::setErrnoError(m_impl->name, errno);
        ok = false;
    }
    if (::close(m_impl->fd.release()) != 0 && ok) {
        os_internal::setErrnoError(m_impl->name, errno);
        ok = false;
    }
    m_impl->lock.release();
    m_impl.reset();
    return ok;
}

FileStatus readWholeFile(std::string_view name, std::string& contents)
{
    contents.clear();
    File file;
    if (FileStatus s = file.open(name, OpenMode::Existing, Access::Read); s != FileStatus::Ok)
        return s;
    char buffer[65536];
    for (;;) {
        std::int64_t n = file.read(buffer, sizeof buffer);
        if (n < 0)
            return FileStatus::IoError;
        if (n == 0)
            break;
        contents.append(buffer, static_cast<std::size_t>(n));
    }
    return FileStatus::Ok;
}

namespace {

// Writes `contents` as the new file `name` (disk name `disk`), whose lock
// the caller holds: a temporary beside it, flushed and renamed over it.
FileStatus replaceLocked(std::string_view name, const std::string& disk, std::string_view contents)
{
    // A data file the user replaced by a link keeps being the link: the file
    // it names is replaced, beside itself.
    std::string target = disk;
    std::string folder = ".";
    std::string base = disk;
    int mode = -1;
    struct stat st {};
    if (::lstat(disk.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            char resolved[PATH_MAX];
            if (::realpath(disk.c_str(), resolved) == nullptr)
                return statusFor(name, errno);
            target = resolved;
            std::size_t slash = target.rfind('/');
            folder = slash == 0 ? "/" : target.substr(0, slash);
            base = target.substr(slash + 1);
            if (::stat(target.c_str(), &st) != 0)
                return statusFor(name, errno);
            // Saves killed half-way left their temporaries beside the target.
            os_internal::removeTemporariesOf(folder, base);
        }
        if (!S_ISREG(st.st_mode)) {
            setLastError(shown(name) + ": not a data file");
            return FileStatus::AccessDenied;
        }
        // The rename would pass over a file the user made read-only.
        if (isReadOnly(st))
            return readOnly(name);
        mode = static_cast<int>(st.st_mode & 07777);
    }
    if (!os_internal::atomicReplace(folder, base, target, contents, mode))
        return FileStatus::IoError;
    return FileStatus::Ok;
}

}  // namespace

FileStatus File::replaceContents(std::string_view contents)
{
    if (!m_impl || !m_impl->writable) {
        setLastError(m_impl ? m_impl->name + ": opened for reading only" : "replace: no open file");
        return m_impl ? FileStatus::AccessDenied : FileStatus::IoError;
    }
    const std::string disk = diskName(m_impl->name);
    if (FileStatus s = replaceLocked(m_impl->name, disk, contents); s != FileStatus::Ok)
        return s;
    // The lock stays ours (it is on the sidecar file); the descriptor moves
    // to the new file.
    FdGuard fd(::open(disk.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        os_internal::setErrnoError(m_impl->name, errno);
        m_impl->fd.reset();
        m_impl->lock.release();
        m_impl.reset();
        return FileStatus::Ok;
    }
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    m_impl->fd = std::move(fd);
    m_impl->written = false;
    return FileStatus::Ok;
}

FileStatus replaceWholeFile(std::string_view name, std::string_view contents)
{
    if (!isPlainFileName(name))
        return badName(name);
    const std::string disk = diskName(name);
    SidecarLock lock;
    if (FileStatus s = lockFile(name, disk, lock, false); s != FileStatus::Ok)
        return s;
    os_internal::removeTemporariesOf(".", disk);
    return replaceLocked(name, disk, contents);
}

bool fileExists(std::string_view name)
{
    if (!isPlainFileName(name))
        return false;
    struct stat st {};
    return ::stat(diskName(name).c_str(), &st) == 0;
}

FileStatus deleteFile(std::string_view name)
{
    if (!isPlainFileName(name))
        return badName(name);
    const std::string disk = diskName(name);
    SidecarLock lock;
    if (FileStatus s = lockFile(name, disk, lock, false); s != FileStatus::Ok)
        return s;
    if (::unlink(disk.c_str()) != 0)
        return statusFor(name, errno);
    return FileStatus::Ok;
}

FileStatus moveFile(std::string_view from, std::string_view to)
{
    if (!isPlainFileName(from))
        return badName(from);
    if (!isPlainFileName(to))
        return badName(to);
    if (from == to)
        return fileExists(from) ? FileStatus::Ok : statusFor(from, ENOENT);
    const std::string diskFrom = diskName(from), diskTo = diskName(to);
    SidecarLock lockFrom, lockTo;
    if (FileStatus s = lockFile(from, diskFrom, lockFrom, false); s != FileStatus::Ok)
        return s;
    if (FileStatus s = lockFile(to, diskTo, lockTo, false); s != FileStatus::Ok)
        return s;
    struct stat st {};
    if (::lstat(diskFrom.c_str(), &st) != 0)
        return statusFor(from, errno);
    // A move never overwrites: an existing name is refused.
    if (::lstat(diskTo.c_str(), &st) == 0) {
        setLastError(shown(to) + ": a file of that name already exists");
        return FileStatus::AccessDenied;
    }
    if (::renameat2(AT_FDCWD, diskFrom.c_str(), AT_FDCWD, diskTo.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST) {
            setLastError(shown(to) + ": a file of that name already exists");
            return FileStatus::AccessDenied;
        }
        // File systems without the no-replace rename: both names are locked
        // and the target was checked above.
        if ((errno != EINVAL && errno != ENOSYS) || ::rename(diskFrom.c_str(), diskTo.c_str()) != 0)
            return statusFor(from, errno);
    }
    return FileStatus::Ok;
}

std::vector<std::string> findFiles(std::string_view pattern, bool withDirectories)
{
    std::vector<std::string> found;
    if (pattern.empty() || pattern.find('/') != std::string_view::npos ||
        pattern.find('\0') != std::string_view::npos) {
        badName(pattern);
        return found;
    }
    // Listing the folder is where a program first meets its files: the
    // temporaries that killed saves left go first.
    os_internal::removeStaleTemporaries();
    DIR* dir = ::opendir(".");
    if (!dir) {
        os_internal::setErrnoError("directory search", errno);
        return found;
    }
    const bool showHidden = pattern.front() == '.';
    while (struct dirent* entry = ::readdir(dir)) {
        std::string_view disk = entry->d_name;
        if (disk == "." || disk == ".." || os_internal::isLayerFileName(disk))
            continue;
        if (disk.front() == '.' && !showHidden)
            continue;
        // A name the code page cannot spell could not be opened again.
        std::string name = cp437::fromUtf8(disk);
        if (cp437::toUtf8(name) != disk || !matches(pattern, name))
            continue;
        struct stat st {};
        if (::stat(entry->d_name, &st) != 0)
            continue;
        if (S_ISREG(st.st_mode) || (withDirectories && S_ISDIR(st.st_mode)))
            found.push_back(std::move(name));
    }
    ::closedir(dir);
    return found;
}

}  // namespace platform
