// Drawing calls of presentation spaces, memory bitmaps and bit-block
// transfer. Every call first collects the pels it covers in a mask, so that
// each pel is combined exactly once (what makes exclusive-or reversible),
// then applies its mix and reports the touched rectangle once.
#include "platform/gfx/presentation_space.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/core/error.h"
#include "platform/gfx/surface_qt.h"

namespace platform::gfx {
namespace {

// The pels one drawing call covers, within a rectangle of surface pels.
// Each row also keeps the span from its first to its last covered pel, so
// applying a thin mask (a line across a large rectangle) visits only the
// pels near the ones it covers.
class PelMask {
public:
    explicit PelMask(const Rect& area)
        : m_area(area), m_bits(area.empty() ? 0 : static_cast<std::size_t>(area.cx) * area.cy, 0),
          m_spans(area.empty() ? 0 : static_cast<std::size_t>(area.cy), Span{})
    {}

    const Rect& area() const { return m_area; }
    bool empty() const { return m_area.empty(); }

    void set(int x, int y)
    {
        if (!m_area.contains({x, y}))
            return;
        m_bits[index(x, y)] = 1;
        widen(y, x, x);
    }
    void setRow(int y, int x0, int x1)
    {
        if (y < m_area.y || y >= m_area.top())
            return;
        x0 = std::max(x0, m_area.x);
        x1 = std::min(x1, m_area.right() - 1);
        if (x0 > x1)
            return;
        std::fill_n(m_bits.begin() + static_cast<std::ptrdiff_t>(index(x0, y)), x1 - x0 + 1, std::uint8_t{1});
        widen(y, x0, x1);
    }
    bool test(int x, int y) const { return m_bits[index(x, y)] != 0; }
    // The first and last covered pel of row y (inside the area); first >
    // last when the row holds none.
    int first(int y) const { return m_spans[static_cast<std::size_t>(y - m_area.y)].first; }
    int last(int y) const { return m_spans[static_cast<std::size_t>(y - m_area.y)].last; }

private:
    struct Span {
        int first = INT_MAX;
        int last = INT_MIN;
    };
    std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y - m_area.y) * m_area.cx + static_cast<std::size_t>(x - m_area.x);
    }
    void widen(int y, int x0, int x1)
    {
        Span& s = m_spans[static_cast<std::size_t>(y - m_area.y)];
        s.first = std::min(s.first, x0);
        s.last = std::max(s.last, x1);
    }
    Rect m_area;
    std::vector<std::uint8_t> m_bits;
    std::vector<Span> m_spans;
};

// The rectangle from corner a to corner b, both inclusive.
Rect spanning(Point a, Point b)
{
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    return {x0, y0, std::abs(a.x - b.x) + 1, std::abs(a.y - b.y) + 1};
}

// Combines the masked pels with `index` by `mix`; returns the rectangle
// of pels covered (for the touched report).
Rect applyMask(Surface& s, const PelMask& mask, ColourIndex index, Mix mix)
{
    if (mask.empty() || mix == Mix::LeaveAlone)
        return {};
    QImage& image = surfaceImage(s);
    const Rect& a = mask.area();
    const QRgb value = 0xFF000000u | colourRgb(index);
    const QRgb flip = colourRgb(index);
    uchar* const bits = image.bits();  // detaches once, not once a row
    const qsizetype stride = image.bytesPerLine();
    for (int y = a.y; y < a.top(); ++y) {
        const int x1 = mask.last(y);
        int x = mask.first(y);
        if (x > x1)
            continue;
        auto* line = reinterpret_cast<QRgb*>(bits + stride * (s.height() - 1 - y));
        for (; x <= x1; ++x) {
            if (!mask.test(x, y))
                continue;
            line[x] = mix == Mix::Overpaint ? value : (line[x] ^ flip);
        }
    }
    return a;
}

// The pels of a line from a to b (surface coordinates), both ends
// included, into `mask`: one pel for each step along the longer axis, the
// other coordinate rounded to the nearest pel (halves away from a). The
// line always runs from its lower (then left) end, so a line drawn
// backwards covers the same pels and mirrored lines mirrored pels. Only
// the steps inside the mask are visited, so a line far outside costs
// nothing.
void rasteriseLine(PelMask& mask, Point a, Point b, LineType type = LineType::Solid)
{
    if (mask.empty())
        return;
    if (b.y < a.y || (b.y == a.y && b.x < a.x))
        std::swap(a, b);
    const long long dx = std::llabs(static_cast<long long>(b.x) - a.x);
    const long long dy = std::llabs(static_cast<long long>(b.y) - a.y);
    const int sx = a.x <= b.x ? 1 : -1;
    const int sy = a.y <= b.y ? 1 : -1;
    const Rect& area = mask.area();
    auto minorAt = [](long long t, long long major, long long minor) {
        return major == 0 ? 0 : (2 * t * minor + major) / (2 * major);
    };
    if (dx >= dy) {
        const int lo = std::max(std::min(a.x, b.x), area.x);
        const int hi = std::min(std::max(a.x, b.x), area.right() - 1);
        for (int x = lo; x <= hi; ++x) {
            const long long t = sx > 0 ? x - a.x : a.x - x;
            if (type == LineType::Dotted && t % 2 != 0)
                continue;
            mask.set(x, static_cast<int>(a.y + sy * minorAt(t, dx, dy)));
        }
    } else {
        const int lo = std::max(a.y, area.y);
        const int hi = std::min(b.y, area.top() - 1);
        for (int y = lo; y <= hi; ++y) {
            const long long t = y - a.y;
            if (type == LineType::Dotted && t % 2 != 0)
                continue;
            mask.set(static_cast<int>(a.x + sx * minorAt(t, dy, dx)), y);
        }
    }
}

// Coordinates are kept within +-2^28 pels, far beyond any surface, so the
// arithmetic of the drawing calls cannot overflow.
constexpr int kCoordinateLimit = 1 << 28;
Point bounded(Point p)
{
    return {std::clamp(p.x, -kCoordinateLimit, kCoordinateLimit), std::clamp(p.y, -kCoordinateLimit, kCoordinateLimit)};
}
// The part of the rectangle from (x, y), cx x cy pels, that lies within
// the limits: its edges are held there, so it never moves, it only loses
// what lies beyond them.
Rect bounded(long long x, long long y, long long cx, long long cy)
{
    constexpr long long kLow = -kCoordinateLimit, kHigh = kCoordinateLimit + 1LL;
    const long long x0 = std::clamp(x, kLow, kHigh), y0 = std::clamp(y, kLow, kHigh);
    const long long x1 = std::clamp(x + std::max(cx, 0LL), kLow, kHigh);
    const long long y1 = std::clamp(y + std::max(cy, 0LL), kLow, kHigh);
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}
Rect bounded(const Rect& r) { return bounded(r.x, r.y, r.cx, r.cy); }

}  // namespace

PresentationSpace::PresentationSpace(Surface& target) : m_surface(&target), m_face(&systemFont()) {}

bool PresentationSpace::setColour(ColourIndex index)
{
    if (!validColour(index)) {
        setLastError("colour index " + std::to_string(index) + " is not one of -2 to 15");
        return false;
    }
    m_colour = index;
    return true;
}

bool PresentationSpace::setBackColour(ColourIndex index)
{
    if (!validColour(index)) {
        setLastError("colour index " + std::to_string(index) + " is not one of -2 to 15");
        return false;
    }
    m_backColour = index;
    return true;
}

void PresentationSpace::setOrigin(Point origin) { m_origin = bounded(origin); }

void PresentationSpace::move(Point to) { m_position = bounded(to); }

Rect PresentationSpace::toSurface(const Rect& area) const
{
    const Rect r = bounded(area);
    Rect out = intersect(r, m_clip.empty() ? r : bounded(m_clip));
    out.x += m_origin.x;
    out.y += m_origin.y;
    return intersect(out, m_surface->bounds());
}

void PresentationSpace::line(Point to) { polyLine(std::span<const Point>(&to, 1)); }

void PresentationSpace::polyLine(std::span<const Point> points)
{
    if (points.empty())
        return;
    Rect extent = spanning(m_position, m_position);
    for (const Point& p : points)
        extent = unite(extent, spanning(bounded(p), bounded(p)));
    PelMask mask(toSurface(extent));
    const Point o = m_origin;
    Point from = m_position;
    for (Point p : points) {  // the mask holds a shared corner once
        p = bounded(p);
        rasteriseLine(mask, {from.x + o.x, from.y + o.y}, {p.x + o.x, p.y + o.y}, m_lineType);
        from = p;
    }
    m_position = from;
    m_surface->touch(applyMask(*m_surface, mask, m_colour, m_mix));
}

void PresentationSpace::point(Point at)
{
    at = bounded(at);
    PelMask mask(toSurface(spanning(at, at)));
    mask.set(at.x + m_origin.x, at.y + m_origin.y);
    m_surface->touch(applyMask(*m_surface, mask, m_colour, m_mix));
}

void PresentationSpace::box(Point corner, BoxStyle style)
{
    const Rect r = spanning(m_position, bounded(corner));
    PelMask mask(toSurface(r));
    const int x0 = r.x + m_origin.x;
    const int y0 = r.y + m_origin.y;
    const int x1 = x0 + r.cx - 1;
    const int y1 = y0 + r.cy - 1;
    for (int y = std::max(y0, mask.area().y); y <= std::min(y1, mask.area().top() - 1); ++y) {
        if (style != BoxStyle::Outline || y == y0 || y == y1) {
            mask.setRow(y, x0, x1);
        } else {
            mask.set(x0, y);
            mask.set(x1, y);
        }
    }
    m_surface->touch(applyMask(*m_surface, mask, m_colour, m_mix));
}

void PresentationSpace::fillPolygon(std::span<const Point> input)
{
    if (input.empty())
        return;
    std::vector<Point> points(input.begin(), input.end());
    Rect extent;
    for (Point& p : points) {
        p = bounded(p);
        extent = unite(extent, spanning(p, p));
    }
    PelMask mask(toSurface(extent));
    const Point o = m_origin;
    const std::size_t n = points.size();
    // The edges themselves.
    for (std::size_t i = 0; i < n; ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % n];
        rasteriseLine(mask, {a.x + o.x, a.y + o.y}, {b.x + o.x, b.y + o.y});
    }
    // The inside, row by row (the rows that can show): pels between pairs
    // of edge crossings.
    std::vector<double> crossings;
    for (int row = mask.area().y; row < mask.area().top(); ++row) {
        const int y = row - o.y;
        crossings.clear();
        for (std::size_t i = 0; i < n; ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % n];
            if (a.y == b.y)
                continue;
            const int lo = std::min(a.y, b.y);
            const int hi = std::max(a.y, b.y);
            if (y < lo || y >= hi)
                continue;  // half-open: a shared vertex counts once
            crossings.push_back(a.x + static_cast<double>(y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const int xa = static_cast<int>(std::ceil(crossings[i]));
            const int xb = static_cast<int>(std::floor(crossings[i + 1]));
            if (xa <= xb)
                mask.setRow(y + o.y, xa + o.x, xb + o.x);
        }
    }
    m_position = points.front();
    m_surface->touch(applyMask(*m_surface, mask, m_colour, m_mix));
}

void PresentationSpace::charString(Point at, std::string_view text)
{
    at = bounded(at);
    text = text.substr(0, kCoordinateLimit / kCellWidth);
    m_position = bounded(Point{at.x + textWidth(text), at.y});
    if (text.empty())
        return;
    const Rect cells{at.x, at.y - kDescender, textWidth(text), kCellHeight};
    const Rect area = toSurface(cells);
    PelMask glyphPels(area);
    PelMask cellPels(area);
    const int left = at.x + m_origin.x;
    const int topRow = at.y + m_origin.y + kAscender - 1;  // surface y of glyph row 0
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto code = static_cast<unsigned char>(text[i]);
        const int cellX = left + static_cast<int>(i) * kCellWidth;
        if (cellX >= area.right())
            break;
        if (cellX + kCellWidth <= area.x)
            continue;
        for (int row = 0; row < kCellHeight; ++row) {
            const int y = topRow - row;
            for (int col = 0; col < kCellWidth; ++col) {
                if (m_face->pelSet(code, col, row))
                    glyphPels.set(cellX + col, y);
                else
                    cellPels.set(cellX + col, y);
            }
        }
    }
    const Rect a = applyMask(*m_surface, cellPels, m_backColour, m_backMix);
    const Rect b = applyMask(*m_surface, glyphPels, m_colour, m_mix);
    m_surface->touch(unite(a, b));
}

bool PresentationSpace::image(Point topLeft, int width, int height, std::span<const std::uint8_t> rows)
{
    if (width <= 0 || height <= 0)
        return true;
    const std::size_t stride = (static_cast<std::size_t>(width) + 7) / 8;
    if (rows.size() / stride < static_cast<std::size_t>(height)) {
        setLastError("a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pels needs " +
                     std::to_string(stride * static_cast<std::size_t>(height)) + " bytes");
        return false;
    }
    topLeft = bounded(topLeft);
    const Rect r = bounded(topLeft.x, static_cast<long long>(topLeft.y) - height + 1, width, height);
    const Rect area = toSurface(r);
    PelMask setPels(area);
    PelMask clearPels(area);
    for (int y = area.y; y < area.top(); ++y) {
        const std::size_t row = static_cast<std::size_t>(topLeft.y + m_origin.y - y);
        for (int x = area.x; x < area.right(); ++x) {
            const std::size_t col = static_cast<std::size_t>(x - topLeft.x - m_origin.x);
            if (rows[row * stride + col / 8] & (0x80 >> (col % 8)))
                setPels.set(x, y);
            else
                clearPels.set(x, y);
        }
    }
    const Rect a = applyMask(*m_surface, clearPels, m_backColour, m_backMix);
    const Rect b = applyMask(*m_surface, setPels, m_colour, m_mix);
    m_surface->touch(unite(a, b));
    return true;
}

ColourIndex PresentationSpace::queryPel(Point at) const
{
    at = bounded(at);
    const ColourIndex c = m_surface->pel(at.x + m_origin.x, at.y + m_origin.y);
    if (c == Surface::kNoPel)
        setLastError("pel (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ") is outside the surface");
    return c;
}

bool PresentationSpace::createLogicalFont(int id, std::string_view name, const FontAttributes& attributes)
{
    if (id < 1 || id > kMaxLogicalFontId) {
        setLastError("logical font id " + std::to_string(id) + " is not one of 1 to 254");
        return false;
    }
    const FontFace* face = nullptr;
    if (attributes.match != 0)
        face = findFace(attributes.match);
    if (face && !attributes.faceName.empty() && face->name() != attributes.faceName)
        face = nullptr;
    if (!face)
        face = attributes.faceName.empty() ? &systemFont() : findFace(attributes.faceName);
    if (!face) {
        setLastError("no font face \"" + attributes.faceName + "\" is loaded");
        return false;
    }
    m_fonts[id] = LogicalFont{std::string(name), face};
    if (m_fontId == id)
        m_face = face;
    return true;
}

bool PresentationSpace::selectFont(int id)
{
    if (id == kSystemFontId) {
        m_fontId = id;
        m_face = &systemFont();
        return true;
    }
    const auto it = m_fonts.find(id);
    if (it == m_fonts.end()) {
        setLastError("logical font " + std::to_string(id) + " was not created");
        return false;
    }
    m_fontId = id;
    m_face = it->second.face;
    return true;
}

bool PresentationSpace::deleteLogicalFont(int id)
{
    if (m_fonts.erase(id) == 0) {
        setLastError("logical font " + std::to_string(id) + " was not created");
        return false;
    }
    if (m_fontId == id)
        selectFont(kSystemFontId);
    return true;
}

std::string PresentationSpace::logicalFontName(int id) const
{
    const auto it = m_fonts.find(id);
    return it == m_fonts.end() ? std::string() : it->second.name;
}

MemoryBitmap::MemoryBitmap(int width, int height, ColourIndex fill) : m_surface(width, height, fill), m_space(m_surface)
{}

bool bitBlt(PresentationSpace& to, const Rect& target, const PresentationSpace& from, const Rect& source)
{
    if (target.empty() || source.empty()) {
        setLastError("bit-block transfer of an empty rectangle");
        return false;
    }
    const Rect dst = to.toSurface(target);
    if (dst.empty())
        return true;
    const Surface& src = from.surface();
    const QImage& srcImage = surfaceImage(src);
    // The mapping uses the rectangles as given (only the pels that show
    // are visited), so the stretch never changes with where they lie.
    const long long sx0 = static_cast<long long>(source.x) + from.origin().x;
    const long long sy0 = static_cast<long long>(source.y) + from.origin().y;
    const long long tx0 = static_cast<long long>(target.x) + to.origin().x;
    const long long ty0 = static_cast<long long>(target.y) + to.origin().y;

    // Read every source pel first: the spaces may share a surface.
    std::vector<QRgb> pels(static_cast<std::size_t>(dst.cx) * dst.cy);
    std::vector<std::uint8_t> present(pels.size(), 0);
    for (int y = dst.y; y < dst.top(); ++y) {
        // Nearest pel: the source pel under the centre of the target pel.
        const long long j = y - ty0;
        const long long syy = sy0 + ((2 * j + 1) * source.cy) / (2LL * target.cy);
        if (syy < 0 || syy >= src.height())
            continue;
        const auto* line =
            reinterpret_cast<const QRgb*>(srcImage.constScanLine(src.height() - 1 - static_cast<int>(syy)));
        for (int x = dst.x; x < dst.right(); ++x) {
            const long long i = x - tx0;
            const long long sxx = sx0 + ((2 * i + 1) * source.cx) / (2LL * target.cx);
            if (sxx < 0 || sxx >= src.width())
                continue;
            const std::size_t k = static_cast<std::size_t>(y - dst.y) * dst.cx + static_cast<std::size_t>(x - dst.x);
            pels[k] = line[sxx];
            present[k] = 1;
        }
    }
    Surface& out = to.surface();
    QImage& outImage = surfaceImage(out);
    for (int y = dst.y; y < dst.top(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(outImage.scanLine(out.height() - 1 - y));
        for (int x = dst.x; x < dst.right(); ++x) {
            const std::size_t k = static_cast<std::size_t>(y - dst.y) * dst.cx + static_cast<std::size_t>(x - dst.x);
            if (present[k])
                line[x] = pels[k];
        }
    }
    out.touch(dst);
    return true;
}

}  // namespace platform::gfx
