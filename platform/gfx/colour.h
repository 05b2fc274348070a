// Colour indices of the layer: -2 white, -1 black, 0 background, 1..15 the
// standard 16-colour palette. Each index has one RGB value, held in one
// table (colour.cpp); every index has its own value, so a pel read back
// names the index it was drawn in.
#pragma once

#include <cstdint>

namespace platform::gfx {

using ColourIndex = int;

namespace colour {
constexpr ColourIndex kWhite = -2;
constexpr ColourIndex kBlack = -1;
constexpr ColourIndex kBackground = 0;
constexpr ColourIndex kBlue = 1;
constexpr ColourIndex kRed = 2;
constexpr ColourIndex kPink = 3;
constexpr ColourIndex kGreen = 4;
constexpr ColourIndex kCyan = 5;
constexpr ColourIndex kYellow = 6;
constexpr ColourIndex kNeutral = 7;
constexpr ColourIndex kDarkGray = 8;
constexpr ColourIndex kDarkBlue = 9;
constexpr ColourIndex kDarkRed = 10;
constexpr ColourIndex kDarkPink = 11;
constexpr ColourIndex kDarkGreen = 12;
constexpr ColourIndex kDarkCyan = 13;
constexpr ColourIndex kBrown = 14;
constexpr ColourIndex kPaleGray = 15;

constexpr ColourIndex kFirst = kWhite;
constexpr ColourIndex kLast = kPaleGray;
constexpr int kCount = kLast - kFirst + 1;  // 18
}  // namespace colour

// Whether `index` is one of -2..15.
constexpr bool validColour(int index) { return index >= colour::kFirst && index <= colour::kLast; }

// The 0xRRGGBB value of `index`; an invalid index gives the value of
// colour::kNeutral (the default foreground).
std::uint32_t colourRgb(ColourIndex index);

// The index whose RGB value is `rgb`, or the nearest one (squared distance)
// when no index has exactly that value (a pel changed by exclusive-or).
ColourIndex nearestColour(std::uint32_t rgb);

}  // namespace platform::gfx
