// The telephone numbers found on a card's lines.
#include "minibase/dial/phone_numbers.h"

#include <gtest/gtest.h>

namespace minibase {
namespace {

// Checks which characters of a card line are kept as its number, one named case per table row,
// then that a whole card gives its numbers in line order.
struct LineCase {
    // Becomes part of the test's name, so it must be unique and hold no spaces or punctuation.
    const char* name;
    const char* line;
    const char* number;
};

class LineNumberTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineNumberTest, KeepsTheDialledCharacters) { EXPECT_EQ(lineNumber(GetParam().line), GetParam().number); }

// Brackets, spaces, hyphens and full stops are passed over; another character such as "w", ":" or
// "+" ends the number. In the last case "1" is the thirtieth character, so "2" is dropped.
INSTANTIATE_TEST_SUITE_P(Lines, LineNumberTest,
                         ::testing::Values(LineCase{"AreaCodeInBrackets", "(0123) 456-789", "0123456789"},
                                           LineCase{"WordFirst", "Tel 0123 456", ""},
                                           LineCase{"DigitsThenWord", "0123 456 office", "0123456"},
                                           LineCase{"CommasAndUpperW", "9,,0123W45", "9,,0123W45"},
                                           LineCase{"LowerWEnds", "0123w45", "0123"},
                                           LineCase{"ColonEnds", "12:30", "12"}, LineCase{"PlusEnds", "+44 20", ""},
                                           LineCase{"FullStops", "01.23.45", "012345"},
                                           LineCase{"Blank", "                              ", ""},
                                           LineCase{"OnlyThirtyCharacters", "                             12", "1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CardNumbersTest, NumbersComeInLineOrder)
{
    // Lines without a number add no empty entry.
    const std::array<std::string, 8> lines{"Smith", "0123 4567", "", "", "", "", "(01) 99", ""};
    EXPECT_EQ(cardNumbers(lines), (std::vector<std::string>{"01234567", "0199"}));
}

}  // namespace
}  // namespace minibase
