// The suite's graphics font: loading the "KSTFont" face, the GraphicsFont
// description copied from its metrics, logical font 29 "PMAlarm" in the
// presentation spaces that draw graphics, and the graphics bitmap on which
// a GraphicSymbol is drawn once and copied onto windows.
#pragma once

#include <memory>
#include <string_view>

#include "platform/gfx/font.h"
#include "platform/gfx/presentation_space.h"
#include "platform/win/types.h"

namespace foundation {

inline constexpr std::string_view kGraphicsFacePrefix = "KSTFont";
inline constexpr int kGraphicsFontId = 29;
inline constexpr std::string_view kGraphicsFontName = "PMAlarm";
inline constexpr int kGraphicsBitmapWidth = 160;
inline constexpr int kGraphicsBitmapHeight = 20;
inline constexpr std::string_view kGraphicsFontMissing =
    "Please place KESTREL.DLL in a Library named in LIBPATH entry in CONFIG.SYS";

struct GraphicsFont {
    bool found = false;
    platform::gfx::FontAttributes attributes;
};

// The description found by the last loadGraphicsFont.
const GraphicsFont& graphicsFont();

// Loads the font (an ErrorPanel owned by `owner` when it cannot be) and
// copies the attributes of the first face whose name begins with
// "KSTFont". Returns whether such a face was found.
bool loadGraphicsFont(platform::Hwnd owner);

// Creates logical font 29 "PMAlarm" from the description in `ps` and
// selects it. False when no graphics face was found (the system font stays).
bool selectGraphicsFont(platform::gfx::PresentationSpace& ps);

// The presentation space of a window's drawing surface with the graphics
// font selected, as the program windows make it when they are created;
// nothing (after the ErrorPanel with `failure`, owned by the desktop) when
// the window has no surface.
std::unique_ptr<platform::gfx::PresentationSpace> windowSpace(platform::Hwnd hwnd, std::string_view failure);

// The 160 x 20 graphics bitmap with the graphics font selected, both mixes
// overpaint, and the 18 x 16 pels at its origin filled with colour
// `markerColour` (ColourSlot 43 for the clock). Made on first use.
platform::gfx::MemoryBitmap& graphicsBitmap();
void prepareGraphicsBitmap(int markerColour);

}  // namespace foundation
