// Which part of the 26 x 40 sheet the 6 x 10 view shows (ColumnScroll,
// RowScroll) and where the current cell stands in it (screen column and
// row): moving one cell, paging, scrolling and going home.
#pragma once

#include "minispread/sheet/cell.h"
#include "minispread/window/sheet_layout.h"

namespace minispread {

constexpr int kMaxColumnScroll = kColumns - layout::kViewColumns;  // 20
constexpr int kMaxRowScroll = kRows - layout::kViewRows;           // 30
constexpr int kRowPage = layout::kViewRows;                        // 10
constexpr int kColumnPage = layout::kViewColumns;                  // 6

class SheetView {
public:
    int columnScroll() const { return m_columnScroll; }
    int rowScroll() const { return m_rowScroll; }
    int screenColumn() const { return m_screenColumn; }
    int screenRow() const { return m_screenRow; }
    int currentColumn() const { return m_columnScroll + m_screenColumn; }
    int currentRow() const { return m_rowScroll + m_screenRow; }
    // Whether sheet cell (column, row) is inside the view.
    bool shows(int column, int row) const;

    // One column or row: the screen position moves until it reaches the
    // view's edge, then the view scrolls; nothing past A, Z, 1 or 40. Each
    // returns whether the current cell moved.
    bool left();
    bool right();
    bool up();
    bool down();
    // The view up or down by `kRowPage` rows within 0..30; the screen row
    // stays, so the current row moves with the view.
    bool pageUp() { return setRowScroll(m_rowScroll - kRowPage); }
    bool pageDown() { return setRowScroll(m_rowScroll + kRowPage); }
    // The first column or row shown, kept within range; the screen
    // position stays. Return whether the scroll changed.
    bool setColumnScroll(int scroll);
    bool setRowScroll(int scroll);
    // Makes the view cell (c, r) current.
    void setScreenCell(int column, int row);
    // A1 with both scrolls 0.
    void home();

private:
    int m_columnScroll = 0;
    int m_rowScroll = 0;
    int m_screenColumn = 0;
    int m_screenRow = 0;
};

}  // namespace minispread
