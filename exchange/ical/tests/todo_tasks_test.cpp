// To-do records to VTODOs and back: a table of records that come back byte
// for byte, and what a task of another program becomes.
#include "exchange/ical/todo_tasks.h"

#include "platform/testing/work_directory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace exchange;

namespace {

std::string record(std::string head, char completion = ' ')
{
    head.resize(190, ' ');
    return head + completion;
}

foundation::NationalFormats ymd()
{
    foundation::NationalFormats nf;
    nf.dateOrder = '2';
    nf.dateSeparator = "-";
    return nf;
}

TEST(ToDoTaskMapping, RecordsComeBackByteForByte)
{
    const std::string cases[] = {
        record("1 26-12-24Buy tea"),
        record(" 999-01-31Old task", 'C'),
        record("AB        A code of letters"),
        record("  99-02-30A date that is no date"),
        record("  Glyphs \x03\x04 and \xDB end"),
    };
    const icaltimetype stamp = icaltime_from_timet_with_zone(0, 0, icaltimezone_get_utc_timezone());
    for (const std::string& r : cases) {
        icalcomponent* todo = toDoEvent(taskOfRecord(r, 0, '2'), "KESTREL", stamp);
        // Through the text form, as a server keeps it.
        char* text = icalcomponent_as_ical_string_r(todo);
        icalcomponent_free(todo);
        std::unique_ptr<icalcomponent, void (*)(icalcomponent*)> back(icalparser_parse_string(text),
                                                                      icalcomponent_free);
        free(text);
        std::string out, why;
        std::vector<std::string> notes;
        ASSERT_TRUE(taskRecordText(back.get(), ymd(), out, why, notes)) << why;
        EXPECT_EQ(out, r);
    }
}

// Readers strip the blanks that begin a title: a description that begins
// with blanks comes back without them.
TEST(ToDoTaskMapping, LeadingBlanksOfADescriptionAreLost)
{
    const icaltimetype stamp = icaltime_from_timet_with_zone(0, 0, icaltimezone_get_utc_timezone());
    icalcomponent* todo = toDoEvent(taskOfRecord(record("7          Indented"), 0, '2'), "KESTREL", stamp);
    char* text = icalcomponent_as_ical_string_r(todo);
    icalcomponent_free(todo);
    std::unique_ptr<icalcomponent, void (*)(icalcomponent*)> back(icalparser_parse_string(text), icalcomponent_free);
    free(text);
    std::string out, why;
    std::vector<std::string> notes;
    ASSERT_TRUE(taskRecordText(back.get(), ymd(), out, why, notes));
    EXPECT_EQ(out, record("7         Indented"));
}

TEST(ToDoTaskMapping, TasksOfOtherPrograms)
{
    struct Case {
        const char* properties;
        bool fits;
        const char* head;  // the record's first bytes, or part of the refusal
    } cases[] = {
        {"SUMMARY:Plain\r\nPRIORITY:5\r\nDUE;VALUE=DATE:20270314\r\n", true, "5 27-03-14Plain"},
        {"SUMMARY:Done\r\nSTATUS:COMPLETED\r\n", true, "          Done"},
        {"PRIORITY:0\r\n", true, "          ?"},
        {"SUMMARY:Far off\r\nDUE;VALUE=DATE:21000101\r\n", false, "outside 1989-2088"},
        {"SUMMARY:Timed\r\nDUE:20270314T233000Z\r\n", true, "  27-03-14Timed"},
        // The exact text of a title another program changed since is not taken.
        {"SUMMARY:Retitled\r\nX-KESTREL-TEXT:Old title\r\n", true, "          Retitled"},
        {"SUMMARY:Same title\r\nX-KESTREL-TEXT:Same title\r\n", true, "          Same title"},
    };
    setenv("TZ", "UTC", 1);
    for (const Case& c : cases) {
        const std::string text =
            std::string("BEGIN:VTODO\r\nUID:x\r\nDTSTAMP:20260101T000000Z\r\n") + c.properties + "END:VTODO\r\n";
        std::unique_ptr<icalcomponent, void (*)(icalcomponent*)> todo(icalparser_parse_string(text.c_str()),
                                                                      icalcomponent_free);
        std::string out, why;
        std::vector<std::string> notes;
        EXPECT_EQ(taskRecordText(todo.get(), ymd(), out, why, notes), c.fits) << c.properties;
        if (c.fits)
            EXPECT_EQ(out.substr(0, std::strlen(c.head)), c.head) << c.properties;
        else
            EXPECT_NE(why.find(c.head), std::string::npos) << why;
    }
    // A text longer than the field is cut, and said so.
    const std::string text = "BEGIN:VTODO\r\nUID:x\r\nSUMMARY:" + std::string(200, 'x') + "\r\nEND:VTODO\r\n";
    std::unique_ptr<icalcomponent, void (*)(icalcomponent*)> todo(icalparser_parse_string(text.c_str()),
                                                                  icalcomponent_free);
    std::string out, why;
    std::vector<std::string> notes;
    ASSERT_TRUE(taskRecordText(todo.get(), ymd(), out, why, notes));
    EXPECT_EQ(out.substr(10, 180), std::string(180, 'x'));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("cut to 180"), std::string::npos);
}

}  // namespace
