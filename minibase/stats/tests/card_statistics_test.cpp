// The statistics of a card file, and the bytes of the statistics, box and
// list printouts.
#include "minibase/stats/card_print.h"
#include "minibase/stats/card_statistics.h"

#include <gtest/gtest.h>

#include "platform/testing/work_directory.h"

namespace minibase {
namespace {

// Checks the number reading, the statistics of a small file, and the bytes of the three printouts.
// card() makes padded card lines, stamp() a fixed time with a chosen page length, and linesOf()
// cuts a printout at its line ends so that lines can be counted and compared. Quiet drops what the
// store reports, which leaves the results to the return values and the file.
struct Quiet : CardReporter {
    void message(int) override {}
    void errorPanel(const std::string&) override {}
    void progress(std::string_view) override {}
    void waitPointer(bool) override {}
    void warningBeep() override {}
};

std::string header(std::string_view headings)
{
    std::string h(180, ' ');
    h.replace(0, headings.size(), headings);
    return h + "|\r\n";
}

CardLines card(std::initializer_list<std::string_view> texts)
{
    CardLines lines;
    lines.fill(std::string(kLineWidth, ' '));
    int i = 0;
    // At most eight texts fit, and one longer than kLineWidth would widen its line.
    for (std::string_view t : texts)
        lines[i++].replace(0, t.size(), t);
    return lines;
}

TEST(LeadingValueTest, StandardTextToNumberReading)
{
    struct Case {
        const char* text;
        double value;
    };
    // "12 apples" stops at the space, ".5" needs no digit before the point, and "-" has no digits
    // at all.
    for (const Case c :
         {Case{"10", 10}, Case{"2.5", 2.5}, Case{"abc", 0}, Case{"12 apples", 12}, Case{"  -3", -3}, Case{".5", 0.5},
          Case{"1e2x", 100}, Case{"7e", 7}, Case{"0x1F", 0}, Case{"inf", 0}, Case{"-", 0}, Case{"", 0}})
        EXPECT_DOUBLE_EQ(leadingValue(c.text), c.value) << c.text;
}

TEST(StatisticsTest, NumericAndBlankLinesOfAFile)
{
    platform::testing::WorkDirectory work("kscards-stats");
    work.write("STATS.$$F",
               header("Name    Amount  Note    ") + "a|10|0|||||\r\n" + "b|2.5|12 apples|||||\r\n" + "|abc||||||\r\n");
    Quiet quiet;
    CardStore store(quiet);
    store.setFileName("STATS.$$F");
    ASSERT_TRUE(store.readFile(1));
    const std::optional<CardStatistics> s = gatherStatistics(store);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->cards, 3);
    EXPECT_EQ(s->lines[0].nonBlank, 2);
    EXPECT_EQ(s->lines[0].numeric, 0);
    // The second fields are 10, 2.5 and "abc": three filled, two numeric, 12.5 in total.
    EXPECT_EQ(s->lines[1].nonBlank, 3);
    EXPECT_EQ(s->lines[1].numeric, 2);
    EXPECT_DOUBLE_EQ(s->lines[1].total, 12.5);
    // "0" fills the line but is no number; "12 apples" counts as 12.
    EXPECT_EQ(s->lines[2].nonBlank, 2);
    EXPECT_EQ(s->lines[2].numeric, 1);
    EXPECT_DOUBLE_EQ(s->lines[2].total, 12);
    EXPECT_EQ(s->lines[7].nonBlank, 0);

    const auto lines = reportLines(*s, store.headings());
    EXPECT_EQ(lines[0], " Number of Records: 3 \r\n");
    EXPECT_EQ(lines[4], " Amount            3          2        12.5 \r\n");
    EXPECT_EQ(lines[10], "                   0          0           0 \r\n");

    std::remove("STATS.$$F");
    // The store is still loaded, so this fails on reading the removed file: the statistics come
    // from disk, not from the store's memory.
    EXPECT_FALSE(gatherStatistics(store));
}

PrintStamp stamp(int pageLength)
{
    PrintStamp s;
    // Hour, minute, second and day have one digit each, so the header has to show its padding:
    // zeros in the time, a space before the day.
    s.when = {2026, 3, 7, 9, 5, 4, 0, 6};
    s.monthName = "March";
    s.pageLength = pageLength;
    return s;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    // Each piece keeps its CR LF, so the sizes compared below include those two bytes.
    for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
        out.push_back(text.substr(from, at + 2 - from));
    // Text after the last line end would otherwise be lost unseen. A form feed does not end in CR
    // LF, so callers split the pages before calling.
    EXPECT_EQ(from, text.size()) << "a line without its end";
    return out;
}

const LineHeadings kHeadings{"Name    ", "Phone   ", "Town    ", "        ",
                             "        ", "        ", "        ", "        "};

TEST(CardPrintTest, PageHeaderBox)
{
    const std::string h = cardPageHeader("PHONES.$$F", 43, stamp(60));
    const auto lines = linesOf(h);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "\xDA" + std::string(45, '\xC4') + "\xBF\r\n");
    EXPECT_EQ(lines[1], "\xB3 PHONES.$$F at 09:05:04 on  7 March 2026     \xB3\r\n");
    EXPECT_EQ(lines[2], "\xC0" + std::string(45, '\xC4') + "\xD9\r\n");
}

TEST(CardPrintTest, BoxFormatFramesEachCardAndBreaksThePageBeforeTheSixth)
{
    // The same card for each index, as only the paging matters here.
    const CardSource cards = [](int) { return card({"Smith", "0123"}); };
    const std::string text = boxFormatText("PHONES.$$F", kHeadings, 6, cards, stamp(60));
    const std::size_t feed = text.find('\x0C');
    ASSERT_NE(feed, std::string::npos);
    const auto first = linesOf(text.substr(0, feed));
    const auto second = linesOf(text.substr(feed + 1));
    // The header's three lines and five cards of ten: top frame, eight card lines, bottom frame.
    EXPECT_EQ(first.size(), 3u + 5 * 10);
    EXPECT_EQ(second.size(), 3u + 10);
    for (const auto& l : first)
        EXPECT_EQ(l.size(), 49u);
    EXPECT_EQ(first[3], "\xDA" + std::string(45, '\xC4') + "\xBF\r\n");
    EXPECT_EQ(first[4], "\xB3  Name     : Smith                           \xB3\r\n");
    EXPECT_EQ(first[5], "\xB3  Phone    : 0123                            \xB3\r\n");
    EXPECT_EQ(first[12], "\xC0" + std::string(45, '\xC4') + "\xD9\r\n");
    // The header is printed again at the top of the new page.
    EXPECT_EQ(second[0], first[0]);
}

TEST(CardPrintTest, BoxFormatShowsGlyphsInTheirDisplayForm)
{
    // Book is the glyph pair CE D9, printed as "Bk".
    const CardSource cards = [](int) { return card({"\xCE\xD9 read"}); };
    const auto lines = linesOf(boxFormatText("B.$$F", kHeadings, 1, cards, stamp(60)));
    // Two bytes become two characters, so the text after the glyph stays in its column.
    EXPECT_EQ(lines[4].substr(0, 21), "\xB3  Name     : Bk read");
}

TEST(CardPrintTest, ListFormatLayouts)
{
    // The first field differs between cards; the others are equal, which is enough to tell which
    // card a line belongs to.
    const CardSource cards = [](int i) { return card({i == 0 ? "Adams" : "Jones", "0171", "Bath", "x"}); };
    {
        SCOPED_TRACE("default layout: lines 1-4 side by side, a hyphen line under each card");
        const auto lines = linesOf(listFormatText("P.$$F", kHeadings, kDefaultLayout, 2, cards, stamp(60)));
        // Header, then heads and rule, then a field line and a hyphen line for each of two cards.
        ASSERT_EQ(lines.size(), 3u + 2 + 2 * 2);
        for (const auto& l : lines)
            EXPECT_EQ(l.size(), 128u);
        EXPECT_EQ(lines[3].substr(0, 72), "Name" + std::string(28, ' ') + "Phone" + std::string(27, ' ') + "Town    ");
        EXPECT_EQ(lines[4].substr(0, 30), std::string(30, '\xC4'));
        // Columns are 32 apart and fields 30 wide, which leaves this gap of two.
        EXPECT_EQ(lines[4].substr(30, 2), "  ");
        EXPECT_EQ(lines[5].substr(0, 37), "Adams" + std::string(27, ' ') + "0171 ");
        // The fourth column starts at 3 * 32.
        EXPECT_EQ(lines[5].substr(96, 1), "x");
        EXPECT_EQ(lines[6], std::string(30, '-') + "  " + std::string(30, '-') + "  " + std::string(30, '-') + "  " +
                                std::string(30, '-') + "\r\n");
    }
    {
        SCOPED_TRACE("rows 2 and 3 empty, no separator: one line a card");
        const auto lines = linesOf(listFormatText("P.$$F", kHeadings, "3999999999990 ", 2, cards, stamp(60)));
        ASSERT_EQ(lines.size(), 3u + 2 + 2);
        EXPECT_EQ(lines[5], "Bath" + std::string(122, ' ') + "\r\n");
        EXPECT_EQ(lines[6].substr(0, 4), "Bath");
    }
    {
        SCOPED_TRACE("two rows and a blank line; a short page starts again with its header");
        const std::string text = listFormatText("P.$$F", kHeadings, "1999299999991 ", 3, cards, stamp(11));
        const std::size_t feed = text.find('\x0C');
        ASSERT_NE(feed, std::string::npos);
        const auto first = linesOf(text.substr(0, feed));
        // Two cards fill the page of 11 exactly.
        ASSERT_EQ(first.size(), 3u + 2 + 3 * 2);
        EXPECT_EQ(first[5].substr(0, 6), "Adams ");
        EXPECT_EQ(first[6].substr(0, 5), "0171 ");
        EXPECT_EQ(first[7], std::string(126, ' ') + "\r\n");
        // The third card, with header, heads and rule printed again.
        EXPECT_EQ(linesOf(text.substr(feed + 1)).size(), 3u + 2 + 3);
    }
}

TEST(CardPrintTest, StatisticsPrintout)
{
    CardStatistics s;
    s.cards = 2;
    const auto report = reportLines(s, kHeadings);
    const auto lines = linesOf(statisticsPrintText("Mini-Base Statistics for File: P.$$F", report, stamp(60)));
    // Header box, blank line, eleven report lines, the blank line after the card count, then the
    // closing rule and a last blank line.
    ASSERT_EQ(lines.size(), 3u + 1 + 11 + 1 + 2);
    // 72 + 2 for the rule, two corners and CR LF.
    EXPECT_EQ(lines[0].size(), 78u);
    EXPECT_EQ(lines[3], "\r\n");
    EXPECT_EQ(lines[4], report[0]);
    EXPECT_EQ(lines[5], "\r\n");
    EXPECT_EQ(lines[6], report[1]);
    EXPECT_EQ(lines[15], report[10]);
    // The rule from under the column heads, used again to close the table.
    EXPECT_EQ(lines[16], report[2]);
    EXPECT_EQ(lines[17], "\r\n");
}

}  // namespace
}  // namespace minibase
