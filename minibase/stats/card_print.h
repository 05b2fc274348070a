// The printed forms of the mini-base, as the bytes written between the
// printer control strings: the statistics report, the box format (one
// framed card after another, 49-byte lines) and the list format (up to
// three rows of four fields per card, 128-byte lines), with their page
// headers and form feeds.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "minibase/cardfile/card_store.h"
#include "minibase/stats/card_statistics.h"
#include "platform/os/clock.h"

namespace minibase {

inline constexpr int kBoxHeaderWidth = 43;
inline constexpr int kListHeaderWidth = 122;
inline constexpr int kStatisticsHeaderWidth = 72;
inline constexpr int kListLineWidth = 126;
inline constexpr int kListColumnStep = 32;

// When and by whom a report is printed: the time, the month's name and
// the page length of its format.
struct PrintStamp {
    platform::DateTime when;
    std::string monthName;
    int pageLength = 60;
};

// The three lines of the page header box of width `w`: its middle line
// "%s at %02d:%02d:%02d on %2d %s %4d".
std::string cardPageHeader(std::string_view title, int w, const PrintStamp& stamp);

// The statistics printout: header with `title`, the report lines, and the
// rule once more.
std::string statisticsPrintText(std::string_view title, const std::array<std::string, kReportLines>& lines,
                                const PrintStamp& stamp);

// `count` cards, card i given by `cardAt(i)` (its lines as read).
using CardSource = std::function<CardLines(int)>;

std::string boxFormatText(std::string_view fileName, const LineHeadings& headings, int count, const CardSource& cardAt,
                          const PrintStamp& stamp);

// The list format by `layout` (14 characters: three rows of four line
// digits, "9" for an empty column, then the separator "0", "1" or "2").
std::string listFormatText(std::string_view fileName, const LineHeadings& headings, std::string_view layout, int count,
                           const CardSource& cardAt, const PrintStamp& stamp);

}  // namespace minibase
