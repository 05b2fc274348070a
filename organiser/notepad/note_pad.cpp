// The note-pad pages, its file and its editor.
#include "organiser/notepad/note_pad.h"

#include <algorithm>
#include <cstring>

#include "foundation/symbols/graphic_symbols.h"
#include "platform/os/file.h"

namespace organiser {

namespace {

// Last line of the front page, 11. The line commands stop here, so typing, inserting and removing
// lines leave the other pages alone.
constexpr int kLastLine = kNotePageLines - 1;
constexpr int kTabWidth = 8;
// Clipboard texts of the diary and the to-do list: the prefix, then the
// line or record; the description starts at 19 and at 10 of those.
constexpr std::string_view kDiaryClipPrefix = "KestrelD";
constexpr std::string_view kToDoClipPrefix = "KestrelT";
// Shared start of the clipboard texts. paste tests it after the diary and to-do prefixes, so it
// catches the remaining kinds, the note-pad's own KestrelN among them.
constexpr std::string_view kKestrelPrefix = "Kestrel";
constexpr std::size_t kDiaryClipDescription = 8 + 19;
constexpr std::size_t kToDoClipDescription = 8 + 10;

// Position of the last non-blank character, -1 for a blank line.
int lastNonBlank(const char* line)
{
    for (int i = kNoteLastPosition; i >= 0; --i)
        if (line[i] != ' ')
            return i;
    return -1;
}

}  // namespace

// ---- pages -------------------------------------------------------------------

void NotePad::clear()
{
    // Covers all 60 lines, not just the front page. The constructor relies on it, since the array
    // starts without defined contents.
    for (int i = 0; i < kNoteLines; ++i)
        clearLine(i);
}

void NotePad::clearLine(int line) { lines[line].fill(' '); }

void NotePad::exchangeWithFront(int page)
{
    if (page < 1 || page >= kNotePages)
        return;
    for (int i = 0; i < kNotePageLines; ++i)
        std::swap(lines[i], lines[page * kNotePageLines + i]);
}

// ---- file --------------------------------------------------------------------

std::string noteFileBytes(const NotePad& pad)
{
    std::string out;
    out.reserve(kNoteFileSize);
    for (const NoteLine& l : pad.lines) {
        // The escapes are written in place, so a copy is encoded and the pad keeps its display
        // characters.
        NoteLine copy = l;
        foundation::encodeGraphicEscapes(copy.data(), copy.size());
        out.append(copy.data(), copy.size());
        // These three bytes complete the record: 180 + 3 = 183, the kNoteRecordSize by which
        // loadNoteFile steps.
        out += "|\r\n";
    }
    return out;
}

// Lines are overwritten only after the whole file has been read, so a failed read leaves the pad
// untouched. Lines beyond the end of a short file keep what they held, so a caller wanting blanks
// there must clear the pad first.
NoteFileStatus loadNoteFile(std::string_view name, NotePad& pad)
{
    std::string bytes;
    const platform::FileStatus status = platform::readWholeFile(name, bytes);
    if (status == platform::FileStatus::NotFound)
        return NoteFileStatus::NotFound;
    if (status != platform::FileStatus::Ok)
        return NoteFileStatus::Failed;
    // Whole records count, and at most 60 of them: 400 bytes give 400 / 183 = 2 lines, and the 34
    // bytes left over are ignored.
    const std::size_t lines = std::min<std::size_t>(bytes.size() / kNoteRecordSize, kNoteLines);
    for (std::size_t i = 0; i < lines; ++i) {
        NoteLine& l = pad.lines[i];
        // Takes the 180 text bytes and skips the three closing bytes of the record without
        // checking them.
        std::memcpy(l.data(), bytes.data() + i * kNoteRecordSize, kNoteLineLength);
        foundation::decodeGraphicEscapes(l.data(), l.size());
    }
    return NoteFileStatus::Ok;
}

NoteFileStatus saveNoteFile(std::string_view name, const NotePad& pad)
{
    // Every unsuccessful status becomes Failed; NotFound is a result of loading only.
    return platform::replaceWholeFile(name, noteFileBytes(pad)) == platform::FileStatus::Ok ? NoteFileStatus::Ok
                                                                                            : NoteFileStatus::Failed;
}

// ---- cursor and view -----------------------------------------------------------

void NoteEditor::setPosition(int position)
{
    // Moves the cursor to a text position and scrolls no further than needed to show it. From
    // offset 0, position 50 gives offset 50 - 39 = 11 and column 39; going back to position 5 then
    // gives offset 5 and column 0. Positions outside 0..179 are clamped, so callers may pass a
    // computed value.
    position = std::clamp(position, 0, kNoteLastPosition);
    if (position < m_offset)
        m_offset = position;
    else if (position > m_offset + kNoteVisibleColumns - 1)
        m_offset = position - (kNoteVisibleColumns - 1);
    m_offset = std::clamp(m_offset, 0, kNoteMaxScroll);
    m_column = position - m_offset;
}

// Steps the column until the right edge of the view, then scrolls instead. False means the cursor
// stands at position 179 and stayed there; type passes this on to its caller.
bool NoteEditor::moveRight()
{
    if (position() >= kNoteLastPosition)
        return false;
    if (m_column == kNoteVisibleColumns - 1)
        ++m_offset;
    else
        ++m_column;
    return true;
}

void NoteEditor::moveLeft()
{
    // With this exit taken, column 0 implies an offset above 0, so the decrement below cannot make
    // the offset negative.
    if (position() == 0)
        return;
    if (m_column == 0)
        --m_offset;
    else
        --m_column;
}

// Leaves m_column alone, so the text position moves with the view: offset 10 and column 5 is
// position 15, and after scrolling to offset 20 it is position 25.
void NoteEditor::setScrollOffset(int offset) { m_offset = std::clamp(offset, 0, kNoteMaxScroll); }

void NoteEditor::home()
{
    m_line = 0;
    m_offset = 0;
    m_column = 0;
    // Homing also ends insert mode, so clearPage, clearAll and bringToFront return to overwriting
    // as well.
    m_insert = false;
}

void NoteEditor::reset()
{
    home();
    unmark();
}

// ---- typing and keys -------------------------------------------------------------

bool NoteEditor::type(unsigned char c)
{
    char* l = cursorLine();
    const int p = position();
    // Shifts the rest of the line right by one, dropping the character at 179. At position 10, the
    // 169 characters 10..178 go to 11..179; at 179 the length is 0 and nothing moves. The ranges
    // overlap, hence memmove.
    if (m_insert)
        std::memmove(l + p + 1, l + p, static_cast<std::size_t>(kNoteLastPosition - p));
    l[p] = static_cast<char>(c);
    m_changed = true;
    return moveRight();
}

void NoteEditor::deleteAtCursor()
{
    char* l = cursorLine();
    const int p = position();
    std::memmove(l + p, l + p + 1, static_cast<std::size_t>(kNoteLastPosition - p));
    // The shift leaves the old last character standing twice, so the freed cell is blanked.
    // Backspace and Delete both depend on this to keep the line at 180 characters.
    l[kNoteLastPosition] = ' ';
    m_changed = true;
}

bool NoteEditor::key(platform::VirtualKey key)
{
    using platform::VirtualKey;
    const int p = position();
    switch (key) {
    case VirtualKey::Backspace:
        if (p == 0)
            return false;
        // Backspace is a step left followed by a delete there, so it closes the gap in overwrite
        // mode too. At position 0 it is refused and does not join lines.
        moveLeft();
        deleteAtCursor();
        return true;
    case VirtualKey::Delete: deleteAtCursor(); return true;
    case VirtualKey::Tab:
        // From position 172 on there is no further tab stop in the line, as the next would be 176
        // + 8 = 184 for 176 and up; the cursor stays without a beep.
        if (p >= kNoteLineLength - kTabWidth)
            return true;
        setPosition((p / kTabWidth + 1) * kTabWidth);
        return true;
    case VirtualKey::Backtab:
        if (p < kTabWidth)
            return true;
        // Goes to the stop before the one at or left of the cursor: position 17 gives 16 - 8 = 8,
        // and position 10 gives 8 - 8 = 0. Below 8 the result would be negative, so those
        // positions are left alone above.
        setPosition(p / kTabWidth * kTabWidth - kTabWidth);
        return true;
    case VirtualKey::Enter:
    case VirtualKey::Newline:
        if (m_line < kLastLine)
            ++m_line;
        setPosition(0);
        return true;
    case VirtualKey::Home: setPosition(0); return true;
    case VirtualKey::End: {
        const char* l = cursorLine();
        // A line full to its last character has no free cell after the text, so the cursor stops
        // on that character. Otherwise it goes one past the text, and on a blank line -1 + 1 gives
        // position 0.
        if (l[kNoteLastPosition] != ' ')
            setPosition(kNoteLastPosition);
        else
            setPosition(lastNonBlank(l) + 1);
        return true;
    }
    case VirtualKey::Left: moveLeft(); return true;
    case VirtualKey::Right: moveRight(); return true;
    case VirtualKey::Up:
        if (m_line > 0)
            --m_line;
        return true;
    case VirtualKey::Down:
        if (m_line < kLastLine)
            ++m_line;
        return true;
    case VirtualKey::Insert: m_insert = !m_insert; return true;
    default: return true;
    }
}

// ---- line commands ----------------------------------------------------------------

void NoteEditor::clearLine()
{
    m_pad.clearLine(m_line);
    setPosition(0);
    m_changed = true;
}

void NoteEditor::clearToEnd()
{
    char* l = cursorLine();
    // Blanks the cursor's own cell too; the cursor stays where it is.
    std::fill(l + position(), l + kNoteLineLength, ' ');
    m_changed = true;
}

void NoteEditor::clearPage()
{
    for (int i = 0; i < kNotePageLines; ++i)
        m_pad.clearLine(i);
    home();
    m_changed = true;
}

void NoteEditor::clearAll()
{
    m_pad.clear();
    home();
    m_changed = true;
}

bool NoteEditor::insertLineBefore()
{
    for (int i = kLastLine; i > m_line; --i)
        m_pad.lines[i] = m_pad.lines[i - 1];
    m_pad.clearLine(m_line);
    setPosition(0);
    m_changed = true;
    return true;
}

bool NoteEditor::insertLineAfter()
{
    if (m_line == kLastLine)
        return false;
    ++m_line;
    return insertLineBefore();
}

void NoteEditor::removeLine(int line)
{
    for (int i = line; i < kLastLine; ++i)
        m_pad.lines[i] = m_pad.lines[i + 1];
    // The last line now stands twice, so its lower copy is blanked. Nothing is drawn in from the
    // next page.
    m_pad.clearLine(kLastLine);
    m_changed = true;
}

void NoteEditor::deleteLine() { removeLine(m_line); }

// Goes to the start of the previous word in three steps: out of the current word, over the blanks,
// then to the front of the word found. In "ab cd ef" the cursor at 7 passes 5 and 4 and stops at
// 3. Without an earlier word it ends at 0.
void NoteEditor::wordLeft()
{
    const char* l = cursorLine();
    int p = position();
    while (p > 0 && l[p] != ' ')
        --p;
    while (p > 0 && l[p] == ' ')
        --p;
    while (p > 0 && l[p - 1] != ' ')
        --p;
    setPosition(p);
}

void NoteEditor::wordRight()
{
    const char* l = cursorLine();
    const int start = position();
    int p = start;
    while (p < kNoteLastPosition && l[p] != ' ')
        ++p;
    int q = p;
    while (q < kNoteLastPosition && l[q] == ' ')
        ++q;
    // A next word was found: in "ab cd" from 0, p is 2 and q is 3, so the cursor goes to 3. The
    // last test rules out a word that runs on to position 179, where q equals p without a blank
    // between.
    if (l[q] != ' ' && q > start && (q > p || l[p] == ' '))
        setPosition(q);
    else if (p > start)
        setPosition(l[p] == ' ' ? p - 1 : p);
}

bool NoteEditor::splitLine()
{
    if (m_line == kLastLine)
        return false;
    const int p = position();
    NoteLine tail;
    tail.fill(' ');
    char* l = cursorLine();
    std::copy(l + p, l + kNoteLineLength, tail.begin());
    std::fill(l + p, l + kNoteLineLength, ' ');
    insertLineAfter();
    m_pad.lines[m_line] = tail;
    return true;
}

bool NoteEditor::joinLines()
{
    if (m_line == kLastLine)
        return false;
    char* l = cursorLine();
    const char* next = m_pad.lines[m_line + 1].data();
    const int last = lastNonBlank(l);
    // Leaves one blank between the texts: "ab" ends at 1, so the next text starts at 3. On a blank
    // line it starts at 0.
    const int to = last < 0 ? 0 : last + 2;
    int from = -1;
    for (int i = 0; i < kNoteLineLength; ++i)
        if (next[i] != ' ') {
            // Skips the leading blanks except one, so an indented line keeps a single blank of its
            // own. If the next line is blank, from stays -1 and the line is just removed.
            from = i == 0 ? 0 : i - 1;
            break;
        }
    if (from >= 0)
        for (int s = from, d = to; s < kNoteLineLength && d < kNoteLineLength; ++s, ++d)
            l[d] = next[s];
    // Comes after the copying, since next points into the line being removed. What did not fit
    // before position 180 goes with it.
    removeLine(m_line + 1);
    return true;
}

void NoteEditor::bringToFront(int page)
{
    // The order of the pages is part of the pad and is written to the file, hence the change flag
    // below. The mark is dropped because its cells would now cover another page's text.
    m_pad.exchangeWithFront(page);
    reset();
    m_changed = true;
}

// ---- marks ----------------------------------------------------------------------------

MarkedArea NoteEditor::markedArea() const
{
    return {std::min(m_corner1.line, m_corner2.line), std::max(m_corner1.line, m_corner2.line),
            std::min(m_corner1.position, m_corner2.position), std::max(m_corner1.position, m_corner2.position)};
}

// The first call anchors a one-cell block, the second sets the opposite corner and completes it,
// and a third is refused until unmark. A line mark in progress or complete is refused as well, so
// the kinds do not mix.
bool NoteEditor::markBlock()
{
    if (hasMark() && m_markKind == MarkKind::Line)
        return false;
    const NoteCell here{m_line, position()};
    switch (m_markState) {
    case MarkState::None:
        m_markKind = MarkKind::Block;
        m_corner1 = m_corner2 = here;
        m_markState = MarkState::FirstCorner;
        return true;
    case MarkState::FirstCorner:
        m_corner2 = here;
        m_markState = MarkState::Complete;
        return true;
    case MarkState::Complete: return false;
    }
    return false;
}

bool NoteEditor::markLine()
{
    if (hasMark() && m_markKind == MarkKind::Block)
        return false;
    switch (m_markState) {
    case MarkState::None:
        m_markKind = MarkKind::Line;
        // The corners take the full width, 0 and 179, whatever the cursor position, so markedArea,
        // copy and cut need no special case for line marks.
        m_corner1 = {m_line, 0};
        m_corner2 = {m_line, kNoteLastPosition};
        m_markState = MarkState::FirstCorner;
        return true;
    case MarkState::FirstCorner:
        m_corner2 = {m_line, kNoteLastPosition};
        m_markState = MarkState::Complete;
        return true;
    case MarkState::Complete: return false;
    }
    return false;
}

// The state alone decides whether there is a mark; the old corners stay behind and are overwritten
// by the next first corner.
void NoteEditor::unmark() { m_markState = MarkState::None; }

void NoteEditor::moveTo(NoteCell cell)
{
    m_line = std::clamp(cell.line, 0, kLastLine);
    setPosition(cell.position);
}

void NoteEditor::pressAt(NoteCell cell)
{
    moveTo(cell);
    // An existing mark is kept and the click moves the cursor only. The new anchor below is read
    // back after moveTo, so it holds clamped values.
    if (hasMark())
        return;
    m_markKind = MarkKind::Block;
    m_corner1 = m_corner2 = {m_line, position()};
    m_markState = MarkState::FirstCorner;
    m_dragged = false;
}

void NoteEditor::dragTo(NoteCell cell)
{
    if (m_markState != MarkState::FirstCorner || m_markKind != MarkKind::Block)
        return;
    m_corner2 = {std::clamp(cell.line, 0, kLastLine), std::clamp(cell.position, 0, kNoteLastPosition)};
    // Once set, the flag stays set, so dragging away and back to the first cell still marks that
    // one cell. The cursor itself does not follow the drag.
    m_dragged = m_dragged || m_corner2.line != m_corner1.line || m_corner2.position != m_corner1.position;
}

void NoteEditor::release()
{
    if (m_markState == MarkState::FirstCorner && m_markKind == MarkKind::Block)
        m_markState = m_dragged ? MarkState::Complete : MarkState::None;
}

// ---- clipboard ------------------------------------------------------------------------

std::optional<std::string> NoteEditor::copyMarked() const
{
    // A mark with only its first corner counts too and gives the cells between its present
    // corners, at first a single cell or line.
    if (!hasMark())
        return std::nullopt;
    const MarkedArea a = markedArea();
    std::string out(kNoteClipPrefix);
    for (int i = a.top; i <= a.bottom; ++i) {
        std::string part(m_pad.lines[i].data() + a.left, static_cast<std::size_t>(a.right - a.left + 1));
        out += foundation::encodeGraphicEscapes(part);
        out += "\r\n";
    }
    return out;
}

std::optional<std::string> NoteEditor::cutMarked()
{
    std::optional<std::string> text = copyMarked();
    if (!text)
        return text;
    const MarkedArea a = markedArea();
    // The text is taken before this blanking. The cells are filled with blanks, the text to the
    // right does not move up, and the mark stays.
    for (int i = a.top; i <= a.bottom; ++i)
        std::fill(m_pad.lines[i].data() + a.left, m_pad.lines[i].data() + a.right + 1, ' ');
    m_changed = true;
    return text;
}

// A diary or to-do line gives its 180 description characters from
// position 0; other texts are pasted from the cursor, line by line (CR
// ends a line, LF is ignored, a tab becomes a blank), what passes position
// 179 or line 11 dropped; escapes are decoded line by line.
void NoteEditor::paste(std::string_view clip)
{
    // The text ends at the first NUL, so bytes after it in the clipboard buffer are not pasted.
    const std::size_t nul = clip.find('\0');
    if (nul != std::string_view::npos)
        clip = clip.substr(0, nul);
    int start = position();
    std::string_view source;
    bool single = false;
    if (clip.substr(0, 8) == kDiaryClipPrefix || clip.substr(0, 8) == kToDoClipPrefix) {
        const std::size_t at = clip[7] == 'D' ? kDiaryClipDescription : kToDoClipDescription;
        // A record too short to reach its description gives an empty source, because substr would
        // throw for a start beyond the end. The limit of 180 fits the line exactly, as such a
        // paste starts at position 0.
        source = at < clip.size() ? clip.substr(at, kNoteLineLength) : std::string_view();
        start = 0;
        single = true;
    } else if (clip.substr(0, kKestrelPrefix.size()) == kKestrelPrefix) {
        source = clip.size() > 8 ? clip.substr(8) : std::string_view();
    } else {
        source = clip;
    }
    int line = m_line;
    int at = start;
    auto finishLine = [&](int l) {
        if (l <= kLastLine)
            foundation::decodeGraphicEscapes(m_pad.lines[l].data(), kNoteLineLength);
    };
    for (char c : source) {
        if (!single && c == '\r') {
            finishLine(line);
            ++line;
            // Each further line starts at the column where the paste began, so a copied block
            // keeps its shape.
            at = start;
            continue;
        }
        if (!single && c == '\n')
            continue;
        if (line > kLastLine)
            break;
        // Overwrites what stands there even in insert mode. Characters past position 179 are
        // skipped while the loop goes on looking for the next CR.
        if (at <= kNoteLastPosition)
            m_pad.lines[line][at++] = c == '\t' ? ' ' : c;
    }
    finishLine(line);
    setPosition(start);
    m_changed = true;
}

}  // namespace organiser
