// Alarms and synchronous tones through the desktop sound server
// (libpulse-simple); a rest or a missing server gives silence of the
// tone's length. A test sink replaces the output.
#include "platform/os/sound.h"


#include <pulse/error.h>
#include <pulse/simple.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kRest = 32767;
constexpr int kLowest = 37;       // the lowest tone there ever was
constexpr int kHighest = 20000;   // above that nobody hears it: a rest
constexpr double kVolume = 0.25;
constexpr std::size_t kFadeSamples = kSampleRate / 400;  // 2.5 ms, against clicks
constexpr std::size_t kPieceSamples = kSampleRate / 20;  // written 50 ms at a time
constexpr auto kRetryAfter = std::chrono::seconds(30);
// Tones closer together than this (a tune) keep one stream.
constexpr auto kCloseAfter = std::chrono::seconds(2);

struct AlarmSound {
    int frequency;
    int milliseconds;
};
// Each alarm is one or two short tones.
struct AlarmShape {
    AlarmKind kind;
    AlarmSound first, second;
};
constexpr AlarmShape kAlarms[] = {
    {AlarmKind::Warning, {880, 120}, {0, 0}},
    {AlarmKind::Note, {1320, 50}, {0, 0}},
    {AlarmKind::Error, {440, 80}, {330, 140}},
};
static_assert(std::size(kAlarms) == 3, "one shape per alarm kind");

std::mutex& soundMutex()
{
    static std::mutex m;
    return m;
}

SoundSink& sinkSlot()
{
    static SoundSink sink;
    return sink;
}

// Sample `i` of a tone of `count` samples, faded in and out.
std::int16_t sample(std::size_t i, std::size_t count, double step)
{
    double envelope = 1.0;
    const std::size_t fromEnd = count - 1 - i;
    if (i < kFadeSamples)
        envelope = double(i) / kFadeSamples;
    else if (fromEnd < kFadeSamples)
        envelope = double(fromEnd) / kFadeSamples;
    return static_cast<std::int16_t>(std::sin(step * double(i)) * envelope * kVolume * 32767.0);
}

// The server connection, opened for the first tone and kept while tones
// follow one another. A stream left open keeps the server's output running
// (its device never rests), so it is closed again once no tone has come
// for a while. All use is under soundMutex().
class Output {
public:
    ~Output()
    {
        {
            std::lock_guard<std::mutex> guard(soundMutex());
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_closer.joinable())
            m_closer.join();
        if (m_stream)
            pa_simple_free(m_stream);
    }

    // Plays `count` samples of the tone; false when there is no server to
    // play them on. The samples are made and written a short piece at a
    // time, so a long tone costs no more memory than a short one.
    bool play(int frequency, std::size_t count)
    {
        if (!connect())
            return false;
        const double step = 2.0 * M_PI * frequency / kSampleRate;
        std::vector<std::int16_t> piece;
        int err = 0;
        for (std::size_t start = 0; start < count; start += kPieceSamples) {
            piece.resize(std::min(kPieceSamples, count - start));
            for (std::size_t i = 0; i < piece.size(); ++i)
                piece[i] = sample(start + i, count, step);
            if (pa_simple_write(m_stream, piece.data(), piece.size() * sizeof(std::int16_t), &err) < 0)
                return lost();
        }
        if (pa_simple_drain(m_stream, &err) < 0)
            return lost();
        m_lastUse = std::chrono::steady_clock::now();
        m_wake.notify_all();
        return true;
    }

private:
    // The server went away: the connection is dropped and made again for
    // a later tone.
    bool lost()
    {
        pa_simple_free(m_stream);
        m_stream = nullptr;
        m_lastFailure = std::chrono::steady_clock::now();
        return false;
    }

    // Closes the stream once no tone has used it for kCloseAfter; sleeps
    // without waking while there is none.
    void closeWhenIdle()
    {
        std::unique_lock<std::mutex> lock(soundMutex());
        while (!m_stop) {
            if (!m_stream) {
                m_wake.wait(lock);
                continue;
            }
            const auto due = m_lastUse + kCloseAfter;
            if (std::chrono::steady_clock::now() >= due) {
                pa_simple_free(m_stream);
                m_stream = nullptr;
                continue;
            }
            m_wake.wait_until(lock, due);
        }
    }

    bool connect()
    {
        if (m_stream)
            return true;
        auto now = std::chrono::steady_clock::now();
        if (m_failed && now - m_lastFailure < kRetryAfter)
            return false;
        pa_sample_spec sampleFormat{};
        sampleFormat.format = PA_SAMPLE_S16NE;
        sampleFormat.rate = kSampleRate;
        sampleFormat.channels = 1;
        // A short buffer keeps the tones of a tune close to their beat.
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.tlength = static_cast<std::uint32_t>(kSampleRate / 20 * sizeof(std::int16_t));
        attr.prebuf = static_cast<std::uint32_t>(-1);
        attr.minreq = static_cast<std::uint32_t>(-1);
        attr.fragsize = static_cast<std::uint32_t>(-1);
        int err = 0;
        m_stream = pa_simple_new(nullptr, "Kestrel", PA_STREAM_PLAYBACK, nullptr, "Alarm", &sampleFormat, nullptr,
                                 &attr, &err);
        m_failed = m_stream == nullptr;
        if (m_failed) {
            m_lastFailure = now;
            return false;
        }
        m_lastUse = now;
        if (!m_closer.joinable())
            m_closer = std::thread([this] { closeWhenIdle(); });
        m_wake.notify_all();
        return true;
    }

    pa_simple* m_stream = nullptr;
    bool m_failed = false;
    bool m_stop = false;
    std::chrono::steady_clock::time_point m_lastFailure;
    std::chrono::steady_clock::time_point m_lastUse;
    std::condition_variable m_wake;
    std::thread m_closer;
};

Output& output()
{
    static Output o;
    return o;
}

void playTone(int frequency, int milliseconds)
{
    if (milliseconds <= 0)
        return;
    const auto start = std::chrono::steady_clock::now();
    const auto length = std::chrono::milliseconds(milliseconds);
    bool audible = frequency != kRest && frequency >= kLowest && frequency <= kHighest;
    if (audible)
        output().play(frequency, static_cast<std::size_t>(kSampleRate) * static_cast<std::size_t>(milliseconds) / 1000);
    // Silence (a rest, no server) still lasts the tone's length.
    auto elapsed = std::chrono::steady_clock::now() - start;
    if (elapsed < length)
        std::this_thread::sleep_for(length - elapsed);
}

}  // namespace

void alarm(AlarmKind kind)
{
    std::unique_lock<std::mutex> lock(soundMutex());
    if (sinkSlot().onAlarm || sinkSlot().onTone) {
        auto onAlarm = sinkSlot().onAlarm;
        lock.unlock();
        if (onAlarm)
            onAlarm(kind);
        return;
    }
    for (const AlarmShape& shape : kAlarms) {
        if (shape.kind != kind)
            continue;
        playTone(shape.first.frequency, shape.first.milliseconds);
        playTone(shape.second.frequency, shape.second.milliseconds);
    }
}

void tone(int frequency, int milliseconds)
{
    std::unique_lock<std::mutex> lock(soundMutex());
    if (sinkSlot().onAlarm || sinkSlot().onTone) {
        auto onTone = sinkSlot().onTone;
        lock.unlock();
        if (onTone)
            onTone(frequency, milliseconds);
        return;
    }
    playTone(frequency, milliseconds);
}

SoundSink setSoundSink(SoundSink sink)
{
    std::lock_guard<std::mutex> guard(soundMutex());
    std::swap(sinkSlot(), sink);
    return sink;
}

}  // namespace platform
