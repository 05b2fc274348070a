// The fixed layout of the sheet window's client area (494 x 340 pels,
// origin at the bottom left): the top panel with the cell name, value and
// formula fields, the grid panel with the column letters, row numbers and
// the 6 x 10 cell boxes, the two scroll bars, and the hit tests that turn
// a click into a cell or an input-line position.
#pragma once

#include <optional>
#include <string_view>

namespace minispread::layout {

// A box by its lower-left and upper-right corners, both inclusive.
struct Box {
    int x0, y0, x1, y1;
    constexpr bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

struct TextAt {
    int x, y;  // left edge of the first cell, baseline
};

constexpr int kClientWidth = 494;
constexpr int kClientHeight = 340;
constexpr int kCharWidth = 8;

// The view of the sheet: 6 columns by 10 rows.
constexpr int kViewColumns = 6;
constexpr int kViewRows = 10;

constexpr Box kTopFrame{6, 258, 468, 332};
constexpr Box kTopFace{8, 262, 464, 330};
constexpr std::string_view kCellLabel = "Current Cell:";
constexpr std::string_view kValueLabel = "Value  :";
constexpr std::string_view kFormulaLabel = "Formula:";
constexpr TextAt kCellLabelAt{12, 312};
constexpr TextAt kValueLabelAt{52, 292};
constexpr TextAt kFormulaLabelAt{52, 272};

constexpr Box kNameField{118, 308, 146, 324};
constexpr TextAt kNameText{120, 312};
constexpr Box kValueField{118, 288, 186, 304};
constexpr TextAt kValueText{120, 292};
constexpr Box kFormulaField{118, 268, 362, 284};
constexpr TextAt kFormulaText{120, 272};

constexpr Box kGridFrame{6, 22, 468, 254};
constexpr Box kGridFace{8, 26, 464, 252};

constexpr TextAt columnLetter(int k) { return {64 + 72 * k, 236}; }
constexpr TextAt rowNumber(int k) { return {12, 214 - 20 * k}; }
// The box of view column c, view row r; the current cell's highlight is
// the same box (2 left and 4 below its text, 66 right and 14 above it).
constexpr Box cellBox(int c, int r) { return {32 + 72 * c, 210 - 20 * r, 100 + 72 * c, 228 - 20 * r}; }
constexpr TextAt cellText(int c, int r) { return {34 + 72 * c, 214 - 20 * r}; }

// The vertical bar stands against the right edge of the client area, all
// 16 pels of it inside (at x 482 its last 4 pels were cut off).
constexpr int kVertScrollId = 491;
constexpr int kVertScrollWidth = 16;
constexpr int kVertScrollX = kClientWidth - kVertScrollWidth;
constexpr int kVertScrollY = 48;
constexpr int kVertScrollHeight = 192;
constexpr int kHorzScrollId = 492;
constexpr int kHorzScrollX = 61;
constexpr int kHorzScrollY = 6;
constexpr int kHorzScrollWidth = 363;
constexpr int kHorzScrollHeight = 14;

// The view cell under a click, as (view column, view row).
struct ViewCell {
    int column, row;
    friend bool operator==(const ViewCell&, const ViewCell&) = default;
};
std::optional<ViewCell> cellAt(int x, int y);

// A click on one of the two input lines: which one, and the position the
// cursor goes to (not yet limited to the line's last position).
enum class LineHit { Value, Formula };
struct LineClick {
    LineHit line;
    int position;
    friend bool operator==(const LineClick&, const LineClick&) = default;
};
std::optional<LineClick> lineAt(int x, int y);

}  // namespace minispread::layout
