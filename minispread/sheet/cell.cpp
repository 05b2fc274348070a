// Filling cells and naming them.
#include "minispread/sheet/cell.h"

#include <algorithm>

namespace minispread {
namespace {

void fill(char* field, std::size_t width, std::string_view text)
{
    std::size_t n = std::min(width, text.size());
    // An empty view may carry a null pointer, which memcpy must never see.
    if (n > 0)
        std::memcpy(field, text.data(), n);
    std::memset(field + n, ' ', width - n);
}

}  // namespace

void Cell::setValue(std::string_view text) { fill(valueText, kValueWidth, text); }
void Cell::setFormula(std::string_view text) { fill(formulaText, kFormulaWidth, text); }

void Grid::clear()
{
    for (auto& column : cells)
        for (Cell& cell : column)
            cell.clear();
}

std::string cellName(int column, int row)
{
    return std::string(1, static_cast<char>('A' + column)) + std::to_string(row + 1);
}

}  // namespace minispread
