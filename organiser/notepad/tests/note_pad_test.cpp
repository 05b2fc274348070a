// The note-pad as plain code: pages and their exchange in the file, the
// editor's keys, line commands, marks, clipboard forms, split and join,
// and the report.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "organiser/notepad/note_pad.h"
#include "organiser/notepad/note_print.h"
#include "platform/testing/work_directory.h"

namespace organiser {
namespace {

using platform::VirtualKey;
using platform::testing::WorkDirectory;

// Only trailing blanks go: "ab  " becomes "ab" and a wholly blank line becomes an empty string.
// Leading blanks stay, because the join and paste tests check where in the line a text begins.
std::string trimmed(std::string_view s)
{
    const std::size_t end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

// Writes straight into the pad without going through the editor. The line is cleared first so that
// no tail of a longer old text remains. `text` must fit the line's 180 positions, since the copy
// has no bound of its own.
void setLine(NotePad& pad, int i, std::string_view text)
{
    pad.clearLine(i);
    std::copy(text.begin(), text.end(), pad.lines[i].begin());
}

// The editor works on the pad it is given by reference, so `pad` must be declared, and thus
// constructed, before `editor`. Tests can therefore set lines in the pad directly and see the
// editor act on them.
class NoteEditorTest : public ::testing::Test {
protected:
    void typeText(std::string_view s)
    {
        // Where char is signed, bytes from 0x80 up would turn negative; the cast keeps them in
        // 0..255.
        for (char c : s)
            editor.type(static_cast<unsigned char>(c));
    }
    std::string line(int i) const { return trimmed(pad.line(i)); }
    NotePad pad;
    NoteEditor editor{pad};
};

TEST(NoteFile, BackPageBroughtToFrontIsWrittenFirst)
{
    WorkDirectory work;
    NotePad pad;
    setLine(pad, 0, "front");
    setLine(pad, 48, "back \x0D\x0E");  // a House pair
    NoteEditor editor(pad);
    editor.bringToFront(4);
    EXPECT_TRUE(editor.changed());
    ASSERT_EQ(saveNoteFile("KESTREL.$N$", pad), NoteFileStatus::Ok);
    const std::string bytes = work.read("KESTREL.$N$");
    ASSERT_EQ(bytes.size(), 10980u);
    // The two bytes 0D 0E of the pad stand in the file as FE and the letter H, still two bytes, so
    // the columns after them do not shift.
    EXPECT_EQ(bytes.substr(0, 8), "back \xFEH ");
    EXPECT_EQ(bytes.substr(180, 3), "|\r\n");
    EXPECT_EQ(bytes.substr(48 * 183, 5), "front");

    NotePad back;
    ASSERT_EQ(loadNoteFile("KESTREL.$N$", back), NoteFileStatus::Ok);
    EXPECT_EQ(back.line(0), pad.line(0));
    EXPECT_EQ(loadNoteFile("OTHER.$N$", back), NoteFileStatus::NotFound);
    EXPECT_EQ(trimmed(back.line(48)), "front");
}

TEST_F(NoteEditorTest, TypingInsertAndTheLastPosition)
{
    typeText("abc");
    editor.key(VirtualKey::Home);
    // Until this key the editor overwrites. With insertion on, X pushes "abc" right instead of
    // replacing the a. End then goes to position 4, one past the last character.
    editor.key(VirtualKey::Insert);
    typeText("X");
    EXPECT_EQ(line(0), "Xabc");
    EXPECT_TRUE(editor.changed());
    editor.key(VirtualKey::End);
    EXPECT_EQ(editor.position(), 4);
    // At position 179 the character is stored and the cursor stays.
    editor.moveTo({1, kNoteLastPosition});
    EXPECT_FALSE(editor.type('z'));
    EXPECT_EQ(pad.line(1)[kNoteLastPosition], 'z');
    EXPECT_EQ(editor.position(), kNoteLastPosition);
    EXPECT_EQ(editor.scrollOffset(), kNoteMaxScroll);
    EXPECT_EQ(editor.column(), 39);
}

// Tab goes to the next multiple of 8 (3 to 8, 171 to 176) but stays put from 172. Backtab goes to
// the start of the group of eight before the current one, so 17 and 16 both give 8, and within the
// first group it does nothing.
TEST_F(NoteEditorTest, KeysMoveWithinTheFrontPage)
{
    struct Case {
        const char* name;
        int startPosition;
        VirtualKey key;
        int position;
    };
    const Case cases[] = {
        {"tab", 3, VirtualKey::Tab, 8},
        {"tab at 171", 171, VirtualKey::Tab, 176},
        {"tab from 172", 172, VirtualKey::Tab, 172},
        {"backtab", 17, VirtualKey::Backtab, 8},
        {"backtab at 16", 16, VirtualKey::Backtab, 8},
        {"backtab up to 7", 7, VirtualKey::Backtab, 7},
        {"left at 0", 0, VirtualKey::Left, 0},
        {"right at 179", 179, VirtualKey::Right, 179},
    };
    for (const Case& c : cases) {
        editor.moveTo({0, c.startPosition});
        editor.key(c.key);
        EXPECT_EQ(editor.position(), c.position) << c.name;
    }
    editor.moveTo({11, 5});
    editor.key(VirtualKey::Enter);
    EXPECT_EQ(editor.line(), 11);
    EXPECT_EQ(editor.position(), 0);
    editor.moveTo({0, 0});
    EXPECT_FALSE(editor.key(VirtualKey::Backspace));
}

TEST_F(NoteEditorTest, LineCommands)
{
    for (int i = 0; i < kNotePageLines; ++i)
        setLine(pad, i, std::string(1, static_cast<char>('a' + i)));
    editor.moveTo({10, 0});
    editor.insertLineBefore();  // l is lost
    EXPECT_EQ(line(10), "");
    EXPECT_EQ(line(11), "k");
    EXPECT_TRUE(editor.insertLineAfter());  // k is lost
    EXPECT_EQ(editor.line(), 11);
    EXPECT_EQ(line(11), "");
    EXPECT_FALSE(editor.insertLineAfter());  // on line 11: refused
    editor.moveTo({0, 0});
    editor.deleteLine();
    EXPECT_EQ(line(0), "b");
    EXPECT_EQ(line(11), "");
    EXPECT_EQ(trimmed(pad.line(12)), "");  // rear pages untouched
}

TEST_F(NoteEditorTest, SplitAndJoin)
{
    setLine(pad, 0, "hello world");
    // Position 6 is the w: what stands from the cursor on goes to the start of the next line, and
    // the cursor follows it there.
    editor.moveTo({0, 6});
    EXPECT_TRUE(editor.splitLine());
    EXPECT_EQ(line(0), "hello");
    EXPECT_EQ(line(1), "world");
    EXPECT_EQ(editor.line(), 1);

    editor.moveTo({0, 2});
    // The cursor's position within the line does not matter: the text is added after the last
    // non-blank character, with one blank between, so "hello" and "world" give 11 characters
    // again.
    EXPECT_TRUE(editor.joinLines());
    EXPECT_EQ(line(0), "hello world");
    EXPECT_EQ(line(1), "");

    // Join on a blank line moves the next line's text into it, from one
    // position before its first non-blank character.
    setLine(pad, 3, "");
    setLine(pad, 4, "   indented");
    setLine(pad, 5, "after");
    editor.moveTo({3, 0});
    EXPECT_TRUE(editor.joinLines());
    EXPECT_EQ(line(3), " indented");
    EXPECT_EQ(line(4), "after");

    editor.moveTo({11, 0});
    EXPECT_FALSE(editor.joinLines());
    EXPECT_FALSE(editor.splitLine());
}

TEST_F(NoteEditorTest, JoinDropsWhatPassesTheEnd)
{
    setLine(pad, 0, std::string(170, 'a'));
    setLine(pad, 1, "0123456789XYZ");
    editor.joinLines();
    EXPECT_EQ(std::string(pad.line(0).substr(170)), " 012345678");
    EXPECT_EQ(line(1), "");
}

TEST_F(NoteEditorTest, MarksByKeys)
{
    setLine(pad, 1, "abcdef");
    setLine(pad, 2, "ghijkl");
    EXPECT_FALSE(editor.copyMarked().has_value());
    editor.moveTo({1, 1});
    EXPECT_TRUE(editor.markBlock());
    EXPECT_FALSE(editor.markLine());  // a block mark exists
    editor.moveTo({2, 3});
    EXPECT_TRUE(editor.markBlock());
    EXPECT_FALSE(editor.markBlock());  // third press
    EXPECT_EQ(*editor.copyMarked(), "KestrelNbcd\r\nhij\r\n");
    EXPECT_EQ(*editor.cutMarked(), "KestrelNbcd\r\nhij\r\n");
    // Cutting blanks the rectangle in place; the text to its right does not close up, so e and f
    // keep positions 4 and 5.
    EXPECT_EQ(line(1), "a   ef");
    EXPECT_TRUE(editor.hasMark());  // the mark stays

    editor.unmark();
    editor.moveTo({2, 5});
    // A line mark ignores the cursor's position 5 and spans 0 to 179. While it exists, a block
    // mark is refused.
    EXPECT_TRUE(editor.markLine());
    EXPECT_FALSE(editor.markBlock());
    const MarkedArea a = editor.markedArea();
    EXPECT_EQ(a.left, 0);
    EXPECT_EQ(a.right, kNoteLastPosition);
}

TEST_F(NoteEditorTest, MouseMarkInEitherDirection)
{
    setLine(pad, 4, "0123456789");
    setLine(pad, 5, "abcdefghij");
    editor.pressAt({5, 6});
    editor.dragTo({4, 2});
    editor.release();
    EXPECT_EQ(editor.markState(), MarkState::Complete);
    EXPECT_EQ(*editor.copyMarked(), "KestrelN23456\r\ncdefg\r\n");

    // A click that stays on its cell only moves the cursor.
    editor.unmark();
    editor.pressAt({2, 3});
    editor.release();
    EXPECT_FALSE(editor.hasMark());
    EXPECT_EQ(editor.line(), 2);
    EXPECT_EQ(editor.position(), 3);
}

// The leading "KestrelD", "KestrelT" or "KestrelN" decides how the text is taken; anything else is
// plain text. Diary and to-do entries go in at position 0 whatever the cursor, while note areas
// and plain lines keep the cursor's position as their left edge.
TEST_F(NoteEditorTest, PasteKinds)
{
    struct Case {
        const char* name;
        std::string clip;
        int cursorPosition;
        std::vector<std::string> lines;  // lines 10 and 11
    };
    std::string diaryLine(201, ' ');
    diaryLine.replace(0, 5, "09:30");
    // The entry's text starts at offset 19, so the time in front of it is not pasted. FE and M
    // come back as the pad's pair 0B 0C, the reverse of what saving does.
    diaryLine.replace(19, 12, "Meet \xFEM Ann");
    std::string todo(191, ' ');
    todo.replace(0, 2, "1 ");
    todo.replace(10, 4, "Task");
    const Case cases[] = {
        {"three plain lines at line 10", "one\r\ntwo\r\nthree", 2, {"  one", "  two"}},
        {"diary line from position 0", "KestrelD" + diaryLine, 7, {"Meet \x0B\x0C Ann", ""}},
        {"to-do record from position 0", "KestrelT" + todo, 7, {"Task", ""}},
        {"note area from the cursor", "KestrelNab\r\ncd\r\n", 1, {" ab", " cd"}},
        {"LF ignored, tab a blank", "a\tb\nc", 0, {"a bc", ""}},
    };
    for (const Case& c : cases) {
        pad.clear();
        editor.moveTo({10, c.cursorPosition});
        editor.paste(c.clip);
        EXPECT_EQ(line(10), c.lines[0]) << c.name;
        EXPECT_EQ(line(11), c.lines[1]) << c.name;
        EXPECT_EQ(trimmed(pad.line(12)), "") << c.name;  // nothing beyond line 11
    }
    // A long plain text stops at position 179.
    pad.clear();
    editor.moveTo({0, 170});
    editor.paste(std::string(30, 'x'));
    EXPECT_EQ(std::string(pad.line(0).substr(170)), std::string(10, 'x'));
    EXPECT_EQ(line(1), "");
}

TEST_F(NoteEditorTest, WordMoves)
{
    // The words begin at 0, 4 and 9, and the last one ends at 13.
    setLine(pad, 0, "one two  three");
    editor.moveTo({0, 9});
    editor.wordLeft();
    EXPECT_EQ(editor.position(), 4);
    editor.wordLeft();
    EXPECT_EQ(editor.position(), 0);
    editor.wordRight();
    EXPECT_EQ(editor.position(), 4);
    editor.moveTo({0, 10});
    editor.wordRight();  // no word follows: the last character of this one
    EXPECT_EQ(editor.position(), 13);
}

class NotePrintTest : public ::testing::Test {
protected:
    // Prints to the spool file in the test's own directory and returns its bytes. The date is
    // fixed so that the header does not vary from run to run; `pageLength` sets the lines on a
    // sheet.
    std::string spool(const NotePad& pad, NotePrintChoice choice, int pageLength = 60)
    {
        foundation::PrintSettings settings;
        settings.linesNarrow = pageLength;
        foundation::Report report;
        EXPECT_TRUE(report.begin(foundation::PrintDestination::Spool, foundation::ReportWidth::Narrow, settings));
        writeNoteReport(report, pad, "KESTREL.$N$", choice, {2026, 12, 24, 8, 0, 0, 0, 4});
        report.end();
        return work.read("KSTSPOOL.$$$");
    }
    static int rowsOf(const std::string& out)
    {
        int rows = 0;
        for (std::size_t at = out.find("\xB3 "); at != std::string::npos; at = out.find("\xB3 ", at + 66))
            ++rows;
        return rows;
    }
    WorkDirectory work{"kestrel-note-print"};
};

// A row is a border, 62 characters, a border and CR LF, 66 bytes. Without blank lines each of the
// 12 lines still takes one row; with them each takes three, as 180 positions are printed in
// segments of 60, giving 36.
TEST_F(NotePrintTest, EmptyFrontPageWithAndWithoutBlankLines)
{
    NotePad pad;
    const std::string plain = spool(pad, {false, false});
    // Header 3 lines of 66 bytes, the box of 12 rows and its two borders.
    EXPECT_EQ(plain.size(), (3u + 2 + 12) * 66);
    EXPECT_EQ(plain.substr(3 * 66, 66), "\xDA" + std::string(62, '\xC4') + "\xBF\r\n");
    EXPECT_EQ(plain.substr(4 * 66, 66), "\xB3" + std::string(62, ' ') + "\xB3\r\n");
    // Removes the first report, so that the size measured next can only come from the second.
    std::filesystem::remove("KSTSPOOL.$$$");
    EXPECT_EQ(spool(pad, {false, true}).size(), (3u + 2 + 36) * 66);
}

TEST_F(NotePrintTest, FurtherSegmentsOnlyWhenNotBlank)
{
    NotePad pad;
    setLine(pad, 0, std::string(70, 'x'));
    // The 70 characters need two segments, 60 and 10, and the other 11 lines one each: 2 + 11 =
    // 13. With blank lines printed, the content makes no difference and it is 12 * 3 = 36.
    EXPECT_EQ(notePageRows(pad, 0, false), 13);
    EXPECT_EQ(notePageRows(pad, 0, true), 36);
    const std::string out = spool(pad, {false, false});
    EXPECT_EQ(out.substr(4 * 66, 66), "\xB3 " + std::string(60, 'x') + " \xB3\r\n");
    EXPECT_EQ(out.substr(5 * 66, 66), "\xB3 " + std::string(10, 'x') + std::string(50, ' ') + " \xB3\r\n");
}

TEST_F(NotePrintTest, AllPagesStartANewSheetWhenAPageNoLongerFits)
{
    NotePad pad;
    const std::string out = spool(pad, {true, false}, 20);
    // Each page is 12 rows and 2 borders: 3 + 14 = 17 on a sheet, the next
    // page would need 12 + 4 more: every page gets its own sheet.
    int feeds = 0;
    for (char c : out)
        feeds += c == '\x0C';
    // Five sheets need a form feed only between them, so four, and none follows the last. Each
    // adds a single byte to the size below.
    EXPECT_EQ(feeds, 4);
    EXPECT_EQ(out.size(), 5u * (3 + 14) * 66 + 4);
}

}  // namespace
}  // namespace organiser
