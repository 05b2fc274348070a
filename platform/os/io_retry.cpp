// Whole reads and writes of descriptors through the one retrying loop.
#include "platform/os/io_retry.h"

#include <unistd.h>

namespace platform::os_internal {

// Each function hands transferAll one system call as its step, and the count moved so far advances
// the buffer pointer and shrinks the next request. The read forms pass that count out in `done`
// and return true even when the data ends early, so a short read shows only there. The write forms
// keep the count to themselves.
bool readAll(int fd, void* buffer, std::size_t length, std::size_t& done)
{
    char* p = static_cast<char*>(buffer);
    return transferAll(Transfer::Read, length, done, [&](std::size_t at) { return ::read(fd, p + at, length - at); });
}

bool preadAll(int fd, void* buffer, std::size_t length, std::int64_t offset, std::size_t& done)
{
    char* p = static_cast<char*>(buffer);
    return transferAll(Transfer::Read, length, done, [&](std::size_t at) {
        // With offset 100 and 40 bytes already moved, the next call reads at 140.
        return ::pread(fd, p + at, length - at, static_cast<off_t>(offset) + static_cast<off_t>(at));
    });
}

bool writeAll(int fd, const void* data, std::size_t length)
{
    const char* p = static_cast<const char*>(data);
    std::size_t done = 0;
    return transferAll(Transfer::Write, length, done, [&](std::size_t at) { return ::write(fd, p + at, length - at); });
}

bool pwriteAll(int fd, const void* data, std::size_t length, std::int64_t offset)
{
    const char* p = static_cast<const char*>(data);
    std::size_t done = 0;
    return transferAll(Transfer::Write, length, done, [&](std::size_t at) {
        return ::pwrite(fd, p + at, length - at, static_cast<off_t>(offset) + static_cast<off_t>(at));
    });
}

}  // namespace platform::os_internal
