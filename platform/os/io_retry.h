// The one loop behind the OS services' reads and writes of descriptors:
// a transfer goes on after an interrupted call (EINTR) and after a short
// count until every byte has moved. Not for programs.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <sys/types.h>

namespace platform::os_internal {

enum class Transfer { Read, Write };

// Calls `step(done)` (a read or write of the bytes from `done` on, as
// read/write return it) until `length` bytes have moved. A read that
// returns 0 stops at the end of the data; a write that returns 0 fails with
// EIO. False with errno set when a step fails; `done` tells how far it got.
template <typename Step>
bool transferAll(Transfer kind, std::size_t length, std::size_t& done, Step step)
{
    done = 0;
    while (done < length) {
        const ssize_t n = step(done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            if (kind == Transfer::Read)
                return true;
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads up to `length` bytes (fewer only at the end of the data).
bool readAll(int fd, void* buffer, std::size_t length, std::size_t& done);
// Reads at `offset` without moving the file position.
bool preadAll(int fd, void* buffer, std::size_t length, std::int64_t offset, std::size_t& done);
// Writes all `length` bytes; false with errno set when the write failed.
bool writeAll(int fd, const void* data, std::size_t length);
bool pwriteAll(int fd, const void* data, std::size_t length, std::int64_t offset);

}  // namespace platform::os_internal
