// Playing a tune through the layer's synchronous tones, with a check for
// waiting input before every slot so that an alarm can be silenced within
// one note.
#pragma once

#include "organiser/clock/tune_table.h"

#include <functional>

namespace organiser {

enum class PlayResult { Finished, Interrupted };

// The last slot that plays: the last note, or slot 0 when the tune has
// none (trailing rests are never played).
int lastPlayedSlot(const Tune& tune);

// Length in milliseconds of a slot at the tune's tempo; 0 for a code
// outside the table.
int slotLength(const Tune& tune, const NoteSlot& slot);

// Plays `tune` once and returns when it has ended. `inputWaiting` is asked
// before each slot; when it answers true (a key or a mouse-button or
// character message is waiting) playing stops and Interrupted is returned,
// so that the caller ends the alarm's repetitions.
PlayResult playTune(const Tune& tune, const std::function<bool()>& inputWaiting);

// Tune `number` (0-9) of `table`; nothing is played for another number.
PlayResult playTune(const TuneTable& table, int number, const std::function<bool()>& inputWaiting);

}  // namespace organiser
