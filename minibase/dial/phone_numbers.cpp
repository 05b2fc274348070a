// Picking the telephone numbers out of a card.
#include "minibase/dial/phone_numbers.h"

namespace minibase {

// "Tel 555" gives "" because the T ends the scan at once; "(555) 12-34 w9" gives "5551234", since
// a lowercase w also ends it.
std::string lineNumber(std::string_view line)
{
    std::string number;
    for (char c : line.substr(0, 30)) {
        if ((c >= '0' && c <= '9') || c == ',' || c == 'W')
            number += c;
        else if (c == ' ' || c == '(' || c == ')' || c == '-' || c == '.')
            continue;
        else
            break;
    }
    return number;
}

std::vector<std::string> cardNumbers(const std::array<std::string, 8>& lines)
{
    std::vector<std::string> numbers;
    for (const std::string& line : lines) {
        std::string n = lineNumber(line);
        // A line without a number leaves no gap, so a position in the result is not the card's
        // line index.
        if (!n.empty() && static_cast<int>(numbers.size()) < kMaxDialNumbers)
            numbers.push_back(std::move(n));
    }
    return numbers;
}

}  // namespace minibase
