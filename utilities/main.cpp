// kssundry: the utilities. Answers --help and --version, otherwise ignores
// its command line, creates the main window and runs the message loop
// until the program is quit; the archive viewers end with it.
#include <cstdio>

#include "foundation/cli/program_info.h"
#include "platform/core/error.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "utilities/window/utils_window.h"

int main(int argc, char** argv)
{
    if (const auto status = foundation::answerInfoOptions(argc, argv, "kssundry"))
        return *status;
    if (!platform::initWindowSystem(argc, argv)) {
        const auto error = platform::takeLastError();
        std::fprintf(stderr, "kssundry: %s\n", error ? error->c_str() : "no display");
        return 1;
    }
    const utilities::UtilsWindow window = utilities::createUtilsWindow();
    if (!window.frame)
        return 1;
    platform::Message message;
    while (platform::getMessage(message))
        platform::dispatchMessage(message);
    platform::resetWindows();
    return 0;
}
