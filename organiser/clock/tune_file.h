// The tune file "KESTREL.$$A": ten records of 191 bytes (name, tempo and 20
// note slots, each field ending in "|" CR LF), written by the customiser's
// tune designer and read by the main program at start-up.
#pragma once

#include "organiser/clock/tune_table.h"

#include <functional>
#include <string>
#include <string_view>

namespace organiser {

inline constexpr const char* kTuneFile = "KESTREL.$$A";
inline constexpr int kTuneRecordSize = 191;
inline constexpr int kMsgTuneOpenError = 768;  // "Error Opening Tune File!"

enum class TuneLoadResult { Loaded, Missing, OpenFailed };

// Sets the built-in tunes, then reads the file over them as far as it
// goes: a missing file keeps them silently; a file that cannot be opened
// keeps them and calls `showMessage(768)`; a short or damaged file keeps
// the built-in value of every field it does not hold in full.
TuneLoadResult loadTunes(TuneTable& table, const std::function<void(int stringId)>& showMessage,
                         std::string_view fileName = kTuneFile);

// Reads tune records from `bytes` over `table` (the rules of loadTunes).
void parseTunes(TuneTable& table, std::string_view bytes);

// The 1910 bytes of the file for `table`.
std::string formatTunes(const TuneTable& table);

}  // namespace organiser
