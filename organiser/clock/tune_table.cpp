// Duration and pitch tables and the built-in tunes.
#include "organiser/clock/tune_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace organiser {

// Indexed by DurationCode. Codes 1, 3, 5 and 7 are dotted notes, three quarters of the entry
// before them (768 of 1024). The rests must start at index kFirstRestCode, because isNote tells
// them apart by code alone.
const std::array<int, kDurationCodes> kDurationLengths = {
    1024, 768, 512, 384, 256, 192, 128, 96, 64, 32,  // whole note .. thirty-second note
    1024, 512, 256, 128, 64,  32,                    // whole rest .. thirty-second rest
};

// Staff positions G5 (0) down to A2 (20): natural, then flat, then sharp.
const std::array<int, kPitchCodes> kPitchFrequencies = {
    784, 698, 660, 588, 523, 494, 440, 392, 349, 330, 294, 262, 247, 220, 196, 175, 165, 147, 131, 123, 110,
    740, 660, 622, 554, 494, 466, 415, 370, 330, 311, 277, 247, 233, 208, 185, 165, 156, 139, 123, 117, 104,
    830, 740, 698, 622, 554, 523, 466, 415, 370, 349, 311, 277, 262, 233, 208, 185, 175, 156, 139, 131, 117,
};

namespace {

constexpr const char* kDefaultTuneName = "0: Default Tune";
constexpr const char* kUnnamedTuneFormat = "%d: Not_Named";
constexpr NoteSlot kDefaultTuneStart[] = {{4, 20}, {4, 13}, {6, 20}, {6, 13}, {4, 6}};

}  // namespace

void Tune::setName(const std::string& text)
{
    // Clearing all 24 bytes and copying at most 21 keeps the name NUL-terminated and leaves
    // nothing of a longer earlier name.
    std::memset(name, 0, sizeof name);
    std::memcpy(name, text.data(), std::min<std::size_t>(text.size(), kTuneNameLength));
}

void TuneTable::setBuiltIn()
{
    for (int t = 0; t < kTuneCount; ++t) {
        Tune& tune = tunes[t];
        // Resets tempo to 100 and every slot to a rest, so no value from an earlier load survives.
        tune = Tune{};
        char name[32];
        std::snprintf(name, sizeof name, kUnnamedTuneFormat, t);
        tune.setName(t == 0 ? kDefaultTuneName : name);
    }
    for (std::size_t i = 0; i < std::size(kDefaultTuneStart); ++i)
        tunes[0].slots[i] = kDefaultTuneStart[i];
}

std::array<std::string, kTuneCount> TuneTable::names() const
{
    std::array<std::string, kTuneCount> out;
    for (int t = 0; t < kTuneCount; ++t) {
        std::string n = tunes[t].nameText();
        // For an empty or all-blank name the search gives npos, and npos + 1 wraps to 0, so the
        // whole string is erased.
        n.erase(n.find_last_not_of(' ') + 1);
        out[t] = n;
    }
    return out;
}

}  // namespace organiser
