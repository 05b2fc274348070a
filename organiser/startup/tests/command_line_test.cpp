// The command-line scan as plain code: every option rule and edge case.
#include <gtest/gtest.h>

#include "organiser/startup/command_line.h"

namespace organiser {
namespace {

// One row of the table. args holds only the options, without the program name that the argv form
// of the scan carries in front.
struct ScanCase {
    const char* name;
    std::vector<std::string> args;
    StartupOptions expected;
};

// Each row starts from the default options and names only what its arguments change, so the
// comparison also proves that the other fields stayed at their defaults. The parameter is a plain
// function pointer, so the lambdas passed in cannot capture anything.
StartupOptions with(void (*edit)(StartupOptions&))
{
    StartupOptions o;
    edit(o);
    return o;
}

// EXPECT is used so that one run shows every differing field. A field added to StartupOptions has
// to be added here too, or the table will not notice it.
void expectSame(const StartupOptions& a, const StartupOptions& b)
{
    EXPECT_EQ(a.calculator, b.calculator);
    EXPECT_EQ(a.calendar, b.calendar);
    EXPECT_EQ(a.notePad, b.notePad);
    EXPECT_EQ(a.miniBase, b.miniBase);
    EXPECT_EQ(a.miniSpread, b.miniSpread);
    EXPECT_EQ(a.toDoList, b.toDoList);
    EXPECT_EQ(a.monthly, b.monthly);
    EXPECT_EQ(a.iconic, b.iconic);
    EXPECT_EQ(a.digitalClock, b.digitalClock);
    EXPECT_EQ(a.calculatorArgument, b.calculatorArgument);
    EXPECT_EQ(a.miniBaseArgument, b.miniBaseArgument);
    EXPECT_EQ(a.miniSpreadArgument, b.miniSpreadArgument);
    EXPECT_EQ(a.noteFile, b.noteFile);
    EXPECT_EQ(a.toDoFile, b.toDoFile);
}

TEST(CommandLineScan, Table)
{
    // The letter is kept in the case it was typed, as lower case asks for a minimised window and
    // upper case for a normal one. File names, by contrast, are turned to upper case and given the
    // extension of their kind.
    const ScanCase cases[] = {
        {"no_arguments", {}, StartupOptions{}},
        {"calculator", {"/c"}, with([](StartupOptions& o) {
             o.calculator = 'c';
             o.calculatorArgument = "/c";
         })},
        {"calculator_upper", {"/C"}, with([](StartupOptions& o) {
             o.calculator = 'C';
             o.calculatorArgument = "/C";
         })},
        {"calculator_three_chars_ignored", {"/cx"}, StartupOptions{}},
        {"note_with_colon_minimised", {"/n:WORK"}, with([](StartupOptions& o) {
             o.notePad = 'n';
             o.noteFile = "WORK.$N$";
         })},
        {"note_with_colon_normal", {"/N:WORK"}, with([](StartupOptions& o) {
             o.notePad = 'N';
             o.noteFile = "WORK.$N$";
         })},
        {"todo_name_upper_cased_as_the_panels_name_files", {"/t:work"}, with([](StartupOptions& o) {
             o.toDoList = 't';
             o.toDoFile = "WORK.$T$";
         })},
        {"note_without_colon_default_file", {"/nWORK"}, with([](StartupOptions& o) { o.notePad = 'n'; })},
        {"note_name_of_eight", {"/n:ABCDEFGH"}, with([](StartupOptions& o) {
             o.notePad = 'n';
             o.noteFile = "ABCDEFGH.$N$";
         })},
        {"note_colon_no_name", {"/n:"}, with([](StartupOptions& o) { o.notePad = 'n'; })},
        {"todo_twelve_chars_keeps_default", {"/t:ABCDEFGHI"}, with([](StartupOptions& o) { o.toDoList = 't'; })},
        {"todo_eleven_chars", {"/T:ABCDEFGH"}, with([](StartupOptions& o) {
             // "/T:" and eight letters make eleven characters, the longest form whose name is
             // taken. With twelve, as in the row above, the letter still counts but the default
             // file stays.
             o.toDoList = 'T';
             o.toDoFile = "ABCDEFGH.$T$";
         })},
        {"later_calendar_wins", {"/d", "/E"}, with([](StartupOptions& o) { o.calendar = 'E'; })},
        {"bare_name_ignored", {"WORK.$N$", "-c", "/"}, StartupOptions{}},
        {"minibase_and_spread", {"/m:CARDS", "/s"}, with([](StartupOptions& o) {
             o.miniBase = 'm';
             o.miniBaseArgument = "/m:CARDS";
             o.miniSpread = 's';
             o.miniSpreadArgument = "/s";
         })},
        {"minibase_twelve_chars_ignored", {"/M:ABCDEFGHI"}, StartupOptions{}},
        {"spread_eleven_chars", {"/S:ABCDEFGH"}, with([](StartupOptions& o) {
             // Eleven characters is the limit here too, but the twelve-character "/M:" row above
             // loses the whole option, not just its name.
             o.miniSpread = 'S';
             o.miniSpreadArgument = "/S:ABCDEFGH";
         })},
        {"iconic_lower_only", {"/I"}, StartupOptions{}},
        {"iconic", {"/i"}, with([](StartupOptions& o) { o.iconic = 'i'; })},
        {"digital_clock", {"/1"}, with([](StartupOptions& o) { o.digitalClock = true; })},
        {"monthly_with_trailing_text", {"/Fxyz"}, with([](StartupOptions& o) { o.monthly = 'F'; })},
        {"unknown_letter", {"/z", "/x"}, StartupOptions{}},
        {"later_override_replaces", {"/n:ONE", "/N:TWO"}, with([](StartupOptions& o) {
             o.notePad = 'N';
             o.noteFile = "TWO.$N$";
         })},
        {"plain_later_keeps_override", {"/n:ONE", "/N"}, with([](StartupOptions& o) {
             // Letter and file are kept apart: the later "/N" replaces the letter, while the name
             // from "/n:ONE" remains because no new one was given.
             o.notePad = 'N';
             o.noteFile = "ONE.$N$";
         })},
    };
    for (const ScanCase& c : cases) {
        // Puts the row's name into any failure message, since all rows share the same
        // expectations.
        SCOPED_TRACE(c.name);
        expectSame(scanCommandLine(c.args), c.expected);
    }
}

TEST(CommandLineScan, FromArgv)
{
    char prog[] = "kestrel";
    char a1[] = "/c";
    char a2[] = "/f";
    // The count of 3 passed below covers the program name and the two options, but not the closing
    // null.
    char* argv[] = {prog, a1, a2, nullptr};
    StartupOptions o = scanCommandLine(3, argv);
    EXPECT_EQ(o.calculator, 'c');
    EXPECT_EQ(o.monthly, 'f');
}

}  // namespace
}  // namespace organiser
