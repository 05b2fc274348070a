// Editing the input line.
#include "minispread/window/input_line.h"

#include <algorithm>
#include <cstring>

namespace minispread {

// Keeps one fixed buffer for both input modes, where lastPosition() bounds the editing keys, so
// the cursor stays inside the active line.
InputLine::InputLine() { std::memset(m_text, ' ', kLength); }

void InputLine::fill(InputMode mode, std::string_view stored)
{
    m_mode = mode;
    std::memset(m_text, ' ', kLength);
    std::memcpy(m_text, stored.data(), std::min<std::size_t>(stored.size(), kLength));
    m_cursor = 0;
}

void InputLine::type(char c)
{
    const int last = lastPosition();
    // The ranges overlap, hence memmove. With last 7 and cursor 5, positions 5 and 6 move to 6 and
    // 7; on the last position nothing moves.
    if (m_insert)
        std::memmove(m_text + m_cursor + 1, m_text + m_cursor, static_cast<std::size_t>(last - m_cursor));
    m_text[m_cursor] = c;
    if (m_cursor < last)
        ++m_cursor;
}

void InputLine::backspace()
{
    if (m_cursor == 0)
        return;
    --m_cursor;
    deleteAtCursor();
}

void InputLine::deleteAtCursor()
{
    const int last = lastPosition();
    std::memmove(m_text + m_cursor, m_text + m_cursor + 1, static_cast<std::size_t>(last - m_cursor));
    m_text[last] = ' ';
}

void InputLine::left()
{
    if (m_cursor > 0)
        --m_cursor;
}

void InputLine::right()
{
    if (m_cursor < lastPosition())
        ++m_cursor;
}

void InputLine::clear()
{
    // Unlike fill, this blanks only the active line's positions, 8 of the 30 in Value mode.
    std::memset(m_text, ' ', static_cast<std::size_t>(lastPosition() + 1));
    m_cursor = 0;
}

void InputLine::setCursor(int position) { m_cursor = std::clamp(position, 0, lastPosition()); }

}  // namespace minispread
