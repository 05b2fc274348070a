// The ten alarm tunes: NoteSlot, Tune and TuneTable, the duration and pitch
// tables and the built-in tunes used when there is no tune file.
#pragma once

#include <array>
#include <string>

namespace organiser {

inline constexpr int kTuneCount = 10;
inline constexpr int kTuneSlots = 20;
inline constexpr int kTuneNameLength = 21;
inline constexpr int kDurationCodes = 16;  // 0-9 notes, 10-15 rests
inline constexpr int kFirstRestCode = 10;
inline constexpr int kPitchCodes = 63;  // 21 natural, 21 flat, 21 sharp
inline constexpr int kRestFrequency = 32767;

// Length of each DurationCode in milliseconds at tempo 100.
extern const std::array<int, kDurationCodes> kDurationLengths;
// Frequency in Hz of each PitchCode.
extern const std::array<int, kPitchCodes> kPitchFrequencies;

struct NoteSlot {
    int duration = kFirstRestCode;  // DurationCode
    int pitch = 6;                  // PitchCode
};

struct Tune {
    char name[24] = {};  // up to 21 characters, NUL-terminated
    int tempo = 100;     // percent of the table lengths
    std::array<NoteSlot, kTuneSlots> slots{};

    std::string nameText() const { return name; }
    void setName(const std::string& text);
};

struct TuneTable {
    std::array<Tune, kTuneCount> tunes;

    TuneTable() { setBuiltIn(); }
    // Tune 0 "0: Default Tune", the others "%d: Not_Named" and silent.
    void setBuiltIn();
    // The ten names, trailing blanks dropped, for list boxes.
    std::array<std::string, kTuneCount> names() const;
};

// Whether a DurationCode sounds (a note rather than a rest).
inline bool isNote(int duration) { return duration >= 0 && duration < kFirstRestCode; }

}  // namespace organiser
