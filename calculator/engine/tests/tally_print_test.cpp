// Bytes of the printed tally roll: a short roll, an empty roll and the page
// break.
#include <gtest/gtest.h>

#include <string>

#include "calculator/engine/calc_engine.h"
#include "calculator/engine/keys.h"
#include "calculator/engine/tally_print.h"

namespace calculator {
namespace {

TallyPrintSettings settings(int lines = 60) { return {lines, "\x0F\r\n", "\x12\r\n"}; }

const std::string kRule = std::string(76, '-') + "\r\n";

// Any three lines stand for the header box here; the window's tests check
// the real one.
std::string header() { return "HEADER 1\r\nHEADER 2\r\nHEADER 3\r\n"; }

void press(CalcEngine& e, std::initializer_list<Key> keys)
{
    for (Key k : keys)
        e.press(code(k));
}

TEST(TallyPrint, ShortRollWithTheCursorOnTheCurrentLine)
{
    CalcEngine e;
    press(e, {Key::Digit5, Key::Add, Key::Digit3, Key::Equals, Key::Add, Key::Digit2});
    const std::string expected = "\x0F\r\n" + header() + "\r\n" + kRule + "         5\r\n" + "      +  3\r\n" +
                                 "      =  8\r\n" + "      +  2_\r\n" + kRule + "\x12\r\n";
    EXPECT_EQ(tallyPrintBytes(e, settings(), header()), expected);
}

TEST(TallyPrint, EmptyRollPrintsTheCurrentLineAlone)
{
    CalcEngine e;
    press(e, {Key::Digit5, Key::Add, Key::Digit3, Key::Equals});
    e.clearTallyRoll();
    const std::string expected = "\x0F\r\n" + header() + "\r\n" + kRule + "      =  8\r\n" + kRule + "\x12\r\n";
    EXPECT_EQ(tallyPrintBytes(e, settings(), header()), expected);
}

TEST(TallyPrint, SixtyLinesPerPageHoldFiftyEightTallyLines)
{
    CalcEngine e;
    for (int i = 0; i < 70; ++i)
        press(e, {Key::Digit1, Key::Add});  // 70 slots and the current line
    const std::string out = tallyPrintBytes(e, settings(60), header());
    const std::string pageBreak = kRule + "\f" + std::string(1, '\0');
    ASSERT_EQ(pageBreak.size(), 80u);
    const auto at = out.find(pageBreak);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(out.find(pageBreak, at + 1), std::string::npos);
    // Page one: the prologue, the header, 58 lines, the break.
    const std::string pageOne = out.substr(0, at);
    const std::string head = "\x0F\r\n" + header() + "\r\n" + kRule;
    ASSERT_EQ(pageOne.substr(0, head.size()), head);
    const std::string body = pageOne.substr(head.size());
    EXPECT_EQ(body.size(), 58u * std::string("      +  1\r\n").size());
    // Page two starts with its own header and holds the remaining 13.
    const std::string rest = out.substr(at + pageBreak.size());
    EXPECT_EQ(rest.substr(0, header().size()), header());
    const std::string tail = "      +  _\r\n" + kRule + "\x12\r\n";
    EXPECT_EQ(rest.size(), header().size() + 2 + kRule.size() + 12 * 12 + tail.size());
    EXPECT_EQ(rest.substr(rest.size() - tail.size()), tail);
}

TEST(TallyPrint, TinyPageLengthStillPrintsEveryLine)
{
    CalcEngine e;
    press(e, {Key::Digit1, Key::Add});
    const std::string out = tallyPrintBytes(e, settings(1), header());
    EXPECT_NE(out.find("         1\r\n"), std::string::npos);
    EXPECT_NE(out.find("      +  _\r\n"), std::string::npos);
}

}  // namespace
}  // namespace calculator
