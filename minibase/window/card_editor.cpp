// The mini-base line editor.
#include "minibase/window/card_editor.h"

#include <algorithm>

namespace minibase {

namespace {

// Edits eight lines of fixed width in memory, either headings or card lines, with one cursor.
// begin must come first: it fills the lines to full width and sets the cursor to the start. From
// then on each line keeps lastColumn() + 1 characters and the cursor stays inside it, which lets
// the key methods index the text without further tests. end changes only the state, so the lines
// and the backup can still be read.
std::string padded(std::string_view text, int width)
{
    std::string s(text.substr(0, static_cast<std::size_t>(width)));
    s.resize(static_cast<std::size_t>(width), ' ');
    return s;
}

}  // namespace

int CardEditor::lastColumn() const { return (editsHeadings(m_state) ? kHeadingWidth : kLineWidth) - 1; }

void CardEditor::begin(EditState state, const CardLines& card, const LineHeadings& headings)
{
    m_state = state;
    const int width = editsHeadings(state) ? kHeadingWidth : kLineWidth;
    for (int k = 0; k < kCardLines; ++k) {
        m_backup[k] = padded(editsHeadings(state) ? headings[k] : card[k], width);
        m_lines[k] = state == EditState::Adding ? std::string(kLineWidth, ' ') : m_backup[k];
    }
    // Adding backs up the card that was shown, so Quit shows it again.
    if (state == EditState::Adding)
        for (int k = 0; k < kCardLines; ++k)
            m_backup[k] = padded(card[k], kLineWidth);
    m_line = m_column = 0;
    m_insert = false;
}

CardLines CardEditor::end()
{
    m_state = EditState::Browsing;
    return m_lines;
}

bool CardEditor::type(char c)
{
    // A "|" on a card line would end its field in the file.
    if (c == kFieldEnd && !editsHeadings(m_state))
        return false;
    std::string& text = m_lines[m_line];
    const int last = lastColumn();
    // Inserting pushes the rest right and the resize drops what falls off: typing X at column 2 of
    // the heading "ABCDEFGH" gives "ABXCDEFG".
    if (m_insert) {
        text.insert(text.begin() + m_column, c);
        text.resize(static_cast<std::size_t>(last) + 1);
    } else {
        text[m_column] = c;
    }
    if (m_column < last) {
        ++m_column;
        return true;
    }
    // The character was stored, but the cursor stays on the last column, so false here means the
    // line is full.
    return false;
}

void CardEditor::backspace()
{
    if (m_column == 0)
        return;
    --m_column;
    deleteAtCursor();
}

void CardEditor::deleteAtCursor()
{
    std::string& text = m_lines[m_line];
    text.erase(text.begin() + m_column);
    // The blank at the end restores the line's fixed width.
    text.push_back(' ');
}

void CardEditor::tab()
{
    if (editsHeadings(m_state))
        return;
    // Stops lie five columns apart: column 7 goes to 7 / 5 * 5 + 5 = 10, and column 23 to 25, the
    // last stop.
    if (m_column < 24)
        m_column = (m_column / 5) * 5 + 5;
}

void CardEditor::backtab()
{
    if (editsHeadings(m_state))
        return;
    if (m_column > 4)
        m_column = (m_column / 5) * 5 - 5;
}

void CardEditor::enter()
{
    if (m_line < kCardLines - 1)
        ++m_line;
    m_column = 0;
}

void CardEditor::up()
{
    if (m_line > 0)
        --m_line;
}

void CardEditor::down()
{
    if (m_line < kCardLines - 1)
        ++m_line;
}

void CardEditor::left()
{
    if (m_column > 0)
        --m_column;
}

bool CardEditor::right()
{
    if (m_column >= lastColumn())
        return false;
    ++m_column;
    return true;
}

void CardEditor::end_()
{
    const std::string& text = m_lines[m_line];
    const std::size_t last = text.find_last_not_of(' ');
    m_column = last == std::string::npos ? 0 : std::min(static_cast<int>(last) + 1, lastColumn());
}

void CardEditor::homeCursor() { m_line = m_column = 0; }

void CardEditor::clearLine()
{
    m_lines[m_line] = std::string(static_cast<std::size_t>(lastColumn()) + 1, ' ');
    m_column = 0;
}

void CardEditor::clearAll()
{
    for (auto& l : m_lines)
        l = std::string(static_cast<std::size_t>(lastColumn()) + 1, ' ');
    m_line = m_column = 0;
}

void CardEditor::moveTo(int line, int column)
{
    m_line = std::clamp(line, 0, kCardLines - 1);
    // lineClickAt can give column (322 - 78) / 8 = 30, which becomes 29 on a card line.
    m_column = std::clamp(column, 0, lastColumn());
}

void CardEditor::setLines(const CardLines& lines)
{
    const int width = lastColumn() + 1;
    for (int k = 0; k < kCardLines; ++k)
        m_lines[k] = padded(lines[k], width);
}

}  // namespace minibase
