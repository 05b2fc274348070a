// Window placements: RestorePlacement and SavePlacement of a frame under
// its profile key, through the shared placement record.
#pragma once

#include <string_view>

#include "foundation/settings/profile_keys.h"
#include "foundation/settings/settings.h"
#include "platform/win/types.h"

namespace foundation {

// The placement last restored or saved.
WindowPlacement& sharedPlacement();

// Sets iconX and iconY of the shared record to -1, reads `key` (with
// `defaultText`, at most 511 characters) and scans up to six values into
// the record; with `applyIcon` the icon position becomes the frame's
// minimised position. Returns whether a placement was saved (a text of
// more than 10 characters). The caller positions the frame.
bool restorePlacement(platform::Hwnd frame, const ProfileKey& key, std::string_view defaultText, bool applyIcon);
inline bool restorePlacement(platform::Hwnd frame, const ProfileKey& key, bool applyIcon)
{
    return restorePlacement(frame, key, key.defaultText, applyIcon);
}

// Writes the frame's restored place and size (its remembered one when
// `minimised`) and its icon position (the stored one while the frame has
// none) under `key`. A failed write shows the ErrorPanel.
bool savePlacement(platform::Hwnd frame, bool minimised, const ProfileKey& key);

}  // namespace foundation
