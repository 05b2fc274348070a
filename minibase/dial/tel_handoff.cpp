// The "tel:" hand-off to the desktop.
#include "minibase/dial/tel_handoff.h"

#include "platform/core/error.h"

namespace minibase {

// Turns a number into a "tel:" address and passes it to a replaceable starter. A refused number
// starts nothing and leaves its reason as the layer's last error.
std::optional<std::string> telAddress(std::string_view number)
{
    if (number.empty())
        return std::nullopt;
    for (char c : number)
        if (!((c >= '0' && c <= '9') || c == ',' || c == 'W'))
            return std::nullopt;
    return "tel:" + std::string(number);
}

ProgramStarter& telStarter()
{
    // One object, returned by reference: assigning to telStarter() changes what later
    // handOffNumber calls run.
    static ProgramStarter starter = [](std::string_view program, const std::vector<std::string>& arguments) {
        return platform::startProgram(program, arguments);
    };
    return starter;
}

bool handOffNumber(std::string_view number)
{
    const std::optional<std::string> address = telAddress(number);
    if (!address) {
        platform::setLastError("the number cannot be handed on: " + std::string(number));
        return false;
    }
    return telStarter()(kTelOpener, {*address}) == platform::StartStatus::Ok;
}

}  // namespace minibase
