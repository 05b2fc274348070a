// Gathering the statistics of a card file and its report lines.
#include "minibase/stats/card_statistics.h"

#include <cstdio>
#include <cstdlib>

#include "platform/os/file.h"

namespace minibase {

// Reads the card file again from disk, cuts it into records by the store's offsets, adds each card
// to the counts and totals per line, and formats these as report lines. leadingValue marks off the
// decimal number itself before strtod sees it, so forms that strtod would also take are kept out:
// "0x1F" reads as 0 and "inf" as no number.
double leadingValue(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i - from;
    };
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return 0;
    // An exponent counts only when digits follow it.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // Without digits after it the scan goes back to the "e": "7e" reads as 7, while "1e2x"
        // reads as 100.
        const std::size_t mark = i++;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            i = mark;
    }
    const std::string number(text.substr(start, i - start));
    return std::strtod(number.c_str(), nullptr);
}

void countCard(CardStatistics& statistics, const CardLines& lines)
{
    ++statistics.cards;
    for (int k = 0; k < kCardLines; ++k) {
        const std::string& line = lines[k];
        // Also true for an empty line.
        if (line.find_first_not_of(' ') == std::string::npos)
            continue;
        LineStatistics& s = statistics.lines[k];
        ++s.nonBlank;
        const double value = leadingValue(line);
        // A line holding "0" therefore counts as filled but not as numeric.
        if (value != 0) {
            s.total += value;
            ++s.numeric;
        }
    }
}

std::optional<CardStatistics> gatherStatistics(const CardStore& store)
{
    if (!store.loaded())
        return std::nullopt;
    std::string bytes;
    if (platform::readWholeFile(store.fileName(), bytes) != platform::FileStatus::Ok)
        return std::nullopt;
    CardStatistics statistics;
    for (int i = 0; i < store.cardCount(); ++i) {
        const std::size_t from = store.entry(i).offset;
        // For the last card this is the entry after it, whose offset has to mark the end of the
        // record.
        const std::size_t to = store.entry(i + 1).offset;
        // The last "|", CR and LF are not part of the lines.
        std::string_view record;
        // The file may be shorter than the offsets say. A start past its end would make substr
        // throw, and an end past it is cut back. An empty record still counts as a card.
        if (from < bytes.size() && to > from + 3)
            record = std::string_view(bytes).substr(from, std::min(to - 3, bytes.size()) - from);
        countCard(statistics, CardStore::distribute(record));
    }
    return statistics;
}

std::array<std::string, kReportLines> reportLines(const CardStatistics& statistics, const LineHeadings& headings)
{
    std::array<std::string, kReportLines> out;
    char line[160];
    std::snprintf(line, sizeof line, " Number of Records: %d %c%c", statistics.cards, '\r', '\n');
    out[0] = line;
    out[1] = " Field     Non-Blank    Numeric       Total\r\n";
    out[2] = " --------  ---------  ---------  ----------\r\n";
    for (int k = 0; k < kCardLines; ++k) {
        const LineStatistics& s = statistics.lines[k];
        // The total has five significant digits: 12.5 stays "12.5", 1234567 becomes "1.2346e+06".
        std::snprintf(line, sizeof line, " %8s  %9d  %9d  %10.5g %c%c", headings[k].c_str(), s.nonBlank, s.numeric,
                      s.total, '\r', '\n');
        out[3 + k] = line;
    }
    return out;
}

}  // namespace minibase
