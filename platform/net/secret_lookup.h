// The desktop's secret service: a password looked up by its attributes
// (any schema), or nothing when no service answers, none matches or the
// service takes longer than a few seconds (a locked keyring waiting for
// the user is given up on, never waited for).
#pragma once

#include <map>
#include <optional>
#include <string>

namespace platform {

std::optional<std::string> lookUpSecret(const std::map<std::string, std::string>& attributes, int timeoutMs = 5000);

}  // namespace platform
