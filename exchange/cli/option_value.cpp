// Reading an option's value.
#include "exchange/cli/option_value.h"

namespace exchange {

// Tries the exact name first, which takes the next argument and moves i onto it, then "--name=",
// then a short option with its value attached; without a match i and `into` stay untouched.
int optionValue(const std::vector<std::string>& args, std::size_t& i, std::string_view longName,
                std::string_view shortName, std::string& into)
{
    const std::string& a = args[i];
    if (a == longName || (!shortName.empty() && a == shortName)) {
        if (i + 1 >= args.size())
            return -1;
        into = args[++i];
        return 1;
    }
    if (a.size() > longName.size() && a.compare(0, longName.size(), longName) == 0 && a[longName.size()] == '=') {
        into = a.substr(longName.size() + 1);
        return 1;
    }
    // The value starts at index 2, so `shortName` has to be two characters: "-oFILE" gives "FILE".
    if (!shortName.empty() && a.size() > 2 && a.compare(0, shortName.size(), shortName) == 0) {
        into = a.substr(2);
        return 1;
    }
    return 0;
}

}  // namespace exchange
