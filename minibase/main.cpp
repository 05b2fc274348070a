// kscards: the card-file mini-base. Scans the command line ("/m" starts it
// as an icon, "/M:NAME" reads NAME.$$F), creates the window and runs the
// message loop until the window is closed.
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/cli/program_info.h"
#include "minibase/window/card_window.h"
#include "platform/core/error.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

int main(int argc, char** argv)
{
    if (const auto status = foundation::answerInfoOptions(argc, argv, "kscards"))
        return *status;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const minibase::StartOptions options = minibase::scanArguments(arguments);
    if (!platform::initWindowSystem(argc, argv)) {
        const auto error = platform::takeLastError();
        std::fprintf(stderr, "kscards: %s\n", error ? error->c_str() : "no display");
        return 1;
    }
    const minibase::CardWindow window = minibase::createCardWindow(options);
    if (!window.frame)
        return 1;
    platform::Message message;
    while (platform::getMessage(message))
        platform::dispatchMessage(message);
    if (platform::isWindow(window.frame))
        platform::destroyWindow(window.frame);
    return 0;
}
