// Key sequences on the adding machine against the lines they leave on the
// tally roll and the current line, the view operations and the open rules
// (long error lines, results beyond the range of a double).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "calculator/engine/calc_engine.h"
#include "calculator/engine/keys.h"

namespace calculator {
namespace {

// Types keys into a real engine and compares what they leave behind. keysOf turns a
// blank-separated text into key codes, and Machine presses them on an engine of its own while
// counting the beeps and redisplays it asks for. The table of sequences checks the roll, the
// current line and the beeps together; the separate tests after it cover state that the table does
// not compare, such as the memory, the accumulator, the view position and the loss of old lines.
// The labels end in an equals sign because an error line puts the number directly behind it.
const ErrorLabels kLabels{"Divide by Zero=", "Neg.Square Root=", "Overflow="};

// Tokens are short names for these tests, not the key labels: "r" is the square root and "/" the
// division.
int tokenCode(const std::string& t)
{
    static const std::pair<const char*, Key> names[] = {
        {"+/-", Key::ChangeSign}, {"MR", Key::MemoryRecall}, {"M-", Key::MemoryMinus}, {"M+", Key::MemoryPlus},
        {"MC", Key::MemoryClear}, {"%", Key::Percent},       {"/", Key::Divide},       {"r", Key::SquareRoot},
        {"x", Key::Multiply},     {"C", Key::ClearEntry},    {"-", Key::Subtract},     {"AC", Key::AllClear},
        {".", Key::Point},        {"=", Key::Equals},        {"+", Key::Add},          {"0", Key::Digit0},
        {"1", Key::Digit1},       {"2", Key::Digit2},        {"3", Key::Digit3},       {"4", Key::Digit4},
        {"5", Key::Digit5},       {"6", Key::Digit6},        {"7", Key::Digit7},       {"8", Key::Digit8},
        {"9", Key::Digit9},
    };
    for (const auto& [name, key] : names) {
        if (t == name)
            return code(key);
    }
    // ADD_FAILURE marks the test as failed but lets it run on, so a value must still be returned;
    // 0 is not the code of a key.
    ADD_FAILURE() << "no key " << t;
    return 0;
}

// Tokens are separated by blanks; a run of digits is typed digit by digit.
std::vector<int> keysOf(const std::string& text)
{
    std::vector<int> codes;
    std::istringstream in(text);
    for (std::string t; in >> t;) {
        // "200" becomes the keys 2, 0, 0. A mixed token such as "1.5" is looked up whole and
        // fails, so a decimal is written "1 . 5".
        const bool digits = t.find_first_not_of("0123456789") == std::string::npos;
        if (digits) {
            for (char c : t)
                codes.push_back(tokenCode(std::string(1, c)));
        } else {
            codes.push_back(tokenCode(t));
        }
    }
    return codes;
}

// An engine with counters in place of the window's sound and drawing. The callbacks hold the
// address of this object, so a Machine must stay where it was built and not be copied.
struct Machine {
    CalcEngine engine;
    int beeps = 0;
    int redisplays = 0;
    Machine()
    {
        engine.setErrorLabels(kLabels);
        engine.setBeep([this] { ++beeps; });
        engine.setRedisplay([this] { ++redisplays; });
        // Labels and callbacks are in place before the reset, in the same order as in the window.
        engine.reset();
        // Redisplays counted during the set-up are dropped, so the number reflects the keys typed
        // afterwards.
        redisplays = 0;
    }
    void type(const std::string& text)
    {
        for (int c : keysOf(text))
            engine.press(c);
    }
    // The used slots, oldest first. The current line lies outside the loop's range, and an unused
    // roll gives an empty list because firstUsedLine then equals kRollSlots.
    std::vector<std::string> roll() const
    {
        std::vector<std::string> lines;
        for (int i = engine.firstUsedLine(); i < kRollSlots; ++i)
            lines.emplace_back(engine.slot(i));
        return lines;
    }
};

// One row of the table: the keys to type and the state expected afterwards. A first operand has a
// label of three blanks, followed by the sign place, so 5 is stored as "    5" and -5 as "   -5".
// An underscore in the current line is the cursor of an entry still being typed.
struct SequenceCase {
    // Becomes part of the GoogleTest name, so it must be unique in the table and hold no blanks or
    // punctuation.
    const char* name;
    const char* keys;
    std::vector<std::string> roll;
    std::string current;
    // The total for the whole sequence; refused keys and reported errors both count.
    int beeps;
};

class KeySequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(KeySequence, LeavesRollAndCurrentLine)
{
    const auto& c = GetParam();
    Machine m;
    m.type(c.keys);
    EXPECT_EQ(m.roll(), c.roll);
    EXPECT_EQ(std::string(m.engine.currentLine()), c.current);
    EXPECT_EQ(m.beeps, c.beeps);
}

// A number brings its own sign place, hence the two blanks before the digit in kDiv + " 0".
const std::string kDiv = " \xF6 ";
const std::string kRoot = " \xFF ";
// The lines one AC adds to the roll: the heading and five lines of a single blank.
const std::string kAllClearBlock[] = {"  -- All Clear --", " ", " ", " ", " ", " "};

// Joins the lines before an AC, its block and the lines after it. The entry abandoned by the AC
// belongs in `before`, with a blank where its cursor stood, as in " +  3 ".
std::vector<std::string> withAllClear(std::vector<std::string> before, std::vector<std::string> after = {})
{
    for (const auto& l : kAllClearBlock)
        before.push_back(l);
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

// Percent depends on the waiting operation: in 200 + 10 % it is 10 percent of 200, so 20 is added,
// while in 200 x 10 % it is the factor 0.1. Operations run from left to right, so 2 + 3 x 4 is 5 x
// 4. A division by zero leaves 0 and is reported with the next result, not at once: 5 / 0 + 7 =
// shows 7 behind the error label, with one beep.
INSTANTIATE_TEST_SUITE_P(
    Engine, KeySequence,
    ::testing::Values(
        SequenceCase{"AddThenEquals", "5 + 3 =", {"    5", " +  3"}, " =  8", 0},
        SequenceCase{"PercentWithAdd", "200 + 10 %", {"    200", " +  10", " %  20"}, " =  220", 0},
        SequenceCase{"PercentWithSubtract", "200 - 10 %", {"    200", " -  10", " %  20"}, " =  180", 0},
        SequenceCase{"PercentWithMultiply", "200 x 10 %", {"    200", " x  10", " %  0.1"}, " =  20", 0},
        SequenceCase{"PercentAlone", "50 %", {"    50", " %  0.5"}, " =  0.5", 0},
        SequenceCase{"DivideByZeroEquals", "5 / 0 =", {"    5", kDiv + " 0", " =  0"}, "Divide by Zero= 0", 1},
        SequenceCase{"DivideByZeroCompletedByAdd",
                     "5 / 0 + 7 =",
                     {"    5", kDiv + " 0", " +  7", " =  7"},
                     "Divide by Zero= 7",
                     1},
        SequenceCase{"DivideByZeroWaitsForAResult", "5 / 0 + 7", {"    5", kDiv + " 0"}, " +  7_", 0},
        SequenceCase{
            "TwoOperationsDivideEmpty", "5 / + 3 =", {"    5", kDiv + " ", " +  3", " =  3"}, "Divide by Zero= 3", 1},
        SequenceCase{"TwoOperationsEmptyCountsAsZero", "5 x + 3 =", {"    5", " x  ", " +  3"}, " =  3", 0},
        SequenceCase{"LeftToRightNoPrecedence", "2 + 3 x 4 =", {"    2", " +  3", " x  4"}, " =  20", 0},
        SequenceCase{"TenDigitsThenEleventh", "12345678901", {}, "    1234567890_", 1},
        SequenceCase{"LeadingZerosStay", "007", {}, "    007_", 0},
        SequenceCase{"SecondPoint", "1 . 5 .", {}, "    1.5_", 1},
        SequenceCase{"PointAfterTenCharacters", "1234567890 .", {}, "    1234567890_", 1},
        SequenceCase{"SignOnEmptyEntry", "+/- 5 =", {"   -5"}, " = -5", 0},
        SequenceCase{"SignOnShowingResult", "5 - 13 = +/- + 1 =", {"    5", " -  13", " =  8", " +  1"}, " =  9", 0},
        SequenceCase{"RepeatedEquals", "5 + 3 = =", {"    5", " +  3", " =  8"}, " =  8", 0},
        SequenceCase{"SquareRootCompletesAddition", "4 + 9 r", {"    4", " +  9", kRoot + " 3"}, " =  7", 0},
        SequenceCase{"NegativeSquareRoot", "4 +/- r", {"   -4", kRoot + " 0", " =  0"}, "Neg.Square Root= 0", 1},
        SequenceCase{"NegativeSquareRootStillAdds",
                     "6 + 4 +/- r",
                     {"    6", " + -4", kRoot + " 0", " =  6"},
                     "Neg.Square Root= 6",
                     1},
        SequenceCase{"ClearEntryKeepsAccumulator", "5 + 3 = C + 2 =", {"    5", " +  3", " +  2"}, " =  10", 0},
        SequenceCase{"ClearEntryMidTyping", "5 + 3 C", {"    5"}, "    _", 0},
        SequenceCase{"AllClearZeroesAccumulator", "5 + 3 AC + 2 =", withAllClear({"    5", " +  3 "}, {" +  2"}),
                     " =  2", 0},
        SequenceCase{"DigitAfterResultStartsAfresh",
                     "5 + 3 = 2 + 1 =",
                     {"    5", " +  3", " =  8", "    2", " +  1"},
                     " =  3",
                     0},
        SequenceCase{
            "OperationContinuesFromResult", "5 + 3 = x 2 =", {"    5", " +  3", " =  8", " x  2"}, " =  16", 0},
        SequenceCase{"MemoryPlusCompletesPending", "5 + 3 M+", {"    5", " +  3"}, "M+  8", 0},
        SequenceCase{"MemoryRecallAfterResult", "5 + 3 M+ MR", {"    5", " +  3", "M+  8"}, "MR  8", 0},
        SequenceCase{"MemoryRecallAsOperand", "7 M+ 5 + MR =", {"    7", "M+  7", "    5", " +  7"}, " =  12", 0},
        SequenceCase{"MemoryMinus", "7 M- MR", {"    7", "M-  7"}, "MR -7", 0},
        SequenceCase{"DigitAfterRecallStartsAfresh", "7 M+ MR 2", {"    7", "M+  7", "MR  7"}, "    2_", 0},
        SequenceCase{"TenDigitQuotientIsTheOperand",
                     "1 / 3 = x 3 =",
                     {"    1", kDiv + " 3", " =  0.3333333333", " x  3"},
                     " =  0.9999999999",
                     0},
        // A long result behind an error label: the label gives way, the
        // number stands in full.
        SequenceCase{"LongErrorLineKeepsTheNumber",
                     "5 / 0 + 1 / 3 =",
                     {"    5", kDiv + " 0", " +  1", kDiv + " 3", " =  0.3333333333"},
                     "Divide by= 0.3333333333",
                     1}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

// The first product, 9999800001, has exactly ten digits and is passed on unrounded. The second
// needs fifteen, so general notation changes to an exponent and 9.99970000299999 is rounded to
// 9.999700003.
TEST(EngineLines, ExponentFormatMatchesTenDigits)
{
    Machine m;
    m.type("99999 x 99999 = x 99999 =");
    // 99999^3 = 999970000299999 shows with ten significant digits.
    EXPECT_EQ(std::string(m.engine.currentLine()), " =  9.999700003e+14");
}

// AC sets the accumulator to 0 but leaves the 5 stored by M+. Exact comparison works because small
// whole numbers have exact doubles.
TEST(EngineMemory, AllClearKeepsMemoryAndMemoryClearEmptiesIt)
{
    Machine m;
    m.type("5 M+ AC");
    EXPECT_EQ(m.engine.memoryValue(), 5);
    EXPECT_EQ(m.engine.accumulator(), 0);
    m.type("MC");
    EXPECT_EQ(m.engine.memoryValue(), 0);
}

// Four refusals are provoked: the codes 0 and 26, just outside 1 to 25, then an eleventh digit and
// a point after ten characters.
TEST(EngineRejections, RefusedKeysChangeNothingAndDrawNothing)
{
    Machine m;
    m.type("1234567890");
    const int before = m.redisplays;
    m.engine.press(0);
    m.engine.press(26);
    m.type("1 .");
    EXPECT_EQ(m.beeps, 4);
    EXPECT_EQ(m.redisplays, before);
    EXPECT_EQ(std::string(m.engine.currentLine()), "    1234567890_");
}

// A pass multiplies by about 1e10, so 31 factors exceed the largest double, about 1.8e308, before
// 40 passes are over. The error is reported once, the accumulator restarts at 0 and the next
// calculation works as usual.
TEST(EngineOverflow, ResultBeyondDoubleRangeShowsOverflowAndRunsOn)
{
    Machine m;
    m.type("9999999999 M+");
    for (int i = 0; i < 40 && m.beeps == 0; ++i)
        m.type("x MR");
    m.type("=");
    EXPECT_EQ(m.beeps, 1);
    EXPECT_EQ(m.engine.accumulator(), 0);
    EXPECT_EQ(std::string(m.engine.currentLine()), "Overflow= 0");
    m.type("2 + 2 =");
    EXPECT_EQ(std::string(m.engine.currentLine()), " =  4");
}

// Thirty factors of 9999999999 make about 1e300, and the two further products bring that to 1e308,
// which still fits. Adding it to itself would give 2e308, so the second M+ must beep and leave the
// memory as it was.
TEST(EngineOverflow, MemoryThatWouldOverflowKeepsItsValue)
{
    Machine m;
    m.type("9999999999 M+");
    for (int i = 0; i < 29; ++i)
        m.type("x MR");
    m.type("x 1000000 = x 100 = M+");  // the memory now holds about 1e308
    ASSERT_EQ(m.beeps, 0);
    const double memory = m.engine.memoryValue();
    EXPECT_GT(memory, 9e307);
    m.type("M+");
    EXPECT_EQ(m.beeps, 1);
    EXPECT_EQ(m.engine.memoryValue(), memory);
    // A long result leaves room for only part of the label.
    EXPECT_EQ(std::string(m.engine.currentLine()), "Overflo= 9.99999997e+307");
    EXPECT_GT(m.engine.accumulator(), 9e307);  // the result itself stands
}

// With the roll full, the first used slot is 0 and the view can go up to it. A further move, even
// to -10, is held at 0 and returns false because nothing changed.
TEST(EngineRoll, TwoHundredCommitsDropTheOldestLines)
{
    Machine m;
    for (int i = 1; i <= 205; ++i)
        m.type(std::to_string(i) + " +");
    EXPECT_EQ(m.engine.firstUsedLine(), 0);
    // Each "n +" commits one line; the first five fell off the top.
    EXPECT_EQ(std::string(m.engine.slot(0)), " +  6");
    EXPECT_EQ(std::string(m.engine.slot(199)), " +  205");
    EXPECT_TRUE(m.engine.top());
    EXPECT_EQ(m.engine.viewTop(), 0);
    EXPECT_FALSE(m.engine.lineUp());
    EXPECT_FALSE(m.engine.pageUp());
    EXPECT_FALSE(m.engine.setViewTop(-10));
}

// An AC leaves its six-line block and the abandoned entry line, seven in all, so thirty presses
// make 210 lines for 200 slots. The index must stop at 0 and not go negative.
TEST(EngineRoll, AllClearPastTheEndKeepsFirstUsedLineAtZero)
{
    Machine m;
    for (int i = 0; i < 30; ++i)
        m.type("AC");
    EXPECT_EQ(m.engine.firstUsedLine(), 0);
    EXPECT_EQ(std::string(m.engine.slot(199)), " ");
}

// Clearing moves the first used slot to kRollSlots, one past the last. The 5 in the accumulator
// and the waiting + remain, so 3 = still gives 8.
TEST(EngineRoll, ClearTallyRollKeepsTheCalculation)
{
    Machine m;
    m.type("5 +");
    m.engine.clearTallyRoll();
    EXPECT_EQ(m.engine.firstUsedLine(), kRollSlots);
    EXPECT_EQ(std::string(m.engine.currentLine()), " +  _");
    m.type("3 =");
    EXPECT_EQ(m.roll(), (std::vector<std::string>{" +  3"}));
    EXPECT_EQ(std::string(m.engine.currentLine()), " =  8");
}

// The view shows five slots, and its top runs from the oldest used slot to 195. A page moves it by
// five and stops at either end: 194 to 189, then 188 instead of 184. The return value tells
// whether the top moved, so asking for the present position gives false.
TEST(EngineView, ScrollsWithinTheUsedSlots)
{
    Machine m;
    for (int i = 0; i < 12; ++i)
        m.type("1 +");  // 12 lines: slots 188..199
    ASSERT_EQ(m.engine.firstUsedLine(), 188);
    EXPECT_FALSE(m.engine.lineDown());
    EXPECT_FALSE(m.engine.pageDown());
    EXPECT_TRUE(m.engine.lineUp());
    EXPECT_EQ(m.engine.viewTop(), 194);
    EXPECT_TRUE(m.engine.pageUp());
    EXPECT_EQ(m.engine.viewTop(), 189);
    EXPECT_TRUE(m.engine.pageUp());
    EXPECT_EQ(m.engine.viewTop(), 188);  // not below the oldest line
    EXPECT_FALSE(m.engine.pageUp());
    EXPECT_FALSE(m.engine.top());
    EXPECT_TRUE(m.engine.pageDown());
    EXPECT_EQ(m.engine.viewTop(), 193);
    EXPECT_TRUE(m.engine.pageDown());
    EXPECT_EQ(m.engine.viewTop(), 195);  // not above the bottom
    EXPECT_TRUE(m.engine.setViewTop(190));
    EXPECT_FALSE(m.engine.setViewTop(190));
    m.type("2");  // any accepted key brings the view back to the bottom
    EXPECT_EQ(m.engine.viewTop(), 195);
    EXPECT_TRUE(m.engine.top());
    EXPECT_TRUE(m.engine.bottom());
    EXPECT_FALSE(m.engine.bottom());
}

// The two lines occupy slots 198 and 199, which the five visible slots already include, so the top
// stays at 195 with unused slots above them.
TEST(EngineView, FewerThanFiveLinesDoNotScroll)
{
    Machine m;
    m.type("1 + 2 +");
    EXPECT_FALSE(m.engine.lineUp());
    EXPECT_FALSE(m.engine.top());
    EXPECT_FALSE(m.engine.setViewTop(0));
    EXPECT_EQ(m.engine.viewTop(), 195);
}

// The cases agree with a longest line of 24 characters: "Neg.Sq=" has 7 and its number 17, while
// the last line has exactly 24 and keeps its whole label. Shortening takes characters from in
// front of the equals sign and leaves the number whole.
TEST(EngineLines, ComposeShortensOnlyLongLines)
{
    EXPECT_EQ(CalcEngine::composeLine(" + ", " 5"), " +  5");
    EXPECT_EQ(CalcEngine::composeLine("Neg.Square Root=", "-1.234567891e+100"), "Neg.Sq=-1.234567891e+100");
    EXPECT_EQ(CalcEngine::composeLine("Divide by Zero=", " 12345678"), "Divide by Zero= 12345678");
}

}  // namespace
}  // namespace calculator
