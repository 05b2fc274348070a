// ksadder: the adding machine with its tally roll. Scans the command line
// ("/c" starts it as an icon), creates the window and runs the message
// loop until the window is closed.
#include <cstdio>
#include <string>
#include <vector>

#include "calculator/window/calc_window.h"
#include "foundation/cli/program_info.h"
#include "platform/core/error.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

int main(int argc, char** argv)
{
    if (const auto status = foundation::answerInfoOptions(argc, argv, "ksadder"))
        return *status;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const calculator::StartOptions options = calculator::scanArguments(arguments);
    if (!platform::initWindowSystem(argc, argv)) {
        const auto error = platform::takeLastError();
        std::fprintf(stderr, "ksadder: %s\n", error ? error->c_str() : "no display");
        return 1;
    }
    const calculator::CalcWindow window = calculator::createCalcWindow(options);
    if (!window.frame)
        return 1;
    platform::Message message;
    while (platform::getMessage(message))
        platform::dispatchMessage(message);
    if (platform::isWindow(window.frame))
        platform::destroyWindow(window.frame);
    return 0;
}
