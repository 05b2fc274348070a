// The code page 437 table and the UTF-8 conversions built on it.
#include "platform/core/cp437.h"

#include <array>
#include <unordered_map>

namespace platform::cp437 {
namespace {

// Converts text between code page 437 and Unicode through one table computed at compile time.
// toUnicode and toUtf8 index it directly; fromUnicode, representable and fromUtf8 search a reverse
// map built from it at first use. The reverse map also accepts some code points the table does not
// produce, so several characters can lead to one byte. Upper-casing works on the code page bytes
// themselves and does not use the table.
constexpr std::array<char32_t, 256> kTable = [] {
    std::array<char32_t, 256> t{};
    constexpr char32_t low[32] = {0x2400, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                                  0x25D8, 0x0009, 0x000A, 0x2642, 0x2640, 0x000D, 0x266B, 0x263C,
                                  0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                                  0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
    constexpr char32_t high[128] = {
        0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
        0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
        0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
        0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
        0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
        0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
        0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
        0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
        0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
        0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
    for (int i = 0; i < 32; ++i)
        t[i] = low[i];
    for (int i = 32; i < 127; ++i)
        t[i] = static_cast<char32_t>(i);
    t[127] = 0x2302;
    for (int i = 0; i < 128; ++i)
        t[128 + i] = high[i];
    return t;
}();

// The table's own entries go in first, and emplace leaves an existing key alone, so the later
// additions cannot displace them. Byte 1 is thus reached both from 0x263A and from the control
// code 1.
const std::unordered_map<char32_t, unsigned char>& reverse()
{
    static const std::unordered_map<char32_t, unsigned char> map = [] {
        std::unordered_map<char32_t, unsigned char> m;
        for (int i = 0; i < 256; ++i)
            m[kTable[i]] = static_cast<unsigned char>(i);
        for (char32_t c = 0; c < 32; ++c)
            m.emplace(c, static_cast<unsigned char>(c));
        // Bytes 9, 10 and 13 stand for tab, line feed and carriage return in the table, so their
        // graphic symbols convert only towards the byte: 0x25CB gives 9, but 9 gives a tab.
        m.emplace(0x25CB, 0x09);
        m.emplace(0x25D9, 0x0A);
        m.emplace(0x266A, 0x0D);
        m.emplace(0x007F, 0x7F);
        return m;
    }();
    return map;
}

}  // namespace

// Each following byte carries six bits: 0xE9 becomes 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29). The
// table has no value above 0xFFFF, so toUtf8 needs at most three bytes a character.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t toUnicode(unsigned char b) { return kTable[b]; }

unsigned char fromUnicode(char32_t c, unsigned char fallback)
{
    auto it = reverse().find(c);
    return it == reverse().end() ? fallback : it->second;
}

// True exactly when fromUnicode would not have to use its fallback.
bool representable(char32_t c) { return reverse().count(c) != 0; }

std::string toUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char ch : bytes)
        appendUtf8(out, kTable[static_cast<unsigned char>(ch)]);
    return out;
}

std::string fromUtf8(std::string_view utf8, unsigned char fallback)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte's high bits give the number of bytes that follow; -1 marks a byte that
        // cannot start a sequence.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
        // Only one byte is skipped, so a sequence cut off at the end yields a fallback for each of
        // its bytes: 0xE2 0x94 gives two.
        if (extra < 0 || i + extra >= utf8.size()) {
            out += static_cast<char>(fallback);
            ++i;
            continue;
        }
        // The mask keeps the lead's data bits: 0x1F, 0x0F or 0x07 for one, two or three following
        // bytes. For 0xC3 0xA9 this gives 3, then (3 << 6) | 0x29 = 0xE9, which is byte 0x82.
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (next & 0x3F);
        }
        if (!ok) {
            out += static_cast<char>(fallback);
            // The byte that broke the sequence is read again as a lead, so 0xC3 followed by 'A'
            // gives the fallback and then 'A'.
            ++i;
            continue;
        }
        out += static_cast<char>(fromUnicode(c, fallback));
        i += extra + 1;
    }
    return out;
}

// One byte always gives one byte, so the string form keeps its length; letters not listed come
// back unchanged.
unsigned char toUpper(unsigned char b)
{
    if (b >= 'a' && b <= 'z')
        return static_cast<unsigned char>(b - 'a' + 'A');
    // Accented letters whose upper-case form the code page holds.
    switch (b) {
    case 0x81: return 0x9A;  // u umlaut
    case 0x82: return 0x90;  // e acute
    case 0x84: return 0x8E;  // a umlaut
    case 0x86: return 0x8F;  // a ring
    case 0x87: return 0x80;  // c cedilla
    case 0x91: return 0x92;  // ae
    case 0x94: return 0x99;  // o umlaut
    case 0xA4: return 0xA5;  // n tilde
    default: return b;
    }
}

std::string toUpper(std::string_view bytes)
{
    std::string out(bytes);
    for (char& ch : out)
        ch = static_cast<char>(toUpper(static_cast<unsigned char>(ch)));
    return out;
}

}  // namespace platform::cp437
