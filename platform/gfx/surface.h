// The pel image behind a window or a memory bitmap: width x height pels in
// the layer's colours (colour.h), origin bottom-left. Presentation spaces
// draw into it; the window core shows it and is told which rectangle each
// drawing touched, so only that part of the screen is updated. The window
// core reaches the image itself through surface_qt.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/gfx/colour.h"
#include "platform/gfx/geometry.h"

namespace platform::gfx {

struct SurfaceImpl;

class Surface {
public:
    // Called after each drawing call with the rectangle of pels it changed
    // (already clipped to the surface, never empty).
    using TouchedHandler = std::function<void(const Rect&)>;

    // A surface of `width` x `height` pels (a negative size counts as 0),
    // every pel set to `fill`.
    explicit Surface(int width = 0, int height = 0, ColourIndex fill = colour::kBackground);
    ~Surface();
    Surface(Surface&&) noexcept;
    Surface& operator=(Surface&&) noexcept;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int width() const;
    int height() const;
    Rect bounds() const { return {0, 0, width(), height()}; }

    // Changes the size. Pels keep their bottom-left coordinates; new pels
    // get `fill`. Reports the whole surface as touched. A size whose pels
    // cannot be had leaves the surface as it was (error text).
    void resize(int width, int height, ColourIndex fill = colour::kBackground);

    // The colour index of pel (x, y), or nothing (kNoPel) outside.
    static constexpr int kNoPel = -255;
    ColourIndex pel(int x, int y) const;
    // The 0xRRGGBB value of pel (x, y); 0 outside.
    std::uint32_t pelRgb(int x, int y) const;

    // Sets one pel (ignored outside); used by drawing, reported as touched.
    void setPel(int x, int y, ColourIndex index);
    // Sets every pel of `r` (clipped) to `index`.
    void fillRect(const Rect& r, ColourIndex index);

    void setTouchedHandler(TouchedHandler handler);
    // Reports `r` (clipped; nothing when empty) to the touched handler.
    void touch(const Rect& r);

    // For the layer's own drawing code.
    SurfaceImpl& impl() { return *m_impl; }
    const SurfaceImpl& impl() const { return *m_impl; }

private:
    std::unique_ptr<SurfaceImpl> m_impl;
};

}  // namespace platform::gfx
