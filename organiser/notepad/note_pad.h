// The note-pad: 60 lines of 180 characters in five pages of 12 (lines 0-11
// the front page), the note-pad file of 60 NoteLines (10980 bytes, read
// whole and replaced whole), and the free-text editor of the front page:
// cursor and view, typing and keys, line commands, block and line marks,
// the clipboard forms, split and join. Plain code: the window draws and
// beeps from what these calls report.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/keys.h"

namespace organiser {

inline constexpr int kNoteLineLength = 180;
inline constexpr int kNoteLines = 60;
inline constexpr int kNotePageLines = 12;
inline constexpr int kNotePages = 5;
inline constexpr int kNoteLastPosition = kNoteLineLength - 1;
inline constexpr int kNoteVisibleColumns = 40;
inline constexpr int kNoteMaxScroll = kNoteLineLength - kNoteVisibleColumns;  // 140
inline constexpr std::size_t kNoteRecordSize = 183;
inline constexpr std::size_t kNoteFileSize = kNoteRecordSize * kNoteLines;
static_assert(kNoteFileSize == 10980);
inline constexpr std::string_view kDefaultNoteFileName = "KESTREL.$N$";
inline constexpr std::string_view kNoteClipPrefix = "KestrelN";

using NoteLine = std::array<char, kNoteLineLength>;

struct NotePad {
    std::array<NoteLine, kNoteLines> lines;
    NotePad() { clear(); }
    void clear();
    void clearLine(int line);
    // Brings page `page` (1..4) to the front: its 12 lines change places
    // with lines 0-11.
    void exchangeWithFront(int page);
    std::string_view line(int i) const { return {lines[i].data(), kNoteLineLength}; }
};

// --- The file -------------------------------------------------------------------

enum class NoteFileStatus { Ok, NotFound, Failed };

// The bytes of the file: each line with graphic escapes, then "|" CR LF.
std::string noteFileBytes(const NotePad& pad);
// A missing file leaves the pad as it is; a short file fills the lines it
// holds.
NoteFileStatus loadNoteFile(std::string_view name, NotePad& pad);
// Replaces the file as a whole (temporary file and rename).
NoteFileStatus saveNoteFile(std::string_view name, const NotePad& pad);

// --- The editor ------------------------------------------------------------------

enum class MarkState { None, FirstCorner, Complete };
enum class MarkKind { Block, Line };

struct NoteCell {
    int line = 0;      // 0..11
    int position = 0;  // 0..179
};

// The marked rectangle, corners in order.
struct MarkedArea {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
    bool contains(int line, int position) const
    {
        return line >= top && line <= bottom && position >= left && position <= right;
    }
};

class NoteEditor {
public:
    explicit NoteEditor(NotePad& pad) : m_pad(pad) {}

    NotePad& pad() { return m_pad; }
    const NotePad& pad() const { return m_pad; }

    int line() const { return m_line; }
    int position() const { return m_offset + m_column; }
    int column() const { return m_column; }
    int scrollOffset() const { return m_offset; }
    bool insertMode() const { return m_insert; }
    bool changed() const { return m_changed; }
    void setChanged(bool changed) { m_changed = changed; }

    MarkState markState() const { return m_markState; }
    MarkKind markKind() const { return m_markKind; }
    bool hasMark() const { return m_markState != MarkState::None; }
    MarkedArea markedArea() const;

    // Every call below returns false when it was refused or hit a limit
    // (the window sounds the warning beep).

    // Typing a character at the cursor (none is refused).
    bool type(unsigned char c);
    // Backspace, Delete, Tab, Backtab, Enter, Home, End, the arrows, Insert.
    bool key(platform::VirtualKey key);

    // Cursor to line 0, position 0, overwrite mode, no scrolling.
    void home();
    void clearLine();
    void clearToEnd();  // cursor to position 179
    void clearPage();   // lines 0-11, then home
    void clearAll();    // all 60 lines, then home
    bool insertLineBefore();
    bool insertLineAfter();
    void deleteLine();
    void wordLeft();
    void wordRight();
    bool splitLine();
    bool joinLines();
    // Brings page 1..4 to the front; the mark goes and the cursor homes.
    void bringToFront(int page);

    // Marks by keys: Alt+B block, Alt+L line, Alt+U removes.
    bool markBlock();
    bool markLine();
    void unmark();

    // The mouse: moves the cursor onto a front-page cell (position
    // clamped to 0..179, the view scrolled to show it) and, with no mark,
    // anchors a block mark there.
    void pressAt(NoteCell cell);
    // Dragging: the second corner follows the pointer.
    void dragTo(NoteCell cell);
    // The button released: the mark is complete; a click that never left
    // its cell marks nothing.
    void release();
    // Moves the cursor without marking (button 2).
    void moveTo(NoteCell cell);
    // Scrolls the view (the cursor keeps its screen column).
    void setScrollOffset(int offset);

    // The clipboard text of the marked area ("KestrelN", then each marked
    // line's marked positions in escape form and CR LF); nothing without
    // a mark. Cut also blanks the marked cells.
    std::optional<std::string> copyMarked() const;
    std::optional<std::string> cutMarked();
    // Pastes a clipboard text (see note_pad.cpp); the cursor goes to the
    // start column.
    void paste(std::string_view clip);

    // Loading another file resets the editor: home, no mark.
    void reset();

private:
    char* cursorLine() { return m_pad.lines[m_line].data(); }
    void setPosition(int position);
    bool moveRight();
    void moveLeft();
    void deleteAtCursor();
    void removeLine(int line);

    NotePad& m_pad;
    int m_line = 0;
    int m_offset = 0;
    int m_column = 0;
    bool m_insert = false;
    bool m_changed = false;
    MarkState m_markState = MarkState::None;
    MarkKind m_markKind = MarkKind::Block;
    NoteCell m_corner1;
    NoteCell m_corner2;
    bool m_dragged = false;
};

}  // namespace organiser
