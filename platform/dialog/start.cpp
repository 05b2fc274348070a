// The start of the window system as programs call it: Qt and the window
// records first, then the control classes, which dialogs and the scroll
// bars of frames are made of.
#include "platform/dialog/controls.h"
#include "platform/win/widget_host.h"
#include "platform/win/window.h"

namespace platform {

bool initWindowSystem(int& argc, char** argv) { return startWindows(argc, argv) && registerControlClasses(); }

}  // namespace platform
