// The mini-spreadsheet's model: the grid, the used area (LastColumn,
// LastRow, only ever raised until the next clear or load), the current
// cell, SheetFileName, SheetModified, entering values and formulas, the
// recalculation commands, and loading and saving the ".$$S" file. Messages
// and the window title go to the SheetReporter; nothing here draws.
#pragma once

#include <string>
#include <string_view>

#include "minispread/formula/evaluator.h"
#include "minispread/sheet/cell.h"
#include "minispread/sheet/reporter.h"

namespace minispread {

enum class LoadResult {
    Loaded,   // the file's sheet is in memory (a short file's cells
              // missing from it blank, after a notice)
    Missing,  // no such file: nothing changed, nothing said
    Failed,   // the sheet has been cleared and the reason reported
};

enum class RecalcOrder {
    ColumnsFirst,  // "ReCalc Top->Bottom, Left->Right": A1, A2, ... then B1, ...
    RowsFirst,     // "ReCalc Left->Right, Top->Bottom": A1, B1, ... then A2, ...
};

class Sheet {
public:
    explicit Sheet(SheetReporter& reporter);

    const Grid& grid() const { return m_grid; }
    const Cell& cell(int column, int row) const { return m_grid.at(column, row); }
    int lastColumn() const { return m_lastColumn; }
    int lastRow() const { return m_lastRow; }
    int currentColumn() const { return m_currentColumn; }
    int currentRow() const { return m_currentRow; }
    // Out-of-grid positions are ignored.
    void setCurrentCell(int column, int row);
    const std::string& sheetFileName() const { return m_sheetFileName; }
    void setSheetFileName(std::string_view name) { m_sheetFileName = name; }
    bool sheetModified() const { return m_sheetModified; }
    // The save question clears the flag whichever way it is answered.
    void setSheetModified(bool modified) { m_sheetModified = modified; }
    const std::string& title() const { return m_title; }

    // Every cell blank, the used area and the current cell A1, not
    // modified, title "Mini-Spread". SheetFileName is left to the caller
    // (New empties it; a load replaces it).
    void clearSheet();

    // The Value line committed with Enter: `typed` (its first 8 characters)
    // becomes the "%8.6g" text of its number when its first non-blank is a
    // digit, else stays exactly as typed; the cell's formula is removed.
    void enterValue(int column, int row, std::string_view typed);

    // The Formula line committed with Enter: `typed` (its first 30
    // characters) in upper case, leading blanks removed, is stored and
    // evaluated; on failure the error is reported and the value text kept.
    // Returns whether a value was stored.
    bool enterFormula(int column, int row, std::string_view typed);

    // Evaluates the stored formula of a cell; on success replaces its value
    // text, on failure reports the error. A cell without a formula fails
    // silently.
    bool evaluateCell(int column, int row);

    // "ReCalc Current Cell Only": returns whether the value was replaced
    // (the sheet is then modified and wants a redisplay).
    bool recalculateCurrentCell();
    // The two full recalculations over the used area in `order`; each
    // formula sees the values replaced before it in that order.
    void recalculate(RecalcOrder order);

    // Loads `fileName` (already with its ".$$S").
    LoadResult loadSheet(std::string_view fileName);
    // "Save to Current File" and the save of the save question: writes the
    // used area to `fileName`, replacing the whole file.
    bool saveSheet(std::string_view fileName);
    // "Save to a New File": refuses a name that is already in use.
    bool saveToNewFile(std::string_view fileName);

private:
    void noteEntry(int column, int row);
    void setTitle(std::string title);
    void fileMessage(int stringId);
    void nameFile(std::string_view fileName);

    SheetReporter& m_reporter;
    Grid m_grid;
    int m_lastColumn = 0;
    int m_lastRow = 0;
    int m_currentColumn = 0;
    int m_currentRow = 0;
    std::string m_sheetFileName;
    bool m_sheetModified = false;
    std::string m_title;
};

// The title of a sheet stored as `fileName`: "Mini-Spread - NAME.$$S",
// the name in upper case.
std::string sheetTitle(std::string_view fileName);

}  // namespace minispread
