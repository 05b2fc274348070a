// How soon a tone is heard after the call, and how long the call keeps the
// program: the layer plays the warning beep after each pause and the time
// until the call returned is printed per round. With --monitor, the sound
// server's output (the monitor of the sink it plays on) is recorded too,
// and the time from the call to the first sample that is no longer silent
// is printed; a recording keeps the sink awake and at a short latency, so
// the rounds without one show what a program alone meets. Run by
// bench/process/tone_bench.sh on a private PulseAudio server with a null
// sink; not a test, nothing fails on its numbers.
//
//   tone_latency [--pause SECONDS] [--rounds N] [--monitor SOURCE]
#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/sound.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRate = 44100;
constexpr std::size_t kChunk = kRate / 20;  // 50 ms of samples a read
constexpr int kThreshold = 300;             // a sample louder than this is sound

double msBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Reads the monitor without pause and notes when the first loud sample
// after `armed` was recorded, allowing for the recording's own latency.
class Listener {
public:
    explicit Listener(const char* monitor)
    {
        pa_sample_spec sample{};
        sample.format = PA_SAMPLE_S16NE;
        sample.rate = kRate;
        sample.channels = 1;
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<std::uint32_t>(-1);
        // Pieces as long as a program's own: a shorter request would hold the
        // server to a shorter latency than the programs have.
        attr.fragsize = static_cast<std::uint32_t>(kChunk * sizeof(std::int16_t));
        int err = 0;
        m_stream = pa_simple_new(nullptr, "Kestrel tone bench", PA_STREAM_RECORD, monitor, "Listener", &sample, nullptr,
                                 &attr, &err);
        if (!m_stream) {
            std::fprintf(stderr, "cannot record %s: %s\n", monitor ? monitor : "(default)", pa_strerror(err));
            return;
        }
        m_thread = std::thread([this] { run(); });
    }
    ~Listener()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_stream)
            pa_simple_free(m_stream);
    }
    bool ok() const { return m_stream != nullptr; }

    void arm(Clock::time_point from)
    {
        m_heard = -1;
        m_from = from;
        m_armed = true;
    }
    // Milliseconds from the armed moment to the first loud sample, or -1.
    double heard() const { return m_heard; }

private:
    void run()
    {
        std::vector<std::int16_t> chunk(kChunk);
        int err = 0;
        while (!m_stop) {
            if (pa_simple_read(m_stream, chunk.data(), chunk.size() * sizeof(std::int16_t), &err) < 0)
                return;
            const Clock::time_point now = Clock::now();
            if (!m_armed)
                continue;
            const pa_usec_t latency = pa_simple_get_latency(m_stream, &err);
            for (std::size_t i = 0; i < chunk.size(); ++i) {
                if (std::abs(int(chunk[i])) < kThreshold)
                    continue;
                // The sample was recorded this long before the read returned.
                const double before = double(chunk.size() - i) * 1000.0 / kRate + double(latency) / 1000.0;
                m_heard = std::max(0.0, msBetween(m_from.load(), now) - before);
                m_armed = false;
                break;
            }
        }
    }

    pa_simple* m_stream = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_armed{false};
    std::atomic<Clock::time_point> m_from{};
    std::atomic<double> m_heard{-1};
};

}  // namespace

int main(int argc, char** argv)
{
    int pause = 10, rounds = 3;
    const char* monitor = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--pause"))
            pause = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--rounds"))
            rounds = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--monitor"))
            monitor = argv[i + 1];
    }
    std::unique_ptr<Listener> listener;
    if (monitor) {
        listener = std::make_unique<Listener>(monitor);
        if (!listener->ok())
            return 1;
    }
    // The program's first tone, as a program gives it soon after it starts.
    platform::tone(440, 30);
    std::printf("%-6s %-10s %-14s %-14s\n", "round", "pause (s)", "heard (ms)", "returned (ms)");
    for (int r = 1; r <= rounds; ++r) {
        std::this_thread::sleep_for(std::chrono::seconds(pause));
        const Clock::time_point start = Clock::now();
        if (listener)
            listener->arm(start);
        platform::alarm(platform::AlarmKind::Warning);  // 880 Hz for 120 ms
        const double returned = msBetween(start, Clock::now());
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const double heard = listener ? listener->heard() : -1;
        if (!listener)
            std::printf("%-6d %-10d %-14s %-14.1f\n", r, pause, "-", returned);
        else if (heard < 0)
            std::printf("%-6d %-10d %-14s %-14.1f\n", r, pause, "not heard", returned);
        else
            std::printf("%-6d %-10d %-14.1f %-14.1f\n", r, pause, heard, returned);
        std::fflush(stdout);
    }
    return 0;
}
