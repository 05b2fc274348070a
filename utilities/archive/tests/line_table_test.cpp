// The line table: reading archive files (short, long, LF-only and damaged
// lines, the size limit, graphic escapes), the bytes a save writes back,
// the search over the table, the clipboard forms and the view's moves.
#include <gtest/gtest.h>

#include "utilities/archive/line_table.h"
#include "utilities/archive/tests/archive_fixtures.h"
#include "utilities/archive/view_state.h"

namespace utilities::testing {
namespace {

TEST(LineTable, ArchiveWrittenByTheMainProgramLoadsLineByLine)
{
    const std::string a = diaryLine({.day = 5, .description = "Dentist"});
    const std::string b = diaryLine({.day = 6, .mark = "NHol"});
    LineTable t(kDiaryArchive);
    ASSERT_EQ(t.load(lines({a, b})), TableLoad::Loaded);
    ASSERT_EQ(t.count(), 2);
    EXPECT_EQ(t.line(0), a);
    EXPECT_EQ(t.line(1), b);
    // Each slot ends in its spare zero byte.
    EXPECT_EQ(t.run().size(), 2u * 242u);
    EXPECT_EQ(t.run()[241], '\0');
    EXPECT_EQ(t.run()[483], '\0');
}

struct LoadCase {
    const char* name;
    std::string data;
    TableLoad result;
    std::vector<std::string> lines;  // the start of each line, blank-padded
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LineTableLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LineTableLoad, Lines)
{
    const LoadCase& c = GetParam();
    LineTable t(kToDoArchive);
    EXPECT_EQ(t.load(c.data), c.result);
    ASSERT_EQ(t.count(), static_cast<int>(c.lines.size()));
    for (std::size_t i = 0; i < c.lines.size(); ++i)
        EXPECT_EQ(t.line(static_cast<int>(i)), pad(c.lines[i], 221)) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineTableLoad,
    ::testing::Values(
        LoadCase{"ShortLineIsPadded", "abc\r\n", TableLoad::Loaded, {"abc"}},
        LoadCase{"LongLineIsCut", std::string(230, 'x') + "yz\r\n", TableLoad::Loaded, {std::string(221, 'x')}},
        // Only CR counts; an LF ends a line's bytes but makes none.
        LoadCase{"LineFeedOnlyIsNoLine", "one\ntwo\r\n", TableLoad::Loaded, {"one"}},
        LoadCase{"BareCarriageReturns", "a\rb\r", TableLoad::Loaded, {"a", "b"}},
        LoadCase{"NoCarriageReturn", "just text", TableLoad::NoLines, {}},
        LoadCase{"EmptyFile", "", TableLoad::NoLines, {}},
        LoadCase{"EscapesBecomeGlyphs", "Call \xFEP now\r\n", TableLoad::Loaded, {"Call \x07\x08 now"}},
        LoadCase{"UnknownEscapeIsTwoBlanks", "a\xFE?b\r\n", TableLoad::Loaded, {"a  b"}},
        LoadCase{"OverTheLimit", std::string(65534, 'x') + "\r\n", TableLoad::TooBig, {}},
        // 300 empty lines are a small file but a table of 66600 bytes.
        LoadCase{"TableOverTheLimit", std::string(300, '\r'), TableLoad::TooBig, {}}),
    [](const auto& info) { return info.param.name; });

TEST(LineTable, AtTheLimitStillLoads)
{
    // 295 lines of 221 characters: 65785 bytes is too big, 65535 is not.
    std::string data;
    for (int i = 0; i < 295; ++i)
        data += toDoLine("1", "", "task " + std::to_string(i)) + "\r\n";
    LineTable t(kToDoArchive);
    EXPECT_EQ(t.load(data), TableLoad::TooBig);
    data.resize(65535 - 1);
    data += "\r";
    EXPECT_EQ(t.load(data), TableLoad::Loaded);
    EXPECT_EQ(t.count(), 294);
}

TEST(LineTable, SaveWritesTheLinesInTableOrderAndKeepsWhatFollows)
{
    const std::string a = toDoLine("1", "26-03-12", "Buy \xFEH paint");  // the House pair's escape
    const std::string b = toDoLine("2", "", "Call mum");
    const std::string file = lines({a, b});
    LineTable t(kToDoArchive);
    ASSERT_EQ(t.load(file), TableLoad::Loaded);
    EXPECT_EQ(t.line(0).substr(20, 9), "Buy \x0D\x0E pa");
    // Unchanged, the same bytes: in the file the pair is its escape again.
    EXPECT_EQ(t.saveBytes(file), file);
    t.reorder({1, 0});
    EXPECT_EQ(t.saveBytes(file), lines({b, a}));
    // A line appended by the main program since the load, and an end mark,
    // stay after the lines; a second save after the first keeps them too.
    const std::string c = toDoLine("3", "", "Appended later");
    const std::string grown = file + c + "\r\n\x1A";
    const std::string saved = t.saveBytes(grown);
    EXPECT_EQ(saved, lines({b, a, c}) + "\x1A");
    t.markSaved();
    EXPECT_EQ(t.saveBytes(saved), saved);
}

TEST(LineTable, SaveOfRepairedLinesLeavesNoStaleBytes)
{
    // A short line is written padded and an over-long one cut: the file
    // gets the lines as shown, never the old bytes behind them.
    const std::string file = "short\r\n" + std::string(240, 'x') + "\r\n";
    LineTable t(kToDoArchive);
    ASSERT_EQ(t.load(file), TableLoad::Loaded);
    EXPECT_EQ(t.saveBytes(file), lines({pad("short", 221), std::string(221, 'x')}));
}

TEST(LineTable, SearchIgnoresCaseAndWrapsOnce)
{
    LineTable t(kDiaryArchive);
    ASSERT_EQ(t.load(lines({diaryLine({.description = "Dentist"}), diaryLine({.mark = "NHol"})})), TableLoad::Loaded);
    const auto hit = t.find("hol", 0);
    ASSERT_TRUE(hit);
    EXPECT_EQ(*hit, 242u + 17u);  // "NHol" of line 1 at column 16
    EXPECT_FALSE(t.find("hol", *hit + 1));
    // Find next after the last match starts again at the top once.
    EXPECT_EQ(t.findWrapping("hol", *hit + 1), hit);
    EXPECT_FALSE(t.findWrapping("holiday", 0));
    EXPECT_FALSE(t.findWrapping("holiday", 5));
    EXPECT_EQ(t.find("DENTIST", 0), 40u);
    // The spare byte ends every line: no match runs from one into the next.
    EXPECT_FALSE(t.find("20:15:00 1", 0));
}

TEST(ViewState, MatchAtColumn100OfLine50Of60)
{
    ViewState v;
    v.reset(60, 241);
    v.showMatch(50, 100);
    EXPECT_EQ(v.topLine(), 42);
    EXPECT_EQ(v.scrollColumn(), 80);
    v.showMatch(3, 60);
    EXPECT_EQ(v.topLine(), 3);
    EXPECT_EQ(v.scrollColumn(), 0);
    v.showMatch(3, 235);
    EXPECT_EQ(v.scrollColumn(), 171);
}

TEST(ViewState, FewerLinesThanRows)
{
    ViewState v;
    v.reset(3, 221);
    v.pageDown();
    EXPECT_EQ(v.topLine(), 0);
    for (int i = 0; i < 5; ++i)
        v.down();
    EXPECT_EQ(v.cursorRow(), 2);
    EXPECT_FALSE(v.selectRow(3));
    EXPECT_TRUE(v.selectRow(1));
    v.setScrollColumn(500);
    EXPECT_EQ(v.scrollColumn(), 151);
}

TEST(ViewState, CursorScrollsAtTheEdgesOfTheWindow)
{
    ViewState v;
    v.reset(40, 241);
    for (int i = 0; i < 17; ++i)
        v.down();
    EXPECT_EQ(v.cursorRow(), 17);
    v.down();
    EXPECT_EQ(v.topLine(), 1);
    EXPECT_EQ(v.cursorRow(), 17);
    v.pageDown();
    v.pageDown();
    EXPECT_EQ(v.topLine(), 22);  // max(0, 40 - 18)
    v.selectRow(0);
    v.up();
    EXPECT_EQ(v.topLine(), 21);
    v.pageUp();
    v.pageUp();
    EXPECT_EQ(v.topLine(), 0);
    v.up();
    EXPECT_EQ(v.currentLine(), 0);
}

TEST(LineTable, ClipboardFormsOfBothKinds)
{
    LineTable diary(kDiaryArchive);
    ASSERT_EQ(diary.load(lines({diaryLine({.mark = "Out ", .start = "09:00", .description = "Train \x15\x16"})})),
              TableLoad::Loaded);
    const std::string d = diary.clipText(0);
    ASSERT_EQ(d.size(), 240u);
    EXPECT_EQ(d.substr(0, 8 + 19), "KestrelD09:00         10 3 ");
    EXPECT_EQ(d.substr(27, 8), "Train \x15\x16");  // glyphs stay glyphs
    EXPECT_EQ(d[207], ' ');                        // no CompletionFlag
    EXPECT_EQ(d[208], 'T');
    for (const auto& [mark, letter] : {std::pair{"NHol", 'N'}, {"PHol", 'H'}, {"    ", ' '}}) {
        ASSERT_EQ(diary.load(lines({diaryLine({.mark = mark})})), TableLoad::Loaded);
        EXPECT_EQ(diary.clipText(0)[208], letter) << mark;
    }

    LineTable todo(kToDoArchive);
    ASSERT_EQ(todo.load(lines({toDoLine(" 3", "26-03-12", "Fix the bike")})), TableLoad::Loaded);
    const std::string t = todo.clipText(0);
    EXPECT_EQ(t.substr(0, 30), "KestrelT 326-03-12Fix the bike");
    EXPECT_EQ(t.substr(198), std::string(42, ' '));
}

}  // namespace
}  // namespace utilities::testing
