// The graphics font and the graphics bitmap.
#include "foundation/graphics/graphics_font.h"

#include <vector>

#include "foundation/panels/message_panel.h"
#include "platform/win/window.h"

namespace foundation {
namespace {

// Keeps one font description and one bitmap for the whole process, both made on first use and
// shared by all callers. Loading fills the description, selecting turns it into a logical font in
// a given presentation space, and the window and bitmap helpers build on these. Preparing the
// bitmap does not load the font, so a load must have succeeded earlier for the graphics font to be
// selected there.
GraphicsFont& font()
{
    static GraphicsFont f;
    return f;
}

std::unique_ptr<platform::gfx::MemoryBitmap>& bitmap()
{
    static std::unique_ptr<platform::gfx::MemoryBitmap> b;
    return b;
}

}  // namespace

const GraphicsFont& graphicsFont() { return font(); }

bool loadGraphicsFont(platform::Hwnd owner)
{
    // A failed load is reported but does not end the function; a matching face that the query
    // still finds counts as success.
    if (!platform::gfx::loadGraphicsFont())
        errorPanel(owner, kGraphicsFontMissing);
    std::vector<platform::gfx::FontMetrics> faces = platform::gfx::queryFonts(kGraphicsFacePrefix);
    // Cleared before the search, so a reload that finds nothing cannot leave an earlier success
    // standing.
    font().found = false;
    for (const platform::gfx::FontMetrics& m : faces) {
        if (m.faceName.compare(0, kGraphicsFacePrefix.size(), kGraphicsFacePrefix) == 0) {
            font().attributes = platform::gfx::FontAttributes::fromMetrics(m);
            font().found = true;
            break;
        }
    }
    return font().found;
}

bool selectGraphicsFont(platform::gfx::PresentationSpace& ps)
{
    if (!font().found)
        return false;
    if (!ps.createLogicalFont(kGraphicsFontId, kGraphicsFontName, font().attributes))
        return false;
    return ps.selectFont(kGraphicsFontId);
}

std::unique_ptr<platform::gfx::PresentationSpace> windowSpace(platform::Hwnd hwnd, std::string_view failure)
{
    platform::gfx::Surface* surface = platform::windowSurface(hwnd);
    if (!surface) {
        errorPanel(platform::kDesktop, failure);
        return nullptr;
    }
    auto ps = std::make_unique<platform::gfx::PresentationSpace>(*surface);
    // The result of the selection is ignored: without the font the caller still gets a usable
    // space.
    if (loadGraphicsFont(hwnd))
        selectGraphicsFont(*ps);
    return ps;
}

platform::gfx::MemoryBitmap& graphicsBitmap()
{
    if (!bitmap())
        bitmap() = std::make_unique<platform::gfx::MemoryBitmap>(kGraphicsBitmapWidth, kGraphicsBitmapHeight);
    return *bitmap();
}

void prepareGraphicsBitmap(int markerColour)
{
    platform::gfx::PresentationSpace& ps = graphicsBitmap().space();
    selectGraphicsFont(ps);
    ps.setMix(platform::gfx::Mix::Overpaint);
    ps.setBackMix(platform::gfx::Mix::Overpaint);
    ps.setColour(static_cast<platform::gfx::ColourIndex>(markerColour));
    ps.move(platform::gfx::Point{0, 0});
    // The box runs from the current position 0,0 to 17,15 with both corners included, hence 18 x
    // 16 pels.
    ps.box(platform::gfx::Point{17, 15}, platform::gfx::BoxStyle::Fill);
}

}  // namespace foundation
