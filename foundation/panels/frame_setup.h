// What the suite's program windows do alike when their frame is made: the
// "~Save Position" and "~About" items added to the system menu after a
// separator, and a frame around a fixed-size client placed from its saved
// placement, shown or as an icon at the saved icon position.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/settings/profile_keys.h"
#include "platform/win/types.h"

namespace foundation {

inline constexpr std::string_view kSavePositionItem = "~Save Position";
inline constexpr std::string_view kAboutItem = "~About";

// A separator, "~Save Position" (command `savePosition`) and, when
// `about` is not 0, "~About", at the end of the frame's system menu.
void addSavePositionItems(platform::Hwnd frame, int savePosition, int about);

// Restores the placement under `key` (icon position included) and places
// the frame, sized around a client of `clientWidth` x `clientHeight`:
// shown, active and on top, or minimised.
void placeFixedFrame(platform::Hwnd frame, const ProfileKey& key, std::uint32_t frameFlags, int clientWidth,
                     int clientHeight, bool minimised);

}  // namespace foundation
