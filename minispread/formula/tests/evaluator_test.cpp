// The evaluator against a small sheet: results as value texts, every error
// with the message it shows, and the recalculation orders.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "minispread/formula/evaluator.h"
#include "minispread/sheet/sheet.h"

namespace minispread {
namespace {

// Checks the evaluator directly through two tables of formulas, one for results and one for
// errors, and then through a Sheet that stores values and formulas. The tables share one small
// grid, built afresh for each case. The Sheet tests use this recorder in place of message boxes,
// so they can check how many messages came, in what order and with which text. The recalculation
// tests change an input after the formulas are entered, so that stale values show which cells a
// pass visited first.
struct Recorder : SheetReporter {
    std::vector<SheetMessage> messages;
    void message(const SheetMessage& m) override { messages.push_back(m); }
};

// A1 12, A2 3, A3 a label, A4 a label that begins with digits, A5 minus
// seven as typed, A6 a large number, B1 a cut exponent form, C column empty.
Grid fixture()
{
    Grid g;
    g.at(0, 0).setValue("      12");
    g.at(0, 1).setValue("       3");
    g.at(0, 2).setValue("abc");
    g.at(0, 3).setValue("3rd");
    g.at(0, 4).setValue("-7");
    g.at(0, 5).setValue("  1e+300");
    // This is what remains of a number such as 1.23457e+06 once it is cut to eight characters; its
    // exponent is lost.
    g.at(1, 0).setValue("1.23457e");
    // B2..D4 hold 1..9 column by column.
    int n = 1;
    // Columns B, C and D sum to 6, 15 and 24, so the whole block gives 45.
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r)
            g.at(c, r).setValue(std::to_string(n++));
    return g;
}

// The expected text is compared exactly, so the leading spaces that fill it to eight characters
// matter.
struct ValueCase {
    const char* name;
    const char* formula;
    const char* valueText;
};

// GoogleTest finds this by argument type, so it must stay in the same namespace as the struct.
// Failures then show the case's name instead of its raw bytes.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class FormulaValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(FormulaValues, GiveTheirValueText)
{
    Grid grid = fixture();
    Evaluation e = evaluateFormula(GetParam().formula, grid);
    // A failed evaluation has an empty text, so the status is asserted first and the text is
    // compared only after success.
    ASSERT_EQ(e.status, EvalStatus::Ok) << GetParam().formula;
    EXPECT_EQ(e.valueText, GetParam().valueText) << GetParam().formula;
}

// Some results need tracing. 2*-3 ends with '-' pending and gives 2-3 = -1. A1@A5 adds 12, 3, 0
// for the label, 3 for "3rd" and -7, giving 11. B2@B40+1 is 1+2+3 plus 1. 1000000*1.234567 is
// written in exponent form and cut after the "e", while 0-12345678 loses the "e" as well because
// the minus takes a place. -1*0 is a negative zero in floating point, yet its text must show no
// sign. Names must be unique and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, FormulaValues,
    ::testing::Values(
        ValueCase{"NoPrecedence", "2+3*4", "      20"}, ValueCase{"LeftToRight", "10-2-3", "       5"},
        ValueCase{"BracketsGroup", "2+(3*4)", "      14"}, ValueCase{"LeadingMinus", "-5+2", "      -3"},
        ValueCase{"LeadingTimesAppliesToZero", "*5", "       0"},
        ValueCase{"TrailingOperatorIgnored", "A1+", "      12"},
        ValueCase{"LastOfConsecutiveOperators", "2*-3", "      -1"},
        ValueCase{"SpacesDroppedInNumber", "1 2+1", "      13"},
        ValueCase{"SpacesDroppedInReference", "A 1*2", "      24"},
        ValueCase{"BracketedSubtraction", "-(2+3)", "      -5"}, ValueCase{"TwoBrackets", "(1)+(2)", "       3"},
        ValueCase{"SixLevels", "((((((1))))))", "       1"}, ValueCase{"AreaSum", "B2@D4", "      45"},
        ValueCase{"AreaCornersSwapped", "D4@B2", "      45"}, ValueCase{"AreaMixedCorners", "B4@D2", "      45"},
        ValueCase{"AreaOverLabelsAndEmpty", "A1@A5", "      11"}, ValueCase{"AreaOfEmptyCells", "C10@E20", "       0"},
        ValueCase{"AreaWithTwoDigitRow", "B2@B40+1", "       7"}, ValueCase{"AreaThenOperator", "B2@B4*2", "      12"},
        ValueCase{"LabelReadsAsZero", "A3+1", "       1"}, ValueCase{"LabelWithDigitsReadsDigits", "A4*2", "       6"},
        ValueCase{"TypedMinusSeven", "A5+10", "       3"}, ValueCase{"CutExponentReadsAsCut", "B1", " 1.23457"},
        ValueCase{"EmptyCellReadsZero", "C1+1", "       1"}, ValueCase{"LastCell", "Z40", "       0"},
        ValueCase{"ExponentFormCut", "1000000*1.234567", "1.23457e"},
        ValueCase{"LongNumberCut", "12345678", "1.23457e"}, ValueCase{"NegativeExponentCut", "0-12345678", "-1.23457"},
        ValueCase{"SmallFractionCut", "1/7000", "0.000142"}, ValueCase{"EightPlaces", "1/3", "0.333333"},
        ValueCase{"SecondPointEndsNumber", "1.5.2", "     1.5"}, ValueCase{"LonePoint", ".+4", "       4"},
        ValueCase{"NoNegativeZero", "-1*0", "       0"},
        ValueCase{"AreaEndsAtTextEnd", "A1                         @A2", "      15"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Formula, TextStartingWithSpaceIsNoFormula)
{
    Grid grid = fixture();
    EXPECT_EQ(evaluateFormula(" 1+2", grid).status, EvalStatus::NoFormula);
    // An empty text is padded with spaces, so it also starts with one.
    EXPECT_EQ(evaluateFormula("", grid).status, EvalStatus::NoFormula);
}

// C3 refers to itself, and its stored 4 is used as it stands, giving 5 and no endless loop.
TEST(Formula, SelfReferenceUsesStoredValue)
{
    Grid grid = fixture();
    grid.at(2, 2).setFormula("C3+1");
    grid.at(2, 2).setValue("       4");
    EXPECT_EQ(evaluateFormula(grid.at(2, 2).formula(), grid).valueText, "       5");
}

struct ErrorCase {
    const char* name;
    const char* formula;
    EvalStatus status;
};

// Serves the error table as the similar function above serves the value table.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class FormulaErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(FormulaErrors, EndTheEvaluation)
{
    Grid grid = fixture();
    EXPECT_EQ(evaluateFormula(GetParam().formula, grid).status, GetParam().status) << GetParam().formula;
}

constexpr EvalStatus kInvalid = EvalStatus::Invalid;
constexpr EvalStatus kZero = EvalStatus::ZeroDivide;

// Two operands with no operator between them give the zero divide status, which explains 2(3),
// (1)(2) and A1@B123. In 5+@3 the "@" replaces the '+' as pending operator, and applying 3 to it
// ends the same way. A lower-case letter is not taken as a reference, so a1 is tried as a number
// and refused. A6/.000000000001 is 1e300 divided by 1e-12, beyond the largest double.
INSTANTIATE_TEST_SUITE_P(
    Table, FormulaErrors,
    ::testing::Values(
        ErrorCase{"BracketLeftOpen", "(1+2", kInvalid}, ErrorCase{"CloseWithoutOpen", "1+2)", kInvalid},
        ErrorCase{"SevenLevels", "(((((((1)))))))", kInvalid}, ErrorCase{"DivideByZero", "5/0", kZero},
        ErrorCase{"DivideByEmptyCell", "5/C1", kZero}, ErrorCase{"DivideByLabel", "5/A3", kZero},
        ErrorCase{"DivideByZeroInBrackets", "(5/0)", kZero}, ErrorCase{"NumberThenBracket", "2(3)", kZero},
        ErrorCase{"BracketThenBracket", "(1)(2)", kZero}, ErrorCase{"DigitAfterArea", "A1@B123", kZero},
        ErrorCase{"AtAsOperator", "5+@3", kZero}, ErrorCase{"SpaceAfterAt", "B2@ D4", kInvalid},
        ErrorCase{"AtAfterNumber", "5@A1", kInvalid}, ErrorCase{"AtAtEnd", "A1@", kInvalid},
        ErrorCase{"AreaWithoutDigit", "A1@B", kInvalid}, ErrorCase{"AreaTwoLetters", "A1@BB", kInvalid},
        ErrorCase{"AreaRowTooLarge", "A1@B41", kInvalid}, ErrorCase{"AreaRowZero", "A1@B0", kInvalid},
        ErrorCase{"AreaCutByTextEnd", "A1                          @B", kInvalid},
        ErrorCase{"TwoLetterColumn", "AA1", kInvalid}, ErrorCase{"RowTooLarge", "A41", kInvalid},
        ErrorCase{"RowZero", "A0", kInvalid}, ErrorCase{"LetterAlone", "A+1", kInvalid},
        ErrorCase{"LetterAfterRowDigit", "A1B", kInvalid}, ErrorCase{"FourCharacters", "A100", kInvalid},
        ErrorCase{"ExponentInNumber", "1E5", kInvalid}, ErrorCase{"OtherCharacterInNumber", "$5", kInvalid},
        ErrorCase{"LowerCaseReference", "a1", kInvalid}, ErrorCase{"ProductOverflows", "A6*A6", EvalStatus::Overflow},
        ErrorCase{"QuotientOverflows", "A6/.000000000001", EvalStatus::Overflow}),
    [](const auto& info) { return std::string(info.param.name); });

// The texts the user sees, from the program's string table.
TEST(FormulaMessages, NameTheKindAndTheCell)
{
    // Column 1 and row 2 count from 0 and name B3. The space at the end belongs to the expected
    // text.
    SheetMessage m = formulaErrorMessage(EvalStatus::ZeroDivide, 1, 2);
    EXPECT_EQ(m.text, "Zero Divide! at B3 ");
    EXPECT_EQ(m.caption, "E R R O R");
    EXPECT_EQ(m.style, MessageStyle::FormulaError);
    // A two-digit row fills its field, so no space follows Z40.
    EXPECT_EQ(formulaErrorMessage(EvalStatus::Invalid, 25, 39).text, "Invalid Formula at Z40");
    EXPECT_EQ(formulaErrorMessage(EvalStatus::Overflow, 0, 0).text, "Overflow! at A1 ");
}

TEST(FormulaMessages, FailedEntryReportsAndKeepsTheValue)
{
    Recorder rec;
    Sheet sheet(rec);
    sheet.enterValue(1, 2, "42");
    // The failed formula is still stored in the cell, padded with spaces, while the earlier value
    // 42 stays.
    EXPECT_FALSE(sheet.enterFormula(1, 2, "5/0"));
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0].text, "Zero Divide! at B3 ");
    EXPECT_EQ(rec.messages[0].stringId, 332);
    EXPECT_EQ(sheet.cell(1, 2).value(), "      42");
    EXPECT_EQ(sheet.cell(1, 2).formula().substr(0, 4), "5/0 ");

    // B12 never held a value, so after the failure it must still be blank rather than show a zero.
    EXPECT_FALSE(sheet.enterFormula(1, 11, "(1+2"));
    ASSERT_EQ(rec.messages.size(), 2u);
    EXPECT_EQ(rec.messages[1].text, "Invalid Formula at B12");
    EXPECT_EQ(rec.messages[1].stringId, 331);
    EXPECT_TRUE(sheet.cell(1, 11).valueBlank());
}

// --- recalculation -------------------------------------------------------

class Recalc : public ::testing::Test {
protected:
    // Members are built in the order declared, and the sheet is built from the recorder, so the
    // recorder must come first.
    Recorder rec;
    Sheet sheet{rec};

    // A1 1, B1 = A1+1, A2 = B1+1; then A1 becomes 10 without recalculating.
    void orderDependentSheet()
    {
        // A failed ASSERT in this helper leaves only the helper, not the test that called it. The
        // values on entry are A1 = 1, B1 = 2 and A2 = 3.
        sheet.enterValue(0, 0, "1");
        ASSERT_TRUE(sheet.enterFormula(1, 0, "A1+1"));
        ASSERT_TRUE(sheet.enterFormula(0, 1, "B1+1"));
        ASSERT_EQ(sheet.cell(0, 1).value(), "       3");
        // B1 and A2 now hold results that no longer match A1, and the order of the next pass
        // decides which of them catches up.
        sheet.enterValue(0, 0, "10");
        // Cleared so that a set flag afterwards can only come from the recalculation.
        sheet.setSheetModified(false);
    }
};

// Column A is finished before column B. A2 therefore adds 1 to the old B1, 2, and stays 3, and
// only then does B1 become 11.
TEST_F(Recalc, ColumnsFirstSeesOldValuesOfLaterColumns)
{
    orderDependentSheet();
    sheet.recalculate(RecalcOrder::ColumnsFirst);
    EXPECT_EQ(sheet.cell(1, 0).value(), "      11");
    EXPECT_EQ(sheet.cell(0, 1).value(), "       3");  // read B1 before B1 changed
    EXPECT_TRUE(sheet.sheetModified());
    EXPECT_TRUE(rec.messages.empty());
}

// Row 1 is finished before row 2, so B1 is already 11 when A2 is worked out as 12.
TEST_F(Recalc, RowsFirstSeesNewValuesOfTheRowAbove)
{
    orderDependentSheet();
    sheet.recalculate(RecalcOrder::RowsFirst);
    EXPECT_EQ(sheet.cell(1, 0).value(), "      11");
    EXPECT_EQ(sheet.cell(0, 1).value(), "      12");
}

// On entry A2 is 1+1 = 2. After A3 becomes 5, the first pass works out A1 from the old A2 as 2*2 =
// 4 and then A2 as 6. Only the second pass brings A1 to 12.
TEST_F(Recalc, ColumnChainUpdatesInOnePassButNotUpwards)
{
    sheet.enterValue(0, 2, "1");
    ASSERT_TRUE(sheet.enterFormula(0, 0, "A2*2"));  // reads A2 before A2 is worked out
    ASSERT_TRUE(sheet.enterFormula(0, 1, "A3+1"));
    sheet.enterValue(0, 2, "5");
    sheet.recalculate(RecalcOrder::ColumnsFirst);
    EXPECT_EQ(sheet.cell(0, 1).value(), "       6");
    EXPECT_EQ(sheet.cell(0, 0).value(), "       4");
    sheet.recalculate(RecalcOrder::ColumnsFirst);
    EXPECT_EQ(sheet.cell(0, 0).value(), "      12");
}

// With C1 at 1 the formulas give 10, 20 and 2. Setting C1 to 0 makes the two divisions fail, in
// the order A1 then B2, while C2 still becomes 0+1 = 1.
TEST_F(Recalc, EachFailingFormulaReportsItselfAndKeepsItsValue)
{
    sheet.enterValue(2, 0, "1");
    ASSERT_TRUE(sheet.enterFormula(0, 0, "10/C1"));
    ASSERT_TRUE(sheet.enterFormula(1, 1, "20/C1"));
    ASSERT_TRUE(sheet.enterFormula(2, 1, "C1+1"));
    sheet.enterValue(2, 0, "0");
    sheet.recalculate(RecalcOrder::RowsFirst);
    ASSERT_EQ(rec.messages.size(), 2u);
    EXPECT_EQ(rec.messages[0].text, "Zero Divide! at A1 ");
    EXPECT_EQ(rec.messages[1].text, "Zero Divide! at B2 ");
    EXPECT_EQ(sheet.cell(0, 0).value(), "      10");
    EXPECT_EQ(sheet.cell(1, 1).value(), "      20");
    EXPECT_EQ(sheet.cell(2, 1).value(), "       1");  // the others still ran
}

// Entering the formula already evaluates it once, turning 1 into 2. Two passes then give 3 and 4,
// whichever order they use.
TEST_F(Recalc, SelfReferenceStepsOncePerPass)
{
    sheet.enterValue(0, 0, "1");
    ASSERT_TRUE(sheet.enterFormula(0, 0, "A1+1"));
    EXPECT_EQ(sheet.cell(0, 0).value(), "       2");
    sheet.recalculate(RecalcOrder::RowsFirst);
    sheet.recalculate(RecalcOrder::ColumnsFirst);
    EXPECT_EQ(sheet.cell(0, 0).value(), "       4");
}

// A2 and A3 both depend on A1, so an unchanged A3 shows that the rest of the sheet was left alone.
TEST_F(Recalc, CurrentCellOnly)
{
    sheet.enterValue(0, 0, "1");
    ASSERT_TRUE(sheet.enterFormula(0, 1, "A1*3"));
    ASSERT_TRUE(sheet.enterFormula(0, 2, "A1*4"));
    sheet.enterValue(0, 0, "2");
    sheet.setSheetModified(false);

    // A2 becomes 2*3 = 6, while A3 keeps the 4 it got when A1 was 1.
    sheet.setCurrentCell(0, 1);
    EXPECT_TRUE(sheet.recalculateCurrentCell());
    EXPECT_EQ(sheet.cell(0, 1).value(), "       6");
    EXPECT_EQ(sheet.cell(0, 2).value(), "       4");  // not touched
    EXPECT_TRUE(sheet.sheetModified());

    // A cell without a formula, and a failing one, change nothing.
    sheet.setSheetModified(false);
    // A1 holds a typed value and no formula, so the call returns false and reports nothing.
    sheet.setCurrentCell(0, 0);
    EXPECT_FALSE(sheet.recalculateCurrentCell());
    EXPECT_FALSE(sheet.sheetModified());
    sheet.enterValue(1, 0, "1");
    // B3 is 2/1 = 2 here. Once B1 is 0 the division fails and that 2 must stay.
    ASSERT_TRUE(sheet.enterFormula(1, 2, "A1/B1"));
    sheet.enterValue(1, 0, "0");
    // Cleared after the entries above, so the check below concerns only the failed recalculation.
    sheet.setSheetModified(false);
    sheet.setCurrentCell(1, 2);
    EXPECT_FALSE(sheet.recalculateCurrentCell());
    EXPECT_FALSE(sheet.sheetModified());
    EXPECT_EQ(sheet.cell(1, 2).value(), "       2");
    // One message in all: the division reports itself, and the cell without a formula added none.
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0].text, "Zero Divide! at B3 ");
}

}  // namespace
}  // namespace minispread
