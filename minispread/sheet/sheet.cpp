// Entering cells, recalculating, and the sheet file's load and save.
#include "minispread/sheet/sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "minispread/sheet/file_names.h"
#include "minispread/sheet/sheet_file.h"
#include "minispread/sheet/value_text.h"
#include "platform/os/file.h"

namespace minispread {
namespace {

// Changes only the letters a to z, whatever the locale; other bytes pass through as they are.
std::string upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace

std::string sheetTitle(std::string_view fileName) { return sheetString(string_id::kTitle) + " - " + upper(fileName); }

Sheet::Sheet(SheetReporter& reporter) : m_reporter(reporter), m_title(sheetString(string_id::kTitle)) {}

void Sheet::setCurrentCell(int column, int row)
{
    if (!validCell(column, row))
        return;
    m_currentColumn = column;
    m_currentRow = row;
}

// The member is set before the reporter is told, so a reporter that asks for title() during the
// call already gets the new one.
void Sheet::setTitle(std::string title)
{
    m_title = std::move(title);
    m_reporter.titleChanged(m_title);
}

void Sheet::clearSheet()
{
    m_grid.clear();
    m_lastColumn = m_lastRow = 0;
    m_currentColumn = m_currentRow = 0;
    m_sheetModified = false;
    setTitle(sheetString(string_id::kTitle));
}

// Column and row are raised separately, so the used area is a rectangle that can end at a cell
// nobody filled: entries in D8 and F2 make it A1 to F8.
void Sheet::noteEntry(int column, int row)
{
    m_lastColumn = std::max(m_lastColumn, column);
    m_lastRow = std::max(m_lastRow, row);
    m_sheetModified = true;
}

void Sheet::enterValue(int column, int row, std::string_view typed)
{
    if (!validCell(column, row))
        return;
    // The cut comes before the number is read, so "123456789" is taken as 12345678 and stored as
    // "1.23457e".
    typed = typed.substr(0, kValueWidth);
    Cell& cell = m_grid.at(column, row);
    std::size_t first = typed.find_first_not_of(' ');
    std::string text(typed);
    if (first != std::string_view::npos && typed[first] >= '0' && typed[first] <= '9') {
        double number = readNumber(typed);
        // A number too large for a double stays as typed, so formulas that
        // read it report the overflow instead of reading a wrong value.
        if (std::isfinite(number))
            text = valueTextOf(number);
    }
    cell.setValue(text);
    cell.setFormula({});
    noteEntry(column, row);
}

bool Sheet::enterFormula(int column, int row, std::string_view typed)
{
    if (!validCell(column, row))
        return false;
    // Leading blanks still count towards the 30 characters, because the cut is made before they
    // are removed.
    std::string text = upper(typed.substr(0, kFormulaWidth));
    // A blank line finds no first character, and substr would throw on npos, so that case passes
    // an empty view, which fills the formula with spaces.
    std::size_t first = text.find_first_not_of(' ');
    m_grid.at(column, row)
        .setFormula(first == std::string::npos ? std::string_view{} : std::string_view(text).substr(first));
    bool stored = evaluateCell(column, row);
    // Noted even when the evaluation failed, since the formula text has been replaced either way
    // and needs saving.
    noteEntry(column, row);
    return stored;
}

bool Sheet::evaluateCell(int column, int row)
{
    if (!validCell(column, row))
        return false;
    Cell& cell = m_grid.at(column, row);
    Evaluation result = evaluateFormula(cell.formula(), m_grid);
    if (result.status == EvalStatus::Ok) {
        cell.setValue(result.valueText);
        return true;
    }
    // A cell without a formula is no error; otherwise a full recalculation would raise a message
    // for each plain value in the used area.
    if (result.status != EvalStatus::NoFormula)
        m_reporter.message(formulaErrorMessage(result.status, column, row));
    return false;
}

bool Sheet::recalculateCurrentCell()
{
    if (!evaluateCell(m_currentColumn, m_currentRow))
        return false;
    m_sheetModified = true;
    return true;
}

// This is one pass that follows no dependencies. With "B1+1" in A1 and a formula in B1, both
// orders evaluate A1 first, so it uses the old value of B1 and catches up only at the next
// recalculation. A formula that fails reports its error and the pass goes on.
void Sheet::recalculate(RecalcOrder order)
{
    if (order == RecalcOrder::ColumnsFirst) {
        for (int c = 0; c <= m_lastColumn; ++c)
            for (int r = 0; r <= m_lastRow; ++r)
                evaluateCell(c, r);
    } else {
        for (int r = 0; r <= m_lastRow; ++r)
            for (int c = 0; c <= m_lastColumn; ++c)
                evaluateCell(c, r);
    }
    m_sheetModified = true;
}

void Sheet::fileMessage(int stringId)
{
    m_reporter.message({MessageStyle::FileNotice, stringId, sheetString(stringId), sheetString(string_id::kTitle)});
}

void Sheet::nameFile(std::string_view fileName)
{
    // The name keeps the case it was given in; only the title is put in capitals.
    m_sheetFileName = fileName;
    setTitle(sheetTitle(fileName));
}

LoadResult Sheet::loadSheet(std::string_view fileName)
{
    // This must stay ahead of clearSheet, as a missing file has to leave the present sheet alone.
    if (!platform::fileExists(fileName))
        return LoadResult::Missing;
    clearSheet();
    // A sheet that could not be loaded is a new, unnamed sheet: a later
    // "Save to Current File" must not write it over the previous file.
    m_sheetFileName.clear();

    // Only the records a header can announce are ever read, however long
    // the file is.
    std::string bytes;
    platform::File file;
    bool readOk = file.open(fileName, platform::OpenMode::Existing, platform::Access::Read) == platform::FileStatus::Ok;
    if (readOk) {
        std::vector<char> buffer(kLargestSheetFile);
        std::size_t have = 0;
        // A read may deliver less than was asked for, so reading goes on until the buffer is full,
        // the file ends (0) or an error comes (negative). An error fails the whole load even if
        // earlier reads brought bytes.
        while (have < buffer.size()) {
            std::int64_t n = file.read(buffer.data() + have, buffer.size() - have);
            if (n < 0)
                readOk = false;
            if (n <= 0)
                break;
            have += static_cast<std::size_t>(n);
        }
        bytes.assign(buffer.data(), have);
        file.close();
    }
    if (!readOk) {
        fileMessage(string_id::kOpenError);
        return LoadResult::Failed;
    }

    ParsedSheet parsed = parseSheetFile(bytes, m_grid);
    if (parsed.status == ParseStatus::Damaged) {
        m_grid.clear();
        fileMessage(string_id::kDamagedFile);
        return LoadResult::Failed;
    }
    // Taken over only once Damaged is ruled out, so the indexes are known to lie inside the grid;
    // recalculating and saving loop up to them without checking again.
    m_lastColumn = parsed.lastColumn;
    m_lastRow = parsed.lastRow;
    m_sheetModified = false;
    nameFile(fileName);
    // What was read stays loaded; the user learns that the rest is missing.
    if (parsed.status == ParseStatus::Short)
        fileMessage(string_id::kShortFile);
    return LoadResult::Loaded;
}

bool Sheet::saveSheet(std::string_view fileName)
{
    // The whole file is replaced through a temporary file, so a failed
    // save never leaves half a sheet behind.
    std::string bytes = formatSheetFile(m_grid, m_lastColumn, m_lastRow);
    if (platform::replaceWholeFile(fileName, bytes) != platform::FileStatus::Ok) {
        fileMessage(string_id::kOpenError);
        return false;
    }
    // Name, title and flag change only after the file has been replaced. A failed save therefore
    // keeps the previous name and leaves the sheet marked as modified.
    nameFile(fileName);
    m_sheetModified = false;
    return true;
}

bool Sheet::saveToNewFile(std::string_view fileName)
{
    // saveSheet replaces an existing file without asking, so the name has to be checked before it
    // is called.
    if (platform::fileExists(fileName)) {
        fileMessage(string_id::kNameInUse);
        return false;
    }
    return saveSheet(fileName);
}

}  // namespace minispread
