// The edit states of the mini-base window and the line editor they share:
// typing the headings of a new file or editing the headings (8 positions a
// line), adding or editing a card (30 positions), the cursor keys, insert
// and overtype, and the backup that "Quit Edit" restores. Plain code.
#pragma once

#include <string>

#include "minibase/cardfile/card_store.h"

namespace minibase {

inline constexpr char kFieldEnd = '|';

enum class EditState { Browsing = 0, NewFileHeadings = 1, Headings = 2, Adding = 3, Editing = 4 };

inline bool editsHeadings(EditState s) { return s == EditState::NewFileHeadings || s == EditState::Headings; }

class CardEditor {
public:
    EditState state() const { return m_state; }
    bool editing() const { return m_state != EditState::Browsing; }
    int line() const { return m_line; }
    int column() const { return m_column; }
    bool insertMode() const { return m_insert; }
    // The last position of the lines being edited (29 or 7).
    int lastColumn() const;
    // The eight texts being edited: card lines (30) or headings (8).
    const CardLines& lines() const { return m_lines; }

    // Starts an edit of `card` (states 3, 4) or of `headings` (states 1, 2):
    // the texts are backed up (adding starts from blank lines), the cursor
    // goes to line 0, column 0, overtype.
    void begin(EditState state, const CardLines& card, const LineHeadings& headings);
    // Ends the edit; returns what was edited.
    CardLines end();
    // The backup of the edit (what "Quit Edit" shows again).
    const CardLines& backup() const { return m_backup; }

    // The editing keys; false where the warning beep sounds.
    bool type(char c);
    void backspace();
    void deleteAtCursor();
    void toggleInsert() { m_insert = !m_insert; }
    void tab();
    void backtab();
    void enter();
    void up();
    void down();
    void left();
    bool right();
    void home() { m_column = 0; }
    void end_();
    void homeCursor();
    void clearLine();
    void clearAll();
    // A click on line `line` at column `column` (kept within the line).
    void moveTo(int line, int column);
    // Replaces the eight lines (a paste), cursor kept.
    void setLines(const CardLines& lines);

private:
    EditState m_state = EditState::Browsing;
    CardLines m_lines;
    CardLines m_backup;
    int m_line = 0;
    int m_column = 0;
    bool m_insert = false;
};

}  // namespace minibase
