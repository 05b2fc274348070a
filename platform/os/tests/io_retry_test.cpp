// The one read and write loop: interrupted calls and short counts go on,
// the end of the data stops a read, a write that moves nothing fails, and
// a real failure stops at once with errno kept.
#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include <unistd.h>

#include "platform/os/io_retry.h"

using namespace platform::os_internal;

namespace {

// One step's answer: a byte count, or -1 with that errno.
struct Step {
    ssize_t result;
    int err = 0;
};

struct LoopCase {
    const char* name;
    Transfer kind;
    std::size_t length;
    std::vector<Step> steps;
    bool ok;
    std::size_t done;
    int err;            // errno after a failure
    std::size_t calls;  // steps taken
};

TEST(TransferAll, RetriesAndStops)
{
    const LoopCase cases[] = {
        {"whole at once", Transfer::Write, 8, {{8}}, true, 8, 0, 1},
        {"short counts go on", Transfer::Write, 8, {{3}, {2}, {3}}, true, 8, 0, 3},
        {"interrupted, then on", Transfer::Read, 8, {{-1, EINTR}, {5}, {-1, EINTR}, {3}}, true, 8, 0, 4},
        {"read ends at the end of the data", Transfer::Read, 8, {{5}, {0}}, true, 5, 0, 2},
        {"write of nothing fails", Transfer::Write, 8, {{5}, {0}}, false, 5, EIO, 2},
        {"failure keeps errno", Transfer::Read, 8, {{4}, {-1, EBADF}}, false, 4, EBADF, 2},
        {"nothing to move", Transfer::Write, 0, {}, true, 0, 0, 0},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t calls = 0;
        std::vector<std::size_t> offsets;
        std::size_t done = 99;
        errno = 0;
        const bool ok = transferAll(c.kind, c.length, done, [&](std::size_t at) -> ssize_t {
            offsets.push_back(at);
            const Step s = calls < c.steps.size() ? c.steps[calls] : Step{-1, ENOSPC};
            ++calls;
            if (s.result < 0)
                errno = s.err;
            return s.result;
        });
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(calls, c.calls);
        if (!c.ok) {
            EXPECT_EQ(errno, c.err);
        }
        // Each step starts where the bytes moved so far end.
        std::size_t expected = 0;
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            EXPECT_EQ(offsets[i], expected) << "step " << i;
            if (c.steps[i].result > 0)
                expected += std::size_t(c.steps[i].result);
        }
    }
}

TEST(TransferAll, PipeRoundTripInPieces)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const char text[] = "the diary index keeps one entry per record";
    ASSERT_TRUE(writeAll(fds[1], text, sizeof text - 1));
    ::close(fds[1]);
    char buffer[128] = {};
    std::size_t done = 0;
    ASSERT_TRUE(readAll(fds[0], buffer, sizeof buffer, done));
    ::close(fds[0]);
    EXPECT_EQ(std::string(buffer, done), std::string(text));
}

}  // namespace
