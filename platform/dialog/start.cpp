// The start of the window system as programs call it: Qt and the window
// records first, then the control classes, which dialogs and the scroll
// bars of frames are made of; the sound server is connected in the
// background, so the first tone is as quick as any.
#include "platform/dialog/controls.h"
#include "platform/os/sound.h"
#include "platform/win/widget_host.h"
#include "platform/win/window.h"

namespace platform {

bool initWindowSystem(int& argc, char** argv)
{
    if (!startWindows(argc, argv) || !registerControlClasses())
        return false;
    prepareTones();
    return true;
}

}  // namespace platform
