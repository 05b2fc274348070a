// The command-line programs on bad input: a missing file, a folder where a
// file belongs, a read-only file, an empty file, a 100 MB file, a name
// with "/" or "..", a link. Each run ends with its message and exit status,
// never by a signal, and leaves every file it did not write as it was and
// every file it wrote whole.
#include "smoke/run_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One row of a table: how to set up the folder, how to call the program and how the run must end.
struct BadInput {
    const char* name;
    // Runs in the fresh work folder before the first snapshot, so what it creates counts as the
    // state to be preserved.
    std::function<void(const fs::path& work)> prepare;
    std::vector<std::string> arguments;
    int status;
    const char* message;  // a piece of the program's output or error text
};

void sparse(const fs::path& file, std::uintmax_t size)
{
    smoke::writeFile(file, "");
    // Growing the file by resizing fills it with zero bytes without writing them, so on file
    // systems with sparse files the 100 MB case needs hardly any time or space. 100u << 20 is
    // 104857600 bytes.
    fs::resize_file(file, size);
}

// Every file of the folder with its bytes' size and mode, to compare.
std::map<std::string, std::pair<std::uintmax_t, unsigned>> snapshot(const fs::path& work)
{
    std::map<std::string, std::pair<std::uintmax_t, unsigned>> out;
    for (const auto& e : fs::directory_iterator(work)) {
        // lstat looks at a link itself, not its target, so a link replaced by a regular file shows
        // up as a changed mode.
        struct stat st {};
        ::lstat(e.path().c_str(), &st);
        // Only regular files have their size recorded. A folder's size depends on the file system
        // and may vary with its entries, so it is stored as 0.
        out[e.path().filename().string()] = {S_ISREG(st.st_mode) ? static_cast<std::uintmax_t>(st.st_size) : 0,
                                             static_cast<unsigned>(st.st_mode)};
    }
    return out;
}

// Runs each row in its own sandbox and compares the work folder before and after. The names in
// written are files the program may create or change, so they are left out of the comparison.
void runTable(const std::string& program, const std::vector<BadInput>& table, const std::vector<std::string>& written)
{
    for (const BadInput& c : table) {
        SCOPED_TRACE(c.name);
        smoke::Sandbox box;
        c.prepare(box.work());
        auto before = snapshot(box.work());
        smoke::Finished f = smoke::runToEnd(box.launch(program, c.arguments), box.captures(), std::chrono::seconds(60));
        // An exit status means something only if the program exited by itself, so a run that did
        // not stops here. The assertion returns from runTable, and the remaining rows are not run.
        ASSERT_TRUE(f.ending.exited) << f.ending.describe();
        EXPECT_EQ(f.ending.exitCode, c.status) << f.output << f.errors;
        // Both streams are searched together, so a row need not say which of them carries the
        // message.
        EXPECT_NE((f.output + f.errors).find(c.message), std::string::npos) << f.output << f.errors;
        auto after = snapshot(box.work());
        for (const auto& [file, state] : before) {
            if (std::find(written.begin(), written.end(), file) != written.end())
                continue;
            // The count is tested first because after[file] would insert an entry for a missing
            // file, and the loop below would then see it.
            EXPECT_TRUE(after.count(file) && after[file] == state) << file << " changed";
        }
        // No temporary or half file is left beside them.
        for (const auto& [file, state] : after)
            EXPECT_EQ(file.find(".tmp"), std::string::npos) << file;
    }
}

#ifdef KESTREL_SMOKE_KSEXPORT
TEST(BadInputSmoke, KsexportGivesItsMessageAndStatus)
{
    const std::vector<BadInput> table = {
        {"MissingFile", [](const fs::path&) {}, {"NONE.$D$", "-o", "out.ics"}, 1, "no such file"},
        {"FolderForAFile",
         [](const fs::path& w) { fs::create_directory(w / "DIR.$D$"); },
         {"DIR.$D$", "-o", "out.ics"},
         1,
         "DIR.$D$"},
        {"FolderForTheOutput",
         [](const fs::path& w) {
             // An empty diary is valid input, as the EmptyDiary row shows, so the failure expected
             // here can only come from the folder in the output's place.
             smoke::writeFile(w / "E.$D$", "");
             fs::create_directory(w / "out.ics");
         },
         {"E.$D$", "-o", "out.ics"},
         1,
         "out.ics"},
        {"ReadOnlyOutput",
         [](const fs::path& w) {
             smoke::writeFile(w / "E.$D$", "");
             smoke::writeFile(w / "out.ics", "mine");
             // The permission is taken away after the content is written, since the test itself
             // could not write the file otherwise.
             fs::permissions(w / "out.ics", fs::perms::owner_read);
         },
         {"E.$D$", "-o", "out.ics"},
         1,
         "out.ics"},
        {"EmptyDiary", [](const fs::path& w) { smoke::writeFile(w / "E.$D$", ""); }, {"E.$D$"}, 0, "END:VCALENDAR"},
        {"HundredMegabytes",
         [](const fs::path& w) { sparse(w / "BIG.$D$", 100u << 20); },
         {"BIG.$D$", "-o", "out.ics"},
         1,
         "damaged diary"},
        {"DotDotInThePath",
         [](const fs::path& w) {
             // The folder must exist: the system resolves "sub/.." step by step and would not find
             // the diary through a missing one.
             fs::create_directory(w / "sub");
             smoke::writeFile(w / "E.$D$", "");
         },
         {"sub/../E.$D$"},
         0,
         "END:VCALENDAR"},
        {"Link",
         [](const fs::path& w) {
             smoke::writeFile(w / "E.$D$", "");
             // The target is relative and is resolved from the link's own folder, so the link
             // works wherever the sandbox lies.
             fs::create_symlink("E.$D$", w / "L.$D$");
         },
         {"L.$D$"},
         0,
         "END:VCALENDAR"},
        {"ImportIntoAReadOnlyDiary",
         [](const fs::path& w) {
             // The calendar is complete, with one whole event, so that the read-only target is
             // what makes the import fail.
             smoke::writeFile(
                 w / "in.ics",
                 "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:a\r\n"
                 "DTSTAMP:20260101T000000Z\r\nDTSTART:20260101T090000\r\nSUMMARY:x\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
             // R.$D$ is not among the written names, so its size and mode must be unchanged after
             // the failed import.
             smoke::writeFile(w / "R.$D$", "");
             fs::permissions(w / "R.$D$", fs::perms::owner_read);
         },
         {"--import-ics", "in.ics", "--to", "R.$D$"},
         1,
         "ksexport"},
    };
    // out.ics is the output name used in this table. Inputs such as E.$D$ are not listed and
    // therefore must stay as they were.
    runTable(KESTREL_SMOKE_KSEXPORT, table, {"out.ics"});
}
#endif

#if defined(KESTREL_SMOKE_KSLIFT) && defined(KESTREL_SMOKE_KSSHIFT)
TEST(BadInputSmoke, TheConvertersGiveTheirMessages)
{
    // Each of these runs is expected to exit with 0, even the failed conversion, so the message is
    // what tells the outcomes apart.
    const std::vector<BadInput> lift = {
        {"MissingFiles", [](const fs::path&) {}, {}, 0, "No Diary File Found"},
        {"FolderForTheOldDiary",
         [](const fs::path& w) { fs::create_directory(w / "KESTREL.D$$"); },
         {},
         0,
         "No Diary File Found"},
        {"EmptyOldDiary",
         [](const fs::path& w) { smoke::writeFile(w / "KESTREL.D$$", ""); },
         {},
         0,
         "0 Diary Entries Converted"},
        {"ReadOnlyNewDiary",
         [](const fs::path& w) {
             // 61 bytes are one whole record of the short diary, which gives the program something
             // to convert before it meets the read-only output.
             smoke::writeFile(w / "KESTREL.D$$", std::string(61, ' '));
             smoke::writeFile(w / "KESTREL.$D$", "old");
             fs::permissions(w / "KESTREL.$D$", fs::perms::owner_read);
         },
         {},
         0,
         "Conversion Failed"},
        {"LinkedOldDiary",
         [](const fs::path& w) {
             // The blank record still counts as one entry. The file behind the link is not among
             // the written names, so it must keep its size and mode.
             smoke::writeFile(w / "elsewhere", std::string(61, ' '));
             fs::create_symlink("elsewhere", w / "KESTREL.D$$");
         },
         {},
         0,
         "1 Diary Entries Converted"},
    };
    runTable(KESTREL_SMOKE_KSLIFT, lift, {"KESTREL.$D$"});
    // Here the statuses do differ: a missing file ends with 0, a folder that cannot be opened as a
    // file with 1.
    const std::vector<BadInput> shift = {
        {"MissingFile", [](const fs::path&) {}, {}, 0, "Old Diary File not found!"},
        {"FolderForTheOldDiary",
         [](const fs::path& w) { fs::create_directory(w / "KESTREL.$$D"); },
         {},
         1,
         "Error Opening Old Diary File!"},
        {"HundredMegabytes",
         [](const fs::path& w) { sparse(w / "KESTREL.$$D", 100u << 20); },
         {},
         0,
         "File Conversion Completed"},
    };
    // The output of this program has the name that kslift reads as its input.
    runTable(KESTREL_SMOKE_KSSHIFT, shift, {"KESTREL.D$$"});
}
#endif

}  // namespace
