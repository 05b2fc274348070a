// The generated glyph table of the system font (written at build time by
// fontgen) as the font code sees it. Internal to the drawing layer.
#pragma once

#include <array>
#include <initializer_list>

#include "platform/gfx/font.h"

namespace platform::gfx::fontdata {

// Glyph of each code page 437 byte, top row first, bit 7 the leftmost pel.
extern const std::array<GlyphRows, 256> kSystemGlyphs;
// Whether the console font lacked the character, so a box was drawn.
extern const std::array<bool, 256> kSystemGlyphIsFallback;

}  // namespace platform::gfx::fontdata
