// The fixed layout of the calculator's client area (207 x 256 pels, origin
// at the bottom left): panels, fields, the five roll lines, the scroll bar
// and the 5 x 5 keypad, and the hit test that turns a click into a key.
#pragma once

#include <array>

namespace calculator::layout {

// A box by its lower-left and upper-right corners, both inclusive.
struct Box {
    int x0, y0, x1, y1;
    constexpr bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

struct TextAt {
    int x, y;  // left edge of the first cell, baseline
};

constexpr int kClientWidth = 207;
constexpr int kClientHeight = 256;

constexpr Box kMemoryFrame{7, 226, 199, 246};
constexpr Box kMemoryFace{8, 229, 196, 245};
constexpr TextAt kMemoryWord{11, 233};
constexpr Box kMemoryField{64, 231, 194, 243};
constexpr TextAt kMemoryValue{65, 233};

constexpr Box kTallyFrame{7, 122, 199, 220};
constexpr Box kTallyFace{8, 125, 196, 219};
constexpr Box kTallyField{11, 128, 174, 216};
// What a scroll of the view repaints: the field above the current line.
constexpr Box kTallyScrollArea{11, 144, 174, 216};
constexpr int kRollX = 13;
constexpr std::array<int, 5> kRollBaselines{203, 189, 175, 161, 147};
constexpr TextAt kCurrentLine{13, 133};

constexpr int kScrollBarId = 480;
constexpr int kScrollBarX = 186;
constexpr int kScrollBarY = 132;
constexpr int kScrollBarWidth = 12;
constexpr int kScrollBarHeight = 89;

constexpr int kKeyPitchX = 39;
constexpr int kKeyPitchY = 22;

constexpr Box keyFrame(int row, int column)
{
    return {7 + kKeyPitchX * column, 95 - kKeyPitchY * row, 43 + kKeyPitchX * column, 115 - kKeyPitchY * row};
}
constexpr Box keyFace(int row, int column)
{
    return {8 + kKeyPitchX * column, 98 - kKeyPitchY * row, 40 + kKeyPitchX * column, 114 - kKeyPitchY * row};
}
constexpr TextAt keyLabel(int row, int column) { return {13 + kKeyPitchX * column, 101 - kKeyPitchY * row}; }

// The key code under client point (x, y): a point on a key face presses
// that key; the gaps between keys and everything else give 0.
int hitTest(int x, int y);

}  // namespace calculator::layout
