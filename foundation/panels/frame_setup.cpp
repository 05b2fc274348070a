// The system-menu items and the placement the program windows share.
#include "foundation/panels/frame_setup.h"

#include "foundation/panels/placement.h"
#include "platform/win/frame.h"
#include "platform/win/menu.h"
#include "platform/win/window.h"

namespace foundation {

// Adds the shared system-menu items and gives a fixed-size frame its place on the screen. The
// saved placement supplies the position and the icon position, while the size is always worked out
// from the client size, so a saved size has no effect here.
void addSavePositionItems(platform::Hwnd frame, int savePosition, int about)
{
    const platform::Hwnd menu = platform::systemMenu(frame);
    platform::MenuItem separator;
    separator.separator = true;
    platform::insertMenuItem(menu, separator);
    platform::MenuItem save;
    save.id = savePosition;
    save.text = kSavePositionItem;
    platform::insertMenuItem(menu, save);
    if (about) {
        platform::MenuItem item;
        item.id = about;
        item.text = kAboutItem;
        platform::insertMenuItem(menu, item);
    }
}

void placeFixedFrame(platform::Hwnd frame, const ProfileKey& key, std::uint32_t frameFlags, int clientWidth,
                     int clientHeight, bool minimised)
{
    // Must come before the shared placement is read on the next line, which takes its values from
    // there.
    restorePlacement(frame, key, true);
    const WindowPlacement place = sharedPlacement();
    // Turns the client rectangle into the frame rectangle around it; just its width and height are
    // used.
    const platform::Rect frameRect = platform::calcFrameRect(frameFlags, {0, 0, clientWidth, clientHeight}, false);
    const int cx = frameRect.width(), cy = frameRect.height();
    if (minimised) {
        platform::setRestorePosition(frame, {place.x, place.y, cx, cy});
        // Moves and sizes without the show flag, so this call does not ask for the frame to appear
        // at full size before it is minimised.
        platform::setWindowPos(frame, platform::kZTop, place.x, place.y, cx, cy,
                               platform::kSwpMove | platform::kSwpSize);
        // A coordinate of -1 means no icon position is stored; both must be set to be used.
        if (place.iconX != -1 && place.iconY != -1)
            platform::setIconPosition(frame, {place.iconX, place.iconY});
        // The zeros are ignored, as neither the move nor the size flag is given.
        platform::setWindowPos(frame, platform::kZTop, 0, 0, 0, 0, platform::kSwpMinimise | platform::kSwpShow);
    } else {
        platform::setWindowPos(frame, platform::kZTop, place.x, place.y, cx, cy,
                               platform::kSwpMove | platform::kSwpSize | platform::kSwpShow | platform::kSwpActivate |
                                   platform::kSwpZOrder);
    }
}

}  // namespace foundation
