// The template line editor: typing, keys, commands, mouse, scrolling and
// the clipboard of one grid.
#include "organiser/lineedit/line_editor.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "foundation/settings/national_formats.h"
#include "foundation/symbols/graphic_symbols.h"
#include "platform/gfx/clipboard.h"
#include "platform/os/sound.h"

namespace organiser {

namespace {

// Turns keys, commands, clicks and scroll bar messages into edits of fixed-width rows whose bytes
// stay with the owner. Typing and deleting shift text only inside the field that the template
// marks out, then report the row as modified and have it redrawn. Cursor, row, scroll and insert
// mode are shared by all these paths; moveTo places the cursor and scrolls the description until
// it shows. A move to another row by key or click first asks the owner to validate the current
// one, and a refusal leaves the cursor where it was.
void warningBeep() { platform::alarm(platform::AlarmKind::Warning); }

void confirmationBeep() { platform::alarm(platform::AlarmKind::Note); }

// Where the other grid keeps its description in its clipboard form.
constexpr int kDiaryClipDescription = 19;
constexpr int kToDoClipDescription = 10;
constexpr int kDescriptionBytes = 180;

}  // namespace

LineEditor::LineEditor(GridParams params, LineEditorOwner& owner) : m_params(std::move(params)), m_owner(owner)
{
    // Until setNational supplies a table, each byte collates as itself, so an AM/PM letter matches
    // only in its exact case.
    for (int i = 0; i < 256; ++i)
        m_collating[i] = static_cast<unsigned char>(i);
}

void LineEditor::setNational(const foundation::NationalFormats& formats)
{
    // Only the first byte of each text is used, since an AM/PM place holds one character. An empty
    // text keeps the letter already set.
    if (!formats.beforeNoon.empty())
        m_am = static_cast<unsigned char>(formats.beforeNoon[0]);
    if (!formats.afterNoon.empty())
        m_pm = static_cast<unsigned char>(formats.afterNoon[0]);
    // Copies 256 bytes, so the table in `formats` must be at least that long.
    std::memcpy(m_collating, formats.collating.data(), sizeof m_collating);
}

void LineEditor::reset()
{
    m_row = 0;
    m_pos = 0;
    m_scroll = 0;
    m_topRow = 0;
    m_insert = false;
    m_cursorShown = true;
}

int LineEditor::columnOf(int pos) const
{
    // With the diary's description at 19 and a scroll of 10, position 35 gives column 25. The
    // fixed part never scrolls, so there position and column are equal.
    const int first = m_params.descriptionStart;
    return pos < first ? pos : first + (pos - first - m_scroll);
}

int LineEditor::positionAtColumn(int column) const
{
    const int first = m_params.descriptionStart;
    if (column < 0 || column >= first + m_params.shownDescription)
        return -1;
    return column < first ? column : first + m_scroll + (column - first);
}

void LineEditor::setRow(int row)
{
    m_row = std::clamp(row, 0, m_params.rows - 1);
    keepRowVisible();
}

void LineEditor::setTopRow(int top)
{
    // The diary shows all 18 rows, so its top row stays 0; the to-do list, with 50 rows and 10
    // visible, goes up to 40.
    const int maxTop = m_params.rows - m_params.visibleRows;
    const int t = std::clamp(top, 0, maxTop);
    if (t == m_topRow)
        return;
    m_topRow = t;
    m_owner.redrawAllRows();
    m_owner.updateScrollBars();
}

void LineEditor::keepRowVisible()
{
    // Scrolls by the least that brings the row into view: in the to-do list with top row 0, row 12
    // gives top row 3.
    int top = m_topRow;
    if (m_row < top)
        top = m_row;
    if (m_row >= top + m_params.visibleRows)
        top = m_row - m_params.visibleRows + 1;
    setTopRow(top);
}

void LineEditor::changed() { m_owner.markRowModified(m_row); }

// --- Cursor movement -----------------------------------------------------------

void LineEditor::setScroll(int scroll)
{
    scroll = std::clamp(scroll, 0, m_params.maxScroll());
    if (scroll == m_scroll)
        return;
    m_scroll = scroll;
    m_owner.redrawAllRows();
    m_owner.updateScrollBars();
}

// Puts the cursor on `pos`, scrolling the description so that it shows.
void LineEditor::moveTo(int pos)
{
    pos = std::clamp(pos, 0, m_params.lastCursor);
    const int first = m_params.descriptionStart;
    // Set before any scrolling, because setScroll makes the owner redraw and the owner can ask for
    // the cursor's column meanwhile.
    m_pos = pos;
    m_cursorShown = true;
    // Diary position 60 is offset 41; with 30 characters shown and no scroll, the scroll becomes
    // 12 and the cursor lands in the last visible column. A position in the fixed part leaves the
    // scroll alone.
    if (pos >= first) {
        const int offset = pos - first;
        if (offset < m_scroll)
            setScroll(offset);
        else if (offset >= m_scroll + m_params.shownDescription)
            setScroll(offset - m_params.shownDescription + 1);
    }
    m_owner.redrawRow(m_row);
}

void LineEditor::moveRight()
{
    // Runs of "~" are passed in one step: on the 24-hour diary the cursor goes from 4 to 7. If
    // nothing editable follows, it stays.
    int p = m_pos + 1;
    while (p <= m_params.lastCursor && m_params.entryTemplate.isFixed(p))
        ++p;
    if (p <= m_params.lastCursor)
        moveTo(p);
}

void LineEditor::moveLeft()
{
    int p = m_pos - 1;
    while (p >= 0 && m_params.entryTemplate.isFixed(p))
        --p;
    if (p >= 0)
        moveTo(p);
}

void LineEditor::tab()
{
    if (m_params.tabLimit >= 0 && m_pos >= m_params.tabLimit)
        return;
    for (int p = m_pos + 1; p <= m_params.lastCursor; ++p) {
        if (m_params.entryTemplate.isTabStop(p)) {
            moveTo(p);
            return;
        }
    }
}

void LineEditor::backtab()
{
    // From inside a field this reaches the field's own start or the nearest inner tab stop.
    // Position 0 ends the search whatever the template holds there.
    int p = m_pos - 1;
    while (p > 0 && !m_params.entryTemplate.isTabStop(p))
        --p;
    moveTo(std::max(p, 0));
}

void LineEditor::end()
{
    int p = m_params.lastCursor;
    // With text in the last position the cursor goes onto it. Otherwise it goes just behind the
    // last text of the description: "Lunch" at 19-23 gives 24, and an empty description gives its
    // first position.
    if (blankAt(p)) {
        const int first = m_params.descriptionStart;
        int last = p;
        while (last >= first && blankAt(last))
            --last;
        p = std::max(last + 1, first);
    }
    moveTo(p);
}

// Validates the current row, then moves to `row`; false when the
// validation failed (the cursor stays).
bool LineEditor::leaveRowTo(int row)
{
    if (!m_owner.validateRow(m_row))
        return false;
    const int old = m_row;
    // The clamp lets the page keys pass rows outside the grid: Page Up from row 3 asks for -7 and
    // gets 0.
    m_row = std::clamp(row, 0, m_params.rows - 1);
    m_cursorShown = true;
    keepRowVisible();
    m_owner.redrawRow(old);
    m_owner.redrawRow(m_row);
    return true;
}

void LineEditor::enter()
{
    if (!m_owner.validateRow(m_row))
        return;
    const int old = m_row;
    // On the last row Enter still validates and returns to position 0, but the row stays.
    if (m_row < m_params.rows - 1)
        ++m_row;
    m_pos = 0;
    m_cursorShown = true;
    keepRowVisible();
    const bool scrolled = m_scroll != 0;
    // The scroll is reset here rather than through setScroll, so that the rows are redrawn once,
    // below. All rows share one scroll, hence a full redraw when it changes.
    if (scrolled) {
        m_scroll = 0;
        m_owner.updateScrollBars();
    }
    if (m_params.kind == GridKind::Diary || scrolled) {
        m_owner.redrawAllRows();
    } else {
        m_owner.redrawRow(old);
        m_owner.redrawRow(m_row);
    }
}

// --- Typing ----------------------------------------------------------------------

// Whether `c` may go to `pos`; an AM/PM place stores its own letter for
// either case of it.
bool LineEditor::acceptCharacter(int pos, unsigned char& c) const
{
    // Tested before the digit rule because an AM/PM place lies within the digit-only range.
    // Comparing collating values lets either case match if the table makes them equal, and `c` is
    // then replaced by the stored letter.
    if (m_params.isMeridian(pos)) {
        if (c == ' ')
            return true;
        if (m_collating[c] == m_collating[m_am]) {
            c = m_am;
            return true;
        }
        if (m_collating[c] == m_collating[m_pm]) {
            c = m_pm;
            return true;
        }
        return false;
    }
    if (m_params.isDigitOnly(pos))
        return c == ' ' || (c >= '0' && c <= '9');
    return true;
}

void LineEditor::typeCharacter(unsigned char c)
{
    if (!acceptCharacter(m_pos, c)) {
        warningBeep();
        return;
    }
    char* t = text();
    if (m_insert) {
        // Makes room by pushing the rest of the field right; its last character is lost and the
        // next field does not move. Typing 3 on the first digit of "12" gives "31".
        const int end = m_params.entryTemplate.fieldEnd(m_pos);
        if (end > m_pos)
            std::memmove(t + m_pos + 1, t + m_pos, static_cast<std::size_t>(end - m_pos));
    }
    t[m_pos] = static_cast<char>(c);
    changed();
    // The cursor cannot advance from here, so the character is stored and the beep tells that the
    // end is reached. The next one typed overwrites it.
    if (m_pos == m_params.lastCursor) {
        m_owner.redrawRow(m_row);
        warningBeep();
        return;
    }
    moveRight();
}

void LineEditor::deleteAt(int pos)
{
    char* t = text();
    // The gap closes within the field only: deleting the first digit of "12~30" gives "2 ~30". In
    // a one-character field nothing moves and the place is just blanked.
    const int end = m_params.entryTemplate.fieldEnd(pos);
    if (end > pos)
        std::memmove(t + pos, t + pos + 1, static_cast<std::size_t>(end - pos));
    t[end] = ' ';
    changed();
    m_owner.redrawRow(m_row);
}

void LineEditor::backspace()
{
    const EntryTemplate& tpl = m_params.entryTemplate;
    if (m_pos == 0 && m_params.backspaceAtZeroDeletes) {
        deleteAt(0);
        return;
    }
    // Stopping at a field start keeps Backspace from pulling one field's text into another.
    if (tpl.isFieldStart(m_pos) || (m_params.backspaceAfterFixed && tpl.isFixed(m_pos - 1))) {
        warningBeep();
        return;
    }
    // moveTo changes m_pos, so the deletion below hits the character left of the old cursor.
    moveTo(m_pos - 1);
    deleteAt(m_pos);
}

void LineEditor::virtualKey(platform::VirtualKey key)
{
    using platform::VirtualKey;
    const bool toDo = m_params.kind == GridKind::ToDo;
    switch (key) {
    case VirtualKey::Backspace: backspace(); break;
    case VirtualKey::Delete: deleteAt(m_pos); break;
    case VirtualKey::Tab: tab(); break;
    case VirtualKey::Backtab: backtab(); break;
    case VirtualKey::Enter:
    case VirtualKey::Newline: enter(); break;
    case VirtualKey::Home: moveTo(0); break;
    case VirtualKey::End: end(); break;
    case VirtualKey::Left: moveLeft(); break;
    case VirtualKey::Right: moveRight(); break;
    case VirtualKey::Up:
        if (m_row > 0)
            leaveRowTo(m_row - 1);
        break;
    case VirtualKey::Down:
        if (m_row < m_params.rows - 1)
            leaveRowTo(m_row + 1);
        break;
    case VirtualKey::PageUp:
        // The diary has no pages, so there the page keys do nothing, though handleChar still
        // reports them as used.
        if (toDo && m_row > 0)
            leaveRowTo(m_row - m_params.visibleRows);
        break;
    case VirtualKey::PageDown:
        if (toDo && m_row < m_params.rows - 1)
            leaveRowTo(m_row + m_params.visibleRows);
        break;
    case VirtualKey::Insert:
        m_insert = !m_insert;
        m_cursorShown = true;
        m_owner.redrawRow(m_row);
        break;
    default: break;
    }
}

bool LineEditor::handleChar(const platform::KeyInfo& key)
{
    using platform::VirtualKey;
    // False hands the message back to the caller, which may then treat it as an accelerator.
    if (key.keyUp() || key.alt())
        return false;
    if (key.deadKey())
        return true;  // swallowed: the composed letter follows
    if (key.isVirtual()) {
        switch (key.key) {
        case VirtualKey::Backspace:
        case VirtualKey::Tab:
        case VirtualKey::Backtab:
        case VirtualKey::Enter:
        case VirtualKey::Newline:
        case VirtualKey::Delete:
        case VirtualKey::Home:
        case VirtualKey::End:
        case VirtualKey::Left:
        case VirtualKey::Right:
        case VirtualKey::Up:
        case VirtualKey::Down:
        case VirtualKey::PageUp:
        case VirtualKey::PageDown:
        case VirtualKey::Insert:
            if (key.ctrl())
                return false;  // the accelerators' (word moves and the like)
            virtualKey(key.key);
            return true;
        default: break;
        }
    }
    if (key.isChar() && !key.ctrl() && key.character >= 0x20 && key.character <= 0xFF) {
        typeCharacter(static_cast<unsigned char>(key.character));
        return true;
    }
    return false;
}

// --- Commands --------------------------------------------------------------------

void LineEditor::homeCursor()
{
    // The row is left like any other: a row that fails its validation
    // keeps the cursor, so no unchecked entry is ever saved.
    if (m_row != 0 && !m_owner.validateRow(m_row))
        return;
    m_row = 0;
    m_pos = 0;
    m_scroll = 0;
    m_insert = false;
    m_cursorShown = true;
    m_topRow = 0;
    m_owner.redrawAllRows();
    m_owner.updateScrollBars();
}

void LineEditor::clearLine()
{
    // Blanks the whole entry, including the places the template marks as fixed.
    std::memset(text(), ' ', static_cast<std::size_t>(m_params.entrySize));
    changed();
    moveTo(0);
}

void LineEditor::clearToEnd()
{
    char* t = text();
    // The count includes both the cursor's place and lastCursor, and the range runs across field
    // borders. Bytes behind lastCursor are kept.
    std::memset(t + m_pos, ' ', static_cast<std::size_t>(m_params.lastCursor - m_pos + 1));
    changed();
    m_owner.redrawRow(m_row);
}

void LineEditor::wordLeft()
{
    // Leaves the current word, crosses the blanks, then runs to the start of the word before: in
    // "Buy new milk" the cursor goes from anywhere in "milk" to the "n". Landing on a fixed place
    // moves it right to an editable one.
    int p = m_pos;
    while (p > 0 && !blankAt(p))
        --p;
    while (p > 0 && blankAt(p))
        --p;
    while (p > 0 && !blankAt(p - 1))
        --p;
    while (p < m_params.lastCursor && m_params.entryTemplate.isFixed(p))
        ++p;
    moveTo(p);
}

void LineEditor::wordRight()
{
    const int last = m_params.lastCursor;
    int p = m_pos;
    while (p < last && !blankAt(p))
        ++p;
    // Remembered for the case that only blanks follow: the cursor then goes to the last character
    // of the current word, or stays if it began on a blank.
    const int endOfWord = p > m_pos ? p - 1 : m_pos;
    while (p < last && blankAt(p))
        ++p;
    if (blankAt(p))
        p = endOfWord;
    while (p > 0 && m_params.entryTemplate.isFixed(p))
        --p;
    moveTo(p);
}

std::string LineEditor::clipText(int row) const
{
    std::string out(kClipPrefix);
    out += m_params.clipLetter;
    // The escapes are written into a copy, so the owner's row keeps its graphic characters.
    std::string data(m_owner.rowText(row), static_cast<std::size_t>(m_params.entrySize));
    foundation::encodeGraphicEscapes(data.data() + m_params.descriptionStart,
                                     static_cast<std::size_t>(m_params.descriptionLength));
    return out + data;
}

void LineEditor::copyLine()
{
    platform::clipboard::setText(clipText(m_row));
    confirmationBeep();
}

void LineEditor::pasteText(std::string_view clip)
{
    // A C string on the clipboard ends at its first NUL.
    clip = clip.substr(0, std::min(clip.find('\0'), clip.size()));
    char* t = text();
    char* description = t + m_params.descriptionStart;
    const std::size_t length = static_cast<std::size_t>(m_params.descriptionLength);
    // Bytes of a copied entry; a short copy is filled up with blanks.
    auto copyBytes = [&](char* to, std::size_t from, std::size_t count) {
        std::memset(to, ' ', count);
        if (from < clip.size())
            std::memcpy(to, clip.data() + from, std::min(count, clip.size() - from));
    };
    // Seven letters of "Kestrel" plus the grid letter make 8. A clip too short to hold the letter
    // gets kind 0 and is handled as plain text.
    const std::size_t prefix = kClipPrefix.size() + 1;
    const bool kestrel = clip.substr(0, kClipPrefix.size()) == kClipPrefix;
    const char kind = clip.size() >= prefix && kestrel ? clip[prefix - 1] : 0;
    const char own = m_params.clipLetter;
    // An entry from the same grid replaces the whole row, while one from the other grid fills only
    // the description and keeps this row's fixed part. A to-do description starts at byte 18 of
    // the clip, 8 for the prefix and 10 for its own fixed part.
    if (kind == own) {
        copyBytes(t, prefix, static_cast<std::size_t>(m_params.entrySize));
    } else if (kind == 'D' || kind == 'T') {
        const int other = kind == 'D' ? kDiaryClipDescription : kToDoClipDescription;
        copyBytes(description, prefix + other, std::min<std::size_t>(length, kDescriptionBytes));
    } else {
        std::string_view plain = kestrel ? clip.substr(std::min(prefix, clip.size())) : clip;
        std::memset(description, ' ', length);
        const std::size_t n = std::min(plain.size(), length);
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char c = static_cast<unsigned char>(plain[i]);
            // Control characters such as line breaks and tabs become blanks, one for one, so the
            // text keeps its length.
            description[i] = c < 0x20 ? ' ' : static_cast<char>(c);
        }
    }
    foundation::decodeGraphicEscapes(description, length);
    changed();
    confirmationBeep();
    m_pos = 0;
    m_scroll = 0;
    m_cursorShown = true;
    m_owner.redrawAllRows();
    m_owner.updateScrollBars();
}

void LineEditor::paste()
{
    const std::optional<std::string> clip = platform::clipboard::text();
    if (!clip) {
        warningBeep();
        return;
    }
    pasteText(*clip);
}

void LineEditor::typeSymbol(int commandId)
{
    const foundation::GraphicSymbol* symbol = foundation::graphicSymbolForCommand(commandId);
    if (!symbol)
        return;
    // The to-do list refuses symbols at positions 1 to 9; a first position of -1, as in the diary,
    // switches this test off.
    if (m_params.firstSymbolRefused >= 0 && m_pos >= m_params.firstSymbolRefused &&
        m_pos <= m_params.lastSymbolRefused) {
        warningBeep();
        return;
    }
    for (int i = 0; i < symbol->glyphCount; ++i) {
        unsigned char c = symbol->glyphs[i];
        // typeCharacter makes the same test but cannot report a refusal, so checking here stops
        // the symbol after one beep. Glyphs already typed stay in the row.
        if (!acceptCharacter(m_pos, c)) {
            warningBeep();
            return;
        }
        typeCharacter(c);
    }
}

bool LineEditor::command(int id)
{
    switch (id) {
    case kCmdHomeCursor: homeCursor(); return true;
    case kCmdClearLine: clearLine(); return true;
    case kCmdClearToEnd: clearToEnd(); return true;
    case kCmdWordLeft: wordLeft(); return true;
    case kCmdWordRight: wordRight(); return true;
    case kCmdCopyLine: copyLine(); return true;
    case kCmdCutLine:
        // The copy must come first, since clearLine blanks the bytes it reads.
        copyLine();
        clearLine();
        return true;
    case kCmdPasteLine: paste(); return true;
    default: break;
    }
    if (id >= kCmdFirstGraphic && id <= kCmdLastGraphic) {
        typeSymbol(id);
        return true;
    }
    return false;
}

// --- Mouse and scroll bar -----------------------------------------------------------

void LineEditor::click(int row, int column, int button)
{
    if (row < 0 || row >= m_params.rows)
        return;
    const int first = m_params.descriptionStart;
    const int pos = column < first ? column : positionAtColumn(column);
    if (pos < 0 || pos > m_params.lastCursor)
        return;
    // Tested before the row is left, so a click on a separator neither validates nor moves
    // anything.
    if (m_params.entryTemplate.isFixed(pos)) {
        warningBeep();
        return;
    }
    if (row != m_row && !leaveRowTo(row))
        return;
    if (pos < first)
        setScroll(0);
    moveTo(pos);
    // Called after the move, so m_row is already the clicked row.
    if (button == 2)
        m_owner.viewCompleteEntry(m_row);
}

void LineEditor::horizontalScroll(platform::ScrollCommand cmd, int position)
{
    using platform::ScrollCommand;
    int target = m_scroll;
    switch (cmd) {
    case ScrollCommand::LineUp: target -= 1; break;
    case ScrollCommand::LineDown: target += 1; break;
    case ScrollCommand::PageUp: target -= m_params.pageStep; break;
    case ScrollCommand::PageDown: target += m_params.pageStep; break;
    case ScrollCommand::SliderTrack:
    case ScrollCommand::SliderPosition: target = position; break;
    default: return;
    }
    target = std::clamp(target, 0, m_params.maxScroll());
    if (target == m_scroll)
        return;
    // The cursor keeps its column, but never in the fixed part.
    const int first = m_params.descriptionStart;
    // Taken before m_scroll changes, because columnOf depends on it. A diary cursor at 25 with no
    // scroll is at 55 after a page of 30; one at position 3 counts as column 19 and lands on 49.
    const int column = std::max(columnOf(m_pos), first);
    m_scroll = target;
    m_pos = std::min(first + m_scroll + (column - first), m_params.lastCursor);
    m_owner.redrawAllRows();
    m_owner.updateScrollBars();
}

}  // namespace organiser
