// Archive lines of the diary and the to-do list, byte for byte, and the
// append that overwrites a trailing Ctrl+Z.
#include <gtest/gtest.h>

#include <cstring>

#include "organiser/archive/archive_file.h"
#include "platform/testing/work_directory.h"

namespace organiser {
namespace {

using platform::testing::WorkDirectory;

// The line builders are checked in memory by cutting their results at fixed positions, and the
// append is checked on files in a work directory. All built lines share this stamp. Its '.'
// differs from the default ':', so the expected 09.05.07 shows that the separator is taken from
// the stamp.
const ArchiveStamp kStamp{{2026, 12, 24, 9, 5, 7, 0, 4}, '.'};

TEST(ArchiveFileName, LastCharacterBecomesA)
{
    EXPECT_EQ(archiveFileName("KESTREL.$D$"), "KESTREL.$DA");
    EXPECT_EQ(archiveFileName("WORK.$T$"), "WORK.$TA");
}

TEST(DiaryArchiveLine, Layout)
{
    DiaryLine line;
    std::memcpy(line.text, "09:30  10:15  10 3", 18);
    line.setDescription(std::string("Call ") + "\x07\x08" + " Bob");  // a Telephone pair
    // Setting the flag gives the check of the last positions something to catch if it were copied.
    line.text[line_pos::kCompletion] = kCompleted;
    const std::string a = diaryArchiveLine(line, 3, 2, 2026, kStamp);
    ASSERT_EQ(a.size(), kDiaryArchiveLineSize);
    EXPECT_EQ(a.substr(0, 21), " 3 Feb 2026 Tue      ");
    EXPECT_EQ(a.substr(21, 18), "09:30  10:15  10 3");
    // The description starts 19 positions into the diary line, after the 21 of the heading. The
    // hex escape ends at P, which is no hex digit.
    EXPECT_EQ(a.substr(40, 11), "Call \xFEP Bob");
    // The CompletionFlag is not part of the line.
    EXPECT_EQ(a.substr(214, 7), "       ");
    // The stamp starts at 220, after 21 characters of heading and 199 of fields.
    EXPECT_EQ(a.substr(220), " 24 Dec 2026 09.05.07\r\n");
}

TEST(DiaryArchiveLine, HolidayMarkWithoutDescription)
{
    struct Case {
        char mark;
        const char* word;
    };
    for (const Case c : {Case{'H', "PHol"}, Case{'N', "NHol"}, Case{'T', "Out "}, Case{' ', "    "}}) {
        DiaryLine line;
        line.text[line_pos::kDayMark] = c.mark;
        const std::string a = diaryArchiveLine(line, 25, 12, 1999, kStamp);
        EXPECT_EQ(a.substr(0, 21), std::string("25 Dec 1999 Sat ") + c.word + " ") << c.mark;
        // Only the word in the heading tells of the mark; its letter does not appear among the
        // copied fields.
        EXPECT_EQ(a.substr(21, 199), std::string(199, ' '));
        // A mark alone is enough for a line to be archived, even with a blank description.
        EXPECT_EQ(diaryLineArchivable(line), c.mark != ' ');
    }
}

TEST(ToDoArchiveLine, Layout)
{
    std::string record(190, ' ');
    record.replace(0, 2, "1 ");
    record.replace(2, 8, "26-12-31");
    record.replace(10, 13, "Renew \x0D\x0E lease");  // a House pair
    const std::string a = toDoArchiveLine(record, kStamp);
    ASSERT_EQ(a.size(), kToDoArchiveLineSize);
    // Priority moves from position 0 to 3 and the date from 2 to 10.
    EXPECT_EQ(a.substr(0, 20), "   1      26-12-31  ");
    EXPECT_EQ(a.substr(20, 14), "Renew \xFEH lease");
    EXPECT_EQ(a.substr(200), " 24 Dec 2026 09.05.07\r\n");
}

TEST(AppendArchiveLine, AppendsAndOverwritesATrailingCtrlZ)
{
    struct Case {
        const char* name;
        std::string before;  // nullptr-like: "<none>" for a missing file
        std::string after;
    };
    // The literals with a Ctrl+Z inside are split before the b, since "\x1Ab" would be read as one
    // longer hex escape.
    const Case cases[] = {
        {"missing file", "<none>", "line\r\n"},
        {"empty file", "", "line\r\n"},
        {"ends in Ctrl+Z", "old\r\n\x1A", "old\r\nline\r\n"},
        {"Ctrl+Z only", "\x1A", "line\r\n"},
        {"ends otherwise", "old\r\n", "old\r\nline\r\n"},
        {"Ctrl+Z inside is kept",
         "a\x1A"
         "b",
         "a\x1A"
         "bline\r\n"},
    };
    for (const Case& c : cases) {
        // A work directory for each case keeps the archive of one case from reaching the next.
        WorkDirectory work;
        // The missing file is not written at all, which tests creation apart from appending to an
        // empty file.
        if (c.before != "<none>")
            work.write("KESTREL.$DA", c.before);
        EXPECT_TRUE(appendArchiveLine("KESTREL.$DA", "line\r\n")) << c.name;
        EXPECT_EQ(work.read("KESTREL.$DA"), c.after) << c.name;
    }
}

TEST(AppendArchiveLine, RefusedNameFails)
{
    WorkDirectory work;
    // A name that leads to the parent directory must come back as false, the result on which
    // callers keep their entries.
    EXPECT_FALSE(appendArchiveLine("../X.$DA", "line\r\n"));
}

}  // namespace
}  // namespace organiser
