// Graphic symbols: the table, the file/clipboard escapes and the display form.
#include "foundation/symbols/graphic_symbols.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace foundation;

namespace {

// Takes ints because a code such as 0xFE in a braced list of char would be a narrowing error where
// char is signed. Separate codes also avoid the trap of a literal like "\x0Ea", where the hex
// escape swallows the letter.
std::string bytes(std::initializer_list<int> codes)
{
    std::string s;
    for (int c : codes)
        s.push_back(static_cast<char>(c));
    return s;
}

const GraphicSymbol& symbol(int command)
{
    const GraphicSymbol* s = graphicSymbolForCommand(command);
    EXPECT_NE(s, nullptr) << command;
    return *s;
}

}  // namespace

TEST(GraphicSymbolTable, CommandsRunInMenuOrderWithUniqueLetters)
{
    std::set<char> letters;
    int escaped = 0;
    for (int i = 0; i < kGraphicSymbolCount; ++i) {
        const GraphicSymbol& s = kGraphicSymbols[i];
        // graphicSymbolForCommand finds its row by subtraction and depends on this order.
        EXPECT_EQ(s.command, kFirstGraphicCommand + i);
        if (s.escapeLetter != 0) {
            ++escaped;
            // insert reports false for a letter already seen. Two rows with one letter would share
            // a slot in the lookup, and decoding would give the later row's pair for both.
            EXPECT_TRUE(letters.insert(s.escapeLetter).second) << s.command;
            // Keeps ordinary text, from the blank upwards, from ever being taken for the start of
            // a pair.
            EXPECT_LT(s.glyphs[0], 0x20) << s.command;
        }
    }
    EXPECT_EQ(escaped, 12);
    // The commands just outside either end of 430 to 461.
    EXPECT_EQ(graphicSymbolForCommand(429), nullptr);
    EXPECT_EQ(graphicSymbolForCommand(462), nullptr);
    EXPECT_EQ(graphicSymbolForNumber(1)->command, 430);
    EXPECT_EQ(graphicSymbolForNumber(32)->command, 461);
    EXPECT_EQ(graphicSymbolForNumber(0), nullptr);
}

TEST(GraphicEscape, EverySymbolRoundTripsThroughTheFileForm)
{
    for (const GraphicSymbol& s : kGraphicSymbols) {
        // The neighbours show that a conversion neither moves nor overwrites the bytes around the
        // symbol.
        const std::string text = "a" + graphicSymbolText(s) + "z";
        const std::string file = encodeGraphicEscapes(text);
        // House starts with 0x0D and Wine Glass ends with 0x0A, so unescaped they would break a
        // line. A zero here would mean that the filler of a one-glyph row got into the text.
        for (char c : file)
            EXPECT_FALSE(c == '\r' || c == '\n' || c == '\0') << s.command;
        // Symbols without a letter, including two-glyph ones such as Book, must pass through byte
        // for byte.
        if (s.escapeLetter != 0)
            EXPECT_EQ(file, bytes({'a', 0xFE, s.escapeLetter, 'z'})) << s.command;
        else
            EXPECT_EQ(file, text) << s.command;
        EXPECT_EQ(decodeGraphicEscapes(file), text) << s.command;
    }
}

TEST(GraphicEscape, EdgeCases)
{
    struct Case {
        const char* name;
        std::string in;
        // The expected result: the escaped form in the first table, the decoded text in the
        // second.
        std::string encoded;
    };
    const Case encodeCases[] = {
        {"house never stored as CR", bytes({'x', 0x0D, 0x0E}), bytes({'x', 0xFE, 'H'})},
        {"decided by the first byte alone", bytes({0x0D, 'q'}), bytes({0xFE, 'H'})},
        {"single glyphs unchanged", bytes({0x03, 0x04, 0x05, 0x06}), bytes({0x03, 0x04, 0x05, 0x06})},
        {"lone first code at the end", bytes({'a', 0x0D}), bytes({'a', ' '})},
        {"second code of a pair alone", bytes({0x0E, 'a'}), bytes({0x0E, 'a'})},
    };
    for (const Case& c : encodeCases)
        EXPECT_EQ(encodeGraphicEscapes(c.in), c.encoded) << c.name;

    // The last case has two escapes side by side, so the second is found only if the first uses up
    // exactly two bytes.
    const Case decodeCases[] = {
        {"unknown letter reads as two blanks", bytes({'a', 0xFE, 'Z', 'b'}), "a  b"},
        {"escape byte at the end", bytes({'a', 0xFE}), "a "},
        {"music pair", bytes({0xFE, 'N'}), bytes({0x1B, 0x1B})},
        {"plane and boat letters are lower case", bytes({0xFE, 'p', 0xFE, 'b'}), bytes({0x15, 0x16, 0x13, 0x14})},
    };
    for (const Case& c : decodeCases)
        EXPECT_EQ(decodeGraphicEscapes(c.in), c.encoded) << c.name;
}

TEST(GraphicDisplayForm, AbbreviationsAndEscapes)
{
    struct Case {
        int command;
        std::string shown;
    };
    // Covers all sixteen abbreviations, then two escaped pairs and one glyph that has neither
    // form.
    const Case cases[] = {
        {430, "1"},
        {431, "2"},
        {432, "3"},
        {434, "Bk"},
        {439, "Pc"},
        {441, "Dk"},
        {442, "Ed"},
        {443, "El"},
        {446, "Ky"},
        {447, "Lt"},
        {448, "Ml"},
        {449, "Md"},
        {452, "Nt"},
        {454, "Sh"},
        {456, "Sp"},
        {460, "Vt"},
        {445, bytes({0xFE, 'H'})},
        {457, bytes({0xFE, 'P'})},
        {444, bytes({0x03})},
    };
    for (const Case& c : cases) {
        const GraphicSymbol& s = symbol(c.command);
        // The closing bracket catches a one-letter abbreviation that takes the following byte as
        // well: 0xDB must give "<1>".
        EXPECT_EQ(toDisplayForm("<" + graphicSymbolText(s) + ">"), "<" + c.shown + ">") << s.command;
    }
    // Two networks in a row stay two abbreviations; plain text is untouched.
    EXPECT_EQ(toDisplayForm(bytes({0xDA, 0xDA, 0xDA, 0xDA})), "NtNt");
    EXPECT_EQ(toDisplayForm("Dentist 10:30"), "Dentist 10:30");
    // Box-drawing glyphs outside the table stay as they are.
    EXPECT_EQ(toDisplayForm(bytes({0xC9, 0xCD})), bytes({0xC9, 0xCD}));
}
