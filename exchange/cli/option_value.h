// The GNU form of an option that takes a value, shared by the command-line
// programs of the suite: "--name=VALUE" or "--name VALUE", and for a short
// option "-xVALUE" or "-x VALUE".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

// 1 when args[i] is the option (its value in `into`; i moves past a value
// given as the next argument), -1 when its value is missing, 0 when
// args[i] is another argument. `shortName` may be empty.
int optionValue(const std::vector<std::string>& args, std::size_t& i, std::string_view longName,
                std::string_view shortName, std::string& into);

}  // namespace exchange
