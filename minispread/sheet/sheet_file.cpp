// Writing and reading the two layouts of the sheet file.
#include "minispread/sheet/sheet_file.h"

#include <cstdio>

namespace minispread {
namespace {

// The two numbers of a current header, read as "%d %d" reads them: blanks
// skipped, an optional sign, digits. False when either is missing.
bool scanHeader(std::string_view header, int& first, int& second)
{
    std::size_t p = 0;
    // Both calls share `p`, so the second number is looked for where the first one ended.
    auto number = [&](int& out) {
        while (p < header.size() && (header[p] == ' ' || (header[p] >= '\t' && header[p] <= '\r')))
            ++p;
        bool negative = false;
        if (p < header.size() && (header[p] == '+' || header[p] == '-'))
            negative = header[p++] == '-';
        if (p >= header.size() || header[p] < '0' || header[p] > '9')
            return false;
        long value = 0;
        while (p < header.size() && header[p] >= '0' && header[p] <= '9') {
            // Further digits are skipped once the value reaches a million. It thus stays below ten
            // million and fits an int, and validCell still rejects it.
            if (value < 1000000)
                value = value * 10 + (header[p] - '0');
            ++p;
        }
        out = static_cast<int>(negative ? -value : value);
        return true;
    };
    return number(first) && number(second);
}

}  // namespace

std::string formatSheetFile(const Grid& grid, int lastColumn, int lastRow)
{
    const std::size_t cells = std::size_t(lastColumn + 1) * (lastRow + 1);
    std::string out;
    out.reserve(kHeaderBytes + cells * (kValueRecordBytes + kFormulaRecordBytes));
    char header[16];
    // For indexes of one or two digits this gives 6 characters, which with "|" CR LF make up the 9
    // header bytes: 1 and 2 become " 1  2 |".
    std::snprintf(header, sizeof header, "%2d %2d ", lastColumn, lastRow);
    out += header;
    out += "|\r\n";
    for (int c = 0; c <= lastColumn; ++c)
        for (int r = 0; r <= lastRow; ++r) {
            out += grid.at(c, r).value();
            out += "|\r\n";
        }
    // The formulas need a loop of their own because the file holds all value records before the
    // first formula record.
    for (int c = 0; c <= lastColumn; ++c)
        for (int r = 0; r <= lastRow; ++r) {
            out += grid.at(c, r).formula();
            out += "|\r\n";
        }
    return out;
}

ParsedSheet parseSheetFile(std::string_view bytes, Grid& grid)
{
    ParsedSheet parsed;
    // Both layouts need at least two bytes. The early returns hand back the status ParsedSheet
    // starts with, Damaged.
    if (bytes.size() < 2)
        return parsed;
    std::size_t valueStep = kValueRecordBytes;
    std::size_t formulaStep = kFormulaRecordBytes;
    std::size_t p = 0;
    if (static_cast<unsigned char>(bytes[0]) < 32) {
        // A current header starts with a space or a digit, so a first byte
        // below 32 marks the compact layout.
        parsed.layout = SheetLayout::Compact;
        // The highest valid column index is 25, so every valid compact file has a first byte below
        // 32 and is recognised here.
        parsed.lastColumn = static_cast<unsigned char>(bytes[0]);
        parsed.lastRow = static_cast<unsigned char>(bytes[1]);
        valueStep = kValueWidth;
        formulaStep = kFormulaWidth;
        p = 2;
    } else {
        if (bytes.size() < kHeaderBytes ||
            !scanHeader(bytes.substr(0, kHeaderBytes), parsed.lastColumn, parsed.lastRow))
            return parsed;
        p = kHeaderBytes;
    }
    // This has to come before any record is read, because Grid::at does not check its indexes.
    if (!validCell(parsed.lastColumn, parsed.lastRow)) {
        parsed.lastColumn = parsed.lastRow = 0;
        return parsed;
    }

    parsed.status = ParseStatus::Complete;
    // `p` lives outside the lambda, so the formula pass carries on right behind the last value
    // record.
    auto readTexts = [&](std::size_t step, std::size_t width, bool formulas) {
        for (int c = 0; c <= parsed.lastColumn; ++c)
            for (int r = 0; r <= parsed.lastRow; ++r) {
                // Only the text has to fit, not the separator after it, so a file lacking just its
                // final "|" CR LF still counts as complete. The check also keeps substr from
                // throwing when `p` has moved past the end.
                if (p + width > bytes.size()) {
                    parsed.status = ParseStatus::Short;
                    return;
                }
                std::string_view text = bytes.substr(p, width);
                if (formulas)
                    grid.at(c, r).setFormula(text);
                else
                    grid.at(c, r).setValue(text);
                p += step;
            }
    };
    readTexts(valueStep, kValueWidth, false);
    // When the values ran short, fewer than 8 bytes are left, too few for a formula text of 30.
    if (parsed.status == ParseStatus::Complete)
        readTexts(formulaStep, kFormulaWidth, true);
    return parsed;
}

}  // namespace minispread
