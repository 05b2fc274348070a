// Reading numbers from value texts and writing the "%8.6g" texts.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>

#include "minispread/sheet/file_names.h"
#include "minispread/sheet/value_text.h"

namespace minispread {
namespace {

// Pins how value texts are read and written and how sheet file names are formed. Each ReadCase row
// gives a text and the number it must read as, and one parameterized test runs them all; too-large
// texts are tested apart because they give infinities. The writing tests compare generalText with
// snprintf, then fix the padded and cut cell texts and read one back.
struct ReadCase {
    const char* name;
    const char* text;
    double value;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing row is reported by its
// name instead of as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadNumber : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumber, ReadsTheLeadingNumber)
{
    EXPECT_DOUBLE_EQ(readNumber(GetParam().text), GetParam().value) << GetParam().text;
}

// The row names become test name suffixes, so a new row needs a unique one without spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadNumber,
    ::testing::Values(ReadCase{"RightAligned", "      12", 12}, ReadCase{"Blank", "        ", 0},
                      ReadCase{"Empty", "", 0}, ReadCase{"Label", "abc     ", 0},
                      ReadCase{"LabelWithLeadingDigits", "12abc   ", 12}, ReadCase{"TypedMinus", "-7      ", -7},
                      ReadCase{"TypedPoint", ".5      ", 0.5}, ReadCase{"Plus", "+3", 3},
                      ReadCase{"CutExponent", "1.23457e", 1.23457}, ReadCase{"ExponentWithSignOnly", "2e+", 2},
                      ReadCase{"Exponent", "1e+06", 1e6}, ReadCase{"NegativeExponent", "  25e-1 ", 2.5},
                      ReadCase{"SecondPoint", "1.5.2", 1.5}, ReadCase{"PointAlone", ".", 0},
                      ReadCase{"SignAlone", "-", 0}, ReadCase{"InfinityWord", "inf", 0},
                      ReadCase{"InfoLabel", "INFO", 0}, ReadCase{"NanWord", "nan", 0}, ReadCase{"HexLabel", "0x1A", 0},
                      ReadCase{"TabFirst", "\t4", 4}, ReadCase{"Underflow", "1e-999", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadNumberTest, TooLargeReadsAsInfinity)
{
    EXPECT_EQ(readNumber("9e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(readNumber("-9e999"), -std::numeric_limits<double>::infinity());
}

TEST(GeneralText, MatchesPercentGeneralInTheCLocale)
{
    // snprintf takes its decimal point from the process locale and generalText does not, so a
    // comma locale would break the comparison.
    std::setlocale(LC_NUMERIC, "C");
    // 999999 is the largest whole number still written in full; 1234567 turns into 1.23457e+06 and
    // 9999995 rounds up to 1e+07.
    const double values[] = {0,          1,        -1,        12,      0.5,  1.0 / 3,
                             1234567,    -1234567, 999999,    9999995, 1e-5, 0.000123456789,
                             123.456789, 1e300,    -2.5e-300, 100000,  1e15, 42.000001};
    for (double v : values) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%8.6g", v);
        EXPECT_EQ(generalText(v), expected) << v;
    }
}

TEST(GeneralText, CellKeepsEightCharactersAndNoNegativeZero)
{
    EXPECT_EQ(valueTextOf(1234567), "1.23457e");
    EXPECT_EQ(valueTextOf(0.000123456), "0.000123");
    EXPECT_EQ(valueTextOf(12), "      12");
    EXPECT_EQ(valueTextOf(-0.0), "       0");
    // The cut drops the exponent's digits, so the stored text reads back as 1.23457, not 1234567.
    EXPECT_DOUBLE_EQ(readNumber(valueTextOf(1234567)), 1.23457);
}

TEST(SheetFileNames, FromTypedPickedAndCommandLine)
{
    // Typed names become upper case and are cut to eight characters; a blank one gives no name.
    EXPECT_EQ(typedSheetFileName("work"), "WORK.$$S");
    EXPECT_EQ(typedSheetFileName("budget2026x"), "BUDGET20.$$S");
    EXPECT_EQ(typedSheetFileName(""), std::nullopt);
    EXPECT_EQ(typedSheetFileName("   "), std::nullopt);
    EXPECT_EQ(pickedSheetFileName("ACCOUNTS"), "ACCOUNTS.$$S");
    EXPECT_EQ(sheetFileStem("ACCOUNTS.$$S"), "ACCOUNTS");

    // Command line names keep their case, and one of nine characters is refused instead of cut.
    EXPECT_EQ(commandLineSheetFileName("/S:budget"), "budget.$$S");
    EXPECT_EQ(commandLineSheetFileName("/s:12345678"), "12345678.$$S");
    EXPECT_EQ(commandLineSheetFileName("/S:x"), "x.$$S");
    EXPECT_EQ(commandLineSheetFileName("/S:"), std::nullopt);
    EXPECT_EQ(commandLineSheetFileName("/s:123456789"), std::nullopt);
    EXPECT_EQ(commandLineSheetFileName("/Sxbudget"), std::nullopt);
    EXPECT_EQ(commandLineSheetFileName("/M:budget"), std::nullopt);
}

}  // namespace
}  // namespace minispread
