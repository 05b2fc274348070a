// The fixed layout of the mini-base window's client area (496 x 228 pels,
// origin at the bottom left): the card panel with the 8 headings and line
// boxes, the search panel and key list while browsing, the editing area,
// the wait box, the list scroll bar and the five push buttons, and the hit
// tests of clicks on the card lines.
#pragma once

#include <optional>

namespace minibase::layout {

struct Box {
    int x0, y0, x1, y1;  // lower-left and upper-right corners, inclusive
    constexpr bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

struct TextAt {
    int x, y;  // left edge, baseline
};

constexpr int kClientWidth = 496;
constexpr int kClientHeight = 228;
constexpr int kCharWidth = 8;

constexpr Box kCardFrame{6, 30, 330, 220};
constexpr Box kCardFace{8, 34, 326, 218};
constexpr TextAt headingAt(int k) { return {9, 198 - 22 * k}; }
constexpr Box lineBox(int k) { return {78, 194 - 22 * k, 322, 211 - 22 * k}; }
constexpr TextAt lineAt(int k) { return {80, 198 - 22 * k}; }
constexpr int kLineTextX = 80;
constexpr int kHeadingTextX = 9;

constexpr Box kSearchFrame{338, 190, 488, 220};
constexpr Box kSearchFace{340, 194, 484, 218};
constexpr TextAt kSearchLabel{342, 202};
constexpr Box kSearchField{426, 198, 480, 214};
constexpr TextAt kSearchText{428, 202};

constexpr Box kKeyList{338, 30, 472, 188};
constexpr TextAt keyAt(int row) { return {341, 176 - 14 * row}; }
constexpr Box keyHighlight(int row) { return {341, 172 - 14 * row, 469, 186 - 14 * row}; }

constexpr Box kEditArea{338, 30, 490, 220};
constexpr TextAt kEnterUpdateAt{356, 160};
constexpr TextAt kEditKindAt{356, 116};

constexpr Box kWaitFrame{36, 60, 300, 190};
constexpr Box kWaitInner{40, 64, 296, 186};
constexpr TextAt kWaitText{50, 120};
constexpr int kWaitStepX = 162;

constexpr int kListBarId = 470;
constexpr int kListBarX = 478;
constexpr int kListBarY = 36;
constexpr int kListBarWidth = 16;
constexpr int kListBarHeight = 157;

// The push buttons of the bottom row.
struct ButtonPlace {
    int id;
    int x;
    int width;
};
constexpr int kButtonY = 8;
constexpr int kButtonHeight = 22;
constexpr int kAddButton = 471;
constexpr int kEditButton = 472;
constexpr int kDialButton = 496;
constexpr int kNextFileButton = 494;
constexpr int kExitButton = 495;
constexpr ButtonPlace kButtons[] = {
    {kAddButton, 12, 60},       {kEditButton, 93, 60},  {kDialButton, 175, 60},
    {kNextFileButton, 256, 80}, {kExitButton, 390, 60},
};

// A click on the card lines: the line (0-7) and the column, not yet kept
// within the line's last position.
struct LineClick {
    int line;
    int column;
};
constexpr std::optional<LineClick> lineClickAt(int x, int y)
{
    if (x < 78 || x > 322 || y < 40 || y > 211)
        return std::nullopt;
    return LineClick{7 - (y - 40) / 22, (x - 78) / 8};
}

}  // namespace minibase::layout
