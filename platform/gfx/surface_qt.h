// The layer's internal view of a Surface as a QImage (Format_RGB32, top row
// first, as Qt stores it). Only platform/ code includes this header.
#pragma once

#include <QImage>

#include "platform/gfx/surface.h"

namespace platform::gfx {

struct SurfaceImpl {
    QImage image;
    Surface::TouchedHandler touched;
};

// The image of `s`. Row r of the image is y = height - 1 - r of the surface.
inline QImage& surfaceImage(Surface& s) { return s.impl().image; }
inline const QImage& surfaceImage(const Surface& s) { return s.impl().image; }

// The Qt rectangle (top-left origin) of surface rectangle `r`.
inline QRect toQtRect(const Surface& s, const Rect& r) { return QRect(r.x, s.height() - r.y - r.cy, r.cx, r.cy); }

}  // namespace platform::gfx
