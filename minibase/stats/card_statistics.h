// The statistics of a card file: for each of the 8 lines how many cards
// fill it, how many hold a number and what the numbers add up to, and the
// eleven report lines the statistics window and printout show.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "minibase/cardfile/card_store.h"

namespace minibase {

struct LineStatistics {
    int nonBlank = 0;
    int numeric = 0;
    double total = 0;
};

struct CardStatistics {
    int cards = 0;
    std::array<LineStatistics, kCardLines> lines{};
};

inline constexpr int kReportLines = 11;
inline constexpr int kStatisticsTitleId = 353;  // "Mini-Base Statistics for File: "

// The standard text-to-number reading of a line: a leading decimal number
// (after blanks, with a sign, a fraction and an exponent); 0 when the text
// does not begin with one.
double leadingValue(std::string_view text);

// Adds the eight lines of one card to the counts and totals.
void countCard(CardStatistics& statistics, const CardLines& lines);

// Reads every card of the loaded file in file order, its lines split as
// they are stored (escapes not turned back). Nothing when the file cannot
// be read.
std::optional<CardStatistics> gatherStatistics(const CardStore& store);

// Report lines 0-10, each ending in CR LF: the card count, the column
// heads, the rule and one line per card line with its heading.
std::array<std::string, kReportLines> reportLines(const CardStatistics& statistics, const LineHeadings& headings);

}  // namespace minibase
