// The statistics, box and list printouts of the mini-base.
#include "minibase/stats/card_print.h"

#include <cstdio>

#include "foundation/print/print_output.h"
#include "foundation/symbols/graphic_symbols.h"

namespace minibase {
namespace {

namespace box = foundation::box;
// Builds the printouts as byte strings. The box and list formats go card by card and count the
// lines on the page; when the room asked for the next card is not there, they add a form feed and
// begin again with the header. Fields are cut or padded to a fixed width before they are joined,
// which keeps frames and columns in line.
constexpr std::string_view kLineEnd = foundation::kLineEnd;

// The card line (0-7) a layout digit names, or -1 for an empty column.
int columnLine(std::string_view layout, int row, int column)
{
    const std::size_t at = static_cast<std::size_t>(row * 4 + column);
    if (at >= layout.size())
        return -1;
    const char c = layout[at];
    return c >= '1' && c <= '8' ? c - '1' : -1;
}

bool rowUsed(std::string_view layout, int row)
{
    for (int c = 0; c < 4; ++c)
        if (columnLine(layout, row, c) >= 0)
            return true;
    return false;
}

std::string fitted(std::string_view text, std::size_t width)
{
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

void put(std::string& line, int column, std::string_view text)
{
    // Replaces as many characters as the text has, so the line keeps its length. The fourth column
    // starts at 96 and its 30 characters end exactly at kListLineWidth.
    line.replace(static_cast<std::size_t>(kListColumnStep * column), text.size(), text);
}

}  // namespace

std::string cardPageHeader(std::string_view title, int w, const PrintStamp& stamp)
{
    // Two wider than `w`: 43 gives 45, and with the corners and CR LF a line of 49 bytes.
    const std::string rule(static_cast<std::size_t>(w) + 2, box::kHorizontal);
    // A long title is cut to fit this buffer, and fitted() then cuts the text to the box.
    char middle[200];
    std::snprintf(middle, sizeof middle, "%s at %02d:%02d:%02d on %2d %s %4d", std::string(title).c_str(),
                  stamp.when.hour, stamp.when.minute, stamp.when.second, stamp.when.day, stamp.monthName.c_str(),
                  stamp.when.year);
    std::string out;
    out += box::kTopLeft + rule + box::kTopRight + std::string(kLineEnd);
    out += box::kVertical + fitted(" " + std::string(middle), static_cast<std::size_t>(w) + 2) + box::kVertical +
           std::string(kLineEnd);
    out += box::kBottomLeft + rule + box::kBottomRight + std::string(kLineEnd);
    return out;
}

std::string statisticsPrintText(std::string_view title, const std::array<std::string, kReportLines>& lines,
                                const PrintStamp& stamp)
{
    std::string out = cardPageHeader(title, kStatisticsHeaderWidth, stamp);
    out += kLineEnd;
    for (int i = 0; i < kReportLines; ++i) {
        // The line end stays out of the display form (a CR would read as
        // the first glyph of a symbol).
        const std::string& line = lines[i];
        // A line shorter than the line end is taken whole as text, which keeps the subtraction
        // from wrapping round.
        const std::size_t text = line.size() >= kLineEnd.size() ? line.size() - kLineEnd.size() : line.size();
        out += foundation::toDisplayForm(std::string_view(line).substr(0, text));
        out += line.substr(text);
        if (i == 0)
            out += kLineEnd;
    }
    out += lines[2];
    out += kLineEnd;
    return out;
}

std::string boxFormatText(std::string_view fileName, const LineHeadings& headings, int count, const CardSource& cardAt,
                          const PrintStamp& stamp)
{
    std::string out;
    const std::string rule(45, box::kHorizontal);
    int lines = 0;
    for (int i = 0; i < count; ++i) {
        // A card takes 10 lines but 11 are asked for. On a page of 60, the header and five cards
        // make 53, and 53 + 11 is too many, so the sixth card starts a new page.
        if (lines + 11 > stamp.pageLength) {
            out += foundation::kFormFeed;
            lines = 0;
        }
        if (lines == 0) {
            out += cardPageHeader(fileName, kBoxHeaderWidth, stamp);
            lines = 3;
        }
        out += box::kTopLeft + rule + box::kTopRight + std::string(kLineEnd);
        const CardLines card = cardAt(i);
        for (int k = 0; k < kCardLines; ++k) {
            std::string line = box::kVertical + std::string("  ") + fitted(headings[k], kHeadingWidth) + " : " +
                               fitted(card[k], kLineWidth) + "  " + box::kVertical;
            // Works in place on the 46 bytes before the closing frame character, so the line keeps
            // its width.
            foundation::toDisplayForm(line.data(), 46);
            out += line + std::string(kLineEnd);
        }
        out += box::kBottomLeft + rule + box::kBottomRight + std::string(kLineEnd);
        lines += 10;
    }
    return out;
}

std::string listFormatText(std::string_view fileName, const LineHeadings& headings, std::string_view layout, int count,
                           const CardSource& cardAt, const PrintStamp& stamp)
{
    // "0" adds nothing after a card, "2" a line of hyphens, and other characters a blank line.
    const char separator = layout.size() > 12 ? layout[12] : '0';
    std::string out;
    int lines = 0;
    for (int i = 0; i < count; ++i) {
        // Room for three lines is asked for. On a page of 11, header and heads take 5 and two
        // three-line cards fill the rest; the third card meets 11 + 3 and moves on.
        if (lines + 3 > stamp.pageLength) {
            out += foundation::kFormFeed;
            lines = 0;
        }
        if (lines == 0) {
            out += cardPageHeader(fileName, kListHeaderWidth, stamp);
            lines = 3;
            std::string heads(kListLineWidth, ' ');
            std::string rule(kListLineWidth, ' ');
            for (int c = 0; c < 4; ++c) {
                // Headings come from the first layout row only; fields of the other rows are
                // printed under them without a heading of their own.
                const int k = columnLine(layout, 0, c);
                put(heads, c, k >= 0 ? fitted(headings[k], kHeadingWidth) : std::string(kHeadingWidth, ' '));
                if (k >= 0)
                    put(rule, c, std::string(kLineWidth, box::kHorizontal));
            }
            out += foundation::toDisplayForm(heads) + std::string(kLineEnd);
            out += rule + std::string(kLineEnd);
            lines += 2;
        }
        const CardLines card = cardAt(i);
        bool wrote = false;
        for (int row = 0; row < 3; ++row) {
            // An unused row takes no line on the page, so a card can be one line high.
            if (!rowUsed(layout, row))
                continue;
            std::string line(kListLineWidth, ' ');
            for (int c = 0; c < 4; ++c)
                if (const int k = columnLine(layout, row, c); k >= 0)
                    put(line, c, fitted(card[k], kLineWidth));
            out += foundation::toDisplayForm(line) + std::string(kLineEnd);
            ++lines;
            wrote = true;
        }
        // A layout without used rows gets no separators either.
        if (wrote && separator != '0') {
            std::string line(kListLineWidth, ' ');
            if (separator == '2')
                for (int c = 0; c < 4; ++c)
                    if (columnLine(layout, 0, c) >= 0)
                        put(line, c, std::string(kLineWidth, '-'));
            out += line + std::string(kLineEnd);
            ++lines;
        }
    }
    return out;
}

}  // namespace minibase
