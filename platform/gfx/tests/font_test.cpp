// The generated system font, the graphics font built from its pictures,
// the face lookup and logical fonts in a presentation space.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/core/error.h"
#include "platform/core/resource.h"
#include "platform/gfx/font.h"
#include "platform/gfx/font_data.h"
#include "platform/gfx/presentation_space.h"

namespace gfx = platform::gfx;

namespace {

// Rows are listed from the top, and those not given stay 0. The list must not be longer than
// GlyphRows, as the index isn't checked.
gfx::GlyphRows rows(std::initializer_list<int> r)
{
    gfx::GlyphRows g{};
    std::size_t i = 0;
    for (int v : r)
        g[i++] = static_cast<std::uint8_t>(v);
    return g;
}

// The glyph codes of the graphic symbols, the cursors, the heading and the
// square-root sign: the graphics font has its own picture at each.
constexpr unsigned char kPictureCodes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C,
                                           0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,
                                           0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0xB0, 0xB1, 0xB2, 0xB3, 0xB4,
                                           0xBF, 0xB9, 0xBA, 0xBB, 0xBC, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC8,
                                           0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xD9, 0xDA, 0xDB, 0xDC, 0xDF, 0xFF};

// Loads the font on each call, so every test that needs it can run alone and in any order; loading
// again keeps the same single face.
const gfx::FontFace& graphicsFace()
{
    EXPECT_TRUE(gfx::loadGraphicsFont()) << platform::takeLastError().value_or("");
    const gfx::FontFace* f = gfx::findFace("KSTFont");
    EXPECT_NE(f, nullptr);
    // ASSERT macros can't be used in a function that returns a value. After a failed lookup the
    // system font keeps the reference valid, so the caller reports failures instead of crashing.
    return f ? *f : gfx::systemFont();
}

}  // namespace

TEST(SystemFont, GlyphsComeFromTheConsoleFont)
{
    const gfx::FontFace& f = gfx::systemFont();
    // One byte per row, highest bit leftmost: 0x10 is the tip of the letter and 0xFE in row 7 its
    // crossbar. The empty rows at the end are the two below the baseline.
    EXPECT_EQ(f.glyph('A'), rows({0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00}));
    EXPECT_EQ(f.glyph(0xDB),
              rows({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(f.glyph(' '), gfx::GlyphRows{});
    EXPECT_EQ(f.glyph(0x00), gfx::GlyphRows{});
    // Letters differ from one another, and the lower half block fills the
    // lower rows only.
    EXPECT_NE(f.glyph('O'), f.glyph('Q'));
    EXPECT_EQ(f.glyph(0xDC)[0], 0x00);
    EXPECT_EQ(f.glyph(0xDC)[13], 0xFF);
    // The pictures of the control codes are there too (heart, arrows).
    EXPECT_NE(f.glyph(0x03), gfx::GlyphRows{});
    EXPECT_NE(f.glyph(0x10), gfx::GlyphRows{});
    EXPECT_NE(f.glyph(0x10), f.glyph(0x11));
}

TEST(SystemFont, CharactersTheConsoleFontLacksAreBoxes)
{
    // The frame spans columns 1 to 6 (0x7E) and rows 2 to 11, so it stands on the baseline and
    // leaves a margin around it.
    const gfx::GlyphRows box = rows({0, 0, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x7E, 0, 0});
    int boxes = 0;
    for (int c = 0; c < 256; ++c) {
        const auto code = static_cast<unsigned char>(c);
        if (gfx::fontdata::kSystemGlyphIsFallback[code]) {
            ++boxes;
            EXPECT_EQ(gfx::systemFont().glyph(code), box) << c;
        }
    }
    // Letters, digits and the line-drawing characters all have glyphs.
    for (int c = 0x20; c < 0x7F; ++c)
        EXPECT_FALSE(gfx::fontdata::kSystemGlyphIsFallback[static_cast<std::size_t>(c)]) << c;
    for (int c = 0xB0; c <= 0xDF; ++c)
        EXPECT_FALSE(gfx::fontdata::kSystemGlyphIsFallback[static_cast<std::size_t>(c)]) << c;
    // A bound on the number of boxes catches a generated table in which most characters were not
    // found, which the loop above would accept.
    EXPECT_LT(boxes, 16);
}

TEST(SystemFont, MetricsAndLookup)
{
    const auto m = gfx::systemFont().metrics();
    EXPECT_EQ(m.averageCharWidth, 8);
    EXPECT_EQ(m.maxBaselineExtent, 14);
    EXPECT_EQ(m.maxDescender, 2);
    EXPECT_EQ(m.maxAscender + m.maxDescender, 14);
    EXPECT_EQ(m.codePage, 437);
    // The match number identifies a face and can be passed to findFace. The system font holds
    // number 1 and comes first in the list, also after other faces have been loaded.
    EXPECT_EQ(m.match, 1);
    EXPECT_EQ(gfx::queryFonts().front().faceName, gfx::systemFont().name());
}

TEST(GraphicsFont, LoadsFromTheResourceAndIsFoundByPrefix)
{
    const gfx::FontFace& k = graphicsFace();
    EXPECT_EQ(k.name(), "KSTFont");
    const auto found = gfx::queryFonts("KSTFont");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].faceName, "KSTFont");
    EXPECT_EQ(found[0].averageCharWidth, 8);
    EXPECT_EQ(found[0].maxBaselineExtent, 14);
    // Addresses are compared, so the match number must lead to the very same face object and not
    // to a copy.
    EXPECT_EQ(gfx::findFace(found[0].match), &k);
    // The name given must be a prefix of the face name, so a longer name finds nothing while "KST"
    // is enough.
    EXPECT_TRUE(gfx::queryFonts("KSTFontX").empty());
    EXPECT_TRUE(gfx::loadGraphicsFont());  // a second load keeps one face
    EXPECT_EQ(gfx::queryFonts("KST").size(), 1u);
}

TEST(GraphicsFont, PicturesReplaceTheirCodesOnly)
{
    const gfx::FontFace& k = graphicsFace();
    const gfx::FontFace& sys = gfx::systemFont();
    // Marks the codes that have their own picture; the second loop then holds all the others to
    // the system glyph. A picture added to the font therefore needs its code in kPictureCodes as
    // well.
    bool picture[256] = {};
    for (unsigned char c : kPictureCodes) {
        picture[c] = true;
        EXPECT_NE(k.glyph(c), sys.glyph(c)) << std::hex << int(c);
        EXPECT_NE(k.glyph(c), gfx::GlyphRows{}) << std::hex << int(c);
    }
    for (int c = 0; c < 256; ++c) {
        const auto code = static_cast<unsigned char>(c);
        if (!picture[c]) {
            EXPECT_EQ(k.glyph(code), sys.glyph(code)) << c;
        }
    }
    // Overwrite cursor: the whole cell; insert cursor: the two rows under
    // the baseline.
    EXPECT_EQ(k.glyph(0x01),
              rows({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    // Rows 12 and 13 are the two under the baseline row, 11.
    EXPECT_EQ(k.glyph(0x02), rows({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}));
    // Square-root sign: its bar along the top, its stem on the right.
    EXPECT_EQ(k.glyph(0xFF)[1], 0x07);
    // The arguments are code, column and row: column 5 in the baseline row belongs to the stem,
    // and column 0 in row 6 to the left end of the sign.
    EXPECT_TRUE(k.pelSet(0xFF, 5, 11));
    EXPECT_TRUE(k.pelSet(0xFF, 0, 6));
}

TEST(GraphicsFont, DamagedPictureTextsAreRefusedWithTheLine)
{
    const std::string rowsOf14(14 * 9, '.');
    auto picture = [](const std::string& head, int rowCount, const std::string& row) {
        std::string t = "face Test\n" + head + "\n";
        for (int i = 0; i < rowCount; ++i)
            t += row + "\n";
        return t;
    };
    struct Case {
        const char* name;
        std::string text;
        const char* lineText;
    };
    const Case cases[] = {
        {"row too short", picture("glyph 41", 14, "......."), "line 3"},
        {"two cells need 16 pels", picture("glyph 41 42", 14, "........"), "line 3"},
        {"foreign pel", picture("glyph 41", 14, "...x...."), "line 3"},
        {"missing rows", picture("glyph 41", 13, "........"), "line 15"},
        {"bad code", picture("glyph 4G", 14, "........"), "line 2"},
        {"code above FF", picture("glyph 100", 14, "........"), "line 2"},
        {"no codes", picture("glyph", 14, "........"), "line 2"},
        {"unknown word", "face Test\npicture 41\n", "line 2"},
        {"no face", picture("glyph 41", 14, "........").substr(10), "face"},
        {"repeated code", picture("glyph 41", 14, "........") + picture("glyph 41", 14, "........").substr(10),
         "line 17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::clearLastError();
        EXPECT_FALSE(gfx::buildPictureFace(c.text, 9).has_value());
        const auto error = platform::takeLastError();
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(c.lineText), std::string::npos) << *error;
    }
    // A good text with comments, CR LF line ends and a two-cell picture.
    std::string good = "; comment\r\nface Test\r\n\r\nglyph 41 42\r\n";
    // A picture for two codes is 16 pels wide: the left 8 go to the first code and the right 8 to
    // the second. The marks at both ends of the first row thus become 0x80 in "A" and 0x01 in "B".
    for (int i = 0; i < 14; ++i)
        good += (i == 0 ? "#..............#" : "................") + std::string("\r\n");
    const auto face = gfx::buildPictureFace(good, 9);
    ASSERT_TRUE(face.has_value()) << platform::takeLastError().value_or("");
    EXPECT_EQ(face->name(), "Test");
    EXPECT_EQ(face->glyph('A')[0], 0x80);
    EXPECT_EQ(face->glyph('B')[0], 0x01);
    EXPECT_EQ(face->glyph('A')[1], 0x00);
    // Codes without a picture in the text take the system font's glyph.
    EXPECT_EQ(face->glyph('C'), gfx::systemFont().glyph('C'));
}

TEST(LogicalFont, CreatedFromTheGraphicsFaceAndSelected)
{
    const gfx::FontFace& k = graphicsFace();
    gfx::Surface s(32, 20);
    gfx::PresentationSpace ps(s);
    const auto metrics = gfx::queryFonts("KSTFont");
    ASSERT_FALSE(metrics.empty());
    // The name "PMAlarm" belongs to the logical font only; the face is found through the
    // attributes, so fontMetrics reports "KSTFont".
    ASSERT_TRUE(ps.createLogicalFont(29, "PMAlarm", gfx::FontAttributes::fromMetrics(metrics[0])));
    EXPECT_EQ(ps.logicalFontName(29), "PMAlarm");
    // Creating a logical font does not select it.
    EXPECT_EQ(ps.selectedFont(), gfx::kSystemFontId);
    ASSERT_TRUE(ps.selectFont(29));
    EXPECT_EQ(&ps.face(), &k);
    EXPECT_EQ(ps.fontMetrics().faceName, "KSTFont");
    ps.setColour(gfx::colour::kRed);
    // The literal is split because a hex escape takes in every hex digit that follows: "\x01A"
    // would be the single character 0x1A. The baseline at y 2 puts the bottom of the cell on y 0.
    ps.charString({0, 2}, "\x01"
                          "A");
    // The overwrite cursor fills its whole cell: rows 0..13 of the cell.
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(s.pel(x, y), gfx::colour::kRed) << x << "," << y;
    EXPECT_EQ(s.pel(8, 0), gfx::colour::kBackground);
    // Selecting the system font again draws the system glyph at code 1.
    ASSERT_TRUE(ps.selectFont(gfx::kSystemFontId));
    EXPECT_EQ(&ps.face(), &gfx::systemFont());
    // The font is deleted only after the system font has been selected again, so it isn't in use
    // at that moment.
    ASSERT_TRUE(ps.deleteLogicalFont(29));
    EXPECT_FALSE(ps.selectFont(29));
}

TEST(LogicalFont, BadIdsAndUnknownFacesAreRefused)
{
    gfx::Surface s(8, 8);
    gfx::PresentationSpace ps(s);
    gfx::FontAttributes a;
    a.faceName = "NoSuchFace";
    struct Case {
        const char* name;
        int id;
        gfx::FontAttributes attributes;
    };
    // Empty attributes are valid by themselves, as the creation of "Plain" below shows, so the
    // first two cases can fail only because of their ids.
    const Case cases[] = {
        {"id 0", 0, {}},
        {"id 255", 255, {}},
        {"unknown face", 5, a},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::clearLastError();
        EXPECT_FALSE(ps.createLogicalFont(c.id, "X", c.attributes));
        EXPECT_TRUE(platform::takeLastError().has_value());
    }
    EXPECT_FALSE(ps.selectFont(7));
    // A refused selection keeps the font that was selected before.
    EXPECT_EQ(ps.selectedFont(), gfx::kSystemFontId);
    EXPECT_TRUE(ps.createLogicalFont(5, "Plain", {}));  // empty face name: the system font
    EXPECT_TRUE(ps.selectFont(5));
    EXPECT_EQ(&ps.face(), &gfx::systemFont());
}

namespace {

// Writes the lowest byte first: 0x864AB572 becomes 72 B5 4A 86.
void put32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A console font in PSF 2 form: 256 glyphs of `bytesPerGlyph` bytes, glyph
// 1 all set, and a Unicode table giving glyph 1 the letter "A" (and glyph
// 255, the last, the letter "B").
std::string psf2(std::uint32_t headerSize, std::uint32_t bytesPerGlyph, std::uint32_t height, std::uint32_t width)
{
    std::string f;
    put32(f, 0x864AB572u);
    put32(f, 0);
    put32(f, headerSize);
    put32(f, 1);  // has a Unicode table
    put32(f, 256);
    put32(f, bytesPerGlyph);
    put32(f, height);
    put32(f, width);
    // The eight fields above take 32 bytes. A larger size is filled up with zeros so that the
    // glyphs start where the header says; a smaller one is written as given, which makes a damaged
    // header.
    if (headerSize > 32)
        f.append(headerSize - 32, '\0');
    std::string glyphs(256 * bytesPerGlyph, '\0');
    for (std::uint32_t i = 0; i < bytesPerGlyph; ++i)
        glyphs[bytesPerGlyph + i] = '\xFF';
    f += glyphs;
    // Each glyph has an entry in the table, ended by 0xFF even when it names no character. Leaving
    // out an empty entry would move the later letters to the wrong glyphs.
    for (int g = 0; g < 256; ++g) {
        if (g == 1)
            f += 'A';
        if (g == 255)
            f += 'B';
        f += '\xFF';
    }
    return f;
}

struct FontGenRun {
    int status = -1;
    std::string output;
};

FontGenRun runFontGen(const std::string& font)
{
    // mkdtemp writes the folder's real name over the X characters, so this has to be a writable
    // array and not a pointer to a literal.
    char folder[] = "/tmp/kestrel-fontgen-XXXXXX";
    EXPECT_NE(::mkdtemp(folder), nullptr);
    const std::string in = std::string(folder) + "/font.psf", out = std::string(folder) + "/glyphs.cpp";
    // The temporary stream is closed at the end of this statement, so the font is completely on
    // disk before the generator starts.
    std::ofstream(in, std::ios::binary) << font;
    FontGenRun run;
    // KESTREL_FONTGEN has to be a string literal, as it is joined to the quotes around it at
    // compile time. The result of std::system is a status word, so callers only compare it with
    // zero.
    run.status = std::system(("'" KESTREL_FONTGEN "' '" + in + "' '" + out + "' 2>/dev/null").c_str());
    // If the generator wrote no file, nothing is read and the output stays empty, which is what
    // the damaged fonts are expected to give.
    std::ifstream result(out, std::ios::binary);
    std::stringstream text;
    text << result.rdbuf();
    run.output = text.str();
    std::system(("rm -rf '" + std::string(folder) + "'").c_str());
    return run;
}

}  // namespace

TEST(FontGenerator, TakesAWellFormedConsoleFontAndRefusesDamagedOnes)
{
    const FontGenRun good = runFontGen(psf2(32, 14, 14, 8));
    EXPECT_EQ(good.status, 0);
    // Only glyph 1 has all its pels set, and the Unicode table names it "A". Finding the full rows
    // at code 41 shows that glyphs are placed by the table and not by their position in the font.
    EXPECT_NE(good.output.find(
                  "{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},  // 41"),
              std::string::npos);

    // Each case breaks one thing in an otherwise good font. The cut glyphs keep 100 of the 256,
    // and the cut header keeps 20 of its 32 bytes, so it ends after five fields.
    const struct {
        const char* what;
        std::string font;
    } damaged[] = {
        {"glyphs shorter than their rows", psf2(32, 1, 14, 8)},
        {"header shorter than its fields", psf2(0, 14, 14, 8)},
        {"glyphs cut off", psf2(32, 14, 14, 8).substr(0, 32 + 100 * 14)},
        {"header cut off", psf2(32, 14, 14, 8).substr(0, 20)},
    };
    for (const auto& d : damaged) {
        const FontGenRun run = runFontGen(d.font);
        EXPECT_NE(run.status, 0) << d.what;
        // A failed run must leave no partial output that a build could take for a finished glyph
        // table.
        EXPECT_TRUE(run.output.empty()) << d.what;
    }
}
