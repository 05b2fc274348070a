// Moving the view and the current cell.
#include "minispread/window/sheet_view.h"

#include <algorithm>

namespace minispread {

bool SheetView::shows(int column, int row) const
{
    // The far edges are exclusive: with the columns scrolled by 3, columns 3 to 8 are shown.
    return column >= m_columnScroll && column < m_columnScroll + layout::kViewColumns && row >= m_rowScroll &&
           row < m_rowScroll + layout::kViewRows;
}

bool SheetView::left()
{
    if (m_screenColumn > 0)
        --m_screenColumn;
    else if (m_columnScroll > 0)
        --m_columnScroll;
    else
        return false;
    return true;
}

bool SheetView::right()
{
    // From screen column 5 and scroll 19 one step gives scroll 20, which is column 25 or Z; the
    // next step changes nothing and returns false.
    if (m_screenColumn < layout::kViewColumns - 1)
        ++m_screenColumn;
    else if (m_columnScroll < kMaxColumnScroll)
        ++m_columnScroll;
    else
        return false;
    return true;
}

bool SheetView::up()
{
    if (m_screenRow > 0)
        --m_screenRow;
    else if (m_rowScroll > 0)
        --m_rowScroll;
    else
        return false;
    return true;
}

bool SheetView::down()
{
    if (m_screenRow < layout::kViewRows - 1)
        ++m_screenRow;
    else if (m_rowScroll < kMaxRowScroll)
        ++m_rowScroll;
    else
        return false;
    return true;
}

bool SheetView::setColumnScroll(int scroll)
{
    // Callers may pass values out of range, so paging and scroll bars need no checks of their own.
    scroll = std::clamp(scroll, 0, kMaxColumnScroll);
    if (scroll == m_columnScroll)
        return false;
    m_columnScroll = scroll;
    return true;
}

bool SheetView::setRowScroll(int scroll)
{
    // Paging up from scroll 4 asks for -6 and gets 0; a second page up finds 0 already set and
    // reports no change.
    scroll = std::clamp(scroll, 0, kMaxRowScroll);
    if (scroll == m_rowScroll)
        return false;
    m_rowScroll = scroll;
    return true;
}

void SheetView::setScreenCell(int column, int row)
{
    // Only the place within the view changes, so this never scrolls.
    m_screenColumn = std::clamp(column, 0, layout::kViewColumns - 1);
    m_screenRow = std::clamp(row, 0, layout::kViewRows - 1);
}

void SheetView::home() { m_columnScroll = m_rowScroll = m_screenColumn = m_screenRow = 0; }

}  // namespace minispread
