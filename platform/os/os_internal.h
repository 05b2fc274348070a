// Small helpers shared by the OS services of the layer (not for programs):
// error texts from errno, descriptors that close themselves, sidecar locks,
// the search of PATH and replacing a file through a temporary one; whole
// reads and writes of a descriptor come from io_retry.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/io_retry.h"

namespace platform::os_internal {

// The system's text for `err`, as code page 437 bytes.
std::string systemErrorText(int err);

// Leaves "<what>: <system text for err>" as the last error.
void setErrnoError(std::string_view what, int err);

// Closes `fd` on destruction unless released.
class FdGuard {
public:
    explicit FdGuard(int fd = -1) : m_fd(fd) {}
    ~FdGuard();
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    FdGuard(FdGuard&& other) noexcept : m_fd(other.release()) {}
    FdGuard& operator=(FdGuard&& other) noexcept;
    int get() const { return m_fd; }
    int release()
    {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset(int fd = -1);

private:
    int m_fd;
};

// An exclusive flock on a sidecar lock file. The lock file is created when
// missing; after taking the lock the holder checks that the path still
// names the file it locked and tries again otherwise. A lock taken without
// waiting removes its file again on release (by the holder only, so the
// check above sees it); a lock that waits keeps its file, since the
// waiters queue on it.
class SidecarLock {
public:
    enum class Result { Locked, Busy, Failed };  // Failed leaves errno

    SidecarLock() = default;
    ~SidecarLock() { release(); }
    SidecarLock(const SidecarLock&) = delete;
    SidecarLock& operator=(const SidecarLock&) = delete;
    SidecarLock(SidecarLock&& other) noexcept;
    SidecarLock& operator=(SidecarLock&& other) noexcept;

    // Takes the lock on `path`; with `wait` false a lock held elsewhere
    // (in this process or another) gives Busy at once.
    Result acquire(const std::string& path, bool wait);
    void release();
    bool held() const { return m_fd.get() >= 0; }

private:
    FdGuard m_fd;
    std::string m_path;
    bool m_removeOnRelease = false;
};

// The absolute folders of PATH (empty and relative entries, which would
// mean the working directory, left out), and the first executable file
// `file` in them; empty when there is none.
std::vector<std::string> pathFolders();
std::string findOnPath(const std::string& file);
bool isExecutableFile(const std::string& path);

// The hidden lock and temporary file names the layer keeps beside a file.
std::string lockFileName(std::string_view base);
bool isLayerFileName(std::string_view name);

// Makes the folders above `file` that are missing (mode 0700); false with
// errno set when one cannot be made.
bool makeParentFolders(const std::string& file);

// Writes `contents` to a fresh hidden temporary file in `folder` (named
// after `base`), flushes it to disk, gives it `mode` (when not negative;
// otherwise the usual mode of a new file) and renames it over `target`,
// then flushes the folder. False with an error text on failure; the
// temporary file never stays behind.
bool atomicReplace(const std::string& folder, const std::string& base, const std::string& target,
                   std::string_view contents, int mode);

}  // namespace platform::os_internal
