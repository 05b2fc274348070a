// The customiser's colour sample: the client size and the blinking
// cursor mark's place, in client pels (origin bottom left).
#pragma once

namespace customiser::sample {

inline constexpr int kClientWidth = 294;
inline constexpr int kClientHeight = 277;

// The cursor mark: a "_" with its baseline at (200, 114) in the mini-base
// miniature's input area.
inline constexpr int kCursorX = 200;
inline constexpr int kCursorY = 114;
inline constexpr char kCursorGlyph = '_';

}  // namespace customiser::sample
