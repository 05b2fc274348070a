// The grid of the mini-spreadsheet: 26 columns (A-Z) by 40 rows (1-40) of
// cells, each holding a 30-character formula text and an 8-character value
// text, both space-padded single-byte texts that are never terminated.
#pragma once

#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace minispread {

constexpr int kColumns = 26;
constexpr int kRows = 40;
constexpr int kFormulaWidth = 30;
constexpr int kValueWidth = 8;

// One cell. A formula text whose first character is a space means the cell
// has no formula; a value text of spaces is an empty cell.
struct Cell {
    char formulaText[kFormulaWidth];
    char valueText[kValueWidth];

    Cell() { clear(); }
    void clear()
    {
        std::memset(formulaText, ' ', kFormulaWidth);
        std::memset(valueText, ' ', kValueWidth);
    }
    std::string_view formula() const { return {formulaText, kFormulaWidth}; }
    std::string_view value() const { return {valueText, kValueWidth}; }
    bool hasFormula() const { return formulaText[0] != ' '; }
    bool valueBlank() const { return value().find_first_not_of(' ') == std::string_view::npos; }
    bool formulaBlank() const { return formula().find_first_not_of(' ') == std::string_view::npos; }
    // The first 8 (30) bytes of `text`, padded with spaces.
    void setValue(std::string_view text);
    void setFormula(std::string_view text);
};
static_assert(sizeof(Cell) == kFormulaWidth + kValueWidth);

// Cells addressed [column][row], both zero-based.
struct Grid {
    std::array<std::array<Cell, kRows>, kColumns> cells;

    Cell& at(int column, int row) { return cells[column][row]; }
    const Cell& at(int column, int row) const { return cells[column][row]; }
    void clear();
};
static_assert(sizeof(Grid) == kColumns * kRows * sizeof(Cell));

inline bool validCell(int column, int row) { return column >= 0 && column < kColumns && row >= 0 && row < kRows; }

// "B12" for column 1, row 11.
std::string cellName(int column, int row);

}  // namespace minispread
