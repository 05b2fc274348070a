// The sheet model: entering values and formulas, the used area, and the
// ".$$S" file written and read back byte for byte in a temporary folder.
#include <gtest/gtest.h>

#include "platform/testing/work_directory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "minispread/sheet/sheet.h"
#include "minispread/sheet/sheet_file.h"
#include "platform/os/file.h"
#include "platform/os/profile.h"

namespace minispread {
namespace {

namespace fs = std::filesystem;

// Keeps messages and titles in the order they arrive. Titles are copied into strings because a
// view need not outlive the call. The Sheet constructor reports no title, so the list starts
// empty.
struct Recorder : SheetReporter {
    std::vector<SheetMessage> messages;
    std::vector<std::string> titles;
    void message(const SheetMessage& m) override { messages.push_back(m); }
    void titleChanged(std::string_view t) override { titles.emplace_back(t); }
};

// Pads independently of Cell's own filling, so the expected texts do not come from the code being
// checked. A text longer than `width` would be cut.
std::string pad(std::string_view text, std::size_t width)
{
    std::string s(text);
    s.resize(width, ' ');
    return s;
}

// The widths are written as plain numbers here, so a changed constant in the program makes the
// comparisons fail instead of moving along with it.
std::string valueRecord(std::string_view text) { return pad(text, 8) + "|\r\n"; }
std::string formulaRecord(std::string_view text) { return pad(text, 30) + "|\r\n"; }

// --- entering cells ----------------------------------------------------

struct TypedCase {
    const char* name;
    const char* typed;
    const char* stored;
};

// GoogleTest finds this function by argument-dependent lookup and prints the case name in a
// failure rather than the raw struct.
void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

class TypedValues : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedValues, AreStoredAsTheValueText)
{
    Recorder rec;
    Sheet sheet(rec);
    sheet.enterValue(0, 0, GetParam().typed);
    EXPECT_EQ(sheet.cell(0, 0).value(), GetParam().stored);
}

// Numbers come out right-aligned and texts left-aligned. "12abc" is read up to the first letter,
// giving 12. "1234567" becomes "1.23457e+06", of which the cell keeps 8 characters. The lambda
// makes the case names part of the test names, so they must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Table, TypedValues,
    ::testing::Values(TypedCase{"LeadingSpacesNumber", "  12", "      12"}, TypedCase{"Letters", "abc", "abc     "},
                      TypedCase{"MinusKeptAsTyped", "-7", "-7      "}, TypedCase{"PointKeptAsTyped", ".5", ".5      "},
                      TypedCase{"DigitsThenLetters", "12abc", "      12"},
                      TypedCase{"Fraction", "3.14159265", " 3.14159"}, TypedCase{"Million", "1234567", "1.23457e"},
                      TypedCase{"OnlyEightLooked", "123456789", "1.23457e"}, TypedCase{"Exponent", "1e5", "  100000"},
                      TypedCase{"TooLargeKeptAsTyped", "9e999", "9e999   "}, TypedCase{"Blank", "", "        "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Entering, ValueRemovesFormulaAndRaisesUsedArea)
{
    Recorder rec;
    Sheet sheet(rec);
    ASSERT_TRUE(sheet.enterFormula(3, 7, "1+1"));
    EXPECT_EQ(sheet.lastColumn(), 3);
    EXPECT_EQ(sheet.lastRow(), 7);
    EXPECT_TRUE(sheet.sheetModified());
    sheet.enterValue(3, 7, "5");
    EXPECT_FALSE(sheet.cell(3, 7).hasFormula());
    EXPECT_TRUE(sheet.cell(3, 7).formulaBlank());
    // Entries nearer A1 never lower the used area.
    sheet.enterValue(0, 0, "");
    // F2 raises the last column from 3 to 5, while its row 1 is below the 7 already reached.
    sheet.enterValue(5, 1, "x");
    EXPECT_EQ(sheet.lastColumn(), 5);
    EXPECT_EQ(sheet.lastRow(), 7);
}

TEST(Entering, FormulaIsUpperCasedAndLeftAligned)
{
    Recorder rec;
    Sheet sheet(rec);
    sheet.enterValue(0, 0, "4");
    // Only the blanks in front are dropped and those inside stay. A1 holds 4, so the result is 8.
    ASSERT_TRUE(sheet.enterFormula(1, 0, "   a1 * 2"));
    EXPECT_EQ(sheet.cell(1, 0).formula(), pad("A1 * 2", 30));
    EXPECT_EQ(sheet.cell(1, 0).value(), "       8");
}

TEST(Entering, BlankFormulaLineKeepsTheValue)
{
    Recorder rec;
    Sheet sheet(rec);
    ASSERT_TRUE(sheet.enterFormula(0, 0, "6*7"));
    // The blank line removes the formula but not the 42 it produced. Evaluating a cell without a
    // formula returns false and reports nothing.
    EXPECT_FALSE(sheet.enterFormula(0, 0, "     "));
    EXPECT_FALSE(sheet.cell(0, 0).hasFormula());
    EXPECT_EQ(sheet.cell(0, 0).value(), "      42");
    EXPECT_TRUE(rec.messages.empty());
}

TEST(Entering, LargeResultIsCutAndReadBackAsCut)
{
    Recorder rec;
    Sheet sheet(rec);
    ASSERT_TRUE(sheet.enterFormula(0, 0, "1234567"));
    EXPECT_EQ(sheet.cell(0, 0).value(), "1.23457e");
    // Formulas read the value text of a cell, not the number behind it. A1 lost its exponent when
    // "1.23457e+06" was cut to 8 characters, so the product is 1.23457.
    ASSERT_TRUE(sheet.enterFormula(0, 1, "A1*1"));
    EXPECT_EQ(sheet.cell(0, 1).value(), " 1.23457");
}

TEST(Entering, ClearSheetEmptiesEverything)
{
    Recorder rec;
    Sheet sheet(rec);
    sheet.enterValue(4, 9, "1");
    ASSERT_TRUE(sheet.enterFormula(2, 2, "E10"));
    // Moves the current cell away from A1, as the reset could not be noticed otherwise. Column 4,
    // row 9 is E10, the cell the formula in C3 reads.
    sheet.setCurrentCell(4, 9);
    sheet.clearSheet();
    EXPECT_EQ(sheet.lastColumn(), 0);
    EXPECT_EQ(sheet.lastRow(), 0);
    EXPECT_EQ(sheet.currentColumn(), 0);
    EXPECT_EQ(sheet.currentRow(), 0);
    EXPECT_FALSE(sheet.sheetModified());
    EXPECT_TRUE(sheet.cell(4, 9).valueBlank());
    EXPECT_TRUE(sheet.cell(2, 2).formulaBlank());
    EXPECT_EQ(sheet.title(), "Mini-Spread");
    EXPECT_EQ(rec.titles.back(), "Mini-Spread");
}

// --- the file ----------------------------------------------------------

class SheetFile : public ::testing::Test {
protected:
    static void writeBytes(const std::string& name, const std::string& bytes)
    {
        platform::testing::WorkDirectory::write(name, bytes);
    }
    static std::string readBytes(const std::string& name) { return platform::testing::WorkDirectory::read(name); }

    // A small household sheet as the user would enter it.
    void enterBudget(Sheet& sheet)
    {
        sheet.enterValue(0, 0, "Rent");
        // Typed with two blanks but stored with five, because a number is formatted anew to 8
        // characters.
        sheet.enterValue(0, 1, "  450");
        sheet.enterValue(1, 0, "Food");
        // The order of entry matters, since a formula is evaluated once, when it is entered: B2
        // becomes 450/3 = 150, and only then can B3 add up 450+150 = 600. A failing ASSERT leaves
        // just this helper, not the test that called it.
        ASSERT_TRUE(sheet.enterFormula(1, 1, "a2/3"));
        ASSERT_TRUE(sheet.enterFormula(1, 2, "A2+B2"));
    }

    // Its file, written out by hand.
    static std::string budgetBytes()
    {
        // Column-major order: A1, A2, the blank A3, then B1, B2, B3, first as values and then as
        // formulas. The header names B3, column 1 and row 2, as the end of the used area.
        return std::string(" 1  2 |\r\n") + valueRecord("Rent") + valueRecord("     450") + valueRecord("") +
               valueRecord("Food") + valueRecord("     150") + valueRecord("     600") + formulaRecord("") +
               formulaRecord("") + formulaRecord("") + formulaRecord("") + formulaRecord("A2/3") +
               formulaRecord("A2+B2");
    }

    static void expectBudget(const Sheet& sheet)
    {
        EXPECT_EQ(sheet.lastColumn(), 1);
        EXPECT_EQ(sheet.lastRow(), 2);
        EXPECT_EQ(sheet.cell(0, 0).value(), "Rent    ");
        EXPECT_EQ(sheet.cell(0, 1).value(), "     450");
        EXPECT_EQ(sheet.cell(1, 2).value(), "     600");
        EXPECT_EQ(sheet.cell(1, 1).formula(), pad("A2/3", 30));
        EXPECT_EQ(sheet.cell(1, 2).formula(), pad("A2+B2", 30));
    }

    platform::testing::WorkDirectory m_work{"ksledger-test"};
    // GoogleTest builds a new fixture for each test, so the message counts start from zero every
    // time.
    Recorder m_rec;
};

TEST_F(SheetFile, SaveWritesTheTextLayout)
{
    Sheet sheet(m_rec);
    enterBudget(sheet);
    ASSERT_TRUE(sheet.saveToNewFile("BUDGET.$$S"));
    EXPECT_EQ(readBytes("BUDGET.$$S"), budgetBytes());
    // Header, six value records and six formula records: 9 + 66 + 198 = 273 bytes.
    EXPECT_EQ(budgetBytes().size(), 9u + 6 * 11 + 6 * 33);
    EXPECT_FALSE(sheet.sheetModified());
    EXPECT_EQ(sheet.sheetFileName(), "BUDGET.$$S");
    EXPECT_EQ(sheet.title(), "Mini-Spread - BUDGET.$$S");
    EXPECT_EQ(m_rec.titles.back(), "Mini-Spread - BUDGET.$$S");
    EXPECT_TRUE(m_rec.messages.empty());
}

TEST_F(SheetFile, LoadThenSaveGivesTheSameBytes)
{
    // The extra bytes lie behind the records the header announces, so the load has to ignore them
    // without calling the file damaged.
    writeBytes("budget.$$S", budgetBytes() + "bytes left by a longer sheet");
    Sheet sheet(m_rec);
    // H21 lies outside the area of the file, so no record overwrites it; it can only become blank
    // because the load clears the grid first.
    sheet.enterValue(7, 20, "old");
    ASSERT_EQ(sheet.loadSheet("budget.$$S"), LoadResult::Loaded);
    expectBudget(sheet);
    EXPECT_TRUE(sheet.cell(7, 20).valueBlank());
    EXPECT_FALSE(sheet.sheetModified());
    EXPECT_EQ(sheet.sheetFileName(), "budget.$$S");
    EXPECT_EQ(sheet.title(), "Mini-Spread - BUDGET.$$S");  // the title shows it in capitals

    // Saving over the longer file leaves exactly the new records.
    ASSERT_TRUE(sheet.saveSheet(sheet.sheetFileName()));
    EXPECT_EQ(readBytes("budget.$$S"), budgetBytes());
    EXPECT_TRUE(m_rec.messages.empty());
}

TEST_F(SheetFile, SingleEntryAndFullSheetSizes)
{
    Sheet sheet(m_rec);
    sheet.enterValue(0, 0, "1");
    ASSERT_TRUE(sheet.saveSheet("ONE.$$S"));
    EXPECT_EQ(readBytes("ONE.$$S"), " 0  0 |\r\n" + valueRecord("       1") + formulaRecord(""));
    // One cell takes 9 + 11 + 33 bytes.
    EXPECT_EQ(readBytes("ONE.$$S").size(), 53u);

    sheet.enterValue(2, 11, "x");
    // A two-digit index uses up its padding blank, so the header keeps its 9 bytes.
    EXPECT_EQ(formatSheetFile(sheet.grid(), sheet.lastColumn(), sheet.lastRow()).substr(0, 9), " 2 11 |\r\n");

    sheet.enterValue(25, 39, "z");
    ASSERT_TRUE(sheet.saveSheet("FULL.$$S"));
    std::string full = readBytes("FULL.$$S");
    // 26 columns by 40 rows are 1040 cells, which gives 45769 bytes, exactly the most a load
    // reads.
    EXPECT_EQ(full.size(), 9u + 1040 * 11 + 1040 * 33);
    EXPECT_EQ(full.substr(0, 9), "25 39 |\r\n");
    // Column-major: the last value record is Z40.
    EXPECT_EQ(full.substr(9 + 1039 * 11, 11), valueRecord("z"));

    Sheet back(m_rec);
    ASSERT_EQ(back.loadSheet("FULL.$$S"), LoadResult::Loaded);
    EXPECT_EQ(back.cell(25, 39).value(), "z       ");
    EXPECT_EQ(back.cell(2, 11).value(), "x       ");
    EXPECT_EQ(back.cell(0, 0).value(), "       1");
}

TEST_F(SheetFile, ShortFileKeepsWhatWasReadAndBlanksTheRest)
{
    const std::string bytes = budgetBytes();
    // Cut inside the fifth value record (B2).
    writeBytes("CUT1.$$S", bytes.substr(0, 9 + 4 * 11 + 5));
    Sheet sheet(m_rec);
    // A short file still counts as loaded, with the used area its header announces and its name
    // taken over.
    ASSERT_EQ(sheet.loadSheet("CUT1.$$S"), LoadResult::Loaded);
    EXPECT_EQ(sheet.lastColumn(), 1);
    EXPECT_EQ(sheet.lastRow(), 2);
    EXPECT_EQ(sheet.cell(1, 0).value(), "Food    ");
    // Five of the 8 bytes of B2 are in the file, but a partial text is dropped, not padded.
    EXPECT_TRUE(sheet.cell(1, 1).valueBlank());
    EXPECT_TRUE(sheet.cell(1, 2).valueBlank());
    EXPECT_TRUE(sheet.cell(1, 2).formulaBlank());
    EXPECT_EQ(sheet.sheetFileName(), "CUT1.$$S");
    ASSERT_EQ(m_rec.messages.size(), 1u);
    EXPECT_EQ(m_rec.messages[0].stringId, 335);
    EXPECT_EQ(m_rec.messages[0].text, "Mini-Spread File is incomplete!^The cells missing from it are left blank.");

    // Cut inside the fifth formula record (B2): the value texts all stand.
    writeBytes("CUT2.$$S", bytes.substr(0, 9 + 6 * 11 + 4 * 33 + 10));
    ASSERT_EQ(sheet.loadSheet("CUT2.$$S"), LoadResult::Loaded);
    // The value pass was complete before the cut, so B3 keeps its 600 although its formula is
    // gone.
    EXPECT_EQ(sheet.cell(1, 2).value(), "     600");
    EXPECT_TRUE(sheet.cell(1, 1).formulaBlank());
    EXPECT_TRUE(sheet.cell(1, 2).formulaBlank());

    EXPECT_EQ(m_rec.messages.size(), 2u);

    // Only the last record's "|" CR LF missing: every text is there.
    writeBytes("CUT3.$$S", bytes.substr(0, bytes.size() - 3));
    ASSERT_EQ(sheet.loadSheet("CUT3.$$S"), LoadResult::Loaded);
    expectBudget(sheet);
    // The count stays at 2, so the third file loaded without a notice.
    EXPECT_EQ(m_rec.messages.size(), 2u);
}

TEST_F(SheetFile, CompactLayoutIsReadAndSavedAsText)
{
    std::string compact;
    // The bytes 1 and 2 announce the same used area as " 1  2 " does in the text header.
    compact += '\x01';
    compact += '\x02';
    for (const char* v : {"Rent", "     450", "", "Food", "     150", "     600"})
        compact += pad(v, 8);
    for (const char* f : {"", "", "", "", "A2/3", "A2+B2"})
        compact += pad(f, 30);
    writeBytes("OLD.$$S", compact);
    Sheet sheet(m_rec);
    ASSERT_EQ(sheet.loadSheet("OLD.$$S"), LoadResult::Loaded);
    expectBudget(sheet);
    ASSERT_TRUE(sheet.saveSheet("OLD.$$S"));
    // The sheet does not remember which layout it was read from; a save writes the current one, so
    // 230 compact bytes become 273.
    EXPECT_EQ(readBytes("OLD.$$S"), budgetBytes());
}

TEST_F(SheetFile, MissingFileChangesNothing)
{
    Sheet sheet(m_rec);
    sheet.enterValue(0, 0, "keep");
    EXPECT_EQ(sheet.loadSheet("NOSUCH.$$S"), LoadResult::Missing);
    EXPECT_EQ(sheet.loadSheet("../NOSUCH.$$S"), LoadResult::Missing);
    EXPECT_EQ(sheet.cell(0, 0).value(), "keep    ");
    // The flag is still set from the entry above, because the load returned before clearing
    // anything.
    EXPECT_TRUE(sheet.sheetModified());
    EXPECT_TRUE(m_rec.messages.empty());
}

TEST_F(SheetFile, DamagedFilesAreReportedAndLeaveAClearedUnnamedSheet)
{
    // The first two are shorter than the two bytes any layout needs, and "CutHeader" has 5 of 9
    // header bytes. Column 26 and row 40 are each one past the last valid index. The compact case
    // announces column 30 and has blanks behind it, so that its index is what fails, not its
    // length.
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"Empty", ""},
        {"OneByte", "\x01"},
        {"CutHeader", " 1  2"},
        {"NoNumbers", "Hello, world|\r\n"},
        {"OneNumber", " 1 xx |\r\n"},
        {"ColumnOutside", "26  0 |\r\n"},
        {"RowOutside", " 0 40 |\r\n"},
        {"Negative", "-1  0 |\r\n"},
        {"CompactOutside", std::string("\x1e\x05", 2) + std::string(400, ' ')},
    };
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        writeBytes("BAD.$$S", bytes);
        // A recorder of its own for each case lets the check below expect exactly one message.
        Recorder rec;
        Sheet sheet(rec);
        // Gives the sheet a file name first; otherwise the empty name expected below would prove
        // nothing.
        ASSERT_TRUE(sheet.saveSheet("GOOD.$$S"));
        sheet.enterValue(3, 3, "gone");
        EXPECT_EQ(sheet.loadSheet("BAD.$$S"), LoadResult::Failed);
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_EQ(rec.messages[0].text, "Mini-Spread File is damaged!");
        EXPECT_EQ(rec.messages[0].caption, "Mini-Spread");
        EXPECT_TRUE(sheet.cell(3, 3).valueBlank());
        EXPECT_EQ(sheet.lastColumn(), 0);
        EXPECT_EQ(sheet.lastRow(), 0);
        // A save of the cleared sheet can never overwrite the last file.
        EXPECT_EQ(sheet.sheetFileName(), "");
        EXPECT_EQ(sheet.title(), "Mini-Spread");
    }
}

TEST_F(SheetFile, FileHeldByAnotherProgramCannotBeOpened)
{
    writeBytes("BUSY.$$S", budgetBytes());
    platform::File holder;
    ASSERT_EQ(holder.open("BUSY.$$S", platform::OpenMode::Existing, platform::Access::ReadWrite),
              platform::FileStatus::Ok);
    Sheet sheet(m_rec);
    sheet.enterValue(0, 0, "gone");
    // The file exists, so this is Failed and not Missing, and the sheet has already been cleared
    // by the time the open fails.
    EXPECT_EQ(sheet.loadSheet("BUSY.$$S"), LoadResult::Failed);
    ASSERT_EQ(m_rec.messages.size(), 1u);
    EXPECT_EQ(m_rec.messages[0].text, "Error Opening Mini-Spread File!");
    EXPECT_EQ(m_rec.messages[0].stringId, 303);
    EXPECT_EQ(m_rec.messages[0].style, MessageStyle::FileNotice);
    EXPECT_TRUE(sheet.cell(0, 0).valueBlank());

    sheet.enterValue(0, 0, "new");
    EXPECT_FALSE(sheet.saveSheet("BUSY.$$S"));
    ASSERT_EQ(m_rec.messages.size(), 2u);
    EXPECT_EQ(m_rec.messages[1].stringId, 303);
    // The flag is cleared only after a successful replacement, so the entry "new" still counts as
    // unsaved.
    EXPECT_TRUE(sheet.sheetModified());
    holder.close();
    EXPECT_EQ(readBytes("BUSY.$$S"), budgetBytes());
}

TEST_F(SheetFile, SaveToNewFileRefusesANameInUse)
{
    writeBytes("TAKEN.$$S", "someone else's sheet");
    Sheet sheet(m_rec);
    enterBudget(sheet);
    // This save sets the name and clears the flag, and the next entry sets the flag again. The
    // checks after the refusal can then tell that neither was touched.
    ASSERT_TRUE(sheet.saveSheet("MINE.$$S"));
    sheet.enterValue(0, 0, "Rates");
    EXPECT_FALSE(sheet.saveToNewFile("TAKEN.$$S"));
    ASSERT_EQ(m_rec.messages.size(), 1u);
    EXPECT_EQ(m_rec.messages[0].text, "Sorry, that File Name is already being used!");
    EXPECT_EQ(readBytes("TAKEN.$$S"), "someone else's sheet");
    EXPECT_EQ(sheet.sheetFileName(), "MINE.$$S");
    EXPECT_TRUE(sheet.sheetModified());
}

TEST_F(SheetFile, NameOutsideTheFolderIsRefused)
{
    Sheet sheet(m_rec);
    sheet.enterValue(0, 0, "1");
    // The refusal comes from the file layer and reaches the user as the same message as a file
    // that cannot be opened.
    EXPECT_FALSE(sheet.saveSheet("../ESCAPE.$$S"));
    ASSERT_EQ(m_rec.messages.size(), 1u);
    EXPECT_EQ(m_rec.messages[0].stringId, 303);
    // Looks at the real parent folder through the standard library, so the answer does not depend
    // on the layer that refused the name.
    EXPECT_FALSE(fs::exists(m_work.path().parent_path() / "ESCAPE.$$S"));
    // A failed first save must leave the sheet unnamed.
    EXPECT_EQ(sheet.sheetFileName(), "");
}

}  // namespace
}  // namespace minispread
