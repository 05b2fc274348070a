// The layer's internal view of the system font as a Qt font, for the Qt
// widgets of the layer (controls, pop-up menus). Only platform/ code
// includes this header.
#pragma once

class QFont;

namespace platform::gfx {

// The system font (8 x 14, code page 437) as a Qt font; Qt's default font
// when Qt refuses it.
const QFont& systemQtFont();

}  // namespace platform::gfx
