// The line being edited in the top panel: InputLine (30 characters),
// InputMode (the Value line of 8 positions or the Formula line of 30),
// InputCursor and InsertMode, and the editing keys that act on them. The
// line is filled from the current cell's stored texts and handed to the
// sheet only when Enter commits it.
#pragma once

#include <string_view>

namespace minispread {

enum class InputMode { Value, Formula };

class InputLine {
public:
    static constexpr int kLength = 30;

    // The Value line, all spaces, cursor 0, overtype (after a clear).
    InputLine();

    // Makes `mode` the active line holding `stored` (padded with spaces),
    // cursor 0. Insert or overtype stays as it was.
    void fill(InputMode mode, std::string_view stored);
    // Overtype again, as after a clear of the sheet.
    void resetInsertMode() { m_insert = false; }

    InputMode mode() const { return m_mode; }
    int lastPosition() const { return m_mode == InputMode::Value ? 7 : kLength - 1; }
    int cursor() const { return m_cursor; }
    bool insertMode() const { return m_insert; }
    // Positions 0 to the last position of the active line.
    std::string_view text() const { return {m_text, static_cast<std::size_t>(lastPosition() + 1)}; }
    char charAtCursor() const { return m_text[m_cursor]; }

    // A character at the cursor; in insert mode the rest of the line first
    // moves one place right and its last character is lost. The cursor
    // then moves right unless it stands on the last position.
    void type(char c);
    // Cursor one place left, then as Delete; nothing at position 0.
    void backspace();
    // The characters after the cursor move one place left; the last
    // position becomes a space.
    void deleteAtCursor();
    void toggleInsert() { m_insert = !m_insert; }
    void home() { m_cursor = 0; }
    void end() { m_cursor = lastPosition(); }
    void left();
    void right();
    // Every position up to the last becomes a space; cursor 0.
    void clear();
    // The cursor to `position`, kept within the line.
    void setCursor(int position);

private:
    char m_text[kLength];
    InputMode m_mode = InputMode::Value;
    int m_cursor = 0;
    bool m_insert = false;
};

}  // namespace minispread
