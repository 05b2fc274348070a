// Build-time generator of the system font: reads an 8 x 14 console font in
// PSF form (version 1 or 2, with its Unicode table) and writes a C++ source
// holding the 256 glyphs of code page 437, found through the code page's
// Unicode characters. A character the console font lacks gets a box.
//
//   fontgen <font.psf> <output.cpp>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/core/cp437.h"

namespace {

constexpr int kWidth = 8;
constexpr int kHeight = 14;

struct ConsoleFont {
    int glyphCount = 0;
    int height = 0;
    int width = 0;
    int bytesPerGlyph = 0;
    std::vector<std::uint8_t> glyphs;
    std::map<char32_t, int> glyphOf;  // Unicode character -> glyph number
};

std::uint32_t le32(const std::vector<std::uint8_t>& d, std::size_t at)
{
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<std::uint32_t>(d[at + 3]) << 24);
}

bool fail(const std::string& text)
{
    std::fprintf(stderr, "fontgen: %s\n", text.c_str());
    return false;
}

// Version 1: 2-byte magic, mode, glyph height; 256 or 512 glyphs of one byte
// per row; the table holds 16-bit characters, each glyph's list ending in
// 0xFFFF, with 0xFFFE starting sequences (which are skipped).
bool readVersion1(const std::vector<std::uint8_t>& d, ConsoleFont& f)
{
    const int mode = d[2];
    f.height = d[3];
    f.width = 8;
    f.bytesPerGlyph = f.height;
    f.glyphCount = (mode & 0x01) ? 512 : 256;
    const std::size_t glyphBytes = static_cast<std::size_t>(f.glyphCount) * f.bytesPerGlyph;
    if (d.size() < 4 + glyphBytes)
        return fail("truncated glyphs");
    f.glyphs.assign(d.begin() + 4, d.begin() + 4 + static_cast<long>(glyphBytes));
    if (!(mode & 0x02))
        return fail("font has no Unicode table");
    std::size_t at = 4 + glyphBytes;
    int glyph = 0;
    bool inSequence = false;
    while (at + 1 < d.size() && glyph < f.glyphCount) {
        const char32_t c = d[at] | (d[at + 1] << 8);
        at += 2;
        if (c == 0xFFFF) {
            ++glyph;
            inSequence = false;
        } else if (c == 0xFFFE) {
            inSequence = true;
        } else if (!inSequence) {
            f.glyphOf.emplace(c, glyph);
        }
    }
    return true;
}

// Decodes one UTF-8 character at `at`; returns 0 for a malformed one.
char32_t utf8At(const std::vector<std::uint8_t>& d, std::size_t& at)
{
    const std::uint8_t b = d[at++];
    int extra = 0;
    char32_t c = 0;
    if (b < 0x80)
        return b;
    if ((b & 0xE0) == 0xC0) {
        extra = 1;
        c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        c = b & 0x07;
    } else
        return 0;
    for (int i = 0; i < extra; ++i) {
        if (at >= d.size() || (d[at] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (d[at++] & 0x3F);
    }
    return c;
}

// Version 2: 32-byte header of little-endian words; the table holds UTF-8
// characters, each glyph's list ending in 0xFF, 0xFE starting sequences.
bool readVersion2(const std::vector<std::uint8_t>& d, ConsoleFont& f)
{
    if (d.size() < 32)
        return fail("truncated header");
    const std::uint32_t headerSize = le32(d, 8);
    const std::uint32_t flags = le32(d, 12);
    f.glyphCount = static_cast<int>(le32(d, 16));
    f.bytesPerGlyph = static_cast<int>(le32(d, 20));
    f.height = static_cast<int>(le32(d, 24));
    f.width = static_cast<int>(le32(d, 28));
    if (headerSize < 32 || f.glyphCount <= 0 || f.glyphCount > 65536 || f.bytesPerGlyph <= 0 ||
        f.bytesPerGlyph > 4096 || f.width <= 0 || f.height <= 0 ||
        static_cast<long long>(f.height) * ((f.width + 7) / 8) != f.bytesPerGlyph)
        return fail("implausible header");
    const std::size_t glyphBytes = static_cast<std::size_t>(f.glyphCount) * f.bytesPerGlyph;
    if (d.size() < headerSize + glyphBytes)
        return fail("truncated glyphs");
    f.glyphs.assign(d.begin() + headerSize, d.begin() + headerSize + static_cast<long>(glyphBytes));
    if (!(flags & 0x01))
        return fail("font has no Unicode table");
    std::size_t at = headerSize + glyphBytes;
    int glyph = 0;
    bool inSequence = false;
    while (at < d.size() && glyph < f.glyphCount) {
        if (d[at] == 0xFF) {
            ++at;
            ++glyph;
            inSequence = false;
        } else if (d[at] == 0xFE) {
            ++at;
            inSequence = true;
        } else {
            const char32_t c = utf8At(d, at);
            if (c != 0 && !inSequence)
                f.glyphOf.emplace(c, glyph);
        }
    }
    return true;
}

// A hollow box filling the cell: the mark of a character the font lacks.
std::vector<std::uint8_t> fallbackBox()
{
    std::vector<std::uint8_t> rows(kHeight, 0x00);
    for (int r = 2; r <= 11; ++r)
        rows[r] = (r == 2 || r == 11) ? 0x7E : 0x42;
    return rows;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fontgen <font.psf> <output.cpp>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
        return fail(std::string("cannot read ") + argv[1]), 1;
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    ConsoleFont font;
    bool ok = false;
    if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04)
        ok = readVersion1(data, font);
    else if (data.size() >= 4 && le32(data, 0) == 0x864AB572u)
        ok = readVersion2(data, font);
    else
        fail("not a PSF console font");
    if (!ok)
        return 1;
    if (font.width != kWidth || font.height != kHeight) {
        fail("the font is " + std::to_string(font.width) + " x " + std::to_string(font.height) +
             " pels; an 8 x 14 font is needed");
        return 1;
    }

    std::string out;
    out += "// Generated at build time by fontgen from ";
    out += argv[1];
    out += ". Do not edit.\n";
    out += "#include \"platform/gfx/font_data.h\"\n\nnamespace platform::gfx::fontdata {\n\n";
    out += "const std::array<GlyphRows, 256> kSystemGlyphs = {{\n";
    std::string missing;
    for (int b = 0; b < 256; ++b) {
        const unsigned char byte = static_cast<unsigned char>(b);
        // Tab, line feed and carriage return are control characters in the
        // code page table; the font shows their pictures. Code 0 is blank,
        // as on the text screen. Console fonts often hold the two pointers
        // of codes 10 and 11 under the names of the equal triangles.
        std::vector<char32_t> wanted{platform::cp437::toUnicode(byte)};
        if (b == 0x00)
            wanted.push_back(0x0020);
        if (b == 0x09)
            wanted.push_back(0x25CB);
        if (b == 0x0A)
            wanted.push_back(0x25D9);
        if (b == 0x0D)
            wanted.push_back(0x266A);
        if (b == 0x10)
            wanted.push_back(0x25B6);
        if (b == 0x11)
            wanted.push_back(0x25C0);
        int glyph = -1;
        for (char32_t c : wanted) {
            const auto it = font.glyphOf.find(c);
            if (it != font.glyphOf.end()) {
                glyph = it->second;
                break;
            }
        }
        std::vector<std::uint8_t> rows;
        if (glyph < 0) {
            rows = fallbackBox();
            missing += (missing.empty() ? "" : ",") + std::to_string(b);
        } else {
            const auto* g = font.glyphs.data() + static_cast<std::size_t>(glyph) * font.bytesPerGlyph;
            rows.assign(g, g + kHeight);
        }
        char buf[16];
        out += "    {{";
        for (int r = 0; r < kHeight; ++r) {
            std::snprintf(buf, sizeof buf, "0x%02X%s", rows[r], r + 1 < kHeight ? ", " : "");
            out += buf;
        }
        std::snprintf(buf, sizeof buf, "}},  // %02X\n", b);
        out += buf;
    }
    out += "}};\n\n";
    out += "const std::array<bool, 256> kSystemGlyphIsFallback = [] {\n";
    out += "    std::array<bool, 256> f{};\n";
    out += "    for (int b : std::initializer_list<int>{" + missing + "}) f[static_cast<std::size_t>(b)] = true;\n";
    out += "    return f;\n}();\n\n}  // namespace platform::gfx::fontdata\n";

    std::ofstream o(argv[2], std::ios::binary | std::ios::trunc);
    o << out;
    if (!o)
        return fail(std::string("cannot write ") + argv[2]), 1;
    if (!missing.empty())
        std::fprintf(stderr, "fontgen: no glyph for codes %s; drawn as boxes\n", missing.c_str());
    return 0;
}
