// Handing a number to the desktop's telephone handler when no modem can be
// reached: a "tel:" address opened with "xdg-open", started without a
// shell and with the address as its one argument. Only numbers of digits,
// "," and "W" (what the number extraction keeps) are handed on.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/process.h"

namespace minibase {

inline constexpr std::string_view kTelOpener = "xdg-open";

// "tel:" and the number, or nothing for an empty number or one holding
// anything but digits, "," and "W".
std::optional<std::string> telAddress(std::string_view number);

// What starts the opener: the layer's program start; tests put a recorder
// in its place.
using ProgramStarter = std::function<platform::StartStatus(std::string_view, const std::vector<std::string>&)>;
ProgramStarter& telStarter();

// Starts the opener for the number's address; false when the number is
// refused or the opener could not be started (the layer's error text
// says why).
bool handOffNumber(std::string_view number);

}  // namespace minibase
