// The one table of RGB values of the layer's colour indices.
#include "platform/gfx/colour.h"

#include <array>

namespace platform::gfx {
namespace {

// Indexed by colour + 2. Background and neutral are the default window and
// text colours, white and black to the eye; they differ from white (-2) and
// black (-1) in the lowest bit so that every pel still names its index.
constexpr std::array<std::uint32_t, colour::kCount> kRgb = {
    0xFFFFFF,  // -2 white
    0x000000,  // -1 black
    0xFEFEFE,  //  0 background
    0x0000FF,  //  1 blue
    0xFF0000,  //  2 red
    0xFF00FF,  //  3 pink
    0x00FF00,  //  4 green
    0x00FFFF,  //  5 cyan
    0xFFFF00,  //  6 yellow
    0x010101,  //  7 neutral
    0x808080,  //  8 dark grey
    0x000080,  //  9 dark blue
    0x800000,  // 10 dark red
    0x800080,  // 11 dark pink
    0x008000,  // 12 dark green
    0x008080,  // 13 dark cyan
    0x808000,  // 14 brown
    0xCCCCCC,  // 15 pale grey
};

}  // namespace

std::uint32_t colourRgb(ColourIndex index)
{
    if (!validColour(index))
        index = colour::kNeutral;
    return kRgb[static_cast<std::size_t>(index - colour::kFirst)];
}

ColourIndex nearestColour(std::uint32_t rgb)
{
    rgb &= 0xFFFFFF;
    ColourIndex best = colour::kFirst;
    long bestDistance = -1;
    for (ColourIndex i = colour::kFirst; i <= colour::kLast; ++i) {
        const std::uint32_t c = colourRgb(i);
        if (c == rgb)
            return i;
        const long dr = static_cast<long>((c >> 16) & 0xFF) - static_cast<long>((rgb >> 16) & 0xFF);
        const long dg = static_cast<long>((c >> 8) & 0xFF) - static_cast<long>((rgb >> 8) & 0xFF);
        const long db = static_cast<long>(c & 0xFF) - static_cast<long>(rgb & 0xFF);
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

}  // namespace platform::gfx
