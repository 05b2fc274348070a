// The ViewState of an archive viewer: the line in row 0, the row of the
// line cursor and the first column shown of the 18 rows of 70 characters,
// with the moves of the keys, the scroll bars and a click, each kept in
// range, and the placing of a search match. Plain code: no window system.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

namespace utilities {

class ViewState {
public:
    static constexpr int kRows = 18;
    static constexpr int kColumns = 70;
    static constexpr int kPage = 17;             // Page Up / Down and the bar's page
    static constexpr int kColumnPage = 40;       // the horizontal bar's page
    static constexpr int kFirstWideColumn = 61;  // a match from here scrolls the view
    static constexpr int kMatchMargin = 20;

    // A table of `lines` lines of `width` columns; back to the top left.
    void reset(int lines, int width)
    {
        m_lines = lines;
        m_maxColumn = std::max(0, width - kColumns);
        m_top = m_row = m_column = 0;
    }

    int lines() const { return m_lines; }
    int topLine() const { return m_top; }
    int cursorRow() const { return m_row; }
    int scrollColumn() const { return m_column; }
    int currentLine() const { return m_top + m_row; }
    int maxTopLine() const { return std::max(0, m_lines - kRows); }
    int maxScrollColumn() const { return m_maxColumn; }

    // Down, Enter: the cursor one row down, or in the last row the view one
    // line down; never past the last line.
    void down()
    {
        if (currentLine() >= m_lines - 1)
            return;
        if (m_row < kRows - 1)
            ++m_row;
        else
            ++m_top;
    }
    // Up: the cursor one row up, or in row 0 the view one line up.
    void up()
    {
        if (m_row > 0)
            --m_row;
        else if (m_top > 0)
            --m_top;
    }
    void setTopLine(int top) { m_top = std::clamp(top, 0, maxTopLine()); }
    void pageUp() { setTopLine(m_top - kPage); }
    void pageDown() { setTopLine(m_top + kPage); }
    void setScrollColumn(int column) { m_column = std::clamp(column, 0, m_maxColumn); }
    // A click on row r selects it when it holds a line.
    bool selectRow(int row)
    {
        if (row < 0 || row >= kRows || m_top + row >= m_lines)
            return false;
        m_row = row;
        return true;
    }
    // A match at `line`, display column `column`: the line at the top (as
    // far as the table allows) and the column in view.
    void showMatch(int line, int column)
    {
        m_top = std::min(line, maxTopLine());
        m_column = column < kFirstWideColumn ? 0 : std::min(column - kMatchMargin, m_maxColumn);
    }

    // The last search string (at most 29 characters) and where Find next
    // goes on.
    std::string searchText;
    std::size_t nextSearchPos = 0;

private:
    int m_lines = 0;
    int m_maxColumn = 0;
    int m_top = 0;
    int m_row = 0;
    int m_column = 0;
};

}  // namespace utilities
