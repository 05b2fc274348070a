// ksadapt: the customiser. Answers --help and --version, ignores every
// other argument, creates the window and runs the message loop until the
// window is closed.
#include <cstdio>

#include "customiser/window/adapt_window.h"
#include "foundation/cli/program_info.h"
#include "platform/core/error.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

int main(int argc, char** argv)
{
    if (const auto status = foundation::answerInfoOptions(argc, argv, "ksadapt"))
        return *status;
    if (!platform::initWindowSystem(argc, argv)) {
        const auto error = platform::takeLastError();
        std::fprintf(stderr, "ksadapt: %s\n", error ? error->c_str() : "no display");
        return 1;
    }
    const customiser::AdaptWindow window = customiser::createAdaptWindow();
    if (!window.frame)
        return 1;
    platform::Message message;
    while (platform::getMessage(message))
        platform::dispatchMessage(message);
    if (platform::isWindow(window.frame))
        platform::destroyWindow(window.frame);
    return 0;
}
