// Card files as vCard and CSV, sheets as CSV, to-do lists as tasks: the
// bytes other programs read, compared whole with small fixtures.
#include "exchange/cards/contact_formats.h"
#include "exchange/cli/export_run.h"

#include "minibase/cardfile/card_store.h"
#include "minispread/sheet/sheet.h"
#include "platform/testing/work_directory.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace exchange;
using platform::testing::WorkDirectory;

namespace {

const CardText kHeadings{"Name", "Phone", "", "", "", "", "", "Notes"};

TEST(ContactFormatsTest, AVcardHasTheNameTheNumbersAndTheLines)
{
    // \x82 is é in code page 437 and must come out as the UTF-8 bytes C3 A9. The lengths matter
    // too: the NOTE line reaches exactly 75 octets at "Likes te", so changing any text before that
    // point moves the fold in the expected output.
    const CardText card{"Smith, Jo", "(0123) 456-789", "", "", "", "", "9,,0123W45", "Likes tea; \x82t\x82"};
    EXPECT_EQ(vcardOf(card, kHeadings),
              "BEGIN:VCARD\r\nVERSION:4.0\r\n"
              "FN:Smith\\, Jo\r\n"
              "TEL;VALUE=uri:tel:0123456789\r\n"
              "TEL;VALUE=text:9\\,\\,0123W45\r\n"
              "NOTE:Name: Smith\\, Jo\\nPhone: (0123) 456-789\\n9\\,\\,0123W45\\nNotes: Likes te\r\n"
              " a\\; \xC3\xA9t\xC3\xA9\r\n"
              "END:VCARD\r\n");
}

TEST(ContactFormatsTest, CsvQuotesWhatNeedsItAndNamesBlankHeadings)
{
    // Five empty fields follow the third one, hence the five commas that end the expected row.
    const std::vector<CardText> cards{{"Smith, Jo", "0123", "say \"hi\"", "", "", "", "", ""}};
    EXPECT_EQ(cardsCsv(cards, kHeadings), "Name,Phone,Line 3,Line 4,Line 5,Line 6,Line 7,Notes\r\n"
                                          "\"Smith, Jo\",0123,\"say \"\"hi\"\"\",,,,,\r\n");
}

// Discards what the store reports while the fixture is built; failures show in the asserted return
// values instead.
class NoMessages : public minibase::CardReporter {
public:
    void message(int) override {}
    void errorPanel(const std::string&) override {}
    void progress(std::string_view) override {}
    void waitPointer(bool) override {}
    void warningBeep() override {}
};

class NoSheetMessages : public minispread::SheetReporter {
public:
    void message(const minispread::SheetMessage&) override {}
};

// Runs the program in-process and returns its exit status, 2 if the options do not parse. Error
// text is appended to the output, so an unexpected warning breaks the whole-text comparisons.
int run(std::vector<std::string> args, std::string& out)
{
    const ParsedOptions p = parseOptions(args);
    std::ostringstream o, e;
    const int status = p.ok ? runKsexport(p.options, o, e) : 2;
    out = o.str() + e.str();
    return status;
}

TEST(KsexportFilesTest, ACardFileAndASheetAreWrittenFromTheirStores)
{
    WorkDirectory dir("ksexport");
    NoMessages quiet;
    minibase::CardStore cards(quiet);
    ASSERT_TRUE(cards.createFile("PEOPLE.$$F"));
    ASSERT_TRUE(cards.writeHeader({"Name", "Phone", "", "", "", "", "", ""}));
    // Ann replaces card 0 and Bob is added after her; the export must show just these two, in this
    // order.
    ASSERT_GE(cards.replaceCard(0, {"Ann", "01 23", "", "", "", "", "", ""}), 0);
    ASSERT_GE(cards.addCard({"Bob", "", "", "", "", "", "", ""}), 0);
    std::string out;
    // The CSV keeps "01 23" as typed, while the TEL of the vCard below drops the space.
    ASSERT_EQ(run({"--csv", "PEOPLE.$$F"}, out), 0) << out;
    EXPECT_EQ(out, "Name,Phone,Line 3,Line 4,Line 5,Line 6,Line 7,Line 8\r\nAnn,01 23,,,,,,\r\nBob,,,,,,,\r\n");
    ASSERT_EQ(run({"PEOPLE.$$F"}, out), 0) << out;
    EXPECT_EQ(out, "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ann\r\nTEL;VALUE=uri:tel:0123\r\nNOTE:Name: Ann\\nPhone: 01 "
                   "23\r\nEND:VCARD\r\n"
                   "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Bob\r\nNOTE:Name: Bob\r\nEND:VCARD\r\n");

    NoSheetMessages none;
    minispread::Sheet sheet(none);
    sheet.enterValue(0, 0, "Rent");
    sheet.enterValue(1, 0, "450");
    sheet.enterValue(0, 1, "a,b");
    // Cells are given as column, then row, both from 0, so B1 is the 450 entered at (1, 0). The
    // export must show the result, 900, and not the formula.
    ASSERT_TRUE(sheet.enterFormula(1, 1, "B1*2"));
    ASSERT_TRUE(sheet.saveSheet("BUDGET.$$S"));
    ASSERT_EQ(run({"BUDGET.$$S"}, out), 0) << out;
    EXPECT_EQ(out, "Rent,450\r\n\"a,b\",900\r\n");
}

TEST(KsexportFilesTest, AToDoListGivesTasksWithPriorityDueDateAndStatus)
{
    WorkDirectory dir("ksexport");
    // Year/month/day order (the C locale's); a 2026 date and a 1999 one.
    auto record = [](std::string head, char completion) {
        // Padding to 190 puts the completion mark at offset 190; with the bar and CR LF a record
        // is 194 bytes.
        head.resize(190, ' ');
        return head + completion + "|\r\n";
    };
    // The priority takes the first two columns, the date the next eight and the text starts at
    // offset 10. So " 999-01-31" is priority 9 and 99-01-31, and the X gives no PRIORITY line.
    std::string file =
        record("1 26-12-24Buy tea", ' ') + record(" 999-01-31Old task", 'C') + record("X         No date", ' ');
    // Blank records fill the list up to 50; they must not become tasks, which the search for
    // task-3 checks.
    for (int i = 3; i < 50; ++i)
        file += record("", ' ');
    WorkDirectory::write("KESTREL.$T$", file);
    std::string out;
    ASSERT_EQ(run({"KESTREL.$T$"}, out), 0) << out;
    for (const char* expected : {"UID:kestrel-kestrel-task-0@kestrel.invalid\r\n",
                                 "SUMMARY:Buy tea\r\nPRIORITY:1\r\nDUE;VALUE=DATE:20261224\r\nSTATUS:NEEDS-ACTION\r\n",
                                 "SUMMARY:Old task\r\nPRIORITY:9\r\nDUE;VALUE=DATE:19990131\r\nSTATUS:COMPLETED\r\n",
                                 "SUMMARY:No date\r\nSTATUS:NEEDS-ACTION\r\n"})
        EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
    EXPECT_EQ(out.find("task-3@"), std::string::npos);
    // One whole record of 194 bytes is not a whole list, and the export must fail with status 1.
    WorkDirectory::write("SHORT.$T$", file.substr(0, 194));
    EXPECT_EQ(run({"SHORT.$T$"}, out), 1);
}

}  // namespace
