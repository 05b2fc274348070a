// The 25 keys of the adding machine: their codes (row x 5 + column + 1 on
// the 5 x 5 keypad), their 3-character labels, which are both the key faces
// and the labels written in front of numbers on the tally roll, and the
// colour group of each face.
#pragma once

#include <array>
#include <string_view>

namespace calculator {

enum class Key : int {
    ChangeSign = 1,
    MemoryRecall = 2,
    MemoryMinus = 3,
    MemoryPlus = 4,
    MemoryClear = 5,
    Percent = 6,
    Digit7 = 7,
    Digit8 = 8,
    Digit9 = 9,
    Divide = 10,
    SquareRoot = 11,
    Digit4 = 12,
    Digit5 = 13,
    Digit6 = 14,
    Multiply = 15,
    ClearEntry = 16,
    Digit1 = 17,
    Digit2 = 18,
    Digit3 = 19,
    Subtract = 20,
    AllClear = 21,
    Digit0 = 22,
    Point = 23,
    Equals = 24,
    Add = 25,
};

enum class KeyGroup { Function, Memory, Numeric };

constexpr int kKeyRows = 5;
constexpr int kKeyColumns = 5;
constexpr int kKeyCount = kKeyRows * kKeyColumns;
constexpr int kLabelLength = 3;

struct KeyInfo {
    char label[kLabelLength + 1];  // code page 437, terminated
    KeyGroup group;
};

// Indexed by key code - 1.
extern const std::array<KeyInfo, kKeyCount> kKeys;

constexpr bool validKeyCode(int code) { return code >= 1 && code <= kKeyCount; }
constexpr int keyCode(int row, int column) { return row * kKeyColumns + column + 1; }
constexpr int keyRow(int code) { return (code - 1) / kKeyColumns; }
constexpr int keyColumn(int code) { return (code - 1) % kKeyColumns; }
constexpr int code(Key k) { return static_cast<int>(k); }

// The label of key `code` (three characters); empty for an invalid code.
std::string_view keyLabel(int code);
KeyGroup keyGroup(int code);

// Whether `code` is a digit or the point, and the character it types (the
// middle of its label).
bool isEntryKey(int code);
char entryCharacter(int code);

// The four operation keys that wait for a second operand.
constexpr bool isOperationKey(int code) { return code == 10 || code == 15 || code == 20 || code == 25; }

}  // namespace calculator
