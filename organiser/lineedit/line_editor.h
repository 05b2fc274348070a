// The template line editor shared by the diary page and the to-do list:
// the cursor, insert mode and description scrolling of one grid of
// fixed-width entries, the typing rules, the virtual keys, the editing
// commands, the mouse, the description scroll bar and the clipboard forms
// "KestrelD" / "KestrelT". The owner window keeps the rows and draws them;
// the editor calls back for what only the owner knows.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "organiser/lineedit/entry_template.h"
#include "platform/win/keys.h"
#include "platform/win/types.h"

namespace foundation {
struct NationalFormats;
}

namespace organiser {

// Commands the editor carries out (menu and accelerator ids).
inline constexpr int kCmdClearLine = 422;
inline constexpr int kCmdHomeCursor = 425;
inline constexpr int kCmdCopyLine = 490;
inline constexpr int kCmdCutLine = 491;
inline constexpr int kCmdPasteLine = 492;
inline constexpr int kCmdClearToEnd = 564;
inline constexpr int kCmdWordLeft = 565;
inline constexpr int kCmdWordRight = 566;
inline constexpr int kCmdFirstGraphic = 430;
inline constexpr int kCmdLastGraphic = 461;

// Glyphs of the cursor cell in the graphics font.
inline constexpr unsigned char kCursorOverwriteGlyph = 0x01;
inline constexpr unsigned char kCursorInsertGlyph = 0x02;

// The clipboard prefix of every entry the suite copies.
inline constexpr std::string_view kClipPrefix = "Kestrel";

class LineEditorOwner {
public:
    virtual ~LineEditorOwner() = default;
    // The bytes of row `row` (GridParams::entrySize of them).
    virtual char* rowText(int row) = 0;
    // Validates the row before the cursor leaves it; false when it failed
    // (the owner has told the user).
    virtual bool validateRow(int row) = 0;
    virtual void redrawRow(int row) = 0;
    virtual void redrawAllRows() = 0;
    virtual void markRowModified(int row) = 0;
    // The description scroll bar (and, for the to-do list, the row bar).
    virtual void updateScrollBars() {}
    // Mouse button 2 on a row: the whole entry in a message box.
    virtual void viewCompleteEntry(int /*row*/) {}
};

class LineEditor {
public:
    LineEditor(GridParams params, LineEditorOwner& owner);

    const GridParams& params() const { return m_params; }
    // Another grid (the 12-hour places switched on or off); the editor resets.
    void setParams(GridParams params)
    {
        m_params = std::move(params);
        reset();
    }
    // The AM/PM texts and the collating table of the 12-hour clock.
    void setNational(const foundation::NationalFormats& formats);

    // Overwrite mode, first row, position 0, no scrolling.
    void reset();

    int row() const { return m_row; }
    int position() const { return m_pos; }
    int scroll() const { return m_scroll; }
    int topRow() const { return m_topRow; }
    bool insertMode() const { return m_insert; }
    // The cursor's column on the screen (fixed part, then the visible part
    // of the description).
    int screenColumn() const { return columnOf(m_pos); }
    int columnOf(int pos) const;
    // The entry position shown at screen column `column` with the current
    // scroll, or -1 past the visible description.
    int positionAtColumn(int column) const;
    // Makes `row` current without validation (the owner after a reload).
    void setRow(int row);
    // The first visible row (to-do list's vertical scroll bar).
    void setTopRow(int top);

    // A Char message; true when the editor used it (the owner passes every
    // character and virtual key without Alt).
    bool handleChar(const platform::KeyInfo& key);
    void typeCharacter(unsigned char c);
    void virtualKey(platform::VirtualKey key);
    // Commands 422, 425, 490-492, 564-566 and the graphic symbols 430-461;
    // false for others.
    bool command(int id);
    // Button 1 or 2 at screen column `column` of grid row `row` (absolute).
    void click(int row, int column, int button);
    // The description scroll bar.
    void horizontalScroll(platform::ScrollCommand command, int position);

    // The clipboard form of a row: "Kestrel", the grid's letter and the row
    // with graphic escapes applied.
    std::string clipText(int row) const;
    // Puts `text` over the current row by the paste rules.
    void pasteText(std::string_view text);

    // Blink phase of the cursor cell: true while the cursor glyph shows.
    bool cursorShown() const { return m_cursorShown; }
    void toggleBlink() { m_cursorShown = !m_cursorShown; }
    void showCursor() { m_cursorShown = true; }
    unsigned char cursorGlyph() const { return m_insert ? kCursorInsertGlyph : kCursorOverwriteGlyph; }

private:
    char* text() { return m_owner.rowText(m_row); }
    bool blankAt(int pos) { return text()[pos] == ' '; }
    bool acceptCharacter(int pos, unsigned char& c) const;
    void moveTo(int pos);
    void moveRight();
    void moveLeft();
    void deleteAt(int pos);
    void backspace();
    void tab();
    void backtab();
    void end();
    void enter();
    bool leaveRowTo(int row);
    void homeCursor();
    void clearLine();
    void clearToEnd();
    void wordLeft();
    void wordRight();
    void copyLine();
    void paste();
    void typeSymbol(int command);
    void setScroll(int scroll);
    void keepRowVisible();
    void changed();

    GridParams m_params;
    LineEditorOwner& m_owner;
    unsigned char m_am = 'a';
    unsigned char m_pm = 'p';
    unsigned char m_collating[256];
    int m_row = 0;
    int m_pos = 0;
    int m_scroll = 0;
    int m_topRow = 0;
    bool m_insert = false;
    bool m_cursorShown = true;
};

}  // namespace organiser
