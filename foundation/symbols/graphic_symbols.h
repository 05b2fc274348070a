// The 32 graphic symbols of the Graphics menus, the byte forms they take in
// entry texts, and the two conversions every reader and writer of entry text
// shares: the GraphicEscape form of files and the clipboard (byte 0xFE and a
// letter for each glyph pair that starts with a control code) and the
// display form of message boxes and reports (abbreviations for the glyphs
// from 176 to 223). Plain code: no window system.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace foundation {

// One picture of the graphics font as it sits in a text: one or two glyph
// codes, the letter of its escape (0 when it is stored unchanged) and its
// abbreviation in the display form ("" when it has none).
struct GraphicSymbol {
    int command;               // menu command id, 430..461 (the menu
                               // texts and names live in the resources)
    std::uint8_t glyphs[2];    // glyph codes; glyphs[1] unused when count is 1
    std::uint8_t glyphCount;   // 1 or 2
    char escapeLetter;         // GraphicEscape letter, or 0
    const char* abbreviation;  // one or two letters, or ""
};

inline constexpr int kGraphicSymbolCount = 32;
inline constexpr int kFirstGraphicCommand = 430;

// The table in menu order (command 430 first).
extern const std::array<GraphicSymbol, kGraphicSymbolCount> kGraphicSymbols;

// The symbol of menu command `command`, or nullptr.
const GraphicSymbol* graphicSymbolForCommand(int command);
// The symbol of graphic number 1..32 (the alarms' numbering, where 0 is
// none), or nullptr.
const GraphicSymbol* graphicSymbolForNumber(int number);

// The first byte of every GraphicEscape.
inline constexpr unsigned char kGraphicEscapeByte = 0xFE;

// Writes the glyph bytes of `symbol` (one or two) as they go into a text.
std::string graphicSymbolText(const GraphicSymbol& symbol);

// File and clipboard form, in place over `length` bytes: every byte that is
// the first code of an escaped pair is replaced, together with the byte
// after it, by 0xFE and the pair's letter. Such a byte in the last position
// has no room for its escape and becomes a blank (a control code never
// reaches a text file).
void encodeGraphicEscapes(char* bytes, std::size_t length);

// Back from the file form, in place: 0xFE and a known letter become the
// pair; 0xFE and an unknown letter become two blanks; an 0xFE in the last
// position becomes a blank.
void decodeGraphicEscapes(char* bytes, std::size_t length);

// The display form, in place: the escapes first, then each glyph from 176
// to 223 that starts a symbol with an abbreviation becomes the first letter
// and, for a two-letter abbreviation, the byte after it the second letter.
void toDisplayForm(char* bytes, std::size_t length);

// The same conversions on whole texts.
std::string encodeGraphicEscapes(std::string_view text);
std::string decodeGraphicEscapes(std::string_view text);
std::string toDisplayForm(std::string_view text);

}  // namespace foundation
