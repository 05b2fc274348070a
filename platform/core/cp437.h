// Code page 437, the suite's one character set, and its conversion to and
// from Unicode at the edges (widget texts, keys, clipboard, titles, files
// of resources). Byte -> Unicode -> byte is the identity for all 256 bytes.
#pragma once

#include <string>
#include <string_view>

namespace platform::cp437 {

// The Unicode character shown for byte `b`. Tab, line feed and carriage
// return stay control characters so texts keep their lines; byte 0 is
// U+2400; the other control bytes are the code page's pictures.
char32_t toUnicode(unsigned char b);

// The byte for `c`, or `fallback` when the code page has no such character.
// The pictures of tab, line feed and carriage return (U+25CB, U+25D9,
// U+266A) and the C0 control characters are accepted as those bytes.
unsigned char fromUnicode(char32_t c, unsigned char fallback = '?');

// Whether `c` has a byte in the code page.
bool representable(char32_t c);

// Whole texts between CP437 bytes and UTF-8; malformed UTF-8 bytes and
// unmappable characters become `fallback`.
std::string toUtf8(std::string_view bytes);
std::string fromUtf8(std::string_view utf8, unsigned char fallback = '?');

// Appends the UTF-8 bytes of one Unicode character to `out`.
void appendUtf8(std::string& out, char32_t c);

// Upper-casing of one byte by the national rule: a-z and the accented
// lower-case letters of the code page that have an upper-case partner there.
unsigned char toUpper(unsigned char b);
std::string toUpper(std::string_view bytes);

}  // namespace platform::cp437
