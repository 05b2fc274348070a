// The clock source and the sound output: the system clock, a replacement
// source, the test sink, and silence that keeps a tone's length.
#include "platform/os/clock.h"
#include "platform/os/sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

// Checks the clock against the C library and against a replaceable source, and the sound output
// through a recording sink, a private sound server and a server address that leads nowhere. The
// clock source, the sink, TZ and PULSE_SERVER are state of the whole process, so a test that
// changes one puts it back or clears it before the next test runs.
class FixedClock : public ClockSource {
public:
    DateTime now() override { return m_now; }
    std::int64_t milliseconds() override { return m_ms; }
    DateTime m_now;
    std::int64_t m_ms = 0;
};

TEST(Clock, SystemClockGivesLocalTime)
{
    // The clock is read between two library readings, and a field may match either one, so a day
    // or year that turns in between does no harm.
    std::time_t before = std::time(nullptr);
    DateTime d = currentDateTime();
    std::time_t after = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&before, &tm);
    std::tm tmAfter{};
    ::localtime_r(&after, &tmAfter);
    EXPECT_TRUE(d.year == tm.tm_year + 1900 || d.year == tmAfter.tm_year + 1900);
    EXPECT_TRUE(d.month == tm.tm_mon + 1 || d.month == tmAfter.tm_mon + 1);
    EXPECT_TRUE(d.weekday == tm.tm_wday || d.weekday == tmAfter.tm_wday);
    EXPECT_GE(d.hundredths, 0);
    EXPECT_LE(d.hundredths, 99);
    EXPECT_LE(d.second, 59);
    std::int64_t a = monotonicMilliseconds(), b = monotonicMilliseconds();
    EXPECT_LE(a, b);
}

TEST(Clock, ANewTimeZoneIsFollowedAtOnce)
{
    const char* tz = std::getenv("TZ");
    // Copied because setenv may overwrite the string getenv points to; afterwards `tz` only tells
    // whether the variable was set.
    const std::string saved = tz ? tz : "";
    int shift = -1;
    // A pair of readings counts only when both show the same minute; otherwise the hour may have
    // turned between them and the pair is taken again. -1 means no usable pair yet.
    for (int attempt = 0; attempt < 3 && shift < 0; ++attempt) {
        ::setenv("TZ", "UTC0", 1);
        DateTime utc = currentDateTime();
        ::setenv("TZ", "<+05>-5", 1);
        DateTime east = currentDateTime();
        // POSIX writes zones east of Greenwich with a minus, so the second zone is five hours
        // ahead. Adding 24 handles midnight: 22:10 and 03:10 give (3 - 22 + 24) % 24 = 5.
        if (utc.minute == east.minute)
            shift = (east.hour - utc.hour + 24) % 24;
    }
    if (tz)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    EXPECT_EQ(shift, 5);
}

TEST(Clock, ASourceReplacesTheSystemClockUntilRemoved)
{
    // The test keeps its own reference, so it can move the time on while the source is installed.
    auto fake = std::make_shared<FixedClock>();
    fake->m_now.year = 2088;
    fake->m_now.month = 12;
    fake->m_now.day = 31;
    fake->m_ms = 123456;
    auto previous = setClockSource(fake);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(currentDateTime().year, 2088);
    EXPECT_EQ(currentDateTime().day, 31);
    EXPECT_EQ(monotonicMilliseconds(), 123456);
    fake->m_ms += 1000;
    EXPECT_EQ(monotonicMilliseconds(), 124456);
    EXPECT_EQ(setClockSource(nullptr), fake);  // the system clock again
    EXPECT_NE(monotonicMilliseconds(), 124456);
}

TEST(Sound, TheSinkRecordsInsteadOfPlaying)
{
    std::vector<AlarmKind> alarms;
    std::vector<std::pair<int, int>> tones;
    // Both callbacks write to local vectors by reference, so the sink has to be taken out before
    // the test ends.
    setSoundSink({[&](AlarmKind k) { alarms.push_back(k); }, [&](int f, int ms) { tones.emplace_back(f, ms); }});
    auto start = std::chrono::steady_clock::now();
    alarm(AlarmKind::Warning);
    alarm(AlarmKind::Note);
    tone(1000, 5000);
    tone(32767, 5000);
    // Either 5000 ms tone alone would use up this limit if it were really waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));  // no time passes
    // An empty sink leads later tones to the real output again.
    SoundSink previous = setSoundSink({});
    EXPECT_TRUE(previous.onAlarm && previous.onTone);
    EXPECT_EQ(alarms, (std::vector<AlarmKind>{AlarmKind::Warning, AlarmKind::Note}));
    EXPECT_EQ(tones, (std::vector<std::pair<int, int>>{{1000, 5000}, {32767, 5000}}));
}

// Runs `command` through the shell and returns its output.
std::string outputOf(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p))
            out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

TEST(Sound, TheOutputRestsOnceTonesHaveStopped)
{
    // A stream left running keeps the sound server's output busy for good;
    // after the last tone it must let the output rest (the server suspends
    // an idle sink). Needs a sound server to play on.
    if (outputOf("command -v pulseaudio") == "" || outputOf("command -v pactl") == "")
        GTEST_SKIP() << "no sound server here to play on";
    // A writable array, since mkdtemp replaces the X's in place.
    char folder[] = "/tmp/kestrel-sound-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string dir = folder, socket = dir + "/native";
    const std::string server = "unix:" + socket;
    const std::string moduleSocket = "module-native-protocol-unix auth-anonymous=1 socket=" + socket;
    std::vector<std::string> args{"pulseaudio",
                                  "-n",
                                  "--daemonize=no",
                                  "--exit-idle-time=-1",
                                  "--use-pid-file=no",
                                  "-L",
                                  "module-null-sink",
                                  "-L",
                                  "module-suspend-on-idle timeout=1",
                                  "-L",
                                  moduleSocket};
    // The pointers lead into the strings of `args`, which must stay unchanged until the server is
    // spawned; the same holds for `envp` and `env`.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The server keeps its own files in the temporary folder.
    std::vector<std::string> env{"HOME=" + dir, "XDG_RUNTIME_DIR=" + dir, "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    ASSERT_EQ(::posix_spawnp(&pid, "pulseaudio", &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    struct stat st {};
    // Waits up to 100 times 50 ms, five seconds, for the server to create its socket; a tone sent
    // earlier would find no server and be silent.
    for (int i = 0; i < 100 && ::stat(socket.c_str(), &st) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::setenv("PULSE_SERVER", server.c_str(), 1);
    const std::string inputs = "PULSE_SERVER=" + server + " pactl list sink-inputs short";
    const std::string sinks = "PULSE_SERVER=" + server + " pactl list sinks short";

    tone(440, 100);
    // The stream stays open after the tone, so it is still listed once tone() has returned.
    EXPECT_NE(outputOf(inputs), "") << "the tone was not played on the server";
    EXPECT_EQ(outputOf(sinks).find("SUSPENDED"), std::string::npos) << "the output rested while a tone played";
    // The stream is corked two seconds after the last tone and the server suspends an idle sink
    // after one more, which leaves about a second to spare.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    EXPECT_NE(outputOf(sinks).find("SUSPENDED"), std::string::npos) << "the output was kept running";
    // And it plays again from there.
    tone(440, 50);
    // The stream stays uncorked for two seconds after this tone, so the check comes in time.
    EXPECT_EQ(outputOf(sinks).find("SUSPENDED"), std::string::npos) << "the output did not wake for the tone";

    ::unsetenv("PULSE_SERVER");
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    outputOf("rm -rf '" + dir + "'");
}

TEST(Sound, WithoutASoundServerAToneStillTakesItsTime)
{
    ::setenv("PULSE_SERVER", "unix:/nonexistent/kestrel-test-socket", 1);
    struct Case {
        int frequency;
        int milliseconds;
    };
    // One audible tone that finds no server, a rest, a tone below the lowest audible 37 Hz, and
    // two lengths that return at once.
    const Case cases[] = {{440, 150}, {32767, 150}, {20, 100}, {1000, 0}, {1000, -5}};
    for (const Case& c : cases) {
        auto start = std::chrono::steady_clock::now();
        tone(c.frequency, c.milliseconds);
        auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        EXPECT_GE(took.count(), std::max(c.milliseconds, 0)) << c.frequency;
        // The three extra seconds leave room for the failed connection attempt and a busy machine.
        EXPECT_LT(took.count(), std::max(c.milliseconds, 0) + 3000) << c.frequency;
    }
    alarm(AlarmKind::Error);  // silent, and it returns
    ::unsetenv("PULSE_SERVER");
}

TEST(Sound, AVeryLongToneIsPlayedWithoutHoldingItsWholeLength)
{
    // The longest tone a program can ask for must neither crash nor need
    // memory for all of its samples at once; it simply plays on.
    ::setenv("PULSE_SERVER", "unix:/nonexistent/kestrel-test-socket", 1);
    // INT_MAX milliseconds are almost 25 days, so the tone runs in a child that the parent can
    // kill.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // An exception, such as a failed allocation, becomes an exit that the parent notices.
        try {
            tone(440, INT_MAX);
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    int status = 0;
    // With WNOHANG, 0 means the child is still running; had it crashed or returned, its pid would
    // come back.
    EXPECT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the tone ended the program";
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    ::unsetenv("PULSE_SERVER");
}

}  // namespace
