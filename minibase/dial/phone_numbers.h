// The telephone numbers of a card: each of its lines read from the start,
// keeping digits, "," and "W", passing over blanks, brackets, hyphens and
// full stops, and ending at any other character. A line that kept
// something gives the next number (at most 8, in line order).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace minibase {

inline constexpr int kMaxDialNumbers = 8;

// The number of one line, or "" when it has none.
std::string lineNumber(std::string_view line);

// The numbers of a card's lines in line order.
std::vector<std::string> cardNumbers(const std::array<std::string, 8>& lines);

}  // namespace minibase
