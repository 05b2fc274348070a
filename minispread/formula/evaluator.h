// The formula evaluator: reads a 30-character formula text left to right
// without operator precedence (operators + - * /, "@" area sums, cell
// references A1..Z40, numbers of digits and points, up to 6 nested
// brackets) and gives the 8-character value text of its result, or the
// error that ended it.
#pragma once

#include <string>
#include <string_view>

#include "minispread/sheet/cell.h"
#include "minispread/sheet/reporter.h"

namespace minispread {

constexpr int kMaxBrackets = 6;

enum class EvalStatus {
    Ok,
    NoFormula,   // the text starts with a space: nothing to do, nothing said
    Invalid,     // "Invalid Formula"
    ZeroDivide,  // "Zero Divide!"
    Overflow,    // "Overflow!": a result outside the range of a double
};

struct Evaluation {
    EvalStatus status = EvalStatus::NoFormula;
    double value = 0.0;
    std::string valueText;  // the 8 characters a cell stores, when Ok
};

// Evaluates `formulaText` (its first 30 characters; a shorter text counts
// as padded with spaces) against the value texts of `grid`.
Evaluation evaluateFormula(std::string_view formulaText, const Grid& grid);

// The message box for a failed evaluation of the formula of cell
// (column, row): the error's text, then " at " and the cell name as
// "%c%-2d" ("Zero Divide! at B3 ").
SheetMessage formulaErrorMessage(EvalStatus status, int column, int row);

}  // namespace minispread
