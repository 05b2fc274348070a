// The launcher.
#include "foundation/panels/launcher.h"

#include <string>
#include <vector>

#include "foundation/panels/message_panel.h"
#include "platform/core/strings.h"
#include "platform/os/process.h"

namespace foundation {

// Splits the argument into words at blanks, starts the program's EXE with them and reports a
// failure in an error panel owned by the desktop.
bool launch(std::string_view name, std::string_view argument)
{
    std::string file = std::string(name) + ".EXE";
    std::vector<std::string> words;
    std::size_t p = 0;
    while (p < argument.size()) {
        // Runs of blanks count as one separator: " /c  :A " gives "/c" and ":A". Blanks at the end
        // find no further word and stop the loop.
        std::size_t start = argument.find_first_not_of(' ', p);
        if (start == std::string_view::npos)
            break;
        std::size_t end = argument.find(' ', start);
        if (end == std::string_view::npos)
            end = argument.size();
        words.emplace_back(argument.substr(start, end - start));
        p = end;
    }
    if (platform::startProgram(file, words) == platform::StartStatus::Ok)
        return true;
    std::string text = platform::loadString(kMsgProgramNotFound, kPieceLimitMain).value_or("") + file;
    errorPanel(platform::kDesktop, text);
    return false;
}

}  // namespace foundation
