// Alarms and synchronous tones through the desktop sound server
// (libpulse-simple); a rest or a missing server gives silence of the
// tone's length. A test sink replaces the output.
#include "platform/os/sound.h"


#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <algorithm>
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
constexpr int kLowest = 37;      // the lowest tone there ever was
constexpr int kHighest = 20000;  // above that nobody hears it: a rest
constexpr double kVolume = 0.25;
constexpr std::size_t kFadeSamples = kSampleRate / 400;  // 2.5 ms, against clicks
constexpr std::size_t kPieceSamples = kSampleRate / 20;  // written 50 ms at a time
constexpr auto kRetryAfter = std::chrono::seconds(30);
// Tones closer together than this (a tune) keep the stream running.
constexpr auto kCorkAfter = std::chrono::seconds(2);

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

// The server connection and one playback stream, opened for the first tone
// (or ahead of it, off the main path) and kept while the program runs: a
// stream made afresh is heard only once the server's output has caught up
// with it, which can take a second. Between tones the stream is corked, so
// the server's output may rest while the programs are idle, and uncorked
// for the next tone. All use of the stream is under soundMutex(); the
// server's events run on the connection's own thread.
class Output {
public:
    ~Output()
    {
        {
            std::lock_guard<std::mutex> guard(soundMutex());
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_corker.joinable())
            m_corker.join();
        drop();
    }

    // Hands `count` samples of the tone to the server; false when there is
    // no server to play them on. The samples are made and written a short
    // piece at a time, as the server asks for them, so a long tone costs no
    // more memory than a short one.
    bool play(int frequency, std::size_t count)
    {
        if (!connect())
            return false;
        const double step = 2.0 * M_PI * frequency / kSampleRate;
        std::vector<std::int16_t> piece;
        pa_threaded_mainloop_lock(m_loop);
        bool ok = setCorked(false);
        for (std::size_t start = 0; ok && start < count;) {
            std::size_t room = 0;
            while (ok && (room = pa_stream_writable_size(m_stream) / sizeof(std::int16_t)) == 0) {
                pa_threaded_mainloop_wait(m_loop);
                ok = alive();
            }
            if (!ok || room == std::size_t(-1) / sizeof(std::int16_t))
                break;
            piece.resize(std::min({kPieceSamples, count - start, room}));
            for (std::size_t i = 0; i < piece.size(); ++i)
                piece[i] = sample(start + i, count, step);
            ok = pa_stream_write(m_stream, piece.data(), piece.size() * sizeof(std::int16_t), nullptr, 0,
                                 PA_SEEK_RELATIVE) == 0;
            start += piece.size();
        }
        // Played from now on even when shorter than the server's start-up
        // buffer. The caller waits out the tone's length; the next tone is
        // written behind it, so a tune plays without gaps, and nothing waits
        // for the server's last few milliseconds.
        ok = ok && await(pa_stream_trigger(m_stream, done, this));
        pa_threaded_mainloop_unlock(m_loop);
        if (!ok)
            return lost();
        m_lastUse = std::chrono::steady_clock::now();
        m_idle = false;
        m_wake.notify_all();
        return true;
    }

    // Opens the connection now, so the first tone finds it ready.
    void prepare() { connect(); }

private:
    static void signal(pa_threaded_mainloop* loop) { pa_threaded_mainloop_signal(loop, 0); }
    static void contextChanged(pa_context*, void* self) { signal(static_cast<Output*>(self)->m_loop); }
    static void streamChanged(pa_stream*, void* self) { signal(static_cast<Output*>(self)->m_loop); }
    static void writable(pa_stream*, std::size_t, void* self) { signal(static_cast<Output*>(self)->m_loop); }
    static void done(pa_stream*, int success, void* self)
    {
        auto* o = static_cast<Output*>(self);
        o->m_success = success != 0;
        signal(o->m_loop);
    }

    // Whether the connection and the stream still work (loop locked).
    bool alive() const
    {
        return m_context && m_stream && pa_context_get_state(m_context) == PA_CONTEXT_READY &&
               pa_stream_get_state(m_stream) == PA_STREAM_READY;
    }

    // Waits for a server operation to finish (loop locked); false when it
    // failed or the server went away meanwhile.
    bool await(pa_operation* op)
    {
        if (!op)
            return false;
        m_success = false;
        while (pa_operation_get_state(op) == PA_OPERATION_RUNNING && alive())
            pa_threaded_mainloop_wait(m_loop);
        const bool finished = pa_operation_get_state(op) == PA_OPERATION_DONE;
        pa_operation_unref(op);
        return finished && m_success && alive();
    }

    bool setCorked(bool corked)
    {
        if (!alive())
            return false;
        if (m_corked == corked)
            return true;
        if (!await(pa_stream_cork(m_stream, corked ? 1 : 0, done, this)))
            return false;
        m_corked = corked;
        return true;
    }

    // The server went away: the connection is dropped and made again for
    // a later tone.
    bool lost()
    {
        drop();
        m_lastFailure = std::chrono::steady_clock::now();
        m_failed = true;
        return false;
    }

    void drop()
    {
        if (!m_loop)
            return;
        pa_threaded_mainloop_stop(m_loop);
        if (m_stream) {
            pa_stream_disconnect(m_stream);
            pa_stream_unref(m_stream);
        }
        if (m_context) {
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
        m_context = nullptr;
        m_stream = nullptr;
    }

    // Corks the stream once no tone has used it for kCorkAfter; sleeps
    // without waking while there is nothing to cork.
    void corkWhenIdle()
    {
        std::unique_lock<std::mutex> lock(soundMutex());
        while (!m_stop) {
            if (!m_loop || m_idle) {
                m_wake.wait(lock);
                continue;
            }
            const auto due = m_lastUse + kCorkAfter;
            if (std::chrono::steady_clock::now() >= due) {
                pa_threaded_mainloop_lock(m_loop);
                const bool ok = setCorked(true);
                pa_threaded_mainloop_unlock(m_loop);
                m_idle = true;
                if (!ok)
                    lost();
                continue;
            }
            m_wake.wait_until(lock, due);
        }
    }

    bool connect()
    {
        if (m_loop)
            return true;
        auto now = std::chrono::steady_clock::now();
        if (m_failed && now - m_lastFailure < kRetryAfter)
            return false;
        m_loop = pa_threaded_mainloop_new();
        if (!m_loop)
            return lost();
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Kestrel");
        if (!m_context)
            return lost();
        pa_context_set_state_callback(m_context, contextChanged, this);
        pa_threaded_mainloop_lock(m_loop);
        bool ok = pa_threaded_mainloop_start(m_loop) == 0 &&
                  pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) == 0;
        while (ok) {
            const pa_context_state_t state = pa_context_get_state(m_context);
            if (state == PA_CONTEXT_READY)
                break;
            if (!PA_CONTEXT_IS_GOOD(state))
                ok = false;
            else
                pa_threaded_mainloop_wait(m_loop);
        }
        if (ok)
            ok = openStream();
        pa_threaded_mainloop_unlock(m_loop);
        if (!ok)
            return lost();
        m_failed = false;
        m_corked = true;
        m_idle = true;
        if (!m_corker.joinable())
            m_corker = std::thread([this] { corkWhenIdle(); });
        return true;
    }

    // The playback stream, corked until the first tone (loop locked).
    bool openStream()
    {
        pa_sample_spec sampleFormat{};
        sampleFormat.format = PA_SAMPLE_S16NE;
        sampleFormat.rate = kSampleRate;
        sampleFormat.channels = 1;
        m_stream = pa_stream_new(m_context, "Alarm", &sampleFormat, nullptr);
        if (!m_stream)
            return false;
        pa_stream_set_state_callback(m_stream, streamChanged, this);
        pa_stream_set_write_callback(m_stream, writable, this);
        // A short buffer keeps the tones of a tune close to their beat.
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.tlength = static_cast<std::uint32_t>(kSampleRate / 20 * sizeof(std::int16_t));
        attr.prebuf = static_cast<std::uint32_t>(-1);
        attr.minreq = static_cast<std::uint32_t>(-1);
        attr.fragsize = static_cast<std::uint32_t>(-1);
        const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY |
                                                          PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
        if (pa_stream_connect_playback(m_stream, nullptr, &attr, flags, nullptr, nullptr) != 0)
            return false;
        for (;;) {
            const pa_stream_state_t state = pa_stream_get_state(m_stream);
            if (state == PA_STREAM_READY)
                return true;
            if (!PA_STREAM_IS_GOOD(state))
                return false;
            pa_threaded_mainloop_wait(m_loop);
        }
    }

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    bool m_corked = true;
    bool m_idle = true;
    bool m_success = false;
    bool m_failed = false;
    bool m_stop = false;
    std::chrono::steady_clock::time_point m_lastFailure;
    std::chrono::steady_clock::time_point m_lastUse;
    std::condition_variable m_wake;
    std::thread m_corker;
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

void prepareTones()
{
    // Off the main path: the connection is made while the program starts.
    std::thread([] {
        std::lock_guard<std::mutex> guard(soundMutex());
        if (!sinkSlot().onAlarm && !sinkSlot().onTone)
            output().prepare();
    }).detach();
}

SoundSink setSoundSink(SoundSink sink)
{
    std::lock_guard<std::mutex> guard(soundMutex());
    std::swap(sinkSlot(), sink);
    return sink;
}

}  // namespace platform
