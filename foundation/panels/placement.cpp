// RestorePlacement and SavePlacement.
#include "foundation/panels/placement.h"

#include <string>

#include "foundation/panels/message_panel.h"
#include "platform/win/frame.h"
#include "platform/win/window.h"

namespace foundation {

// Keeps one record for the whole process, which restoring fills from profile text and saving
// writes back to the profile. A save first restores, then overlays the live values it can obtain,
// so it also replaces whatever an earlier restore left in the record.
WindowPlacement& sharedPlacement()
{
    static WindowPlacement placement;
    return placement;
}

bool restorePlacement(platform::Hwnd frame, const ProfileKey& key, std::string_view defaultText, bool applyIcon)
{
    WindowPlacement& p = sharedPlacement();
    p.iconX = -1;
    p.iconY = -1;
    std::string text = readProfileText(key, defaultText, 512);
    bool saved = text.size() > kPlacementShortLength;
    scanPlacement(text, p);
    if (applyIcon && frame)
        platform::setIconPosition(frame, platform::Point{p.iconX, p.iconY});
    return saved;
}

bool savePlacement(platform::Hwnd frame, bool minimised, const ProfileKey& key)
{
    // Reloading first means that a missing window position, or an icon x of -1, below leaves the
    // stored numbers to be written again. Passing false keeps this reload from moving the frame's
    // icon.
    restorePlacement(frame, key, "1 2", false);
    WindowPlacement& p = sharedPlacement();
    std::optional<platform::WindowPos> pos = minimised ? platform::restorePosition(frame) : platform::windowPos(frame);
    if (pos) {
        p.x = pos->x;
        p.y = pos->y;
        p.cx = pos->cx;
        p.cy = pos->cy;
    }
    platform::Point icon = platform::iconPosition(frame);
    if (icon.x != -1) {
        p.iconX = icon.x;
        p.iconY = icon.y;
    }
    if (writeProfileText(key, formatPlacement(p)))
        return true;
    errorPanel(platform::kNoWindow, "WinWriteProfileString - " + std::string(key.name));
    return false;
}

}  // namespace foundation
