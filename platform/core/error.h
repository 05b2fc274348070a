// The layer's error information: a failing call leaves a text that the
// program can fetch once (the error panel shows it).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Records the error of the call that is failing; replaces any earlier one.
void setLastError(std::string_view text);

// Returns the text left by the last failing call and clears it; nothing when
// no call has failed since the last fetch.
std::optional<std::string> takeLastError();

void clearLastError();

}  // namespace platform
