// Inside the layer only: the places of the desktop icons that the suite's
// running programs hold, in one small record beside the profile
// (".kestrel-icons", one line "pid id x y" per icon, read and rewritten
// under its lock), so that a program minimising a window sees the icons of
// the others and takes a free place. Entries of programs that have ended
// are dropped as the record is read.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::icon_places {

// A desktop icon's bottom-left corner in desktop pels.
struct Place {
    int x = 0;
    int y = 0;
    friend bool operator==(const Place&, const Place&) = default;
};

// Under the record's lock: gives `choose` the places that other running
// programs hold, records the place it returns as this program's icon `id`
// and returns it. When the record cannot be read or written, `choose`
// sees no other program's icons and nothing is recorded.
Place claim(std::uint32_t id, const std::function<Place(const std::vector<Place>& others)>& choose);

// Records that icon `id` of this program now stands at `place`.
void hold(std::uint32_t id, Place place);

// Forgets icon `id` of this program (restored or destroyed).
void release(std::uint32_t id);

// The record's file: ".kestrel-icons" in the profile's folder.
std::string recordPath();

}  // namespace platform::icon_places
