// The tune designer's pictures (notes and rests by DurationCode, flat,
// sharp, treble and bass clefs) read from the "tunes/pictures.txt"
// resource into one-bit rows, each (width + 7) / 8 bytes, bit 7 leftmost.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace customiser {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rows;
};

// Parses the text form (see the resource's head); false with nothing
// changed when a picture is malformed.
bool parsePictures(std::string_view text, std::vector<std::pair<std::string, Picture>>& out);

// The picture named `name` of the program's resource, or null.
const Picture* tunePicture(std::string_view name);
// The picture of a DurationCode 0..15, or null.
const Picture* durationPicture(int code);

}  // namespace customiser
