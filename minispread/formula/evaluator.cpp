// The evaluator. One pass over the text: gather a token up to the next
// delimiter (spaces dropped), act on a delimiter when the token is empty,
// otherwise apply the pending operator to the token's value.
#include "minispread/formula/evaluator.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "minispread/sheet/value_text.h"

namespace minispread {
namespace {

// Works out a formula with a running result, one pending operator and a stack that saves both at
// each open bracket. The result starts at 0 with '+' pending, so the first operand is simply added
// and a leading minus needs no case of its own. The operand readers rely on the token gatherer
// having stopped at the next delimiter, because an "@" there changes what the token means. The
// first error ends the loop, and a value is handed out only when there was none. Other cells are
// read as stored value texts, not through their formulas, so nothing recurses.
constexpr char kEndOfText = '\0';
constexpr char kNoOperator = '\x01';  // an operand has just been applied
// The view covers a whole literal, so its data() ends in a null and can serve as a printf format.
constexpr std::string_view kAtCellFormat = " at %c%-2d";

bool isDelimiter(char c) { return c == '+' || c == '-' || c == '*' || c == '/' || c == '@' || c == '(' || c == ')'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return c >= 'A' && c <= 'Z'; }

class Evaluator {
public:
    Evaluator(std::string_view text, const Grid& grid) : m_grid(grid)
    {
        m_text.fill(' ');
        // Text beyond the formula width is dropped, and a shorter text keeps the spaces already
        // filled in.
        for (std::size_t i = 0; i < text.size() && i < m_text.size(); ++i)
            m_text[i] = text[i];
    }

    Evaluation run();

private:
    // Past the last character this gives the end mark, so callers may look at the next delimiter
    // without a range check of their own.
    char at(int position) const { return position < kFormulaWidth ? m_text[position] : kEndOfText; }
    std::string gatherToken();
    bool cellOperand(const std::string& token, double& operand);
    bool numberOperand(const std::string& token, double& operand);
    void apply(double operand);
    double areaSum(int column1, int row1, int column2, int row2) const;

    struct Level {
        double result;
        char pending;
    };

    std::array<char, kFormulaWidth> m_text;
    const Grid& m_grid;
    double m_result = 0.0;
    char m_pending = '+';
    EvalStatus m_error = EvalStatus::Ok;
    std::array<Level, kMaxBrackets> m_stack{};
    int m_depth = 0;
    int m_position = 0;
};

std::string Evaluator::gatherToken()
{
    std::string token;
    // Dropping spaces inside a token makes "1 2" read as 12 and "A 1" as A1. The delimiter itself
    // is left unread for the caller.
    while (m_position < kFormulaWidth && !isDelimiter(m_text[m_position])) {
        if (m_text[m_position] != ' ')
            token += m_text[m_position];
        ++m_position;
    }
    return token;
}

// A reference is a letter and one or two digits naming row 1..40; when "@"
// follows, the letter and one or two digits after it (no spaces there) name
// the opposite corner of an area whose cells are summed.
bool Evaluator::cellOperand(const std::string& token, double& operand)
{
    // The caller has checked that the first character is a capital letter. With at most two digits
    // after it, std::stoi below can neither throw nor overflow.
    if (token.size() < 2 || token.size() > 3 || !isDigit(token[1]) || (token.size() == 3 && !isDigit(token[2])))
        return false;
    int column = token[0] - 'A';
    int row = std::stoi(token.substr(1)) - 1;
    if (row < 0 || row >= kRows)
        return false;
    if (at(m_position) != '@') {
        operand = readNumber(m_grid.at(column, row).value());
        return true;
    }
    int p = m_position + 1;
    // Both the letter and its first digit must fit in the width. The raw text is read here, so a
    // space after "@" fails, unlike spaces within a token.
    if (p + 1 >= kFormulaWidth || !isLetter(m_text[p]) || !isDigit(m_text[p + 1]))
        return false;
    int column2 = m_text[p] - 'A';
    int row2 = m_text[p + 1] - '0';
    p += 2;
    if (p < kFormulaWidth && isDigit(m_text[p]))
        row2 = row2 * 10 + (m_text[p++] - '0');
    // The second row is still counted from 1 here and is lowered by one only in the call below.
    if (row2 < 1 || row2 > kRows)
        return false;
    operand = areaSum(column, row, column2, row2 - 1);
    // Moves past the corner just read. A third digit stays behind and becomes an operand of its
    // own: in A1@B123 the area ends at B12 and the 3 follows with no operator.
    m_position = p;
    return true;
}

double Evaluator::areaSum(int column1, int row1, int column2, int row2) const
{
    // Columns and rows are ordered separately, so any two opposite corners work: B4@D2 covers the
    // same cells as B2@D4.
    if (column1 > column2)
        std::swap(column1, column2);
    if (row1 > row2)
        std::swap(row1, row2);
    double sum = 0.0;
    for (int c = column1; c <= column2; ++c)
        for (int r = row1; r <= row2; ++r)
            sum += readNumber(m_grid.at(c, r).value());
    return sum;
}

bool Evaluator::numberOperand(const std::string& token, double& operand)
{
    // Only a cell reference may start an area, so 5@A1 is refused here.
    if (at(m_position) == '@')
        return false;
    for (char c : token)
        if (!isDigit(c) && c != '.')
            return false;
    // A second point ends the number: 1.5.2 reads as 1.5.
    operand = readNumber(token);
    return true;
}

void Evaluator::apply(double operand)
{
    switch (m_pending) {
    case '+': m_result = operand + m_result; break;
    case '-': m_result = m_result - operand; break;
    case '*': m_result = operand * m_result; break;
    case '/':
        if (operand == 0.0)
            m_error = EvalStatus::ZeroDivide;
        else
            m_result = m_result / operand;
        break;
    default:
        // Two operands with no operator between them.
        m_error = EvalStatus::ZeroDivide;
        break;
    }
    // A product such as 1e300*1e300 gives infinity, which is caught here before it can reach a
    // cell. An error already set is kept.
    if (m_error == EvalStatus::Ok && !std::isfinite(m_result))
        m_error = EvalStatus::Overflow;
    // Until another operator is read, a further operand falls into the default case above.
    m_pending = kNoOperator;
}

Evaluation Evaluator::run()
{
    Evaluation out;
    if (m_text[0] == ' ')
        return out;
    for (;;) {
        std::string token = gatherToken();
        bool haveOperand = false;
        double operand = 0.0;
        if (token.empty()) {
            char c = at(m_position);
            if (c == '(') {
                if (m_depth == kMaxBrackets) {
                    m_error = EvalStatus::Invalid;
                } else {
                    // Saves the outer result and its operator, then starts the bracket like a
                    // fresh formula. In 2+(3*4) the pair {2, '+'} waits while 12 is worked out.
                    m_stack[m_depth++] = {m_result, m_pending};
                    m_result = 0.0;
                    m_pending = '+';
                    ++m_position;
                }
            } else if (c == ')') {
                if (m_depth == 0) {
                    m_error = EvalStatus::Invalid;
                } else {
                    // The inner result must be taken before the saved one overwrites it. It then
                    // goes through apply() with the outer operator: -(2+3) restores 0 and '-',
                    // giving -5.
                    operand = m_result;
                    --m_depth;
                    m_result = m_stack[m_depth].result;
                    m_pending = m_stack[m_depth].pending;
                    ++m_position;
                    haveOperand = true;
                }
            } else {
                // An operator, "@" or the end: consecutive operators leave
                // only the last one pending (2*-3 is 2-3).
                m_pending = c;
                // At the end of the text this step takes the position beyond the width, which
                // stops the loop. A trailing operator therefore has no effect.
                ++m_position;
            }
        } else if (isLetter(token[0])) {
            haveOperand = cellOperand(token, operand);
            if (!haveOperand)
                m_error = EvalStatus::Invalid;
        } else {
            haveOperand = numberOperand(token, operand);
            if (!haveOperand)
                m_error = EvalStatus::Invalid;
        }
        if (haveOperand)
            apply(operand);
        if (m_position >= kFormulaWidth || m_error != EvalStatus::Ok)
            break;
    }
    // A bracket left open is reported when nothing else went wrong first.
    if (m_error == EvalStatus::Ok && m_depth > 0)
        m_error = EvalStatus::Invalid;
    out.status = m_error;
    // On an error the value stays 0 and the text empty, so callers must look at the status first.
    if (m_error == EvalStatus::Ok) {
        out.value = m_result;
        out.valueText = valueTextOf(m_result);
    }
    return out;
}

}  // namespace

Evaluation evaluateFormula(std::string_view formulaText, const Grid& grid)
{
    return Evaluator(formulaText, grid).run();
}

SheetMessage formulaErrorMessage(EvalStatus status, int column, int row)
{
    // Any status other than the two tested below gets the invalid formula text.
    int id = string_id::kInvalidFormula;
    if (status == EvalStatus::ZeroDivide)
        id = string_id::kZeroDivide;
    else if (status == EvalStatus::Overflow)
        id = string_id::kOverflow;
    char where[32];
    // Column and row count from 0, so (1, 2) becomes B3. The row is padded to two places, which
    // leaves a space after a single digit.
    std::snprintf(where, sizeof where, kAtCellFormat.data(), 'A' + column, row + 1);
    return {MessageStyle::FormulaError, id, sheetString(id) + where, sheetString(string_id::kErrorCaption)};
}

}  // namespace minispread
