// Alarms (the warning, note and error beeps) and synchronous tones, played
// through the desktop sound server. Without one a tone is silent but still
// takes its time. The test driver records instead of playing.
#pragma once

#include <functional>

namespace platform {

enum class AlarmKind { Warning, Note, Error };

// Sounds the system alarm of that kind.
void alarm(AlarmKind kind);

// Plays `frequency` Hz for `milliseconds` and returns when it has ended.
// 32767 Hz is a rest: silence of that length.
void tone(int frequency, int milliseconds);

// Connects to the sound server in the background, so that the first tone
// starts as soon as later ones do. Tones work without it.
void prepareTones();

// Replaces the sound output (tests); the previous sink is returned. With a
// sink installed nothing is played and no time passes.
struct SoundSink {
    std::function<void(AlarmKind)> onAlarm;
    std::function<void(int frequency, int milliseconds)> onTone;
};
SoundSink setSoundSink(SoundSink sink);

}  // namespace platform
