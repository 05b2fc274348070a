// The template line editor on a grid of plain rows: typing rules at field
// edges, the 12-hour places, insert mode, the virtual keys, word moves,
// scrolling, the mouse and the clipboard forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/settings/national_formats.h"
#include "organiser/lineedit/line_editor.h"
#include "platform/gfx/clipboard.h"
#include "platform/testing/session.h"

namespace organiser {
namespace {

using platform::VirtualKey;
using platform::testing::Session;

// Drives a LineEditor by keys, commands, clicks and pastes against rows held in memory, then
// checks the row bytes, cursor, scroll and sounds. The owner lends its rows to the editor and
// records the callbacks, while Grid ties the two together. Tests that use an editor create the
// Session before the Grid. Where sounds are counted, they are cleared after the cursor has been
// placed, so that only the tested action is heard. Positions are raw row offsets: the description
// covers 19 to 198 in the diary and 10 to 189 in the to-do grid.
class GridOwner : public LineEditorOwner {
public:
    explicit GridOwner(const GridParams& p) : rows(p.rows, std::string(p.entrySize, ' ')), modified(p.rows, false) {}
    // Points into the string itself, so what the editor writes is at once visible in rows. Tests
    // that preset text replace equal lengths, which keeps the row at its entry size.
    char* rowText(int row) override { return rows[row].data(); }
    bool validateRow(int row) override
    {
        // Recorded before the answer is given, so a refused attempt to leave a row is counted as
        // well.
        validated.push_back(row);
        return passes;
    }
    void redrawRow(int) override {}
    void redrawAllRows() override {}
    void markRowModified(int row) override { modified[row] = true; }
    void viewCompleteEntry(int row) override { viewed.push_back(row); }

    std::vector<std::string> rows;
    std::vector<bool> modified;
    std::vector<int> validated;
    std::vector<int> viewed;
    // One answer for all rows; a test sets it to false to hold the cursor on its row.
    bool passes = true;
};

// An editor with its grid and a session for the beeps and the clipboard.
struct Grid {
    // The editor is given the owner, so the owner must be constructed first; the member order
    // below sees to that.
    explicit Grid(GridParams p) : owner(p), editor(p, owner) {}
    Grid(bool toDo, bool twelveHour) : Grid(toDo ? toDoGridParams() : diaryGridParams(twelveHour)) {}
    // Right skips fixed places, so a fixed `pos` is overshot: 5 in the 24-hour diary ends at 7.
    // Tests that need the exact place assert it afterwards.
    void at(int pos)
    {
        // Reaches `pos` by Home and Right, as a user would.
        editor.virtualKey(VirtualKey::Home);
        while (editor.position() < pos) {
            // A Right that does not move means the last position is reached; without this check a
            // `pos` beyond it would loop for ever.
            const int before = editor.position();
            editor.virtualKey(VirtualKey::Right);
            if (editor.position() == before)
                break;
        }
    }
    // Follows the editor's current row, so after Enter, Up or a click it names a different string.
    std::string& row() { return owner.rows[editor.row()]; }
    GridOwner owner;
    LineEditor editor;
};

// fieldEnd gives the last position that belongs to the field, not the one after it: the hour at 0
// ends at 1.
TEST(EntryTemplateTest, FieldsTabStopsAndTheTwelveHourPlaces)
{
    const EntryTemplate diary = diaryGridParams(false).entryTemplate;
    EXPECT_EQ(diary.fieldEnd(0), 1);
    EXPECT_EQ(diary.fieldEnd(14), 15);
    EXPECT_EQ(diary.fieldEnd(19), 198);  // tab stops do not end the description
    EXPECT_EQ(diary.fieldEnd(100), 198);
    std::vector<int> descriptionStops;
    // Starts at 20 to leave out position 19, where the description itself begins.
    for (int p = 20; p < diary.size(); ++p)
        if (diary.isTabStop(p))
            descriptionStops.push_back(p);
    EXPECT_EQ(descriptionStops, (std::vector<int>{27,  35,  44,  53,  62,  71,  80,  89,  98,  107,
                                                  116, 125, 134, 143, 152, 161, 170, 179, 188, 194}));
    EXPECT_TRUE(diary.isFixed(5));
    const EntryTemplate twelve = diaryGridParams(true).entryTemplate;
    // Positions 5 and 12 become fields of their own in the 12-hour form; in the 24-hour form
    // above, 5 is fixed.
    EXPECT_TRUE(twelve.isFieldStart(5));
    EXPECT_TRUE(twelve.isFieldStart(12));
    EXPECT_EQ(twelve.fieldEnd(3), 4);  // the AM/PM place ends the minute field
    const EntryTemplate toDo = toDoGridParams().entryTemplate;
    EXPECT_EQ(toDo.fieldEnd(2), 3);
    EXPECT_EQ(toDo.fieldEnd(10), 189);
    EXPECT_TRUE(toDo.isFixed(190));
}

// One character typed into a blank row, with what the row, the cursor and the alarm must show
// afterwards.
struct TypeCase {
    const char* name;
    bool toDo;
    bool twelveHour;
    // Must be a place the cursor can stand on, since the test walks there by keys.
    int pos;
    unsigned char typed;
    char stored;  // what the position holds afterwards
    int cursorAfter;
    int beeps;
};

class TypingRules : public ::testing::TestWithParam<TypeCase> {};

TEST_P(TypingRules, StoresOrRefusesAndMovesOn)
{
    const TypeCase& c = GetParam();
    Session s;
    Grid g(c.toDo, c.twelveHour);
    foundation::NationalFormats nf;  // "am" / "pm", the collating table of the bytes
    // Only the two capitals that the 12-hour cases type are mapped, which lets those cases expect
    // 'a' and 'p' in the row.
    nf.collating['A'] = 'a';
    nf.collating['P'] = 'p';
    g.editor.setNational(nf);
    g.at(c.pos);
    // Stops the case here if the walk ended elsewhere, as the later checks would then describe
    // another position.
    ASSERT_EQ(g.editor.position(), c.pos);
    s.clearSounds();
    g.editor.typeCharacter(c.typed);
    EXPECT_EQ(g.row()[c.pos], c.stored);
    EXPECT_EQ(g.editor.position(), c.cursorAfter);
    EXPECT_EQ(s.alarms(platform::AlarmKind::Warning), c.beeps);
    // The row starts blank, so a non-blank character that leaves a blank was refused. Beeps cannot
    // decide this: 'x' at 198 beeps but is stored, and the row counts as modified. A typed blank
    // counts as accepted too.
    const bool refused = c.typed != ' ' && c.stored == ' ';
    EXPECT_EQ(g.owner.modified[0], !refused);
}

// The cursor goes from 1 to 3 over the separator at 2, and from 17 to 19 over the fixed place at
// 18. At the last position it has nowhere to go, so the character is stored, the cursor stays and
// the alarm sounds.
INSTANTIATE_TEST_SUITE_P(Grids, TypingRules,
                         ::testing::Values(TypeCase{"LetterAtHourBeeps", false, false, 0, 'a', ' ', 0, 1},
                                           TypeCase{"DigitAtHour", false, false, 0, '9', '9', 1, 0},
                                           TypeCase{"SecondHourDigitSkipsSeparator", false, false, 1, '5', '5', 3, 0},
                                           TypeCase{"TuneDigitJumpsToDescription", false, false, 17, '3', '3', 19, 0},
                                           TypeCase{"LetterAtTuneBeeps", false, false, 17, 'x', ' ', 17, 1},
                                           TypeCase{"BlankAtDigitPlace", false, false, 14, ' ', ' ', 15, 0},
                                           TypeCase{"LastPositionStoresAndBeeps", false, false, 198, 'x', 'x', 198, 1},
                                           TypeCase{"CapitalAmBecomesTheAmLetter", false, true, 5, 'A', 'a', 7, 0},
                                           TypeCase{"CapitalPmBecomesThePmLetter", false, true, 12, 'P', 'p', 14, 0},
                                           TypeCase{"OtherLetterAtAmPmBeeps", false, true, 5, 'x', ' ', 5, 1},
                                           TypeCase{"DigitAtAmPmBeeps", false, true, 12, '1', ' ', 12, 1},
                                           TypeCase{"ToDoPriorityTakesLetters", true, false, 0, 'x', 'x', 1, 0},
                                           TypeCase{"ToDoDateRefusesLetters", true, false, 2, 'x', ' ', 2, 1},
                                           TypeCase{"ToDoDateSkipsSeparator", true, false, 3, '1', '1', 5, 0},
                                           TypeCase{"ToDoLastPosition", true, false, 189, 'z', 'z', 189, 1}),
                         [](const ::testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

TEST(LineEditorTest, InsertModeDropsTheLastCharacterOfAFullDescription)
{
    Session s;
    Grid g(false, false);
    // Neighbouring positions get different letters, so a shift by a single place cannot go
    // unnoticed.
    for (int p = 19; p <= 198; ++p)
        g.owner.rows[0][p] = static_cast<char>('a' + p % 26);
    const std::string before = g.owner.rows[0];
    g.at(19);
    g.editor.virtualKey(VirtualKey::Insert);
    EXPECT_TRUE(g.editor.insertMode());
    EXPECT_EQ(g.editor.cursorGlyph(), kCursorInsertGlyph);
    g.editor.typeCharacter('#');
    EXPECT_EQ(g.row()[19], '#');
    // The old characters of 19-197 now stand at 20-198; the one that was at 198 has fallen out.
    EXPECT_EQ(g.row().substr(20, 179), before.substr(19, 179));
    EXPECT_EQ(g.row()[199], ' ');  // the completion flag is outside the field
    // In a time field only the field shifts: the minute is untouched.
    g.row().replace(0, 5, "12:34");
    // Insert mode is still on from above; Home and Right do not end it.
    g.at(0);
    g.editor.typeCharacter('9');
    // The 1 moves from position 0 to 1 and pushes the 2 out of the two-place hour field.
    EXPECT_EQ(g.row().substr(0, 5), "91:34");
}

// One key pressed on a prepared row. Only the first twelve positions are compared, so changes in
// the diary description would not show here.
struct KeyCase {
    const char* name;
    bool toDo;
    int pos;
    VirtualKey key;
    int cursorAfter;
    const char* fieldAfter;  // positions 0-11 afterwards, or null for unchanged
    int beeps;
};

class EditingKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(EditingKeys, AtFieldEdges)
{
    const KeyCase& c = GetParam();
    Session s;
    Grid g(c.toDo, false);
    // Fills the short fields with distinct characters, so that shifts show. In the to-do row the
    // dots cover 2-9, and the final "ab" is overwritten by the next line.
    g.row().replace(0, 12, c.toDo ? "12........ab" : "12:34  56:78");
    // In the diary "word one" occupies 19-26, which is why the End case expects 27.
    g.row().replace(c.toDo ? 10 : 19, 8, "word one");
    // Taken after both replacements, because cases with a null fieldAfter compare against it.
    const std::string before = g.row();
    g.at(c.pos);
    ASSERT_EQ(g.editor.position(), c.pos);
    s.clearSounds();
    g.editor.virtualKey(c.key);
    EXPECT_EQ(g.editor.position(), c.cursorAfter);
    EXPECT_EQ(g.row().substr(0, 12), c.fieldAfter ? std::string(c.fieldAfter) : before.substr(0, 12));
    EXPECT_EQ(s.alarms(platform::AlarmKind::Warning), c.beeps);
}

// Deleting shifts only within the field and blanks its last place: Backspace at 8 removes the 5 at
// 7, moves the 6 there and leaves a blank at 8. At a field start behind a fixed place, Backspace
// beeps instead. At position 0 the grids differ: the diary deletes the character there, the to-do
// grid beeps.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditingKeys,
    ::testing::Values(KeyCase{"BackspaceAtEndHourStartBeeps", false, 7, VirtualKey::Backspace, 7, nullptr, 1},
                      KeyCase{"BackspaceAfterFixedBeeps", false, 3, VirtualKey::Backspace, 3, nullptr, 1},
                      KeyCase{"BackspaceInsideField", false, 8, VirtualKey::Backspace, 7, "12:34  6 :78", 0},
                      KeyCase{"BackspaceAtZeroDeletesThere", false, 0, VirtualKey::Backspace, 0, "2 :34  56:78", 0},
                      KeyCase{"ToDoBackspaceAtZeroBeeps", true, 0, VirtualKey::Backspace, 0, nullptr, 1},
                      KeyCase{"DeleteShiftsTheField", false, 3, VirtualKey::Delete, 3, "12:4   56:78", 0},
                      KeyCase{"TabToNextField", false, 1, VirtualKey::Tab, 3, nullptr, 0},
                      KeyCase{"TabFromTuneToDescription", false, 17, VirtualKey::Tab, 19, nullptr, 0},
                      KeyCase{"TabInsideDescription", false, 189, VirtualKey::Tab, 194, nullptr, 0},
                      KeyCase{"TabFrom192DoesNothing", false, 192, VirtualKey::Tab, 192, nullptr, 0},
                      KeyCase{"ToDoTabAfterLastStopDoesNothing", true, 182, VirtualKey::Tab, 182, nullptr, 0},
                      KeyCase{"BacktabToPreviousStop", false, 19, VirtualKey::Backtab, 17, nullptr, 0},
                      KeyCase{"BacktabToZero", false, 1, VirtualKey::Backtab, 0, nullptr, 0},
                      KeyCase{"RightSkipsFixed", false, 4, VirtualKey::Right, 7, nullptr, 0},
                      KeyCase{"LeftSkipsFixed", false, 19, VirtualKey::Left, 17, nullptr, 0},
                      KeyCase{"LeftAtZeroStays", false, 0, VirtualKey::Left, 0, nullptr, 0},
                      KeyCase{"RightAtLastStays", false, 198, VirtualKey::Right, 198, nullptr, 0},
                      KeyCase{"EndAfterLastWord", false, 3, VirtualKey::End, 27, nullptr, 0},
                      KeyCase{"HomeToZero", false, 27, VirtualKey::Home, 0, nullptr, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// End goes one place past the last non-blank character, so the two extremes are checked: nothing
// in the description, and text in its very last place.
TEST(LineEditorTest, EndOfABlankDescriptionIsItsFirstPosition)
{
    Session s;
    Grid g(false, false);
    g.editor.virtualKey(VirtualKey::End);
    EXPECT_EQ(g.editor.position(), 19);
    // With 198 filled there is no cursor place after the text, so End has to stop on the character
    // itself.
    g.row()[198] = 'z';
    g.editor.virtualKey(VirtualKey::Home);
    g.editor.virtualKey(VirtualKey::End);
    EXPECT_EQ(g.editor.position(), 198);
}

TEST(LineEditorTest, WordMovesOverRawPositions)
{
    Session s;
    Grid g(false, false);
    g.row().replace(0, 5, "09:30");
    // Puts "alpha" at 19-23, "beta" at 25-28 and "gamma" at 32-36, with blanks up to 39; the
    // positions expected below follow from this.
    g.row().replace(19, 21, "alpha beta   gamma   ");
    g.at(21);  // inside "alpha"
    g.editor.command(kCmdWordRight);
    EXPECT_EQ(g.editor.position(), 25);  // "beta"
    g.editor.command(kCmdWordRight);
    EXPECT_EQ(g.editor.position(), 32);  // "gamma"
    g.editor.command(kCmdWordRight);
    EXPECT_EQ(g.editor.position(), 36);  // no word follows: last of "gamma"
    g.editor.command(kCmdWordLeft);
    EXPECT_EQ(g.editor.position(), 25);  // over "gamma" and the blanks onto "beta"
    g.editor.command(kCmdWordLeft);
    EXPECT_EQ(g.editor.position(), 19);
    g.editor.command(kCmdWordLeft);
    EXPECT_EQ(g.editor.position(), 0);  // the time is a word too
}

TEST(LineEditorTest, ClearToEndAndClearLine)
{
    Session s;
    Grid g(false, false);
    g.row().replace(19, 10, "abcdefghij");
    // A marker beyond the last cursor position: Clear to End must keep it, while Clear Line blanks
    // the whole row of 201 bytes.
    g.row()[200] = 'H';
    g.at(22);
    // The cursor's own place is cleared too: from 22 on all goes, and "abc" at 19-21 remains.
    g.editor.command(kCmdClearToEnd);
    EXPECT_EQ(g.row().substr(19, 10), "abc       ");
    EXPECT_EQ(g.row()[200], 'H');  // past the last cursor position
    g.editor.command(kCmdClearLine);
    EXPECT_EQ(g.row(), std::string(201, ' '));
    EXPECT_EQ(g.editor.position(), 0);
    EXPECT_TRUE(g.owner.modified[0]);
}

// Down, Enter and a click on another row each ask the owner once, and a refusal keeps the cursor
// where it was.
TEST(LineEditorTest, LeavingARowValidatesIt)
{
    Session s;
    Grid g(false, false);
    g.owner.passes = false;
    g.editor.virtualKey(VirtualKey::Down);
    g.editor.virtualKey(VirtualKey::Enter);
    g.editor.click(5, 0, 1);
    EXPECT_EQ(g.editor.row(), 0);
    // Three zeros: every attempt asked about the row being left, not the one aimed at.
    EXPECT_EQ(g.owner.validated, (std::vector<int>{0, 0, 0}));
    g.owner.passes = true;
    // Away from the first position, so that Enter's return to 0 can be seen.
    g.at(4);
    g.editor.virtualKey(VirtualKey::Enter);
    EXPECT_EQ(g.editor.row(), 1);
    EXPECT_EQ(g.editor.position(), 0);
    g.editor.virtualKey(VirtualKey::Up);
    EXPECT_EQ(g.editor.row(), 0);
    g.editor.virtualKey(VirtualKey::Up);  // nothing above the first row
    EXPECT_EQ(g.editor.row(), 0);
    // Jumps straight to the last row of the diary grid, which Enter cannot leave downwards.
    g.editor.setRow(17);
    g.editor.virtualKey(VirtualKey::Enter);  // the last row stays
    EXPECT_EQ(g.editor.row(), 17);
    // Home Cursor leaves the row too.
    g.owner.passes = false;
    g.editor.command(kCmdHomeCursor);
    EXPECT_EQ(g.editor.row(), 17);
    g.owner.passes = true;
    // Turned on so that the check below can show Home Cursor switching insert mode off.
    g.editor.virtualKey(VirtualKey::Insert);
    g.editor.command(kCmdHomeCursor);
    EXPECT_EQ(g.editor.row(), 0);
    EXPECT_FALSE(g.editor.insertMode());
}

// A page is ten rows, and the top row moves just far enough to keep the current row in view. After
// the first PageDown row 10 is the lowest of the visible rows 1-10.
TEST(LineEditorTest, ToDoPagesAndKeepsTheRowVisible)
{
    Session s;
    Grid g(true, false);
    g.editor.virtualKey(VirtualKey::PageDown);
    EXPECT_EQ(g.editor.row(), 10);
    EXPECT_EQ(g.editor.topRow(), 1);
    // Six more pages would reach row 70; the editor stops at the last row, 49, with 40 at the top.
    for (int i = 0; i < 6; ++i)
        g.editor.virtualKey(VirtualKey::PageDown);
    EXPECT_EQ(g.editor.row(), 49);
    EXPECT_EQ(g.editor.topRow(), 40);
    // Row 39 lies one above the visible 40-49, so the top moves up by one only.
    g.editor.virtualKey(VirtualKey::PageUp);
    EXPECT_EQ(g.editor.row(), 39);
    EXPECT_EQ(g.editor.topRow(), 39);
}

TEST(LineEditorTest, DescriptionScrollsByOneAtTheVisibleEdges)
{
    Session s;
    Grid g(false, false);
    // Position 48 is the last of the 30 visible description columns, 19-48, while the scroll is 0.
    g.at(48);
    EXPECT_EQ(g.editor.scroll(), 0);
    EXPECT_EQ(g.editor.screenColumn(), 48);
    g.editor.virtualKey(VirtualKey::Right);
    EXPECT_EQ(g.editor.scroll(), 1);
    EXPECT_EQ(g.editor.screenColumn(), 48);
    // Goes from 49 back to 20, which at scroll 1 is screen column 19. That is still visible, so
    // the scroll does not change until the next Left.
    for (int i = 0; i < 29; ++i)
        g.editor.virtualKey(VirtualKey::Left);
    EXPECT_EQ(g.editor.screenColumn(), 19);
    EXPECT_EQ(g.editor.scroll(), 1);
    g.editor.virtualKey(VirtualKey::Left);
    EXPECT_EQ(g.editor.scroll(), 0);
    EXPECT_EQ(g.editor.position(), 19);
    // The scroll bar keeps the cursor's column, at least the first
    // description column.
    g.at(4);
    // The cursor was in column 4, which is raised to 19; one page of 30 then gives position 19 +
    // 30 = 49.
    g.editor.horizontalScroll(platform::ScrollCommand::PageDown, 0);
    EXPECT_EQ(g.editor.scroll(), 30);
    EXPECT_EQ(g.editor.position(), 49);
    // A slider value of 400 is cut to the largest scroll, 150: the 180 description places less the
    // 30 visible. Column 19 then means position 169.
    g.editor.horizontalScroll(platform::ScrollCommand::SliderPosition, 400);
    EXPECT_EQ(g.editor.scroll(), 150);
    EXPECT_EQ(g.editor.position(), 169);
}

TEST(LineEditorTest, MouseOnCells)
{
    Session s;
    Grid g(false, false);
    // Scrolled first, so that a click must add the scroll to the column it hits.
    g.editor.horizontalScroll(platform::ScrollCommand::SliderPosition, 40);
    s.clearSounds();
    // The arguments are row, screen column and click count. A fixed place beeps and does not even
    // change the row.
    g.editor.click(3, 2, 1);  // the separator place
    EXPECT_EQ(s.alarms(platform::AlarmKind::Warning), 1);
    EXPECT_EQ(g.editor.row(), 0);
    g.editor.click(3, 25, 1);
    EXPECT_EQ(g.editor.row(), 3);
    // Screen column 25 is six places into the description, which starts at column 19 and is
    // scrolled by 40.
    EXPECT_EQ(g.editor.position(), 19 + 40 + 6);
    g.editor.click(3, 3, 2);  // the fixed part: the description scrolls back
    EXPECT_EQ(g.editor.scroll(), 0);
    EXPECT_EQ(g.editor.position(), 3);
    EXPECT_EQ(g.owner.viewed, (std::vector<int>{3}));
    g.editor.click(3, 49, 1);  // past the visible description
    EXPECT_EQ(g.editor.position(), 3);
}

// A symbol may consist of more than one glyph, and each accepted glyph takes a place and moves the
// cursor on.
TEST(LineEditorTest, GraphicSymbolsAreTypedAsCharacters)
{
    Session s;
    Grid g(false, false);
    g.at(19);
    EXPECT_TRUE(g.editor.command(437));  // Clock: 1D 1E
    EXPECT_EQ(g.row().substr(19, 2), "\x1D\x1E");
    EXPECT_EQ(g.editor.position(), 21);
    g.at(0);
    s.clearSounds();
    g.editor.command(437);  // refused at the hour
    EXPECT_EQ(g.row()[0], ' ');
    // One alarm only, although the symbol has two glyphs.
    EXPECT_EQ(s.alarms(platform::AlarmKind::Warning), 1);
    Grid t(true, false);
    t.at(1);
    // Both grids share the session, so alarms from the first one and from the walk to position 1
    // are dropped.
    s.clearSounds();
    t.editor.command(430);  // a one-glyph symbol at the to-do priority's second place
    EXPECT_EQ(t.row()[1], ' ');
    EXPECT_EQ(s.alarms(platform::AlarmKind::Warning), 1);
    t.at(0);
    t.editor.command(430);
    // The cast matters where char is signed: the byte 0xDB would otherwise compare as a negative
    // number.
    EXPECT_EQ(static_cast<unsigned char>(t.row()[0]), 0xDB);
}

struct PasteCase {
    const char* name;
    bool toDo;
    std::string clip;
    std::string expectedDescriptionStart;
    char expectedFirst;  // row position 0 afterwards
};

// A copied diary row: an eight-byte mark, then all 201 row bytes. The pair FE 'H' is the clipboard
// form of the glyphs 0D 0E, which the paste has to turn back.
std::string diaryLineClip()
{
    std::string line(201, ' ');
    line.replace(0, 5, "09:00");
    line.replace(19, 10, "\xFEH meeting");
    line[199] = 'C';
    return "KestrelD" + line;
}

// The to-do form of the same thing: its description starts at 10 instead of 19, so a paste into
// the diary must move the text.
std::string toDoClip()
{
    std::string rec(191, ' ');
    rec.replace(0, 10, "1 261224  ");
    rec.replace(10, 8, "buy milk");
    return "KestrelT" + rec;
}

class PasteForms : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PasteForms, ReplaceTheRowOrItsDescription)
{
    const PasteCase& c = GetParam();
    Session s;
    Grid g(c.toDo, false);
    // Marks the fixed part: a '7' left at position 0 shows that only the description was replaced,
    // another character that the whole row was.
    g.row().replace(0, 2, "77");
    // Moves off position 0, so that the return there after the paste is a real check.
    g.at(5);
    s.clearSounds();
    g.editor.pasteText(c.clip);
    const int first = g.editor.params().descriptionStart;
    EXPECT_EQ(g.row().substr(first, c.expectedDescriptionStart.size()), c.expectedDescriptionStart);
    EXPECT_EQ(g.row()[0], c.expectedFirst);
    EXPECT_EQ(g.editor.position(), 0);
    EXPECT_TRUE(g.owner.modified[0]);
    EXPECT_EQ(s.alarms(platform::AlarmKind::Note), 1);
}

// A copy of the same kind replaces the row; other marked text gives up just its description or
// what follows the mark. A short copy such as "KestrelD12" fills two places and leaves blanks
// behind them. The literal with \x01 is split because a 'c' directly after it would be read as
// another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Clipboard, PasteForms,
    ::testing::Values(PasteCase{"DiaryLineIntoDiary", false, diaryLineClip(), "\x0D\x0E meeting", '0'},
                      PasteCase{"DiaryLineIntoToDoTakesDescription", true, diaryLineClip(), "\x0D\x0E meeting", '7'},
                      PasteCase{"ToDoIntoDiaryTakesDescription", false, toDoClip(), "buy milk  ", '7'},
                      PasteCase{"ToDoIntoToDo", true, toDoClip(), "buy milk", '1'},
                      PasteCase{"OtherKestrelKindFromNinth", false, "KestrelNnote text", "note text ", '7'},
                      PasteCase{"PlainTextControlsBecomeBlanks", false,
                                "a\tb\x01"
                                "c",
                                "a b c ", '7'},
                      PasteCase{"ShortDiaryCopyIsBlankFilled", false, "KestrelD12", "          ", '1'}),
    [](const ::testing::TestParamInfo<PasteCase>& info) { return std::string(info.param.name); });

TEST(LineEditorTest, PlainTextOf300CharactersFillsTheDescription)
{
    Session s;
    Grid g(false, false);
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += static_cast<char>('A' + i % 26);
    text[5] = '\t';
    // Lies just behind the description and must survive a text that is too long.
    g.row()[199] = 'C';
    g.editor.pasteText(text);
    // The description holds 198 - 19 + 1 = 180 characters; the other 120 are dropped.
    std::string expected = text.substr(0, 180);
    expected[5] = ' ';
    EXPECT_EQ(g.row().substr(19, 180), expected);
    EXPECT_EQ(g.row()[199], 'C');
}

TEST(LineEditorTest, CopyAndPasteBetweenRowsKeepsGlyphs)
{
    Session s;
    Grid g(false, false);
    g.row().replace(0, 5, "10:15");
    g.row().replace(19, 7, "\x0D\x0E home");  // the House symbol starts with CR
    g.row()[200] = 'T';
    g.editor.command(kCmdCopyLine);
    const auto clip = platform::clipboard::text();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->substr(0, 8), "KestrelD");
    // The eight-byte mark and the full row, including the bytes behind the last cursor position.
    EXPECT_EQ(clip->size(), 8u + 201u);
    EXPECT_EQ(clip->substr(8 + 19, 2), "\xFEH");  // escaped on the clipboard
    g.editor.command(kCmdCutLine);
    EXPECT_EQ(g.row(), std::string(201, ' '));
    // Pasting into another, blank row proves that the text comes from the clipboard.
    g.editor.setRow(4);
    g.editor.command(kCmdPasteLine);
    EXPECT_EQ(g.owner.rows[4].substr(0, 5), "10:15");
    EXPECT_EQ(g.owner.rows[4].substr(19, 7), "\x0D\x0E home");
    EXPECT_EQ(g.owner.rows[4][200], 'T');
}

}  // namespace
}  // namespace organiser
