// The diary report: day blocks, borders, the date column, segments, marks,
// page breaks and the days stepped across month and year ends.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/settings/program_settings.h"
#include "organiser/diaryprint/diary_print.h"
#include "platform/core/strings.h"
#include "platform/testing/work_directory.h"

namespace organiser {
namespace {

using platform::testing::WorkDirectory;

// Builds diary files out of fixed-size records, prints them to the spool and checks the resulting
// bytes. A test joins the strings from record(); print() writes them as the diary file, indexes
// it, runs writeDiaryReport and returns the spool file; lines() splits that where single rows are
// compared. Quiet answers Ok to whatever the store reports, so no test waits for a person.
struct Quiet : DiaryReporter {
    Answer message(int, MessageButtons) override { return Answer::Ok; }
};

std::string record(const char* date, const char* fields, std::string_view description, char completion = ' ',
                   char mark = ' ')
{
    DiaryRecord r;
    std::memcpy(r.bytes, date, 8);
    DiaryLine line;
    std::memcpy(line.text, fields, std::strlen(fields));
    line.setDescription(description);
    line.text[line_pos::kCompletion] = completion;
    line.text[line_pos::kDayMark] = mark;
    // Comes last: the bytes returned are the record's, so the completion and the mark have to be
    // in the line before it is handed over.
    r.setLine(line);
    return std::string(r.bytes, DiaryRecord::kSize);
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        // Text without a final line end still counts as a line; the position then passes the end
        // and the loop stops.
        if (end == std::string::npos)
            end = text.size();
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

class DiaryPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Program settings are shared by the whole process, so they are set before each test; the
        // month names come from strings 740 to 751.
        foundation::programSettings().national.timeSeparator = ":";
        for (int m = 0; m < 12; ++m)
            foundation::programSettings().monthNames[m] = platform::loadString(740 + m).value_or("");
    }
    std::string print(const std::string& file, int d, int m, int y, int days, int pageLength = 60)
    {
        work.write("KESTREL.$D$", file);
        // Has to follow the write, since the index is built for that file; likewise the spool is
        // read after end().
        store.buildIndex();
        foundation::PrintSettings settings;
        settings.linesWide = pageLength;
        foundation::Report report;
        EXPECT_TRUE(report.begin(foundation::PrintDestination::Spool, foundation::ReportWidth::Wide, settings));
        writeDiaryReport(report, store, d, m, y, days, {2026, 12, 24, 8, 0, 0, 0, 4});
        report.end();
        return work.read("KSTSPOOL.$$$");
    }
    // Members are built in this order and destroyed in reverse: the store is given the reporter,
    // which must exist first, and the work directory outlasts both.
    WorkDirectory work{"kestrel-diary-print"};
    Quiet reporter;
    DiaryStore store{reporter};
};

// Spelled out apart from border(), so a change of columns there fails here: 1 + 29 + 1 + 91 + 1 =
// 123.
const std::string kTop = "\xDA" + std::string(29, '\xC4') + "\xC2" + std::string(91, '\xC4') + "\xBF";
const std::string kBetween = "\xC3" + std::string(29, '\xC4') + "\xC5" + std::string(91, '\xC4') + "\xB4";
const std::string kBottom = "\xC0" + std::string(29, '\xC4') + "\xC1" + std::string(91, '\xC4') + "\xD9";

TEST_F(DiaryPrintTest, SevenDaysWithOnlyTheThirdFilled)
{
    const std::string out =
        print(record("26/12/26", "09:30  10:00  10 3", "Boxing day walk", 'C', 'N'), 24, 12, 2026, 7);
    const std::vector<std::string> l = lines(out);
    ASSERT_EQ(l.size(), 6u);  // header box, top border, one entry, bottom border
    EXPECT_EQ(l[1].find("DIARY: KESTREL.$D$ - Printed at 08:00:00 on 24 December 2026"), 2u);
    EXPECT_EQ(l[3], kTop);
    ASSERT_EQ(l[4].size(), 123u);
    // The bar, a blank, 25 characters of date and three blanks fill columns 0-29.
    EXPECT_EQ(l[4].substr(0, 30), "\xB3 26 December 2026 Saturday   ");
    EXPECT_EQ(l[4].substr(30, 21), "\xB3 09:30  10:00  10 3 ");
    EXPECT_EQ(l[4].substr(51, 16), "Boxing day walk ");
    EXPECT_EQ(l[4].substr(110), "  Done NHol \xB3");
    EXPECT_EQ(l[5], kBottom);
    EXPECT_EQ(out.find('\x0C'), std::string::npos);
    // The shown date is loaded again.
    EXPECT_EQ(store.page().day, 24);
    EXPECT_EQ(store.page().loadedCount, 0);
}

TEST_F(DiaryPrintTest, HolidayOnlyLineAndLongDescription)
{
    const std::string file = record("26/03/01", "", "", ' ', 'H') + record("26/03/01", "08:00", std::string(150, 'q'));
    const std::vector<std::string> l = lines(print(file, 1, 3, 2026, 1));
    // Header box 3, top border 1, holiday row 1, the 150 characters in 3 rows of 60, 60 and 30,
    // bottom border 1: nine lines.
    ASSERT_EQ(l.size(), 3u + 1 + 1 + 3 + 1);
    EXPECT_EQ(l[4].substr(51, 60), std::string(60, ' '));
    EXPECT_EQ(l[4].substr(117, 4), "PHol");
    EXPECT_EQ(l[5].substr(2, 28), std::string(28, ' '));  // the date on the day's first line only
    EXPECT_EQ(l[5].substr(32, 5), "08:00");
    EXPECT_EQ(l[6].substr(32, 19), std::string(19, ' '));
    EXPECT_EQ(l[6].substr(51, 60), std::string(60, 'q'));
    EXPECT_EQ(l[7].substr(51, 60), std::string(30, 'q') + std::string(30, ' '));
}

TEST_F(DiaryPrintTest, TwentyEightDaysAcrossTheLeapDay)
{
    std::string file;
    for (const char* date : {"28/02/15", "28/02/29", "28/03/13", "28/03/14"})
        file += record(date, "", std::string("on ") + date);
    const std::string out = print(file, 15, 2, 2028, 28);
    EXPECT_NE(out.find("on 28/02/15"), std::string::npos);
    EXPECT_NE(out.find("29 February 2028 Tuesday"), std::string::npos);
    // 15 to 29 February are 15 days, so the remaining 13 of the 28 end on 13 March.
    EXPECT_NE(out.find("on 28/03/13"), std::string::npos);
    EXPECT_EQ(out.find("on 28/03/14"), std::string::npos);  // the 29th day
    std::size_t between = 0;
    for (std::size_t at = out.find(kBetween); at != std::string::npos; at = out.find(kBetween, at + 1))
        ++between;
    // Three of the printed days have entries; the first follows the top border, which leaves two
    // dividers.
    EXPECT_EQ(between, 2u);
}

TEST_F(DiaryPrintTest, DayThatNoLongerFitsStartsANewSheet)
{
    std::string file;
    for (int i = 0; i < 12; ++i)
        file += record("26/06/01", "", "first day");
    for (int i = 0; i < 3; ++i)
        file += record("26/06/02", "", "second day");
    // Sheet: 3 + 1 + 12 = 16 lines; 16 + 3 + 6 > 20.
    const std::string out = print(file, 1, 6, 2026, 2, 20);
    const std::size_t feed = out.find('\x0C');
    ASSERT_NE(feed, std::string::npos);
    // A border is 123 characters plus CR LF, so the 125 bytes before the feed are the closed
    // sheet's last row. Behind the feed come three header rows of the same length, then the top
    // border.
    EXPECT_EQ(out.substr(feed - 125, 125), kBottom + "\r\n");
    EXPECT_EQ(out.substr(feed + 1 + 3 * 125, 123), kTop);
    EXPECT_EQ(out.find(kBetween), std::string::npos);
}

}  // namespace
}  // namespace organiser
