// Readers and writers of the profile keys (profile_keys.h): the text read
// with its default and buffer limit, the integer scanner the suite's
// readers share, window placements, the printer control strings and page
// lengths, the to-do sort and defaults, and the clock heading.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/settings/profile_keys.h"

namespace foundation {

// --- Plain reads and writes --------------------------------------------------

// The stored text of `key`, or `defaultText` (the key's own default when
// not given) when the key is absent, cut to `limit` - 1 characters (the
// key's own limit when 0).
std::string readProfileText(const ProfileKey& key, std::optional<std::string_view> defaultText = std::nullopt,
                            std::size_t limit = 0);

// Stores a text value; false (with the layer's error text) when the profile
// cannot be written.
bool writeProfileText(const ProfileKey& key, std::string_view value);

// Binary values (`Alarms`): the stored bytes, or nothing when absent.
std::optional<std::vector<std::uint8_t>> readProfileData(const ProfileKey& key);
bool writeProfileData(const ProfileKey& key, const std::vector<std::uint8_t>& bytes);

// Reads decimal integers from `text` in order, each after any blanks, with
// an optional sign, stopping at the first that cannot be read or after
// `maxCount`; returns what was read.
std::vector<int> scanIntegers(std::string_view text, std::size_t maxCount);

// The standard text-to-number reading: a leading number is read (after
// blanks, with a sign); a text that does not begin with one reads as 0.
int leadingNumber(std::string_view text);

// --- WindowPlacement -----------------------------------------------------------

struct WindowPlacement {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    int iconX = -1;  // -1 while never recorded
    int iconY = -1;
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// A stored placement of 10 characters or fewer counts as none saved.
inline constexpr std::size_t kPlacementShortLength = 10;

// Scans up to six integers into x, y, cx, cy, iconX, iconY in that order;
// values not present keep what `placement` held. Returns how many were read.
int scanPlacement(std::string_view text, WindowPlacement& placement);

// "%d %d %d %d %d %d" of the six values.
std::string formatPlacement(const WindowPlacement& placement);

// --- Printing ----------------------------------------------------------------

inline constexpr std::size_t kControlStringBytes = 30;

// One printer control string: up to 30 bytes sent to the printer.
struct PrinterControlString {
    std::array<std::uint8_t, kControlStringBytes> bytes{};
    std::size_t count = 0;
    std::string_view view() const { return {reinterpret_cast<const char*>(bytes.data()), count}; }
};

// Prologue and epilogue for narrow reports (lines shorter than 73
// characters) and for wide ones.
struct PrinterControlStrings {
    PrinterControlString narrowPrologue;  // PrintStr1
    PrinterControlString narrowEpilogue;  // PrintStr2
    PrinterControlString widePrologue;    // PrintStr3
    PrinterControlString wideEpilogue;    // PrintStr4
};

struct PrintSettings {
    int linesNarrow = 60;  // PrtLines
    int linesWide = 60;    // PrtLines2
    PrinterControlStrings control;
};

// Every run of non-blank characters is one byte: its leading digits as a
// number (0 without any), kept as its low byte; at most 30 are taken.
PrinterControlString parseControlString(std::string_view text);

// PrtLines / PrtLines2: one integer, else the default 60.
int parsePageLength(std::string_view text);

// Reads PrtLines, PrtLines2 and PrintStr1..PrintStr4.
PrintSettings readPrintSettings();

// The writers' forms: a page length with "%2d", a control string as its
// byte values separated by single blanks.
std::string formatPageLength(int lines);
std::string formatControlString(const PrinterControlString& control);

// --- Alarms ------------------------------------------------------------------

inline constexpr std::size_t kAlarmsBlockSize = 380;
using AlarmsBlock = std::array<std::uint8_t, kAlarmsBlockSize>;

// The `Alarms` block copied as ten 38-byte records whatever its stored
// length (bytes it does not hold are 0); nothing when the key is absent.
std::optional<AlarmsBlock> readAlarmsBlock();
bool writeAlarmsBlock(const AlarmsBlock& block);

// --- To-do settings ------------------------------------------------------------

// ToDoSort: four characters; a missing fourth is "0" (and any other
// missing one comes from the default "0330").
std::string readToDoSort();
bool writeToDoSort(std::string_view value);

// ToDoDft: three characters (start hour + 33 or blank, start minute + 33,
// tune + 33 or blank), blank-padded.
std::string readToDoDefaults();

// --- ClockHeading ----------------------------------------------------------------

enum class HeadingCode : char {
    FreeText = '1',
    Time = '2',
    DayName = '3',
    Date = '4',
    Nothing = '5',
};

struct HeadingField {
    char code = '5';  // '1'..'5' as stored (other characters are kept as they are)
    int width = 0;    // 0..9 characters the field is cut to
};

struct ClockHeading {
    bool outlineHands = false;  // first character above "9": code + 64
    std::array<HeadingField, 5> fields{};
    std::string freeText;  // characters 11 onward
};

// ClockHed at most 40 characters: five (code, width) pairs, then the free
// text. Missing pairs are "nothing"; a width that is not a digit is 0.
ClockHeading parseClockHeading(std::string_view text);

}  // namespace foundation
