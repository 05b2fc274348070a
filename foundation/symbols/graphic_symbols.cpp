// The graphic symbol table and the escape and display conversions of entry
// texts.
#include "foundation/symbols/graphic_symbols.h"

namespace foundation {

// clang-format off
const std::array<GraphicSymbol, kGraphicSymbolCount> kGraphicSymbols = {{
    {430, {0xDB, 0x00}, 1, 0,   "1"},  // Activity 1
    {431, {0xDC, 0x00}, 1, 0,   "2"},  // Activity 2
    {432, {0xDF, 0x00}, 1, 0,   "3"},  // Activity 3
    {433, {0x13, 0x14}, 2, 'b', ""},  // Boat
    {434, {0xCE, 0xD9}, 2, 0,   "Bk"},  // Book
    {435, {0x17, 0x18}, 2, 'c', ""},  // Car
    {436, {0x0F, 0x10}, 2, 'A', ""},  // Card
    {437, {0x1D, 0x1E}, 2, 'C', ""},  // Clock
    {438, {0x05, 0x00}, 1, 0,   ""},  // Club
    {439, {0xCA, 0xCB}, 2, 0,   "Pc"},  // Computer
    {440, {0x04, 0x00}, 1, 0,   ""},  // Diamond
    {441, {0xB4, 0xBF}, 2, 0,   "Dk"},  // Diskette
    {442, {0xC0, 0xC1}, 2, 0,   "Ed"},  // Education
    {443, {0xB0, 0xB1}, 2, 0,   "El"},  // Elephant
    {444, {0x03, 0x00}, 1, 0,   ""},  // Heart
    {445, {0x0D, 0x0E}, 2, 'H', ""},  // House
    {446, {0xCC, 0xCD}, 2, 0,   "Ky"},  // Key
    {447, {0xC8, 0xC9}, 2, 0,   "Lt"},  // Letter
    {448, {0xBB, 0xBC}, 2, 0,   "Ml"},  // Meal
    {449, {0xB2, 0xB3}, 2, 0,   "Md"},  // Medical
    {450, {0x0B, 0x0C}, 2, 'M', ""},  // Meeting
    {451, {0x1B, 0x1B}, 2, 'N', ""},  // Music
    {452, {0xDA, 0xDA}, 2, 0,   "Nt"},  // Network
    {453, {0x15, 0x16}, 2, 'p', ""},  // Plane
    {454, {0xC2, 0xC3}, 2, 0,   "Sh"},  // Shopping
    {455, {0x06, 0x00}, 1, 0,   ""},  // Spade
    {456, {0xB9, 0xBA}, 2, 0,   "Sp"},  // Sport
    {457, {0x07, 0x08}, 2, 'P', ""},  // Telephone
    {458, {0x19, 0x1A}, 2, 'T', ""},  // Television
    {459, {0x11, 0x12}, 2, 't', ""},  // Train
    {460, {0xC4, 0xC5}, 2, 0,   "Vt"},  // Visit
    {461, {0x09, 0x0A}, 2, 'W', ""},  // Wine Glass
}};
// clang-format on

namespace {

// Lookup tables built once from kGraphicSymbols: by first glyph code, the
// symbol it starts (escaped pairs and abbreviated glyphs), and by letter,
// the escaped pair.
struct Lookup {
    // A whole byte value is the index, so no input byte can fall outside. The empty braces start
    // every slot at null, which the conversions read as "copy this byte unchanged".
    std::array<const GraphicSymbol*, 256> escapedByFirst{};
    std::array<const GraphicSymbol*, 256> escapedByLetter{};
    std::array<const GraphicSymbol*, 256> abbreviatedByFirst{};

    Lookup()
    {
        for (const GraphicSymbol& s : kGraphicSymbols) {
            if (s.escapeLetter != 0) {
                escapedByFirst[s.glyphs[0]] = &s;
                // Letters are case-sensitive keys: 'p' leads to Plane and 'P' to Telephone.
                escapedByLetter[static_cast<unsigned char>(s.escapeLetter)] = &s;
            }
            // 176 to 223 is 0xB0 to 0xDF. The test of the first letter leaves out the rows with an
            // empty abbreviation, such as Heart.
            if (s.abbreviation[0] != '\0' && s.glyphs[0] >= 176 && s.glyphs[0] <= 223)
                abbreviatedByFirst[s.glyphs[0]] = &s;
        }
    }
};

// Built on the first call and shared afterwards. The entries point into kGraphicSymbols, which
// lives as long as the program, so they never dangle.
const Lookup& lookup()
{
    static const Lookup table;
    return table;
}

// Where char is signed, glyph 0xB0 would read as -80 and index before the start of a table; the
// cast makes it 176.
unsigned char byteAt(const char* bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

// Goes by the first glyph alone and overwrites whatever byte follows it: 0xDA 0xDA becomes "Nt".
// The length never changes.
void applyAbbreviations(char* bytes, std::size_t length)
{
    const Lookup& l = lookup();
    for (std::size_t i = 0; i < length; ++i) {
        const GraphicSymbol* s = l.abbreviatedByFirst[byteAt(bytes, i)];
        if (s == nullptr)
            continue;
        bytes[i] = s->abbreviation[0];
        // Activity 1 (0xDB) becomes "1" and leaves the next byte for the next round. A two-letter
        // glyph in the last position shows its first letter only: a final 0xCE gives "B".
        if (s->abbreviation[1] != '\0' && i + 1 < length)
            bytes[++i] = s->abbreviation[1];
    }
}

}  // namespace

const GraphicSymbol* graphicSymbolForCommand(int command)
{
    // Works only while the table runs in command order without gaps: 445 gives index 15, the House
    // row. A row inserted out of order would shift the answers.
    const int i = command - kFirstGraphicCommand;
    if (i < 0 || i >= kGraphicSymbolCount)
        return nullptr;
    return &kGraphicSymbols[static_cast<std::size_t>(i)];
}

const GraphicSymbol* graphicSymbolForNumber(int number)
{
    // Number 1 becomes command 430. Number 0 becomes 429 and 33 becomes 462, both of which the
    // range check there turns into nullptr.
    return graphicSymbolForCommand(kFirstGraphicCommand + number - 1);
}

std::string graphicSymbolText(const GraphicSymbol& symbol)
{
    // The explicit count keeps the 0x00 filler of one-glyph rows out of the text.
    return std::string(reinterpret_cast<const char*>(symbol.glyphs), symbol.glyphCount);
}

void encodeGraphicEscapes(char* bytes, std::size_t length)
{
    const Lookup& l = lookup();
    for (std::size_t i = 0; i < length; ++i) {
        const GraphicSymbol* s = l.escapedByFirst[byteAt(bytes, i)];
        if (s == nullptr)
            continue;
        // Tested before the two writes below, since the second would land past the end.
        if (i + 1 == length) {
            bytes[i] = ' ';
            break;
        }
        bytes[i] = static_cast<char>(kGraphicEscapeByte);
        // The old second byte is lost, not checked: 0x0D 'q' becomes 0xFE 'H', which decodes to
        // 0x0D 0x0E.
        bytes[++i] = s->escapeLetter;
    }
}

void decodeGraphicEscapes(char* bytes, std::size_t length)
{
    const Lookup& l = lookup();
    for (std::size_t i = 0; i < length; ++i) {
        if (byteAt(bytes, i) != kGraphicEscapeByte)
            continue;
        if (i + 1 == length) {
            bytes[i] = ' ';
            break;
        }
        const GraphicSymbol* s = l.escapedByLetter[byteAt(bytes, i + 1)];
        // Two bytes are replaced by two in either case, so the text behind an unknown letter keeps
        // its columns.
        bytes[i] = s ? static_cast<char>(s->glyphs[0]) : ' ';
        bytes[i + 1] = s ? static_cast<char>(s->glyphs[1]) : ' ';
        ++i;
    }
}

void toDisplayForm(char* bytes, std::size_t length)
{
    encodeGraphicEscapes(bytes, length);
    // Starts nothing on what the first pass wrote: 0xFE, the letters and the blank all lie outside
    // 176 to 223.
    applyAbbreviations(bytes, length);
}

std::string encodeGraphicEscapes(std::string_view text)
{
    // Works on a copy, so the caller's text is untouched. The size is passed on, so zero bytes
    // inside the text do not cut it short.
    std::string out(text);
    encodeGraphicEscapes(out.data(), out.size());
    return out;
}

std::string decodeGraphicEscapes(std::string_view text)
{
    std::string out(text);
    decodeGraphicEscapes(out.data(), out.size());
    return out;
}

std::string toDisplayForm(std::string_view text)
{
    std::string out(text);
    toDisplayForm(out.data(), out.size());
    return out;
}

}  // namespace foundation
