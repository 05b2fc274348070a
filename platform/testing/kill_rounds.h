// Saves killed at random moments, for tests of plain code: a child process
// saves in a loop and is killed with SIGKILL after a random 20-220 ms; the
// test then checks that the file is whole (the old bytes or the new ones)
// and runs the program's code again. Header only, no window system.
//
// The number of rounds comes from KESTREL_KILL_ROUNDS (the stress script
// bench/killed_saves.sh runs 200); without it a test runs its default.
#pragma once

#include <csignal>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace platform::testing {

inline constexpr int kDefaultKillRounds = 20;

inline int killRounds()
{
    const char* text = std::getenv("KESTREL_KILL_ROUNDS");
    const int rounds = text ? std::atoi(text) : 0;
    return rounds > 0 ? rounds : kDefaultKillRounds;
}

// Runs killRounds() rounds: `saveForever` in a child (it never returns by
// itself; the child ends when killed), then `afterKill(round)` in this
// process once the child is gone. Stops at the first failing round.
inline void runKilledSaves(const std::function<void()>& saveForever, const std::function<void(int)>& afterKill)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(20, 220);
    const int rounds = killRounds();
    for (int round = 0; round < rounds; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            saveForever();
            ::_exit(0);
        }
        ::usleep(static_cast<useconds_t>(delayMs(random)) * 1000);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that ended by itself failed before it was killed.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;
        SCOPED_TRACE("round " + std::to_string(round));
        afterKill(round);
        if (::testing::Test::HasFatalFailure() || ::testing::Test::HasNonfatalFailure())
            return;
    }
}

}  // namespace platform::testing
