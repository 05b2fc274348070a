// The graphic symbol table and the escape and display conversions of entry
// texts.
#include "foundation/symbols/graphic_symbols.h"

namespace foundation {

// clang-format off
const std::array<GraphicSymbol, kGraphicSymbolCount> kGraphicSymbols = {{
    {430, "Activity 1", {0xDB, 0x00}, 1, 0,   "1"},
    {431, "Activity 2", {0xDC, 0x00}, 1, 0,   "2"},
    {432, "Activity 3", {0xDF, 0x00}, 1, 0,   "3"},
    {433, "Boat",       {0x13, 0x14}, 2, 'b', ""},
    {434, "Book",       {0xCE, 0xD9}, 2, 0,   "Bk"},
    {435, "Car",        {0x17, 0x18}, 2, 'c', ""},
    {436, "Card",       {0x0F, 0x10}, 2, 'A', ""},
    {437, "Clock",      {0x1D, 0x1E}, 2, 'C', ""},
    {438, "Club",       {0x05, 0x00}, 1, 0,   ""},
    {439, "Computer",   {0xCA, 0xCB}, 2, 0,   "Pc"},
    {440, "Diamond",    {0x04, 0x00}, 1, 0,   ""},
    {441, "Diskette",   {0xB4, 0xBF}, 2, 0,   "Dk"},
    {442, "Education",  {0xC0, 0xC1}, 2, 0,   "Ed"},
    {443, "Elephant",   {0xB0, 0xB1}, 2, 0,   "El"},
    {444, "Heart",      {0x03, 0x00}, 1, 0,   ""},
    {445, "House",      {0x0D, 0x0E}, 2, 'H', ""},
    {446, "Key",        {0xCC, 0xCD}, 2, 0,   "Ky"},
    {447, "Letter",     {0xC8, 0xC9}, 2, 0,   "Lt"},
    {448, "Meal",       {0xBB, 0xBC}, 2, 0,   "Ml"},
    {449, "Medical",    {0xB2, 0xB3}, 2, 0,   "Md"},
    {450, "Meeting",    {0x0B, 0x0C}, 2, 'M', ""},
    {451, "Music",      {0x1B, 0x1B}, 2, 'N', ""},
    {452, "Network",    {0xDA, 0xDA}, 2, 0,   "Nt"},
    {453, "Plane",      {0x15, 0x16}, 2, 'p', ""},
    {454, "Shopping",   {0xC2, 0xC3}, 2, 0,   "Sh"},
    {455, "Spade",      {0x06, 0x00}, 1, 0,   ""},
    {456, "Sport",      {0xB9, 0xBA}, 2, 0,   "Sp"},
    {457, "Telephone",  {0x07, 0x08}, 2, 'P', ""},
    {458, "Television", {0x19, 0x1A}, 2, 'T', ""},
    {459, "Train",      {0x11, 0x12}, 2, 't', ""},
    {460, "Visit",      {0xC4, 0xC5}, 2, 0,   "Vt"},
    {461, "Wine Glass", {0x09, 0x0A}, 2, 'W', ""},
}};
// clang-format on

namespace {

// Lookup tables built once from kGraphicSymbols: by first glyph code, the
// symbol it starts (escaped pairs and abbreviated glyphs), and by letter,
// the escaped pair.
struct Lookup {
    std::array<const GraphicSymbol*, 256> escapedByFirst{};
    std::array<const GraphicSymbol*, 256> escapedByLetter{};
    std::array<const GraphicSymbol*, 256> abbreviatedByFirst{};

    Lookup()
    {
        for (const GraphicSymbol& s : kGraphicSymbols) {
            if (s.escapeLetter != 0) {
                escapedByFirst[s.glyphs[0]] = &s;
                escapedByLetter[static_cast<unsigned char>(s.escapeLetter)] = &s;
            }
            if (s.abbreviation[0] != '\0' && s.glyphs[0] >= 176 && s.glyphs[0] <= 223)
                abbreviatedByFirst[s.glyphs[0]] = &s;
        }
    }
};

const Lookup& lookup()
{
    static const Lookup table;
    return table;
}

unsigned char byteAt(const char* bytes, std::size_t i)
{
    return static_cast<unsigned char>(bytes[i]);
}

void applyAbbreviations(char* bytes, std::size_t length)
{
    const Lookup& l = lookup();
    for (std::size_t i = 0; i < length; ++i) {
        const GraphicSymbol* s = l.abbreviatedByFirst[byteAt(bytes, i)];
        if (s == nullptr)
            continue;
        bytes[i] = s->abbreviation[0];
        if (s->abbreviation[1] != '\0' && i + 1 < length)
            bytes[++i] = s->abbreviation[1];
    }
}

}  // namespace

const GraphicSymbol* graphicSymbolForCommand(int command)
{
    const int i = command - kFirstGraphicCommand;
    if (i < 0 || i >= kGraphicSymbolCount)
        return nullptr;
    return &kGraphicSymbols[static_cast<std::size_t>(i)];
}

std::string graphicSymbolText(const GraphicSymbol& symbol)
{
    return std::string(reinterpret_cast<const char*>(symbol.glyphs), symbol.glyphCount);
}

void encodeGraphicEscapes(char* bytes, std::size_t length)
{
    const Lookup& l = lookup();
    for (std::size_t i = 0; i < length; ++i) {
        const GraphicSymbol* s = l.escapedByFirst[byteAt(bytes, i)];
        if (s == nullptr)
            continue;
        if (i + 1 == length) {
            bytes[i] = ' ';
            break;
        }
        bytes[i] = static_cast<char>(kGraphicEscapeByte);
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
        bytes[i] = s ? static_cast<char>(s->glyphs[0]) : ' ';
        bytes[i + 1] = s ? static_cast<char>(s->glyphs[1]) : ' ';
        ++i;
    }
}

void toDisplayForm(char* bytes, std::size_t length)
{
    encodeGraphicEscapes(bytes, length);
    applyAbbreviations(bytes, length);
}

std::string encodeGraphicEscapes(std::string_view text)
{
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
