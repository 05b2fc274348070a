// Fonts of the drawing layer: the 8 x 14 code page 437 system font, the
// graphics font (the system font with the suite's pictures at some codes,
// loaded from the "kstfont.txt" resource), their metrics and the lookup of
// loaded faces by name.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gfx {

// Every face of the layer has one size: cells of 8 x 14 pels. Text is drawn
// at a baseline; the cell reaches kDescender rows below it and
// kCellHeight - kDescender rows from it upwards.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 14;
constexpr int kDescender = 2;
constexpr int kAscender = kCellHeight - kDescender;

// The pels of one glyph: 14 rows, the top row first, bit 7 the leftmost pel.
using GlyphRows = std::array<std::uint8_t, kCellHeight>;

// What a face tells about itself.
struct FontMetrics {
    std::string faceName;
    int match = 0;  // number of the face among the loaded ones (1, 2, ...)
    int registryId = 0;
    int codePage = 437;
    int emHeight = kCellHeight;
    int xHeight = 7;
    int maxAscender = kAscender;
    int maxDescender = kDescender;
    int lowerCaseAscent = kAscender;
    int lowerCaseDescent = kDescender;
    int internalLeading = 0;
    int externalLeading = 0;
    int averageCharWidth = kCellWidth;
    int maxCharIncrement = kCellWidth;
    int maxBaselineExtent = kCellHeight;
    int firstChar = 0;
    int lastChar = 255;
    int defaultChar = ' ';
    int breakChar = ' ';
    bool fixedPitch = true;
};

// What a program asks for when it creates a logical font. Copy it from the
// metrics of a face (fromMetrics) or name the face.
struct FontAttributes {
    std::string faceName;  // empty: the system font
    int match = 0;         // when not 0, the face with this match number
    int registryId = 0;
    int codePage = 437;
    int maxBaselineExtent = 0;
    int averageCharWidth = 0;
    int selection = 0;
    int type = 0;
    int fontUse = 0;

    static FontAttributes fromMetrics(const FontMetrics& m);
};

class FontFace {
public:
    FontFace(std::string name, const std::array<GlyphRows, 256>& glyphs, int match);
    const std::string& name() const { return m_name; }
    const GlyphRows& glyph(unsigned char code) const { return m_glyphs[code]; }
    // Whether pel (column, row) of `code` is drawn; row 0 is the top row.
    bool pelSet(unsigned char code, int column, int row) const;
    FontMetrics metrics() const;

private:
    std::string m_name;
    std::array<GlyphRows, 256> m_glyphs;
    int m_match;
};

// The system font, face "System Monospaced", match number 1; always there.
const FontFace& systemFont();

// The name of the resource that holds the graphics font's pictures.
constexpr std::string_view kGraphicsFontResource = "kstfont.txt";

// Builds the graphics face from a picture text (format at the top of
// resources/common/kstfont.txt): the system font with the pictures put in.
// Nothing, and an error text naming the line, when the text is damaged.
std::optional<FontFace> buildPictureFace(std::string_view pictures, int match);

// Loads the graphics font from the program's resource and adds it to the
// loaded faces (once; later calls only report whether it is there). Returns
// false with an error text when the resource is missing or damaged; the
// system font stays usable.
bool loadGraphicsFont();

// The loaded face called `name` (exactly), or nullptr.
const FontFace* findFace(std::string_view name);
// The loaded face with match number `match`, or nullptr.
const FontFace* findFace(int match);

// The metrics of every loaded face whose name begins with `prefix` (all
// faces for an empty prefix), the system font first.
std::vector<FontMetrics> queryFonts(std::string_view prefix = {});

}  // namespace platform::gfx
