// The system font from the generated glyph table, the graphics font from
// its picture resource, and the list of loaded faces.
#include "platform/gfx/font.h"

#include <charconv>
#include <deque>
#include <set>

#include "platform/core/error.h"
#include "platform/core/resource.h"
#include "platform/gfx/font_data.h"

namespace platform::gfx {
namespace {

// Keeps the loaded faces in one list for the whole program and builds the graphics face by laying
// pictures from a text resource over a copy of the system glyphs. The system face opens the list;
// loadGraphicsFont() appends the parsed face only when buildPictureFace() accepts the whole text.
// A face's match number is its list position plus one, so faces must not be removed or reordered.
// Lookups hand out pointers into the list.
constexpr std::string_view kSystemFaceName = "System Monospaced";

// A deque, because push_back leaves references to its existing elements valid; with a vector,
// loading a face could invalidate what systemFont() and findFace() returned earlier.
std::deque<FontFace>& loadedFaces()
{
    static std::deque<FontFace> faces{FontFace(std::string(kSystemFaceName), fontdata::kSystemGlyphs, 1)};
    return faces;
}

// Stripping '\r' at the end lets texts with CRLF line ends parse like those with plain line feeds.
// The result is still a view into the caller's text.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

bool damaged(int line, const std::string& what)
{
    setLastError(std::string(kGraphicsFontResource) + " line " + std::to_string(line) + ": " + what);
    return false;
}

}  // namespace

FontAttributes FontAttributes::fromMetrics(const FontMetrics& m)
{
    FontAttributes a;
    a.faceName = m.faceName;
    a.match = m.match;
    a.registryId = m.registryId;
    a.codePage = m.codePage;
    a.maxBaselineExtent = m.maxBaselineExtent;
    a.averageCharWidth = m.averageCharWidth;
    return a;
}

FontFace::FontFace(std::string name, const std::array<GlyphRows, 256>& glyphs, int match)
    : m_name(std::move(name)), m_glyphs(glyphs), m_match(match)
{}

// Bit 7 is column 0, so column 0 tests 0x80 and column 7 tests 0x01. A position outside the cell
// counts as not drawn.
bool FontFace::pelSet(unsigned char code, int column, int row) const
{
    if (column < 0 || column >= kCellWidth || row < 0 || row >= kCellHeight)
        return false;
    return (m_glyphs[code][static_cast<std::size_t>(row)] & (0x80 >> column)) != 0;
}

FontMetrics FontFace::metrics() const
{
    FontMetrics m;
    m.faceName = m_name;
    m.match = m_match;
    return m;
}

const FontFace& systemFont() { return loadedFaces().front(); }

std::optional<FontFace> buildPictureFace(std::string_view text, int match)
{
    // Starting from a full copy means that codes without a picture keep their system glyph.
    std::array<GlyphRows, 256> glyphs = fontdata::kSystemGlyphs;
    std::string face;
    std::set<int> seen;
    std::vector<int> codes;  // cells of the picture being read
    int rowsRead = 0;
    int lineNo = 0;
    bool any = false;
    // Captures by reference, so the error text names the line being read at the moment of failure.
    auto fail = [&](const std::string& what) {
        damaged(lineNo, what);
        return std::optional<FontFace>();
    };

    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNo;
        const std::string_view line = trimmed(raw);

        // A non-empty `codes` is the parser's state: until 14 rows are read, blank lines and
        // comments are refused too. Cells stand side by side without gaps, so three codes need
        // rows of 24 characters.
        if (!codes.empty()) {  // inside a picture: 14 rows of pels
            if (line.size() != codes.size() * kCellWidth)
                return fail("a row of " + std::to_string(codes.size() * kCellWidth) + " pels is expected");
            for (std::size_t cell = 0; cell < codes.size(); ++cell) {
                std::uint8_t bits = 0;
                for (int c = 0; c < kCellWidth; ++c) {
                    const char p = line[cell * kCellWidth + static_cast<std::size_t>(c)];
                    if (p == '#')
                        bits |= static_cast<std::uint8_t>(0x80 >> c);
                    else if (p != '.')
                        return fail("only '#' and '.' may draw a picture");
                }
                // With two codes, the row "#......#..##...." stores 0x81 for the first and 0x30
                // for the second.
                glyphs[static_cast<std::size_t>(codes[cell])][static_cast<std::size_t>(rowsRead)] = bits;
            }
            if (++rowsRead == kCellHeight)
                codes.clear();
            continue;
        }
        if (line.empty() || line.front() == ';')
            continue;

        const std::size_t blank = line.find_first_of(" \t");
        const std::string_view word = line.substr(0, blank);
        std::string_view rest = blank == std::string_view::npos ? std::string_view() : trimmed(line.substr(blank));
        if (word == "face") {
            if (rest.empty() || rest.size() > 31)
                return fail("a face name of 1 to 31 characters is expected");
            face = std::string(rest);
        } else if (word == "glyph") {
            while (!rest.empty()) {
                const std::size_t gap = rest.find_first_of(" \t");
                const std::string_view hex = rest.substr(0, gap);
                rest = gap == std::string_view::npos ? std::string_view() : trimmed(rest.substr(gap));
                int code = -1;
                const auto [ptr, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), code, 16);
                // from_chars stops at the first character that is no hex digit, so the end check
                // refuses "1G", which would otherwise pass as 1. "100" parses fully but is 256 and
                // out of range.
                if (ec != std::errc() || ptr != hex.data() + hex.size() || code < 0 || code > 255)
                    return fail("'" + std::string(hex) + "' is not a code 00 to FF");
                // `seen` spans the whole text, so a code repeated in a later glyph line is refused
                // as well.
                if (!seen.insert(code).second)
                    return fail("code " + std::string(hex) + " has a picture already");
                codes.push_back(code);
            }
            if (codes.empty())
                return fail("a glyph line names its codes");
            rowsRead = 0;
            any = true;
        } else {
            return fail("'face', 'glyph' or a comment is expected");
        }
    }
    if (!codes.empty())
        return fail("the last picture has only " + std::to_string(rowsRead) + " rows");
    // Checked only at the end, since the face line may come before or after the pictures.
    if (face.empty())
        return fail("no face name");
    if (!any)
        return fail("no pictures");
    return FontFace(face, glyphs, match);
}

bool loadGraphicsFont()
{
    // Set only after success, so a failed load is tried again on the next call.
    static bool loaded = false;
    if (loaded)
        return true;
    const auto text = findResource(kGraphicsFontResource);
    if (!text) {
        setLastError("the graphics font resource " + std::string(kGraphicsFontResource) + " is missing");
        return false;
    }
    auto& faces = loadedFaces();
    // The number must equal the position the face takes below: with only the system font loaded,
    // it gets 2.
    auto face = buildPictureFace(*text, static_cast<int>(faces.size()) + 1);
    if (!face)
        return false;
    faces.push_back(std::move(*face));
    loaded = true;
    return true;
}

const FontFace* findFace(std::string_view name)
{
    // The first match wins, so a later face with the same name would not be found here.
    for (const auto& f : loadedFaces())
        if (f.name() == name)
            return &f;
    return nullptr;
}

const FontFace* findFace(int match)
{
    auto& faces = loadedFaces();
    if (match < 1 || match > static_cast<int>(faces.size()))
        return nullptr;
    return &faces[static_cast<std::size_t>(match - 1)];
}

std::vector<FontMetrics> queryFonts(std::string_view prefix)
{
    std::vector<FontMetrics> out;
    for (const auto& f : loadedFaces())
        if (f.name().compare(0, prefix.size(), prefix) == 0 && f.name().size() >= prefix.size())
            out.push_back(f.metrics());
    return out;
}

}  // namespace platform::gfx
