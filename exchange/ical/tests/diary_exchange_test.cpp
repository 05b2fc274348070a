// Diaries to iCalendar and back: the round trip over a table of entries,
// the events other programs read, and what an import keeps and refuses.
#include "exchange/cli/export_run.h"
#include "exchange/ical/diary_import.h"

#include "organiser/diary/diary_store.h"
#include "platform/testing/work_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

using namespace exchange;
using platform::testing::WorkDirectory;

namespace {

// Runs the export and import commands in-process inside a WorkDirectory and compares the files and
// text they leave. writeDiary builds a diary through the real store, run turns an argument list
// into a status with captured output, and sortedRecords makes two diaries comparable whatever
// their record order. roundTripTable feeds the round trip, the check of exact lines and the Python
// check, so a changed row there changes what those tests expect. kRepeating goes straight to
// parseCalendar, without a diary.
class Quiet : public organiser::DiaryReporter {
public:
    std::vector<int> shown;
    // Answers Ok at once whatever buttons are offered, so the store can report something in the
    // middle of a test without waiting for anybody.
    organiser::Answer message(int id, organiser::MessageButtons) override
    {
        shown.push_back(id);
        return organiser::Answer::Ok;
    }
};

struct Entry {
    int day, month, year;
    const char* line;  // the DiaryLine's text up to the description's end
};

// Copies at most DiaryLine::kSize bytes; a shorter text overwrites only the front and leaves the
// rest as DiaryLine sets it up.
organiser::DiaryLine lineOf(std::string_view text)
{
    organiser::DiaryLine l;
    std::memcpy(l.text, text.data(), std::min(text.size(), organiser::DiaryLine::kSize));
    return l;
}

// Completion and day mark at their places after the 180-character text.
std::string withFlags(std::string head, char completion, char mark)
{
    // 19 columns of times and alarm plus 180 of text make 199, so completion lands at index 199
    // and the mark at 200. Padding or cutting the head to that length keeps both flags in place.
    head.resize(199, ' ');
    return head + completion + mark;
}

// A failed ASSERT leaves only this helper, not the test that called it, so the test goes on with
// whatever was written up to then.
void writeDiary(const std::string& name, const std::vector<std::pair<Entry, std::string>>& entries)
{
    Quiet q;
    organiser::DiaryStore store(q);
    // The index is built for the file named just before, and the writer works on that store, so
    // these steps keep this order.
    store.setFileName(name);
    store.buildIndex();
    organiser::DiaryRecordWriter w(store);
    for (const auto& [e, text] : entries) {
        // A negative slot means there is no place for the entry; write takes the same date again
        // with the slot.
        const int slot = w.allocate(e.day, e.month, e.year);
        ASSERT_GE(slot, 0);
        ASSERT_TRUE(w.write(slot, e.day, e.month, e.year, lineOf(text)));
    }
    ASSERT_TRUE(w.close());
}

// Cuts the file into 213-byte records and sorts them, because an import may store the same entries
// in another order. Duplicates still count, as nothing is merged; a tail shorter than 213 bytes is
// left out.
std::vector<std::string> sortedRecords(const std::string& bytes)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i + 213 <= bytes.size(); i += 213)
        out.push_back(bytes.substr(i, 213));
    std::sort(out.begin(), out.end());
    return out;
}

// When the options do not parse, the command never runs and out and err keep what the caller had
// in them. Otherwise both are replaced, not appended to, so one string can serve several runs.
int run(std::vector<std::string> args, std::string* out = nullptr, std::string* err = nullptr)
{
    const ParsedOptions p = parseOptions(args);
    if (!p.ok)
        return 2;
    std::ostringstream o, e;
    const int status = runKsexport(p.options, o, e);
    if (out)
        *out = o.str();
    if (err)
        *err = e.str();
    return status;
}

const std::string kHouse = "\x0D\x0E";
const std::string kHeart = "\x03";

// Rows follow fixed columns: start at 0, end at 7, alarm minutes at 14, text from 19. They cover
// an end past midnight, an end at 00:00, untimed entries, a mark without text, a backslash that
// iCalendar escapes, and glyph codes. The seven rows all differ, which the count of 7 already
// there depends on.
std::vector<std::pair<Entry, std::string>> roundTripTable()
{
    return {
        {{24, 12, 2026, nullptr}, withFlags("09:00  10:30  10 3 Dentist", ' ', ' ')},
        {{24, 12, 2026, nullptr}, withFlags("                   Christmas Eve, untimed; with \\ and \"", ' ', ' ')},
        {{25, 12, 2026, nullptr}, withFlags("", ' ', 'N')},
        {{26, 12, 2026, nullptr}, withFlags("                   Day off", ' ', 'T')},
        {{2, 1, 1999, nullptr}, withFlags("23:00  01:00       Late shift", 'C', 'H')},
        {{3, 1, 1999, nullptr},
         withFlags("07:15         00 0 Breakfast " + kHouse + " and " + kHeart + " \xB0\xB1", ' ', ' ')},
        {{29, 2, 2088, nullptr}, withFlags("12:00  00:00  99   Last leap day", ' ', ' ')},
    };
}

TEST(DiaryExchangeTest, ExportedAndImportedIntoAnEmptyDiaryGivesTheSameEntries)
{
    WorkDirectory dir("ksexport");
    writeDiary("KESTREL.$D$", roundTripTable());
    ASSERT_EQ(run({"KESTREL.$D$", "-o", "out.ics"}), 0);
    std::string out, err;
    ASSERT_EQ(run({"--import-ics", "out.ics", "--to", "COPY.$D$"}, &out, &err), 0) << err;
    EXPECT_EQ(sortedRecords(WorkDirectory::read("COPY.$D$")), sortedRecords(WorkDirectory::read("KESTREL.$D$")));
    // A second import finds everything already there.
    ASSERT_EQ(run({"--import-ics", "out.ics", "--to", "COPY.$D$"}, &out, &err), 0);
    EXPECT_NE(out.find("0 entries imported into COPY.$D$, 7 already there"), std::string::npos) << out;
}

TEST(DiaryExchangeTest, EventsCarryTimesAlarmsMarksAndAStableUid)
{
    WorkDirectory dir("ksexport");
    writeDiary("KESTREL.$D$", roundTripTable());
    std::string ics, again;
    ASSERT_EQ(run({"KESTREL.$D$"}, &ics), 0);
    // Strings that span several lines also fix the order of the properties. The late shift of 2
    // January ends at 01:00, before its start, so DTEND moves to the 3rd; 12:00 to 00:00 on 29
    // February 2088 ends on 1 March in the same way.
    for (const char* expected :
         {"DTSTART:20261224T090000\r\nDTEND:20261224T103000\r\nSUMMARY:Dentist\r\n", "TRIGGER:-PT10M\r\n",
          "DTSTART;VALUE=DATE:20261224\r\n", "CATEGORIES:National-Holiday\r\n", "CATEGORIES:Out-of-Office\r\n",
          "CATEGORIES:Holiday\r\n", "X-KESTREL-COMPLETED:TRUE\r\n", "DTEND:19990103T010000\r\n",
          "SUMMARY:Breakfast \xE2\x96\xA0H and \xE2\x99\xA5 El\r\n" /* "■H and ♥ El" display form */,
          "UID:kestrel-kestrel-20261224-0@kestrel.invalid\r\n", "STATUS:CONFIRMED\r\n",
          "DTSTART:20880229T120000\r\nDTEND:20880301T000000\r\n"})
        EXPECT_NE(ics.find(expected), std::string::npos) << expected;
    // An unchanged diary must export to the same bytes, so a value that differs from run to run
    // would fail here.
    ASSERT_EQ(run({"KESTREL.$D$"}, &again), 0);
    EXPECT_EQ(ics, again);
}

TEST(DiaryExchangeTest, ItsCalendarsParseUnderPythonIcalendar)
{
    if (std::system("/usr/bin/python3 -c 'import icalendar' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-icalendar is not installed";
    WorkDirectory dir("ksexport");
    writeDiary("KESTREL.$D$", roundTripTable());
    ASSERT_EQ(run({"KESTREL.$D$", "-o", "out.ics"}), 0);
    // The script exits with 0 only for seven VEVENTs, one for each row of the table, and a first
    // SUMMARY that is not empty; an exception while parsing also gives a nonzero status.
    const int status = std::system(
        "/usr/bin/python3 -c \"import icalendar,sys; c=icalendar.Calendar.from_ical(open('out.ics','rb').read()); "
        "e=list(c.walk('VEVENT')); sys.exit(0 if len(e)==7 and str(e[0]['SUMMARY']) else 1)\"");
    EXPECT_EQ(status, 0);
}

// The weekly event has 60 starts less the excluded 12 January, so 59 remain and the limit of 50 is
// really met. Its alarm is 120 minutes ahead, and the last event lies past 2088.
constexpr const char* kRepeating =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n"
    "BEGIN:VEVENT\r\nUID:a@test\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20260105T080000\r\n"
    "RRULE:FREQ=WEEKLY;COUNT=60\r\nEXDATE:20260112T080000\r\nSUMMARY:Weekly\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT2H\r\nDESCRIPTION:x\r\nEND:VALARM\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:b@test\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20270101T120000Z\r\n"
    "SUMMARY:Caf\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:c@test\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:21000101\r\n"
    "SUMMARY:Too late\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

TEST(DiaryImportTest, RepeatsAreExpandedToFiftyAndWhatCannotBeKeptIsSaid)
{
    // The event at 12:00Z is expected at 12:00 below, so local time has to be UTC. tzset makes the
    // C library take up the variable; the setting stays for the rest of the process.
    setenv("TZ", "UTC", 1);
    tzset();
    const ParsedCalendar parsed = parseCalendar(kRepeating, LineForm{});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    // 50 weekly starts counted after the excluded date, one UTC event.
    ASSERT_EQ(parsed.entries.size(), 51u);
    EXPECT_EQ(parsed.entries[0].day, 5);
    // 12 January is excluded, so the second entry is 19 January.
    EXPECT_EQ(parsed.entries[1].day, 19);
    const organiser::DiaryLine& weekly = parsed.entries[0].line;
    // There is no DTEND, and an alarm of 120 minutes is dropped, not lowered to 99: both columns
    // stay blank.
    EXPECT_EQ(std::string(weekly.text, 19), "08:00              ");
    const ImportedEntry& utc = parsed.entries[50];
    EXPECT_EQ(std::string(utc.line.text, 5), "12:00");
    // Unmappable characters become "?".
    EXPECT_EQ(std::string(utc.line.description().substr(0, 8)), "Caf\x82 ? ?");
    auto said = [&](const char* what) {
        return std::any_of(parsed.notes.begin(), parsed.notes.end(),
                           [&](const std::string& n) { return n.find(what) != std::string::npos; });
    };
    EXPECT_TRUE(said("outside 0-99 minutes"));
    EXPECT_TRUE(said("outside 1989-2088"));
    EXPECT_TRUE(said("first 50 occurrences"));
}

TEST(DiaryImportTest, TheLimitsOfADayAndOfTheDiaryHoldAndNothingIsLost)
{
    WorkDirectory dir("ksexport");
    // Eighteen entries fill 1 March, so the first event below meets a full day while the second,
    // on 2 March, still fits.
    std::vector<std::pair<Entry, std::string>> full;
    for (int i = 0; i < 18; ++i)
        full.push_back({{1, 3, 2026, nullptr}, withFlags("                   busy " + std::to_string(i), ' ', ' ')});
    writeDiary("KESTREL.$D$", full);
    const std::string before = WorkDirectory::read("KESTREL.$D$");
    std::string ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//EN\r\n";
    ics += "BEGIN:VEVENT\r\nUID:x@t\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20260301T100000\r\nSUMMARY:One "
           "more\r\nEND:VEVENT\r\n";
    ics += "BEGIN:VEVENT\r\nUID:y@t\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20260302T100000\r\nSUMMARY:Next "
           "day\r\nEND:VEVENT\r\n";
    ics += "END:VCALENDAR\r\n";
    WorkDirectory::write("in.ics", ics);
    std::string out, err;
    // One refusal is enough for status 1, though the other event is written.
    EXPECT_EQ(run({"--import-ics", "in.ics", "--to", "KESTREL.$D$"}, &out, &err), 1);
    EXPECT_NE(err.find("already holds 18 entries"), std::string::npos) << err;
    const std::string after = WorkDirectory::read("KESTREL.$D$");
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_EQ(after.size(), before.size() + 213);

    // A diary of 1024 records takes nothing more, with the diary's message.
    std::vector<std::pair<Entry, std::string>> many;
    // 28 days times 12 months give 336 dates a year, so each i has its own date: 1023 is 16
    // January 2003. No day comes near 18 entries and none is in 2026, so only the limit of 1024
    // can refuse the import.
    for (int i = 0; i < 1024; ++i)
        many.push_back(
            {{1 + i % 28, 1 + (i / 28) % 12, 2000 + i / 336, nullptr}, withFlags("                   e", ' ', ' ')});
    writeDiary("FULL.$D$", many);
    const std::string fullBefore = WorkDirectory::read("FULL.$D$");
    EXPECT_EQ(run({"--import-ics", "in.ics", "--to", "FULL.$D$"}, &out, &err), 1);
    EXPECT_NE(err.find("Maximum Diary entry limit reached"), std::string::npos) << err;
    EXPECT_EQ(WorkDirectory::read("FULL.$D$"), fullBefore);
}

struct BadInput {
    const char* name;
    std::vector<std::string> args;
    int status;
};

TEST(KsexportTest, BadInputAndBadUsageGiveTheirStatusAndNoOutputFile)
{
    WorkDirectory dir("ksexport");
    // 300 bytes are one record of 213 and 87 left over, not a whole number of records.
    WorkDirectory::write("DAMAGED.$D$", std::string(300, 'x'));
    WorkDirectory::write("broken.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART:2026XX\r\n"
                                       "this line has no colon\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    WorkDirectory::write("GOOD.$D$", "");
    const BadInput cases[] = {
        {"DamagedDiary", {"DAMAGED.$D$", "-o", "out"}, 1},
        {"MissingFile", {"NONE.$D$", "-o", "out"}, 1},
        {"MissingFolder", {"no/such/GOOD.$D$", "-o", "out"}, 1},
        {"BrokenCalendar", {"--import-ics", "broken.ics", "--to", "GOOD.$D$"}, 1},
        {"MissingCalendar", {"--import-ics", "none.ics", "--to", "GOOD.$D$"}, 1},
        {"IntoDamagedDiary", {"--import-ics", "broken.ics", "--to", "DAMAGED.$D$"}, 1},
        {"UnknownKind", {"notes.txt", "-o", "out"}, 2},
        {"NoFile", {"-o", "out"}, 2},
        {"UnknownOption", {"--frobnicate", "GOOD.$D$"}, 2},
        {"ImportWithoutTarget", {"--import-ics", "broken.ics"}, 2},
        {"CsvOfADiary", {"GOOD.$D$", "--csv", "-o", "out"}, 2},
    };
    for (const BadInput& c : cases) {
        std::string err;
        EXPECT_EQ(run(c.args, nullptr, &err), c.status) << c.name;
        // The cases share one directory, so a file left by one would also fail those after it.
        EXPECT_FALSE(std::filesystem::exists("out")) << c.name;
        // For options that do not parse, run returns 2 without filling err, so a message is asked
        // for only with status 1.
        if (c.status == 1) {
            EXPECT_FALSE(err.empty()) << c.name;
        }
    }
    // Both files were targets of failed imports, and neither may have been touched, not even the
    // empty one.
    EXPECT_EQ(WorkDirectory::read("DAMAGED.$D$"), std::string(300, 'x'));
    EXPECT_EQ(WorkDirectory::read("GOOD.$D$"), "");
}

}  // namespace
