// Print and spool output: appending to the spool file with and without an
// end-of-file mark, control strings, the header box bytes, page breaks,
// the printer device and the 60-column wrap.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/print/print_output.h"
#include "foundation/settings/program_settings.h"
#include "platform/os/devices.h"
#include "platform/os/profile.h"

namespace foundation {
namespace {

// Checks report output by writing real files and comparing their exact bytes, and checks the
// header box and line wrapping as plain functions. The fixture gives each test its own working
// directory and profile, because the spool file is opened by a relative name and printer mapping
// comes from the profile. Tests that compare file contents close the report first and then read
// the file back. The global program settings are changed in setup and are not put back afterwards.
class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_old = std::filesystem::current_path();
        // The process id and test name keep runs in parallel processes, and different tests, from
        // sharing a spool file.
        m_dir =
            std::filesystem::temp_directory_path() / ("kst_print_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        std::filesystem::current_path(m_dir);
        platform::profile::setPath((m_dir / "profile.ini").string());
        // Report::pageHeader takes the separator and month name from the global settings; index 11
        // serves month 12, the month used in the header test.
        programSettings().national.timeSeparator = ":";
        programSettings().monthNames[11] = "December";
    }
    void TearDown() override
    {
        // Leaves the directory before deleting it, so that the process is not left with a working
        // directory that no longer exists.
        std::filesystem::current_path(m_old);
        platform::profile::setPath("");
        std::filesystem::remove_all(m_dir);
    }
    // Binary mode keeps CR LF pairs as they are for the byte comparisons. A file that cannot be
    // opened yields an empty string, just as an empty file does.
    static std::string readFile(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Replaces any existing content; the stream is closed on return, so a report can open the file
    // straight away.
    static void writeFile(const std::filesystem::path& p, std::string_view bytes)
    {
        std::ofstream out(p, std::ios::binary);
        out << bytes;
    }
    static PrintSettings plainSettings()
    {
        PrintSettings s;
        s.control.narrowPrologue = parseControlString("");
        s.control.narrowEpilogue = parseControlString("");
        // Control strings list decimal byte values: 15 becomes 0x0F and 18 becomes 0x12, the bytes
        // the append test expects around a wide report.
        s.control.widePrologue = parseControlString("15");
        s.control.wideEpilogue = parseControlString("18");
        return s;
    }
    // Returns void because ASSERT_TRUE needs that; a failure there leaves only this helper and the
    // calling test goes on. Each call opens and closes its own report, so two calls exercise
    // appending.
    void spool(std::string_view line, ReportWidth width = ReportWidth::Narrow)
    {
        Report r;
        ASSERT_TRUE(r.begin(PrintDestination::Spool, width, plainSettings()));
        r.writeLine(line);
        r.end();
    }
    std::filesystem::path m_old;
    std::filesystem::path m_dir;
};

TEST_F(PrintTest, SpoolingTwiceAppends)
{
    spool("first");
    spool("second", ReportWidth::Wide);
    EXPECT_EQ(readFile(kSpoolFileName), "first\r\n\x0fsecond\r\n\x12");
}

TEST_F(PrintTest, EndOfFileMarkIsOverwritten)
{
    // The mark is byte 3 of 4, so writing resumes at offset 3 and the "n" of "new" replaces it.
    writeFile(kSpoolFileName, "old\x1a");
    spool("new");
    EXPECT_EQ(readFile(kSpoolFileName), "oldnew\r\n");
}

TEST_F(PrintTest, OtherLastByteIsKept)
{
    // The mark is now followed by another byte. Only the very last byte is examined, so all five
    // bytes stay and writing starts at offset 5.
    writeFile(kSpoolFileName, "old\x1a!");
    spool("new");
    EXPECT_EQ(readFile(kSpoolFileName), "old\x1a!new\r\n");
}

TEST_F(PrintTest, PrologueAndEpilogueFromSettings)
{
    PrintSettings s;  // the built-in defaults "13 10", "15 13 10", "18 13 10"
    s.control.narrowPrologue = parseControlString("13 10");
    s.control.narrowEpilogue = parseControlString("12");
    {
        // The inner scope ends the report before the file is read.
        Report r;
        ASSERT_TRUE(r.begin(PrintDestination::Spool, ReportWidth::Narrow, s));
        r.write("x");
    }  // closed by the destructor, epilogue written
    EXPECT_EQ(readFile(kSpoolFileName), "\r\nx\x0c");
}

TEST_F(PrintTest, EmptyPrologueWritesNothingBeforeTheHeader)
{
    Report r;
    ASSERT_TRUE(r.begin(PrintDestination::Spool, ReportWidth::Narrow, plainSettings()));
    platform::DateTime when{2026, 12, 22, 9, 5, 7};
    r.pageHeader("NOTE-PAD: X", 40, when);
    // Ended explicitly because the report is still in scope when the file is read; its destructor
    // would run too late.
    r.end();
    std::string out = readFile(kSpoolFileName);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0], '\xDA');
}

TEST(PageHeader, BoxBytes)
{
    platform::DateTime when{2026, 12, 22, 9, 5, 7};
    std::string h = pageHeaderText("T", 40, when, ":", "December");
    // Width 40 gives a rule of 42 characters; with two corners and CR LF that makes 46 bytes, the
    // 40 + 6 checked below.
    std::string top = "\xDA" + std::string(42, '\xC4') + "\xBF\r\n";
    std::string mid = "\xB3 T - Printed at 09:05:07 on 22 December 2026";
    // One border byte plus the 42 inner characters, padded with blanks before the right border is
    // added.
    mid.resize(1 + 42, ' ');
    mid += "\xB3\r\n";
    std::string bottom = "\xC0" + std::string(42, '\xC4') + "\xD9\r\n";
    EXPECT_EQ(h, top + mid + bottom);
    EXPECT_EQ(top.size(), 40u + 6);
    EXPECT_EQ(mid.size(), 40u + 6);
}

TEST(PageHeader, LongTitleIsCutInsideTheBox)
{
    platform::DateTime when{1999, 1, 2, 23, 59, 0};
    // The inner part holds 22 characters at width 20: a blank and 21 letters, so the time stamp is
    // cut away entirely.
    std::string h = pageHeaderText(std::string(100, 'A'), 20, when, ".", "January");
    ASSERT_EQ(h.size(), 3u * 26);
    EXPECT_EQ(h.substr(26, 26).back(), '\n');
    // Each line has 26 bytes. In the second one, offset 0 is the left border, 1 to 22 the text and
    // 23 the right border, which must survive the cut.
    EXPECT_EQ(h[26 + 23], '\xB3');
}

TEST_F(PrintTest, HeaderSetsCounterAndPagesBreakBeforeAFullBlock)
{
    PrintSettings s = plainSettings();
    s.linesNarrow = 20;
    Report r;
    ASSERT_TRUE(r.begin(PrintDestination::Spool, ReportWidth::Narrow, s));
    r.pageHeader("NOTE-PAD: A", 60, platform::DateTime{});
    EXPECT_EQ(r.linesOnPage(), 3);
    // Twelve lines on top of the header's three bring the counter to 15 on a page of 20.
    for (int i = 0; i < 12; ++i)
        r.writeLine("line");
    EXPECT_EQ(r.linesOnPage(), 15);
    EXPECT_FALSE(r.blockOverflows(5));    // 15 + 5 = 20 still fits
    EXPECT_TRUE(r.blockOverflows(5, 1));  // with a margin of 1 it does not
    r.endPage();
    EXPECT_EQ(r.linesOnPage(), 0);
    r.end();
    std::string out = readFile(kSpoolFileName);
    EXPECT_EQ(out.back(), '\x0c');
}

TEST_F(PrintTest, WidePageLengthIsPrtLines2)
{
    PrintSettings s = plainSettings();
    s.linesNarrow = 20;
    s.linesWide = 90;
    Report r;
    ASSERT_TRUE(r.begin(PrintDestination::Spool, ReportWidth::Wide, s));
    EXPECT_EQ(r.pageLength(), 90);
}

TEST_F(PrintTest, PrinterMappedToAFileGetsTheReport)
{
    std::filesystem::path target = m_dir / "lpt1.out";
    // Maps the printer name to a file in the test's private profile; this must happen before
    // begin, which opens the device.
    ASSERT_TRUE(platform::profile::writeString(platform::kDeviceSection, "LPT1", target.string()));
    Report r;
    ASSERT_TRUE(r.begin(PrintDestination::Printer, ReportWidth::Narrow, plainSettings()));
    r.writeLine("printed");
    // The job is handed over when the report ends, so the target is compared only after this call.
    r.end();
    EXPECT_EQ(readFile(target), "printed\r\n");
    EXPECT_FALSE(std::filesystem::exists(kSpoolFileName));
}

// One row of the wrapping table. The loop runs over the lengths and uses the same index for the
// starts, so both lists need the same number of entries.
struct ChunkCase {
    const char* name;
    std::string text;
    std::vector<int> lengths;  // the lengths of the first lines
    std::vector<int> starts;   // where each line started
};

std::string withBlankAt(int pos)
{
    std::string t(180, 'x');
    t[pos] = ' ';
    return t;
}

TEST(NextChunk, Cases)
{
    std::string words;
    while (words.size() < 180)
        words += "word ";
    // Thirty-six words of five characters fill exactly 180, with blanks at indexes 59, 119 and
    // 179, so each line of 60 ends on a blank.
    words.resize(180);
    // The first line ends on the blank at 59. The second skips blanks 60 to 63 and covers 64 to
    // 123, leaving 180 - 124 = 56 characters for the third.
    std::string sixtyThenBlanks = std::string(59, 'a') + std::string(5, ' ') + std::string(116, 'b');
    const ChunkCase cases[] = {
        {"no_blanks_three_lines_of_60", std::string(180, 'x'), {60, 60, 60}, {0, 60, 120}},
        {"blank_at_60th_breaks_there", withBlankAt(59), {60, 60, 60}, {0, 60, 120}},
        {"next_line_starts_at_non_blank", sixtyThenBlanks, {60, 60, 56}, {0, 64, 124}},
        {"words_end_with_a_blank", words, {60, 60, 60}, {0, 60, 120}},
        {"blank_inside_breaks_after_it", withBlankAt(30), {31, 60, 60, 29}, {0, 31, 91, 151}},
    };
    for (const ChunkCase& c : cases) {
        SCOPED_TRACE(c.name);
        int start = 0;
        for (std::size_t i = 0; i < c.lengths.size(); ++i) {
            // The call may move the start past blanks, so the start is compared after it, and the
            // length is then added to the moved value.
            int len = nextChunk(c.text, start);
            EXPECT_EQ(start, c.starts[i]) << "line " << i;
            EXPECT_EQ(len, c.lengths[i]) << "line " << i;
            start += len;
        }
    }
}

// From 70 the search for a non-blank covers 70 to 129 and finds none, so the start stays and the
// line is 60 long. At 179 a single character is left, and at 180 the length 0 tells a caller that
// the text is used up.
TEST(NextChunk, AllBlankRestKeepsTheStart)
{
    std::string t = std::string(70, 'x') + std::string(110, ' ');
    int start = 70;
    int len = nextChunk(t, start);
    EXPECT_EQ(start, 70);
    EXPECT_EQ(len, 60);
    start = 179;
    EXPECT_EQ(nextChunk(t, start), 1);
    start = 180;
    EXPECT_EQ(nextChunk(t, start), 0);
}

}  // namespace
}  // namespace foundation
