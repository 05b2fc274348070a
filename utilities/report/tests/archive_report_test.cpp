// The archive report through the spool file: the page heading, the
// column headings, descriptions cut into segments at word ends, the stamp
// on an entry's first line, the display form and the page breaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "foundation/print/print_output.h"
#include "foundation/settings/program_settings.h"
#include "platform/testing/work_directory.h"
#include "utilities/archive/tests/archive_fixtures.h"
#include "utilities/report/archive_report.h"

namespace utilities::testing {
namespace {

const platform::DateTime kWhen{2026, 12, 24, 9, 5, 7, 0, 4};

class ArchiveReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        foundation::programSettings().national.timeSeparator = ":";
        foundation::programSettings().monthNames[11] = "December";
        settings.control.widePrologue = foundation::parseControlString("15");
        settings.control.wideEpilogue = foundation::parseControlString("18");
    }

    // The report of `data` as spooled, without prologue and epilogue.
    std::string spooled(const ArchiveKindInfo& kind, const std::string& data)
    {
        LineTable table(kind);
        EXPECT_EQ(table.load(data), TableLoad::Loaded);
        std::filesystem::remove(dir.path() / "KSTSPOOL.$$$");
        foundation::Report report;
        EXPECT_TRUE(report.begin(foundation::PrintDestination::Spool, foundation::ReportWidth::Wide, settings));
        const ReportTexts texts{kind.kind == ArchiveKind::Diary ? "Diary Archive File: KESTREL"
                                                                : "ToDo-List Archive File: KESTREL",
                                {"heading one", "heading two", "heading three"}};
        writeArchiveReport(report, table, texts, kWhen);
        report.end();
        const std::string out = platform::testing::WorkDirectory::read(dir.path() / "KSTSPOOL.$$$");
        EXPECT_EQ(out.front(), '\x0F');
        EXPECT_EQ(out.back(), '\x12');
        return out.substr(1, out.size() - 2);
    }

    static std::string page(const std::string& title, int boxWidth)
    {
        return foundation::pageHeaderText(title, boxWidth, kWhen, ":", "December") +
               "\r\nheading one\r\nheading two\r\nheading three\r\n";
    }

    platform::testing::WorkDirectory dir{"kst-archive-report"};
    foundation::PrintSettings settings;
};

TEST_F(ArchiveReport, DiaryEntriesOneToThreeLines)
{
    const std::string stamp = stampText(24, "Dec", 2026, "20:15:00");
    const std::string longWord(180, 'w');
    const DiaryEntry shortEntry{.day = 5, .mark = "PHol", .start = "09:00", .description = "Dentist \x07\x08 call"};
    const std::string data = lines({diaryLine(shortEntry), diaryLine({.description = longWord}), diaryLine({})});
    const std::string fixed = diaryLine(shortEntry).substr(0, 40);
    const std::string blank(40, ' ');
    const std::string expected = page("Diary Archive File: KESTREL", 117) +
                                 // The Telephone pair is printed in its escape form.
                                 fixed + pad("Dentist \xFEP call", 60) + stamp + "\r\n" + diaryLine({}).substr(0, 40) +
                                 std::string(60, 'w') + stamp + "\r\n" + blank + std::string(60, 'w') + "\r\n" + blank +
                                 std::string(60, 'w') + "\r\n" +
                                 // An all-blank description: the fixed columns and the stamp only.
                                 diaryLine({}).substr(0, 40) + std::string(60, ' ') + stamp + "\r\n";
    EXPECT_EQ(spooled(kDiaryArchive, data), expected);
}

TEST_F(ArchiveReport, ToDoDescriptionBreaksAtTheLastBlankThatFits)
{
    // A blank at offset 59 ends the first segment there; the next one
    // starts at the following word.
    const std::string description = std::string(59, 'a') + "  " + std::string(10, 'b') + " the end";
    const std::string stamp = stampText(2, "Nov", 2026, "10:00:00");
    const std::string line = toDoLine(" 1", "26-03-12", description);
    const std::string expected = page("ToDo-List Archive File: KESTREL", 97) + line.substr(0, 20) +
                                 std::string(59, 'a') + " " + stamp + "\r\n" + std::string(20, ' ') +
                                 pad(std::string(10, 'b') + " the end", 60) + "\r\n";
    EXPECT_EQ(spooled(kToDoArchive, lines({line})), expected);
}

TEST_F(ArchiveReport, NewPageBeforeAnEntryWhen57LinesAreOnIt)
{
    // 7 lines of heading, then one line per entry: entry 51 would be
    // printed at line 58, after 57, so a form feed and a new heading come
    // first. No form feed follows the last page.
    std::string data;
    for (int i = 0; i < 52; ++i)
        data += toDoLine("1", "", "task " + std::to_string(i)) + "\r\n";
    const std::string out = spooled(kToDoArchive, data);
    const std::size_t feed = out.find('\x0C');
    ASSERT_NE(feed, std::string::npos);
    EXPECT_EQ(out.find('\x0C', feed + 1), std::string::npos);
    const std::string firstPage = out.substr(0, feed);
    EXPECT_EQ(std::count(firstPage.begin(), firstPage.end(), '\n'), 57);
    EXPECT_NE(firstPage.find("task 49 "), std::string::npos);
    EXPECT_EQ(firstPage.find("task 50 "), std::string::npos);
    EXPECT_EQ(out.substr(feed + 1, 3), "\xDA\xC4\xC4");
    settings.linesWide = 20;
    const std::string shortPages = spooled(kToDoArchive, data);
    // 10 entries a page: 52 entries on 6 pages.
    EXPECT_EQ(std::count(shortPages.begin(), shortPages.end(), '\x0C'), 5);
}

}  // namespace
}  // namespace utilities::testing
