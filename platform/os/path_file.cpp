// Whole files at command-line paths.
#include "platform/os/path_file.h"

#include "platform/core/error.h"
#include "platform/os/os_internal.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Sets the error text and sorts errno into a status: a missing file, a refusal by permissions or a
// read-only file system, and IoError for the rest.
FileStatus failed(const std::string& path, int error)
{
    setLastError(path + ": " + std::strerror(error));
    if (error == ENOENT)
        return FileStatus::NotFound;
    if (error == EACCES || error == EPERM || error == EROFS)
        return FileStatus::AccessDenied;
    return FileStatus::IoError;
}

}  // namespace

FileStatus readFileAtPath(const std::string& path, std::string& contents)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failed(path, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // st starts zeroed, so after a failed fstat it does not look like a folder and errno from
        // fstat is used.
        const int error = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        return failed(path, error ? error : EINVAL);
    }
    // A failure before this point leaves the caller's string as it was; a read error later leaves
    // the part read so far.
    contents.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Saved first, because close may change errno.
            const int error = errno;
            ::close(fd);
            return failed(path, error);
        }
        if (n == 0)
            break;
        contents.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return FileStatus::Ok;
}

FileStatus writeFileAtPath(const std::string& path, std::string_view contents)
{
    const std::size_t slash = path.rfind('/');
    // The temporary file goes into the target's own folder, as a rename cannot cross file systems.
    // "out.txt" splits into "." and "out.txt", "/out.txt" into "/" and "out.txt", "/a/b" into "/a"
    // and "b".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // A path ending in a slash has an empty last part and names a folder.
    if (base.empty() || base == "." || base == "..")
        return failed(path, EISDIR);
    // Stays -1 for a new file, which then gets the usual mode under the umask.
    int mode = -1;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return failed(path, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        // A file the user made read-only is not replaced behind its back,
        // as the suite's data files are not.
        if ((st.st_mode & 0222) == 0)
            return failed(path, EACCES);
        mode = static_cast<int>(st.st_mode & 07777);
    }
    // atomicReplace has already left the error text, so only the status is added here.
    if (!os_internal::atomicReplace(folder, base, path, contents, mode))
        return FileStatus::IoError;
    return FileStatus::Ok;
}

}  // namespace platform
