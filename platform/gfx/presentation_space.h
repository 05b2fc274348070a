// Presentation spaces: the drawing state (position, colours, mixes, fonts,
// origin and clip) and the drawing calls that put pels into a Surface, at
// any time, not only while painting. Memory bitmaps are surfaces with a
// space of their own; bit-block transfer copies between spaces.
//
// All coordinates are pels from the bottom-left corner of the space (plus
// its origin); they are held within +-2^28. Corners are inclusive: a box
// from (1, 1) to (3, 2) covers 3 x 2 pels; a line covers both its end
// points. Nothing is antialiased.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "platform/gfx/colour.h"
#include "platform/gfx/font.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"

namespace platform::gfx {

// How drawn pels combine with those already there. LeaveAlone draws
// nothing (the usual background mix: text without its cell background).
// ExclusiveOr flips the bits of the pel's colour value by the drawing
// colour's; drawing the same thing twice restores every pel exactly.
enum class Mix { Overpaint, ExclusiveOr, LeaveAlone };

enum class BoxStyle { Outline, Fill, OutlineAndFill };

// Lines drawn whole, or dotted: every other pel along the line, starting
// with its lower (then left) end.
enum class LineType { Solid, Dotted };

// Logical font ids a program may create: 1..254; 0 is the system font.
constexpr int kSystemFontId = 0;
constexpr int kMaxLogicalFontId = 254;

class PresentationSpace {
public:
    // A space drawing into `target`, which must outlive it. Defaults:
    // colour neutral, background colour background, mix overpaint,
    // background mix leave-alone, position (0, 0), the system font, no
    // origin offset and no clip.
    explicit PresentationSpace(Surface& target);

    Surface& surface() { return *m_surface; }
    const Surface& surface() const { return *m_surface; }

    // Colours -2..15; an invalid index is refused (false, error text) and
    // the colour stays.
    bool setColour(ColourIndex index);
    ColourIndex colour() const { return m_colour; }
    bool setBackColour(ColourIndex index);
    ColourIndex backColour() const { return m_backColour; }
    void setMix(Mix mix) { m_mix = mix; }
    Mix mix() const { return m_mix; }
    void setBackMix(Mix mix) { m_backMix = mix; }
    Mix backMix() const { return m_backMix; }

    // Space coordinates (0, 0) fall on surface pel `origin`.
    void setOrigin(Point origin);
    Point origin() const { return m_origin; }
    // Drawing only changes pels inside `clip` (space coordinates); an empty
    // rectangle clears the clip.
    void setClip(const Rect& clip) { m_clip = clip; }
    Rect clip() const { return m_clip; }

    void setLineType(LineType type) { m_lineType = type; }
    LineType lineType() const { return m_lineType; }

    // The current position, where lines, boxes and text start.
    void move(Point to);
    Point position() const { return m_position; }

    // A line from the current position to `to`, both ends drawn; the
    // position moves to `to`.
    void line(Point to);
    // Lines through the points in turn, starting at the current position;
    // a corner shared by two lines is drawn once.
    void polyLine(std::span<const Point> points);
    // One pel in the current colour and mix.
    void point(Point at);
    // A box with corners at the current position and `corner` (both
    // inclusive): its outline, its inside and outline, or both. The
    // position stays.
    void box(Point corner, BoxStyle style);
    // The filled area bounded by the closed polygon through `points`
    // (alternate rule), its edges included; the position moves to the
    // first point.
    void fillPolygon(std::span<const Point> points);

    // Text in the selected font with its baseline at `at.y` and the left
    // edge of its first cell at `at.x`: glyph pels in the colour and mix,
    // the rest of each cell in the background colour and background mix.
    // The position moves to the end of the text.
    void charString(Point at, std::string_view text);
    void charString(std::string_view text) { charString(m_position, text); }
    // The width of `text` in pels.
    int textWidth(std::string_view text) const { return static_cast<int>(text.size()) * kCellWidth; }

    // A one-bit picture of width x height pels whose top-left pel is at
    // `topLeft`: `rows` holds the rows from the top, each (width + 7) / 8
    // bytes, bit 7 of a byte its leftmost pel. Set bits are drawn in the
    // colour and mix, clear bits in the background colour and background
    // mix. Refused (false, error text) when `rows` is too short.
    bool image(Point topLeft, int width, int height, std::span<const std::uint8_t> rows);

    // The colour index of the pel at `at`, or Surface::kNoPel (and an error
    // text) outside the surface.
    ColourIndex queryPel(Point at) const;

    // Logical fonts. Creates font `id` (1..254) named `name` from the face
    // the attributes ask for (by match number when given, else by face
    // name; an empty face name is the system font). An id in use is
    // replaced. Refused (false, error text) for a bad id or an unknown face.
    bool createLogicalFont(int id, std::string_view name, const FontAttributes& attributes);
    // Makes font `id` (or kSystemFontId) the one text is drawn in.
    bool selectFont(int id);
    // Removes font `id`; the system font becomes current if it was selected.
    bool deleteLogicalFont(int id);
    int selectedFont() const { return m_fontId; }
    // The name given to logical font `id` ("" for none).
    std::string logicalFontName(int id) const;
    // The metrics of the selected font's face.
    FontMetrics fontMetrics() const { return m_face->metrics(); }
    const FontFace& face() const { return *m_face; }

    // Space rectangle `r` as surface pels (origin applied, clipped to the
    // clip and to the surface).
    Rect toSurface(const Rect& r) const;

private:
    struct LogicalFont {
        std::string name;
        const FontFace* face = nullptr;
    };

    Surface* m_surface;
    ColourIndex m_colour = colour::kNeutral;
    ColourIndex m_backColour = colour::kBackground;
    Mix m_mix = Mix::Overpaint;
    Mix m_backMix = Mix::LeaveAlone;
    LineType m_lineType = LineType::Solid;
    Point m_origin;
    Rect m_clip;
    Point m_position;
    std::map<int, LogicalFont> m_fonts;
    int m_fontId = kSystemFontId;
    const FontFace* m_face;
};

// An off-screen bitmap of its own size with its own presentation space
// (the graphics bitmap of the clock, for instance).
class MemoryBitmap {
public:
    MemoryBitmap(int width, int height, ColourIndex fill = colour::kBackground);
    Surface& surface() { return m_surface; }
    PresentationSpace& space() { return m_space; }

private:
    Surface m_surface;
    PresentationSpace m_space;
};

// Bit-block transfer: copies rectangle `source` of space `from` onto
// rectangle `target` of space `to`, stretched or shrunk (nearest pel) when
// their sizes differ. Target pels whose source pel lies outside the source
// surface are left alone. The spaces may share a surface; overlapping
// rectangles copy as if through a separate buffer. Returns false (error
// text) for an empty rectangle.
bool bitBlt(PresentationSpace& to, const Rect& target, const PresentationSpace& from, const Rect& source);

}  // namespace platform::gfx
