// The stored forms of the small defaults panels: the to-do -> diary
// defaults (`ToDoDft`) and the texts of their bars, the dialling texts
// (`DialParm`, `HangParm`), and the check of the printer control strings
// typed in the printer setup.
#pragma once

#include <string>
#include <string_view>

#include "foundation/settings/national_formats.h"

namespace customiser {

// --- To-do -> diary defaults ------------------------------------------------------

inline constexpr int kMaxHourValue = 24;    // 0 Blank, v = hour v - 1
inline constexpr int kMaxMinuteValue = 60;  // 0 Blank, v = minute v - 1
inline constexpr int kMaxTuneValue = 10;    // 0 Blank, v = tune v - 1
inline constexpr std::string_view kBlankValue = "Blank";

struct ToDoDefaults {
    int hour = 0;
    int minute = 0;
    int tune = 0;
    friend bool operator==(const ToDoDefaults&, const ToDoDefaults&) = default;
};

// The three characters minus 32 (a missing one is a blank), each held
// within its bar's range.
ToDoDefaults decodeToDoDefaults(std::string_view stored);
// Each value + 32; a Blank hour gives three blanks, and a set hour with a
// Blank minute stores minute 0 ("!").
std::string encodeToDoDefaults(const ToDoDefaults& values);

// The value statics: "Blank", or the hour in national form (12-hour "%d"
// of 12, 1-11 and the suffix; 24-hour "%02d"), the minute with "%2d", the
// tune with "%d".
std::string hourValueText(int value, const foundation::NationalFormats& national);
std::string minuteValueText(int value);
std::string tuneValueText(int value);

// --- Dialling ----------------------------------------------------------------------

inline constexpr std::size_t kDialTextLength = 19;

// The port 1-4 of a stored `DialParm` (1 for anything else) and its text.
int dialPort(std::string_view dialParm);
std::string dialText(std::string_view dialParm);
// The port digit and the text cut to 19 characters.
std::string encodeDialParm(int port, std::string_view text);

// --- Printer setup -------------------------------------------------------------------

inline constexpr int kMsgInvalidCharacter = 310;
inline constexpr int kMsgValueTooLarge = 311;
inline constexpr int kMsgTooManyValues = 312;
inline constexpr std::size_t kControlTextLength = 100;
inline constexpr int kMinPageLength = 20;
inline constexpr int kMaxPageLength = 120;

// Checks one typed control string: digits form numbers, a blank ends one,
// any other character is message 310, a number above 255 message 311, more
// than 30 numbers message 312. Returns the message of the last error found
// in the text, or 0.
int checkControlText(std::string_view text);

}  // namespace customiser
