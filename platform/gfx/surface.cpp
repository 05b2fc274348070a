// The pel image of a window or memory bitmap, held as a QImage.
#include "platform/gfx/surface.h"

#include "platform/gfx/surface_qt.h"

#include <string>

#include "platform/core/error.h"

namespace platform::gfx {
namespace {

// Format_RGB32 expects 0xFF in the top byte, so it is added here and pelRgb masks it off again.
QRgb qtRgb(ColourIndex index) { return 0xFF000000u | colourRgb(index); }

}  // namespace

Surface::Surface(int width, int height, ColourIndex fill) : m_impl(std::make_unique<SurfaceImpl>())
{
    // A negative size becomes 0, which gives a null QImage of width and height 0.
    width = std::max(width, 0);
    height = std::max(height, 0);
    m_impl->image = QImage(width, height, QImage::Format_RGB32);
    m_impl->image.fill(qtRgb(fill));
}

// Defaulted here, where SurfaceImpl is a complete type, as deleting it through its unique_ptr
// requires.
Surface::~Surface() = default;
// Image and touched handler both live in SurfaceImpl, so they move together.
Surface::Surface(Surface&&) noexcept = default;
Surface& Surface::operator=(Surface&&) noexcept = default;

int Surface::width() const { return m_impl->image.width(); }
int Surface::height() const { return m_impl->image.height(); }

void Surface::resize(int width, int height, ColourIndex fill)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    QImage next(width, height, QImage::Format_RGB32);
    // A null image is normal when a side is 0; otherwise the allocation failed, and returning here
    // keeps the old pels.
    if (next.isNull() && width > 0 && height > 0) {
        setLastError("a surface of " + std::to_string(width) + " x " + std::to_string(height) + " pels cannot be made");
        return;
    }
    next.fill(qtRgb(fill));
    const QImage& old = m_impl->image;
    const int cx = std::min(width, old.width());
    const int cy = std::min(height, old.height());
    // Row y of the surface is row h - 1 - y of the image: copy bottom-aligned.
    for (int y = 0; y < cy; ++y) {
        // Growing from height 3 to 5 copies image row 2 to row 4 for y = 0, so the new rows appear
        // at the top.
        const auto* src = reinterpret_cast<const QRgb*>(old.constScanLine(old.height() - 1 - y));
        auto* dst = reinterpret_cast<QRgb*>(next.scanLine(height - 1 - y));
        std::copy(src, src + cx, dst);
    }
    m_impl->image = std::move(next);
    touch(bounds());
}

ColourIndex Surface::pel(int x, int y) const
{
    // Tested here as well because pelRgb returns 0 outside, which could pass for a real colour.
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return kNoPel;
    return nearestColour(pelRgb(x, y));
}

std::uint32_t Surface::pelRgb(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return 0;
    const auto* line = reinterpret_cast<const QRgb*>(m_impl->image.constScanLine(height() - 1 - y));
    return line[x] & 0xFFFFFFu;
}

void Surface::setPel(int x, int y, ColourIndex index)
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return;
    auto* line = reinterpret_cast<QRgb*>(m_impl->image.scanLine(height() - 1 - y));
    line[x] = qtRgb(index);
    touch({x, y, 1, 1});
}

void Surface::fillRect(const Rect& r, ColourIndex index)
{
    const Rect c = intersect(r, bounds());
    if (c.empty())
        return;
    const QRgb v = qtRgb(index);
    for (int y = c.y; y < c.top(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_impl->image.scanLine(height() - 1 - y));
        std::fill(line + c.x, line + c.right(), v);
    }
    // One report covers the whole fill, where setPel reports each pel.
    touch(c);
}

void Surface::setTouchedHandler(TouchedHandler handler) { m_impl->touched = std::move(handler); }

// Runs the handler synchronously, so callers write their pels first. An empty rectangle, as
// applyMask returns for Mix::LeaveAlone, reports nothing.
void Surface::touch(const Rect& r)
{
    const Rect c = intersect(r, bounds());
    if (c.empty() || !m_impl->touched)
        return;
    m_impl->touched(c);
}

}  // namespace platform::gfx
