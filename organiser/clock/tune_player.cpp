// The tune player.
#include "organiser/clock/tune_player.h"

#include "platform/os/sound.h"

#include <algorithm>
#include <cstdint>

namespace organiser {

int lastPlayedSlot(const Tune& tune)
{
    for (int i = kTuneSlots - 1; i >= 1; --i)
        if (isNote(tune.slots[i].duration))
            return i;
    return 0;
}

int slotLength(const Tune& tune, const NoteSlot& slot)
{
    if (slot.duration < 0 || slot.duration >= kDurationCodes)
        return 0;
    // A negative tempo from a damaged file plays nothing rather than
    // asking the layer for a negative length.
    const std::int64_t length = std::int64_t{kDurationLengths[slot.duration]} * tune.tempo / 100;
    return static_cast<int>(std::clamp<std::int64_t>(length, 0, INT32_MAX));
}

PlayResult playTune(const Tune& tune, const std::function<bool()>& inputWaiting)
{
    const int last = lastPlayedSlot(tune);
    for (int i = 0; i <= last; ++i) {
        if (inputWaiting && inputWaiting())
            return PlayResult::Interrupted;
        const NoteSlot& slot = tune.slots[i];
        if (slot.duration < 0 || slot.duration >= kDurationCodes)
            continue;  // damaged slot: no length to play
        const int length = slotLength(tune, slot);
        // A note of an unknown pitch is played as a rest of its length.
        const bool sounds = isNote(slot.duration) && slot.pitch >= 0 && slot.pitch < kPitchCodes;
        platform::tone(sounds ? kPitchFrequencies[slot.pitch] : kRestFrequency, length);
    }
    return PlayResult::Finished;
}

PlayResult playTune(const TuneTable& table, int number, const std::function<bool()>& inputWaiting)
{
    if (number < 0 || number >= kTuneCount)
        return PlayResult::Finished;
    return playTune(table.tunes[number], inputWaiting);
}

}  // namespace organiser
