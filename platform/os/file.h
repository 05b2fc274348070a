// Data files of the working directory, opened for one operation with
// exclusive access among the suite's programs (an flock on a hidden sidecar
// lock file beside the data file), whole-file replacement through a
// temporary file and rename, directory search, move and delete. The
// temporaries a killed save left behind are removed whenever their file's
// lock is taken and when the folder is listed; they are never listed.
//
// Names are plain file names in the working directory: a name holding a
// "/", a NUL, or that is "." or "..", is refused (a name typed by the user
// can never leave the working directory), and so are the names of the
// hidden lock and temporary files (".<name>.lck", ".<name>.<n>.tmp").
// Names are code page 437 here and UTF-8 on disk. Every failing call returns its
// status and leaves an error text (platform/core/error.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class FileStatus {
    Ok,
    NotFound,      // opened as Existing and there is no such file
    AccessDenied,  // another program of the suite holds it, or no permission
    BadName,       // the name would leave the working directory
    IoError,       // reading, writing, flushing or renaming failed
};

// What tells one version of a file from another: a replacement (a new
// file renamed over it) has another inode, a write in place another
// modification time. A missing file and an empty one are alike.
struct FileStamp {
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};

enum class OpenMode {
    Existing,          // open the file if it exists, else NotFound
    OpenOrCreate,      // open it, creating an empty file when missing
    CreateOrTruncate,  // open it emptied, creating it when missing
};

enum class Access { Read, ReadWrite };

// One open data file. The lock is taken on open (without waiting: a second
// opener, in this program or another, gets AccessDenied) and released by
// close() or the destructor; writes are flushed when the file closes. A
// file without write permission is read-only: opening it for writing (or
// emptying it) gives AccessDenied.
class File {
public:
    File();
    ~File();
    File(File&&) noexcept;
    File& operator=(File&&) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    FileStatus open(std::string_view name, OpenMode mode, Access access);
    bool isOpen() const;
    std::int64_t size() const;       // -1 when not open
    FileStamp stamp() const;         // of the open file; empty when not open
    bool seek(std::int64_t offset);  // from the start of the file
    std::int64_t position() const;
    // Reads up to `length` bytes; returns how many were read (0 at the end,
    // -1 on an error).
    std::int64_t read(void* buffer, std::size_t length);
    bool write(const void* data, std::size_t length);
    bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }
    // Appends at the end, whatever the position.
    bool append(std::string_view bytes);
    bool truncate(std::int64_t length);
    // Replaces the whole file by `contents` as replaceWholeFile does (a
    // temporary beside it, flushed and renamed over it: a crash leaves the
    // old file or the new one, never half of either), keeping the lock.
    // The file stays open on the new contents; should it not open again,
    // it is closed (the new contents are in place).
    FileStatus replaceContents(std::string_view contents);
    // Flushes and releases the file; returns false when the flush failed.
    bool close();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Reads the whole file under its lock. NotFound when it does not exist.
FileStatus readWholeFile(std::string_view name, std::string& contents);

// Replaces the whole file under its lock: writes a temporary file beside it,
// flushes it and renames it over the old one, so a crash never leaves half
// a file. The new file keeps the old one's permissions; a read-only file is
// refused (AccessDenied). A data file that is a symbolic link stays one:
// the file it names is replaced.
FileStatus replaceWholeFile(std::string_view name, std::string_view contents);

bool fileExists(std::string_view name);
// The stamp of a file of the working directory (empty when missing).
FileStamp fileStamp(std::string_view name);
FileStatus deleteFile(std::string_view name);
// Renames `from` to `to`; an existing `to` is never overwritten
// (AccessDenied).
FileStatus moveFile(std::string_view from, std::string_view to);

// Names of the working directory matching `pattern` ("*" and "?"
// wildcards, letters compared without regard to case, "*.*" also matching
// names without a dot), in the order the file system returns them; lock and
// temporary files are never listed, other hidden names (a leading ".") only
// for a pattern that begins with ".", and names the code page cannot spell
// not at all. `withDirectories` also lists matching directories.
std::vector<std::string> findFiles(std::string_view pattern, bool withDirectories = false);

// Whether `name` is a plain name of the working directory (see above).
bool isPlainFileName(std::string_view name);

}  // namespace platform
