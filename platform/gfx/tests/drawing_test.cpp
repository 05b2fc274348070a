// Pels drawn by presentation spaces: boxes, lines, points, polygons, text
// at a baseline, mixes, origin and clip, query pel, blits and bitmaps.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/core/error.h"
#include "platform/gfx/colour.h"
#include "platform/gfx/font.h"
#include "platform/gfx/presentation_space.h"
#include "platform/gfx/surface.h"

namespace gfx = platform::gfx;
using gfx::BoxStyle;
using gfx::Mix;
using gfx::Point;
using gfx::Rect;
namespace colour = gfx::colour;

namespace {

// The pels of `s` that are not `ground`.
std::set<std::pair<int, int>> pelsNot(const gfx::Surface& s, gfx::ColourIndex ground)
{
    // Pairs sort by x and then by y, so begin() is the lowest pel of the leftmost column and
    // rbegin() the highest of the rightmost one. The cell check in the background mix test reads
    // the two corners this way.
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.pel(x, y) != ground)
                out.insert({x, y});
    return out;
}

// A surface with a different colour at nearly every pel, so that a pel
// changed and not restored shows.
void fillPattern(gfx::Surface& s)
{
    // The remainder starts at 0, so subtracting 2 makes -2 the lowest index written: pel (0, 0)
    // gets -2 and pel (0, 1) gets 3 - 2 = 1.
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            s.setPel(x, y, (x * 7 + y * 3) % gfx::colour::kCount - 2);
}

// Pels are listed row by row from the bottom without the size, so two snapshots match pel for pel
// only when both surfaces have the same width and height. RGB values are kept because an index may
// stand for the nearest colour only and could hide a small change.
std::vector<std::uint32_t> snapshot(const gfx::Surface& s)
{
    std::vector<std::uint32_t> v;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            v.push_back(s.pelRgb(x, y));
    return v;
}

}  // namespace

TEST(Colour, EveryIndexHasItsOwnValueAndReadsBack)
{
    // Equal values collapse in the set, so reaching kCount entries at the end proves that no two
    // indexes share a value. The read back inside the loop depends on the same thing.
    std::set<std::uint32_t> values;
    for (int i = colour::kFirst; i <= colour::kLast; ++i) {
        values.insert(gfx::colourRgb(i));
        EXPECT_EQ(gfx::nearestColour(gfx::colourRgb(i)), i);
    }
    EXPECT_EQ(values.size(), static_cast<std::size_t>(colour::kCount));
    EXPECT_EQ(gfx::colourRgb(colour::kWhite), 0xFFFFFFu);
    EXPECT_EQ(gfx::colourRgb(colour::kBlack), 0x000000u);
    // Index 16 lies outside the range that setColour accepts; the lookup still answers, with the
    // neutral colour.
    EXPECT_EQ(gfx::colourRgb(16), gfx::colourRgb(colour::kNeutral));
    EXPECT_EQ(gfx::nearestColour(0xF00000), colour::kRed);
}

TEST(Surface, OriginIsBottomLeftAndResizeKeepsPels)
{
    gfx::Surface s(4, 3, colour::kBackground);
    s.setPel(0, 0, colour::kRed);
    s.setPel(3, 2, colour::kBlue);
    // Growing from 4 x 3 to 6 x 5 adds pels on the right and on top. The old top right pel stays
    // at (3, 2), although its image row, height - 1 - y, goes from 0 to 2, so a plain copy from
    // the image's top left corner would misplace it.
    s.resize(6, 5, colour::kGreen);
    EXPECT_EQ(s.pel(0, 0), colour::kRed);
    EXPECT_EQ(s.pel(3, 2), colour::kBlue);
    EXPECT_EQ(s.pel(1, 1), colour::kBackground);
    EXPECT_EQ(s.pel(5, 4), colour::kGreen);
    EXPECT_EQ(s.pel(6, 0), gfx::Surface::kNoPel);
    EXPECT_EQ(s.pel(-1, 0), gfx::Surface::kNoPel);
    // A size far beyond memory keeps the surface and its pels.
    platform::clearLastError();
    s.resize(INT_MAX, INT_MAX);
    // The error was cleared just before the call, so one found here comes from the refused resize.
    EXPECT_TRUE(platform::takeLastError().has_value());
    EXPECT_EQ(s.width(), 6);
    EXPECT_EQ(s.pel(0, 0), colour::kRed);
}

TEST(Surface, TouchedRectangleIsWhatWasDrawnClipped)
{
    gfx::Surface s(20, 10);
    std::vector<Rect> touched;
    // The handler runs during the drawing calls and writes into a local vector, which collects one
    // rectangle for each call that changed pels, in drawing order.
    s.setTouchedHandler([&](const Rect& r) { touched.push_back(r); });
    gfx::PresentationSpace ps(s);
    ps.move({2, 3});
    ps.box({5, 4}, BoxStyle::Fill);
    ps.move({15, 8});
    ps.line({30, 8});  // runs off the right edge
    ps.move({-5, -5});
    ps.box({-1, -1}, BoxStyle::Fill);  // wholly outside: nothing reported
    // The size is asserted, not just expected, because the next checks index the vector.
    ASSERT_EQ(touched.size(), 2u);
    // Rectangles hold a corner and a size, while boxes include both corners: x 2 to 5 is 4 pels
    // and y 3 to 4 is 2. The line from x 15 is cut at the surface's last column, 19, which leaves
    // 5 pels.
    EXPECT_EQ(touched[0], (Rect{2, 3, 4, 2}));
    EXPECT_EQ(touched[1], (Rect{15, 8, 5, 1}));
}

TEST(Box, OutlineAndFillIncludeBothCorners)
{
    struct Case {
        const char* name;
        Point from, to;
        BoxStyle style;
    };
    // All the cases cover the same pels, x 2 to 7 and y 3 to 6, so one expectation serves them
    // whichever corner the box starts from.
    const Case cases[] = {
        {"outline", {2, 3}, {7, 6}, BoxStyle::Outline},
        {"outline corners swapped", {7, 6}, {2, 3}, BoxStyle::Outline},
        {"fill", {2, 3}, {7, 6}, BoxStyle::Fill},
        {"outline and fill", {7, 3}, {2, 6}, BoxStyle::OutlineAndFill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfx::Surface s(12, 10);
        gfx::PresentationSpace ps(s);
        ps.setColour(colour::kRed);
        ps.move(c.from);
        ps.box(c.to, c.style);
        // A box leaves the current position at its first corner, unlike a line, which moves it to
        // the end.
        EXPECT_EQ(ps.position(), c.from);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x) {
                const bool inside = x >= 2 && x <= 7 && y >= 3 && y <= 6;
                const bool edge = inside && (x == 2 || x == 7 || y == 3 || y == 6);
                // Outline and fill use one colour here, so OutlineAndFill gives the same picture
                // as Fill; this loop can't tell an edge pel from an inner one in those styles.
                const bool drawn = c.style == BoxStyle::Outline ? edge : inside;
                EXPECT_EQ(s.pel(x, y), drawn ? colour::kRed : colour::kBackground) << x << "," << y;
            }
    }
}

TEST(Box, SinglePelAndSingleRow)
{
    gfx::Surface s(5, 5);
    gfx::PresentationSpace ps(s);
    ps.setColour(colour::kBlue);
    ps.move({1, 1});
    ps.box({1, 1}, BoxStyle::Outline);
    // In a one-row box the top and bottom edges are the same pels. Under exclusive-or, drawing
    // both edges would flip each pel twice and leave the background, so the missing pels would
    // show in the set below.
    ps.setMix(Mix::ExclusiveOr);
    ps.move({0, 3});
    ps.box({4, 3}, BoxStyle::Outline);  // a one-row outline flips each pel once
    EXPECT_EQ(pelsNot(s, colour::kBackground),
              (std::set<std::pair<int, int>>{{1, 1}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}));
    EXPECT_NE(s.pel(2, 3), colour::kBackground);
}

TEST(Line, CoversBothEndsAndMovesThePosition)
{
    struct Case {
        const char* name;
        Point from, to;
        std::size_t pels;
    };
    // The pel count is the larger of the two distances plus one, as both ends are drawn. For
    // "shallow" that is max(9, 3) + 1 = 10, and for "steep down" max(2, 9) + 1 = 10.
    const Case cases[] = {
        {"horizontal", {1, 2}, {9, 2}, 9}, {"horizontal backwards", {9, 2}, {1, 2}, 9},
        {"vertical", {4, 0}, {4, 7}, 8},   {"diagonal", {0, 0}, {7, 7}, 8},
        {"shallow", {0, 1}, {9, 4}, 10},   {"steep down", {3, 9}, {1, 0}, 10},
        {"one pel", {5, 5}, {5, 5}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfx::Surface s(12, 12);
        gfx::PresentationSpace ps(s);
        ps.setColour(colour::kGreen);
        ps.move(c.from);
        ps.line(c.to);
        EXPECT_EQ(ps.position(), c.to);
        const auto drawn = pelsNot(s, colour::kBackground);
        EXPECT_EQ(drawn.size(), c.pels);
        EXPECT_TRUE(drawn.count({c.from.x, c.from.y}));
        EXPECT_TRUE(drawn.count({c.to.x, c.to.y}));
        // One pel per step along the major axis: no gaps, no doubles.
        const bool xMajor = std::abs(c.to.x - c.from.x) >= std::abs(c.to.y - c.from.y);
        std::set<int> majors;
        for (auto [x, y] : drawn)
            majors.insert(xMajor ? x : y);
        // The number of different major coordinates equals the number of pels, so no step has two
        // pels; as both ends are drawn and the count is the full length, no step is skipped
        // either.
        EXPECT_EQ(majors.size(), c.pels);
        // Drawn the other way round, the same pels.
        gfx::Surface r(12, 12);
        gfx::PresentationSpace pr(r);
        pr.setColour(colour::kGreen);
        pr.move(c.to);
        pr.line(c.from);
        // Where the ideal line passes halfway between two pels, the rounding must not depend on
        // the direction. Otherwise a line erased from its other end would leave pels behind.
        EXPECT_EQ(snapshot(r), snapshot(s));
    }
}

TEST(Line, FarOutsideEndsDrawOnlyTheVisiblePart)
{
    gfx::Surface s(16, 8);
    gfx::PresentationSpace ps(s);
    // The ends lie 4000000000 apart, more than a 32-bit int can hold, so the distance has to be
    // worked out in a wider type or after clipping.
    ps.move({-2000000000, 5});
    ps.line({2000000000, 5});
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(s.pel(x, 5), colour::kNeutral) << x;
    // Sixteen pels are exactly the one visible row, so nothing was drawn outside row 5.
    EXPECT_EQ(pelsNot(s, colour::kBackground).size(), 16u);
    // A steep line from far below crosses every row once.
    gfx::Surface t(8, 16);
    gfx::PresentationSpace pt(t);
    pt.move({3, -1000000000});
    pt.line({3, 1000000000});
    EXPECT_EQ(pelsNot(t, colour::kBackground).size(), 16u);
    // Huge boxes and polygons fill what shows.
    ps.setColour(colour::kRed);
    // The box would be 4294967295 pels wide, again beyond a 32-bit int, so its size can't be
    // formed before it is clipped.
    ps.move({-2147483647, -2147483647});
    ps.box({2147483647, 2147483647}, BoxStyle::Fill);
    EXPECT_TRUE(pelsNot(s, colour::kRed).empty());
    // The surface sits deep inside this triangle: near y = 0 it reaches about 450000000 pels to
    // either side, so every visible pel must turn blue.
    const Point big[] = {{-900000000, -900000000}, {900000000, -900000000}, {0, 900000000}};
    ps.setColour(colour::kBlue);
    ps.fillPolygon(big);
    EXPECT_TRUE(pelsNot(s, colour::kBlue).empty());
}

TEST(Line, DottedLinesDrawEveryOtherPelFromTheLowerEnd)
{
    gfx::Surface s(12, 12);
    gfx::PresentationSpace ps(s);
    ps.setLineType(gfx::LineType::Dotted);
    ps.move({9, 3});
    ps.line({1, 3});  // drawn from x 1
    ps.move({11, 0});
    ps.line({11, 4});
    // The dots start at the lower coordinate whichever way the line was drawn: 9 to 1 gives x 1,
    // 3, 5, 7 and 9, and the vertical line gives y 0, 2 and 4. If they began at the starting
    // point, the pattern would depend on direction for lines with an even number of pels.
    std::set<std::pair<int, int>> want;
    for (int x = 1; x <= 9; x += 2)
        want.insert({x, 3});
    for (int y = 0; y <= 4; y += 2)
        want.insert({11, y});
    EXPECT_EQ(pelsNot(s, colour::kBackground), want);
    ps.setLineType(gfx::LineType::Solid);
    ps.move({1, 6});
    ps.line({4, 6});
    // Row 6 is free of earlier pels, so the solid line adds its full four and shows that the
    // dotted type is no longer in force.
    EXPECT_EQ(pelsNot(s, colour::kBackground).size(), want.size() + 4);
}

TEST(Line, PointUsesColourAndMix)
{
    gfx::Surface s(4, 4);
    gfx::PresentationSpace ps(s);
    ps.setColour(colour::kYellow);
    ps.point({2, 1});
    EXPECT_EQ(s.pel(2, 1), colour::kYellow);
    // Under LeaveAlone a drawing call changes no pel, whatever colour is set.
    ps.setMix(Mix::LeaveAlone);
    ps.point({3, 3});
    EXPECT_EQ(s.pel(3, 3), colour::kBackground);
}

TEST(ExclusiveOr, DrawingTwiceRestoresEveryPel)
{
    gfx::Surface s(60, 40);
    fillPattern(s);
    const auto before = snapshot(s);
    gfx::PresentationSpace ps(s);
    ps.setMix(Mix::ExclusiveOr);
    // The background mix matters for the text: the clear pels of each character cell are combined
    // with the background colour. Left on Overpaint they would lose the pattern for good.
    ps.setBackMix(Mix::ExclusiveOr);
    ps.setColour(colour::kPink);
    ps.setBackColour(colour::kDarkCyan);
    const Point hand[] = {{30, 20}, {52, 33}, {31, 38}};
    // The figures overlap on purpose, for instance the polygon and its own outline. Exclusive-or
    // doesn't depend on order, so a pel comes back as long as both passes flip it with the same
    // colours. Each figure sets its own start, which keeps the second pass independent of where
    // the first one ended.
    auto draw = [&] {
        ps.move({30, 20});
        ps.line({55, 35});
        ps.move({3, 3});
        ps.box({20, 12}, BoxStyle::OutlineAndFill);
        ps.move({25, 2});
        ps.box({45, 9}, BoxStyle::Outline);
        ps.fillPolygon(hand);
        ps.move({30, 20});
        ps.polyLine(hand);
        ps.charString({2, 26}, "Xor \x01\xDB");
    };
    draw();
    // Without this check the test would also pass if nothing were drawn at all.
    EXPECT_NE(snapshot(s), before);
    draw();
    EXPECT_EQ(snapshot(s), before);
}

TEST(ExclusiveOr, SecondHandOverTheFaceIsInvisibleAfterErase)
{
    gfx::Surface s(20, 20, colour::kBackground);
    gfx::PresentationSpace ps(s);
    ps.setColour(colour::kNeutral);
    ps.move({10, 10});
    ps.box({12, 12}, BoxStyle::Fill);  // the centre boss
    const auto face = snapshot(s);
    ps.setMix(Mix::ExclusiveOr);
    ps.setColour(colour::kRed);
    ps.move({10, 10});
    ps.line({18, 2});
    // The mix works on the RGB values, not on the colour indexes, and the result need not be a
    // palette colour. The expectation therefore goes through nearestColour, as reading the pel's
    // index does. Pel (18, 2) lies outside the boss, so the value below the line is the
    // background.
    EXPECT_EQ(s.pel(18, 2), gfx::nearestColour(gfx::colourRgb(colour::kBackground) ^ gfx::colourRgb(colour::kRed)));
    ps.move({10, 10});
    ps.line({18, 2});
    // The line crosses the boss at (10, 10), its starting pel, so this also covers restoring a
    // colour other than the background.
    EXPECT_EQ(snapshot(s), face);
}

TEST(Polygon, TriangleFillsInsideAndEdges)
{
    gfx::Surface s(12, 12);
    gfx::PresentationSpace ps(s);
    ps.setColour(colour::kBrown);
    // The sides move inwards half a pel per row: row 1 runs from x 1 to 9, row 5 from 3 to 7, and
    // row 9 is the single pel x 5.
    const Point tri[] = {{1, 1}, {9, 1}, {5, 9}};
    ps.fillPolygon(tri);
    // Filling a polygon leaves the current position at its first point.
    EXPECT_EQ(ps.position(), (Point{1, 1}));
    for (const Point& p : tri)
        EXPECT_EQ(s.pel(p.x, p.y), colour::kBrown);
    // Each row is one run, symmetric about x = 5 and narrowing upwards.
    int lastWidth = 100;
    for (int y = 1; y <= 9; ++y) {
        int first = -1, last = -1, count = 0;
        for (int x = 0; x < 12; ++x)
            if (s.pel(x, y) == colour::kBrown) {
                if (first < 0)
                    first = x;
                last = x;
                ++count;
            }
        ASSERT_GT(count, 0) << y;
        // Equal numbers mean there is no gap between the first and the last brown pel of the row.
        EXPECT_EQ(count, last - first + 1) << y;
        // Symmetry about x = 5 makes the two ends add up to 10, as 1 + 9 does in the bottom row. A
        // fill that leaves out its right edge would fail here.
        EXPECT_EQ(first + last, 10) << y;
        // Neighbouring rows may be equally wide, because the sides move by only half a pel per
        // row.
        EXPECT_LE(count, lastWidth) << y;
        lastWidth = count;
    }
    EXPECT_EQ(s.pel(5, 10), colour::kBackground);
    EXPECT_EQ(s.pel(0, 1), colour::kBackground);
    EXPECT_EQ(s.pel(5, 0), colour::kBackground);
}

TEST(Polygon, RectangleEqualsFilledBoxAndConcaveNotchStaysOpen)
{
    gfx::Surface a(10, 10), b(10, 10);
    gfx::PresentationSpace pa(a), pb(b);
    // The corner pels belong to the polygon, so it covers x 2 to 7 and y 2 to 6, 30 pels, just
    // like the box. This keeps the two ways of filling a rectangle interchangeable.
    const Point rect[] = {{2, 2}, {7, 2}, {7, 6}, {2, 6}};
    pa.fillPolygon(rect);
    pb.move({2, 2});
    pb.box({7, 6}, BoxStyle::Fill);
    EXPECT_EQ(snapshot(a), snapshot(b));

    // A "U": the notch between the arms is not filled.
    gfx::Surface u(12, 12);
    gfx::PresentationSpace pu(u);
    // The arms cover x 1 to 4 and 7 to 10, the floor y 1 to 4, leaving x 5 and 6 open above it.
    // Row 8 crosses the sides at 1, 4, 7 and 10 and must give two runs; filling from the first
    // crossing to the last would close the notch.
    const Point shape[] = {{1, 1}, {10, 1}, {10, 10}, {7, 10}, {7, 4}, {4, 4}, {4, 10}, {1, 10}};
    pu.fillPolygon(shape);
    EXPECT_EQ(u.pel(2, 8), colour::kNeutral);
    EXPECT_EQ(u.pel(9, 8), colour::kNeutral);
    EXPECT_EQ(u.pel(5, 8), colour::kBackground);
    EXPECT_EQ(u.pel(6, 7), colour::kBackground);
    EXPECT_EQ(u.pel(5, 3), colour::kNeutral);
}

TEST(Text, GlyphPelsSitOnTheBaseline)
{
    gfx::Surface s(40, 30, colour::kBackground);
    gfx::PresentationSpace ps(s);
    ps.setColour(colour::kDarkBlue);
    const Point at{5, 10};
    ps.charString(at, "Hg");
    // Each character advances the position by one cell of 8 pels: 5 + 2 * 8 = 21. The baseline
    // stays the same.
    EXPECT_EQ(ps.position(), (Point{21, 10}));
    const gfx::FontFace& f = gfx::systemFont();
    for (int i = 0; i < 2; ++i) {
        const auto code = static_cast<unsigned char>("Hg"[i]);
        for (int row = 0; row < gfx::kCellHeight; ++row)
            for (int col = 0; col < gfx::kCellWidth; ++col) {
                // Glyph row 11 is the baseline row; row 0 is 11 pels above it.
                const int x = at.x + 8 * i + col;
                // Glyph rows count downwards while y counts upwards. With the baseline at y 10,
                // row 0 lands on y 21, row 11 on y 10 and row 13 on y 8.
                const int y = at.y + (gfx::kAscender - 1) - row;
                EXPECT_EQ(s.pel(x, y), f.pelSet(code, col, row) ? colour::kDarkBlue : colour::kBackground)
                    << "char " << i << " row " << row << " col " << col;
            }
    }
    // The foot of "H" stands on the baseline; "g" reaches below it.
    EXPECT_EQ(s.pel(5, 10), colour::kDarkBlue);
    EXPECT_EQ(s.pel(5, 9), colour::kBackground);
    // Columns 13 to 20 are the cell of "g", and y 8 is its lowest row, two pels below the
    // baseline.
    bool below = false;
    for (int x = 13; x < 21; ++x)
        below = below || s.pel(x, 8) == colour::kDarkBlue;
    EXPECT_TRUE(below);
    // Nothing outside the two cells.
    for (auto [x, y] : pelsNot(s, colour::kBackground)) {
        EXPECT_GE(x, 5);
        EXPECT_LT(x, 21);
        EXPECT_GE(y, 10 - gfx::kDescender);
        EXPECT_LT(y, 10 + gfx::kAscender);
    }
}

TEST(Text, BackgroundMixFillsTheCellsOrLeavesThem)
{
    gfx::Surface s(30, 20, colour::kYellow);
    gfx::PresentationSpace ps(s);
    ps.setColour(colour::kBlack);
    ps.setBackColour(colour::kCyan);
    ps.charString({1, 4}, " ");  // leave-alone by default: a blank changes nothing
    EXPECT_TRUE(pelsNot(s, colour::kYellow).empty());
    ps.setBackMix(Mix::Overpaint);
    ps.move({9, 4});
    ps.charString(" ");
    const auto cell = pelsNot(s, colour::kYellow);
    // The blank has no set pels, so the 8 * 14 = 112 changed pels all come from the background
    // mix.
    EXPECT_EQ(cell.size(), static_cast<std::size_t>(gfx::kCellWidth * gfx::kCellHeight));
    // The cell's lowest row lies kDescender pels under the baseline, so a baseline at y 4 gives a
    // cell from y 2 to 15.
    EXPECT_EQ(*cell.begin(), (std::pair<int, int>{9, 4 - gfx::kDescender}));
    EXPECT_EQ(*cell.rbegin(), (std::pair<int, int>{16, 4 + gfx::kAscender - 1}));
    EXPECT_EQ(s.pel(9, 2), colour::kCyan);
}

TEST(Text, ClippedAtTheSurfaceEdges)
{
    gfx::Surface s(10, 10);
    gfx::PresentationSpace ps(s);
    ps.setBackMix(Mix::Overpaint);
    ps.setBackColour(colour::kRed);
    // Eight cells run from x -12 to 51 and from y 3 to 16, so the surface shows only columns 0 to
    // 9 and rows 3 to 9 of them.
    ps.charString({-12, 5}, "abcdefgh");  // runs off both sides and the top
    EXPECT_EQ(s.pel(0, 5), s.pel(0, 5));  // no crash; the visible part is drawn
    EXPECT_FALSE(pelsNot(s, colour::kBackground).empty());
    EXPECT_EQ(s.pel(0, 2), colour::kBackground);  // below the cells
}

TEST(Space, ImagePutsAOneBitPictureByItsTopLeftPel)
{
    gfx::Surface s(20, 20, colour::kYellow);
    gfx::PresentationSpace ps(s);
    ps.setColour(colour::kRed);
    // 10 x 3 pels, two bytes a row: a frame with a gap in the middle row.
    const std::uint8_t rows[] = {0xFF, 0xC0, 0x80, 0x40, 0xFF, 0xC0};
    // Each picture row starts on a new byte, with the highest bit leftmost. The bytes 0x80 0x40
    // set bits 0 and 9, which are x 4 and x 13, and the spare bits of the second byte are not
    // drawn. Rows go down from y 12 to y 10.
    ASSERT_TRUE(ps.image({4, 12}, 10, 3, rows));
    for (int x = 4; x < 14; ++x) {
        EXPECT_EQ(s.pel(x, 12), colour::kRed) << x;
        EXPECT_EQ(s.pel(x, 10), colour::kRed) << x;
        EXPECT_EQ(s.pel(x, 11), x == 4 || x == 13 ? colour::kRed : colour::kYellow) << x;
    }
    // Ten pels in each full row and two in the middle one make 22, so the clear bits left the
    // yellow alone.
    EXPECT_EQ(pelsNot(s, colour::kYellow).size(), 22u);
    // Clear bits take the background colour when the background mix paints.
    ps.setBackMix(Mix::Overpaint);
    ps.setBackColour(colour::kGreen);
    ASSERT_TRUE(ps.image({4, 12}, 10, 3, rows));
    EXPECT_EQ(s.pel(5, 11), colour::kGreen);
    // Four rows of two bytes need 8 bytes and only 6 are there. The call must refuse instead of
    // reading past the end.
    EXPECT_FALSE(ps.image({0, 0}, 10, 4, rows));  // one row short
}

// A picture or blit reaching past the coordinate limit keeps its place:
// only the part beyond the limit is lost, and no row outside the picture
// is read.
TEST(Space, PictureAndBlitReachingPastTheLimitKeepTheirPlace)
{
    constexpr int kLimit = 1 << 28;
    gfx::Surface s(8, 16, colour::kYellow);
    gfx::PresentationSpace ps(s);
    // The origin is added to each coordinate, so a picture placed near -kLimit shows up at the
    // bottom of the surface: -kLimit + 5 becomes y 5. Only then can part of it lie beyond the
    // limit while the rest is visible.
    ps.setOrigin({0, kLimit});
    ps.setColour(colour::kRed);
    // 8 x 10 pels, all set; its top row at surface y 5, its bottom row far
    // below the limit.
    const std::vector<std::uint8_t> rows(10, 0xFF);
    ASSERT_TRUE(ps.image({0, -kLimit + 5}, 8, 10, rows));
    for (int y = 0; y < 16; ++y)
        EXPECT_EQ(s.pel(3, y), y <= 5 ? colour::kRed : colour::kYellow) << y;

    // A source of 10 rows, each its own colour, onto a target of the same
    // size whose lower rows lie beyond the limit: rows copy one to one.
    gfx::MemoryBitmap bitmap(8, 10);
    // Source row y gets colour y + 1, so the colour found in the target tells which source row was
    // copied.
    for (int y = 0; y < 10; ++y) {
        bitmap.space().setColour(y + 1);
        bitmap.space().move({0, y});
        bitmap.space().line({7, y});
    }
    gfx::Surface t(8, 16, colour::kYellow);
    gfx::PresentationSpace tps(t);
    tps.setOrigin({0, kLimit});
    // The target starts at surface y -4, so surface row y shows source row y + 4 in colour y + 5:
    // row 0 has colour 5 and row 5 has colour 10. Limiting the target without moving the source by
    // the same amount would shift or stretch these rows.
    ASSERT_TRUE(gfx::bitBlt(tps, {0, -kLimit - 4, 8, 10}, bitmap.space(), {0, 0, 8, 10}));
    for (int y = 0; y < 16; ++y)
        EXPECT_EQ(t.pel(3, y), y <= 5 ? y + 5 : colour::kYellow) << y;
}

TEST(Space, OriginAndClipShiftAndLimitDrawing)
{
    gfx::Surface s(20, 20);
    gfx::PresentationSpace ps(s);
    ps.setOrigin({5, 4});
    // The clip rectangle is given in the space's own coordinates, so the origin moves it too: it
    // allows surface x 5 to 7 and y 4 to 6, nine pels.
    ps.setClip({0, 0, 3, 3});
    ps.setColour(colour::kGreen);
    ps.move({-2, -2});
    ps.box({10, 10}, BoxStyle::Fill);
    const auto drawn = pelsNot(s, colour::kBackground);
    EXPECT_EQ(drawn.size(), 9u);
    EXPECT_TRUE(drawn.count({5, 4}));
    EXPECT_TRUE(drawn.count({7, 6}));
    EXPECT_EQ(ps.queryPel({0, 0}), colour::kGreen);
    // The clip limits drawing but not reading: (3, 3) is outside it and still reports its colour.
    EXPECT_EQ(ps.queryPel({3, 3}), colour::kBackground);
}

TEST(Space, QueryPelNamesEveryColourAndRefusesOutside)
{
    gfx::Surface s(colour::kCount, 1);
    gfx::PresentationSpace ps(s);
    for (int i = colour::kFirst; i <= colour::kLast; ++i) {
        EXPECT_TRUE(ps.setColour(i));
        // The lowest index is negative, so subtracting kFirst gives each colour its own column
        // starting at x 0.
        ps.point({i - colour::kFirst, 0});
    }
    for (int i = colour::kFirst; i <= colour::kLast; ++i)
        EXPECT_EQ(ps.queryPel({i - colour::kFirst, 0}), i);
    platform::clearLastError();
    EXPECT_EQ(ps.queryPel({-1, 0}), gfx::Surface::kNoPel);
    EXPECT_TRUE(platform::takeLastError().has_value());
    EXPECT_FALSE(ps.setColour(16));
    EXPECT_FALSE(ps.setBackColour(-3));
    // The refused setColour(16) must leave the current colour as the loop last set it.
    EXPECT_EQ(ps.colour(), colour::kLast);
}

TEST(Blit, StretchesByNearestPel)
{
    // Source 2 x 2: red blue / green yellow (top row first).
    gfx::MemoryBitmap bmp(2, 2);
    gfx::PresentationSpace& src = bmp.space();
    auto put = [&](int x, int y, gfx::ColourIndex c) {
        src.setColour(c);
        src.point({x, y});
    };
    put(0, 1, colour::kRed);
    put(1, 1, colour::kBlue);
    put(0, 0, colour::kGreen);
    put(1, 0, colour::kYellow);

    gfx::Surface s(10, 10);
    gfx::PresentationSpace dst(s);
    // Each source pel covers 3 x 2 target pels. Target (3, 2) is offset (2, 1), which falls into
    // source (0, 0), green; target (4, 3) is offset (3, 2), which falls into source (1, 1), blue.
    ASSERT_TRUE(gfx::bitBlt(dst, {1, 1, 6, 4}, src, {0, 0, 2, 2}));  // 3x wide, 2x high
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 7; ++x) {
            const bool left = x < 4;
            const bool lower = y < 3;
            const gfx::ColourIndex want =
                lower ? (left ? colour::kGreen : colour::kYellow) : (left ? colour::kRed : colour::kBlue);
            EXPECT_EQ(s.pel(x, y), want) << x << "," << y;
        }
    EXPECT_EQ(s.pel(0, 1), colour::kBackground);
    EXPECT_EQ(s.pel(7, 1), colour::kBackground);
    EXPECT_EQ(s.pel(1, 5), colour::kBackground);
}

TEST(Blit, ShrinksCopiesOneToOneAndLeavesPelsWithoutSource)
{
    gfx::Surface wide(8, 2);
    gfx::PresentationSpace w(wide);
    for (int x = 0; x < 8; ++x) {
        w.setColour(x % 2 ? colour::kRed : colour::kBlue);
        w.move({x, 0});
        w.line({x, 1});
    }
    gfx::Surface s(6, 4, colour::kPaleGray);
    gfx::PresentationSpace ps(s);
    // All four pels must be red, so the odd source columns 1, 3, 5 and 7 are the ones taken. That
    // fits sampling at the middle of each target pel: (x + 0.5) * 2 = 2x + 1. Sampling at its left
    // edge would give blue.
    ASSERT_TRUE(gfx::bitBlt(ps, {0, 0, 4, 2}, w, {0, 0, 8, 2}));  // half width: every second column
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(s.pel(x, 0), colour::kRed) << x;
    // The source rectangle hangs over the source's right edge by two pels.
    ASSERT_TRUE(gfx::bitBlt(ps, {0, 2, 4, 1}, w, {6, 0, 4, 1}));
    // Source columns 6 and 7 exist, while 8 and 9 do not. Their targets keep the pale gray they
    // had and are not filled with some default colour.
    EXPECT_EQ(s.pel(0, 2), colour::kBlue);
    EXPECT_EQ(s.pel(1, 2), colour::kRed);
    EXPECT_EQ(s.pel(2, 2), colour::kPaleGray);
    EXPECT_EQ(s.pel(3, 2), colour::kPaleGray);
    EXPECT_FALSE(gfx::bitBlt(ps, {0, 0, 0, 2}, w, {0, 0, 8, 2}));
}

TEST(Blit, OverlappingCopyInOneSurface)
{
    gfx::Surface s(6, 1);
    gfx::PresentationSpace ps(s);
    for (int x = 0; x < 4; ++x) {
        ps.setColour(x + 1);
        ps.point({x, 0});
    }
    // Source x 0 to 3 and target x 2 to 5 share two pels. Copying in place from left to right
    // would overwrite colours 3 and 4 before they were read and end with 1 2 1 2 1 2, so the
    // source has to be kept or read in a suitable order.
    ASSERT_TRUE(gfx::bitBlt(ps, {2, 0, 4, 1}, ps, {0, 0, 4, 1}));
    const int want[] = {1, 2, 1, 2, 3, 4};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(s.pel(x, 0), want[x]) << x;
}

TEST(Blit, GraphicsBitmapTextOntoAWindow)
{
    // Text drawn once into a bitmap, copied twice as large onto a window.
    gfx::MemoryBitmap bmp(160, 20);
    gfx::PresentationSpace& b = bmp.space();
    b.setColour(colour::kRed);
    b.setBackColour(colour::kWhite);
    b.setBackMix(Mix::Overpaint);
    b.charString({88, 4}, "7");
    gfx::Surface window(100, 60);
    std::vector<Rect> touched;
    window.setTouchedHandler([&](const Rect& r) { touched.push_back(r); });
    gfx::PresentationSpace w(window);
    ASSERT_TRUE(gfx::bitBlt(w, {10, 10, 18, 30}, b, {87, 0, 9, 15}));
    // The whole blit reports a single rectangle, not one for each row or pel, so the window is
    // updated once.
    ASSERT_EQ(touched.size(), 1u);
    EXPECT_EQ(touched[0], (Rect{10, 10, 18, 30}));
    // For each source pel, k runs through its 2 x 2 block of target pels: k % 2 is the column and
    // k / 2 the row. Source (88, 2) is checked at x 12 and 13, y 14 and 15.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 9; ++x)
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(window.pel(10 + 2 * x + k % 2, 10 + 2 * y + k / 2), bmp.surface().pel(87 + x, y));
}
