// ksledger: the mini-spreadsheet. Scans the command line ("/s" starts it
// as an icon, "/S:NAME" loads NAME.$$S), creates the window and runs the
// message loop until the window is closed.
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/cli/program_info.h"
#include "minispread/window/sheet_window.h"
#include "platform/core/error.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

int main(int argc, char** argv)
{
    if (const auto status = foundation::answerInfoOptions(argc, argv, "ksledger"))
        return *status;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const minispread::StartOptions options = minispread::scanArguments(arguments);
    if (!platform::initWindowSystem(argc, argv)) {
        const auto error = platform::takeLastError();
        std::fprintf(stderr, "ksledger: %s\n", error ? error->c_str() : "no display");
        return 1;
    }
    const minispread::SheetWindow window = minispread::createSheetWindow(options);
    if (!window.frame)
        return 1;
    platform::Message message;
    while (platform::getMessage(message))
        platform::dispatchMessage(message);
    if (platform::isWindow(window.frame))
        platform::destroyWindow(window.frame);
    return 0;
}
