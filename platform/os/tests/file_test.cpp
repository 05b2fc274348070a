// Data files: exclusive access, record and whole-file writes, search,
// move, delete and the refusal of names outside the working directory.
#include "os_test_support.h"

#include "platform/core/error.h"
#include "platform/os/file.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
using os_test::readFile;
using os_test::writeFile;

namespace {

// Exercises named data files in a temporary working folder: locking between openers, reading and
// writing in place, replacing whole contents, searching, moving and deleting. Tests act through
// the platform calls and then look at the folder with plain system calls, which also reveal lock
// files and temporaries that the platform's own search hides. Opening a file takes a lock that
// lasts until the close and that the calls taking only a name respect as well, so the order of
// open, close and check decides what each test proves.
class FileTest : public os_test::TempDirTest {};

// Lists the working folder directly, dot files included, and so shows lock files and temporaries
// that findFiles leaves out. Unlike findFiles it removes nothing.
std::vector<std::string> directoryEntries()
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(".");
    while (struct dirent* e = ::readdir(dir))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            names.push_back(e->d_name);
    ::closedir(dir);
    // The system returns entries in no fixed order. Sorting by byte value puts dot names first,
    // then capitals, then small letters, and the expected lists are written in that order.
    std::sort(names.begin(), names.end());
    return names;
}

// Takes its argument by value so that a result of findFiles can be passed straight in and sorted,
// which keeps the tests independent of search order.
std::vector<std::string> sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

TEST_F(FileTest, SecondOpenerInSameProcessIsRefusedUntilClose)
{
    File first;
    ASSERT_EQ(first.open("KESTREL.$D$", OpenMode::OpenOrCreate, Access::ReadWrite), FileStatus::Ok);
    File second;
    // Even an opener that only wants to read is refused, and so are the calls below that take just
    // a name.
    EXPECT_EQ(second.open("KESTREL.$D$", OpenMode::Existing, Access::Read), FileStatus::AccessDenied);
    EXPECT_TRUE(takeLastError().has_value());
    EXPECT_EQ(replaceWholeFile("KESTREL.$D$", "x"), FileStatus::AccessDenied);
    EXPECT_EQ(deleteFile("KESTREL.$D$"), FileStatus::AccessDenied);
    EXPECT_EQ(moveFile("KESTREL.$D$", "OTHER.$D$"), FileStatus::AccessDenied);
    EXPECT_TRUE(first.close());
    EXPECT_EQ(second.open("KESTREL.$D$", OpenMode::Existing, Access::Read), FileStatus::Ok);
}

TEST_F(FileTest, OpenerInAnotherProcessIsRefusedWhileHeld)
{
    os_test::RunningHelper holder;
    std::string line;
    ASSERT_TRUE(holder.start({"hold", "KESTREL.$T$"}, line));
    // The helper prints this only after its open succeeded, so from here on the lock is certainly
    // held by the other process.
    ASSERT_EQ(line, "held");
    File file;
    EXPECT_EQ(file.open("KESTREL.$T$", OpenMode::Existing, Access::ReadWrite), FileStatus::AccessDenied);
    // The helper keeps the file until its standard input ends; its exit gives up the lock, and the
    // next open can succeed.
    EXPECT_EQ(holder.finish(), 0);
    EXPECT_EQ(file.open("KESTREL.$T$", OpenMode::Existing, Access::ReadWrite), FileStatus::Ok);
    // And the other way round: the helper is refused while this process holds it.
    EXPECT_EQ(os_test::runHelper({"open", "KESTREL.$T$"}).exitCode, 3);
    file.close();
    EXPECT_EQ(os_test::runHelper({"open", "KESTREL.$T$"}).exitCode, 0);
}

TEST_F(FileTest, LockFilesAreGoneAfterCloseAndNeverListed)
{
    File file;
    ASSERT_EQ(file.open("A.$N$", OpenMode::OpenOrCreate, Access::ReadWrite), FileStatus::Ok);
    EXPECT_EQ(sorted(findFiles("*")), std::vector<std::string>{"A.$N$"});
    // A pattern that starts with a dot does find hidden files, but the lock file must stay out
    // even then.
    EXPECT_EQ(findFiles(".*"), std::vector<std::string>{});
    file.close();
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{"A.$N$"});
}

TEST_F(FileTest, RecordWritesInPlaceAndAppends)
{
    writeFile("CARDS.$$F", "AAAABBBBCCCC");
    File file;
    ASSERT_EQ(file.open("CARDS.$$F", OpenMode::Existing, Access::ReadWrite), FileStatus::Ok);
    EXPECT_EQ(file.size(), 12);
    // The write at 4 replaces the four B's and leaves the position at 8. The append goes to the
    // end although the position is 0, making 14 bytes, so a read from 2 yields 12. Truncating to
    // 10 then leaves "AAAAbbbbCC".
    ASSERT_TRUE(file.seek(4));
    ASSERT_TRUE(file.write("bbbb"));
    EXPECT_EQ(file.position(), 8);
    ASSERT_TRUE(file.seek(0));
    ASSERT_TRUE(file.append("DD"));
    char buffer[32];
    ASSERT_TRUE(file.seek(2));
    EXPECT_EQ(file.read(buffer, sizeof buffer), 12);
    EXPECT_EQ(file.read(buffer, sizeof buffer), 0);  // at the end
    ASSERT_TRUE(file.truncate(10));
    EXPECT_TRUE(file.close());
    EXPECT_EQ(readFile("CARDS.$$F"), "AAAAbbbbCC");
}

TEST_F(FileTest, OpenModes)
{
    // One object serves for all the opens, which also shows that a failed open leaves it fit for
    // the next.
    File file;
    EXPECT_EQ(file.open("NONE.$T$", OpenMode::Existing, Access::Read), FileStatus::NotFound);
    EXPECT_FALSE(file.isOpen());
    // A failed open of an existing file must not create it.
    EXPECT_FALSE(fileExists("NONE.$T$"));

    writeFile("OLD.$T$", "old contents");
    ASSERT_EQ(file.open("OLD.$T$", OpenMode::OpenOrCreate, Access::Read), FileStatus::Ok);
    EXPECT_EQ(file.size(), 12);
    EXPECT_FALSE(file.write("x"));  // opened for reading only
    file.close();
    ASSERT_EQ(file.open("OLD.$T$", OpenMode::CreateOrTruncate, Access::ReadWrite), FileStatus::Ok);
    EXPECT_EQ(file.size(), 0);
    file.close();

    ASSERT_EQ(::mkdir("FOLDER", 0755), 0);
    EXPECT_EQ(file.open("FOLDER", OpenMode::Existing, Access::Read), FileStatus::AccessDenied);
}

TEST_F(FileTest, NamesOutsideTheWorkingDirectoryAreRefused)
{
    ASSERT_EQ(::mkdir("sub", 0755), 0);
    // Besides paths and the folder's own names, the list holds names in the form of lock files and
    // temporaries, which are reserved. The name with a NUL needs its explicit length; without it
    // the text would end at "a", an ordinary name.
    const std::string bad[] = {"",
                               ".",
                               "..",
                               "../x",
                               "/etc/passwd",
                               "sub/x",
                               std::string("a\0b", 3),
                               ".KESTREL.$D$.lck",
                               ".KESTREL.$D$.12-0-5.tmp"};
    for (const std::string& name : bad) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(isPlainFileName(name));
        File file;
        EXPECT_EQ(file.open(name, OpenMode::OpenOrCreate, Access::ReadWrite), FileStatus::BadName);
        EXPECT_EQ(replaceWholeFile(name, "x"), FileStatus::BadName);
        EXPECT_EQ(deleteFile(name), FileStatus::BadName);
        // The source exists, so the refusal can only be due to the target name.
        EXPECT_EQ(moveFile("sub", name), FileStatus::BadName);
        EXPECT_EQ(moveFile(name, "y"), FileStatus::BadName);
    }
    // No refused call may have created, moved or removed anything.
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{"sub"});
    // Leading dots alone do not make a name a path: this one merely begins like the parent folder.
    EXPECT_TRUE(isPlainFileName("..KESTREL"));
    EXPECT_TRUE(isPlainFileName("KSTSPOOL.$$$"));
}

TEST_F(FileTest, WholeFileReplaceKeepsModeAndLeavesNoTemporaryFile)
{
    std::string contents;
    EXPECT_EQ(readWholeFile("NOTE.$N$", contents), FileStatus::NotFound);
    ASSERT_EQ(replaceWholeFile("NOTE.$N$", "first"), FileStatus::Ok);
    // Permissions unlike those a new file usually gets, so that keeping them is visible after the
    // replacement.
    ASSERT_EQ(::chmod("NOTE.$N$", 0640), 0);
    struct stat before {};
    ::stat("NOTE.$N$", &before);
    const std::string big(200000, 'z');
    ASSERT_EQ(replaceWholeFile("NOTE.$N$", big), FileStatus::Ok);
    struct stat after {};
    ::stat("NOTE.$N$", &after);
    EXPECT_NE(before.st_ino, after.st_ino);  // a new file renamed into place
    EXPECT_EQ(after.st_mode & 0777, 0640u);
    ASSERT_EQ(readWholeFile("NOTE.$N$", contents), FileStatus::Ok);
    EXPECT_EQ(contents, big);
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{"NOTE.$N$"});
}

TEST_F(FileTest, ReadOnlyFileIsNeitherReplacedNorOpenedForWriting)
{
    writeFile("KEEP.$N$", "kept");
    ASSERT_EQ(::chmod("KEEP.$N$", 0444), 0);
    // Renaming a new file into place needs write permission on the folder, not on the old file.
    // The system would therefore allow it, and the refusal has to come from a check of the file
    // itself.
    EXPECT_EQ(replaceWholeFile("KEEP.$N$", "lost"), FileStatus::AccessDenied);
    File file;
    EXPECT_EQ(file.open("KEEP.$N$", OpenMode::Existing, Access::ReadWrite), FileStatus::AccessDenied);
    EXPECT_EQ(file.open("KEEP.$N$", OpenMode::Existing, Access::Read), FileStatus::Ok);
    EXPECT_EQ(readFile("KEEP.$N$"), "kept");
}

TEST_F(FileTest, WholeFileReplaceThroughALinkReplacesTheLinkedFile)
{
    ASSERT_EQ(::mkdir("store", 0755), 0);
    writeFile("store/real.$T$", "old");
    ASSERT_EQ(::symlink("store/real.$T$", "LINKED.$T$"), 0);
    ASSERT_EQ(replaceWholeFile("LINKED.$T$", "new"), FileStatus::Ok);
    struct stat st {};
    // lstat looks at the link itself where stat would follow it. A rename onto the link's own name
    // would have left a regular file here and the old bytes in the store.
    ASSERT_EQ(::lstat("LINKED.$T$", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(readFile("store/real.$T$"), "new");
}

// A file open for an update is replaced as a whole under its lock: the
// lock stays held, the mode and a link are kept, a hard link keeps the old
// bytes (a new file was renamed into place, the old one never rewritten).
TEST_F(FileTest, ReplacingAnOpenFileKeepsItsLockModeAndLink)
{
    writeFile("CARDS.$$F", "old");
    ASSERT_EQ(::chmod("CARDS.$$F", 0640), 0);
    // The second name shares the file's inode, so rewriting in place would change what is read
    // through it as well.
    ASSERT_EQ(::link("CARDS.$$F", "keep"), 0);
    struct stat before {
    }, after{};
    ASSERT_EQ(::stat("CARDS.$$F", &before), 0);
    File file;
    ASSERT_EQ(file.open("CARDS.$$F", OpenMode::Existing, Access::ReadWrite), FileStatus::Ok);
    ASSERT_EQ(file.replaceContents("new contents"), FileStatus::Ok);
    File second;
    // Putting a new file under the name must not open a gap in which another opener gets in.
    EXPECT_EQ(second.open("CARDS.$$F", OpenMode::Existing, Access::Read), FileStatus::AccessDenied);
    // The same object must now refer to the new file: 12 is the length of "new contents", while
    // the old file had 3 bytes.
    EXPECT_EQ(file.size(), 12);
    std::string back(12, '\0');
    ASSERT_TRUE(file.seek(0));
    EXPECT_EQ(file.read(back.data(), back.size()), 12);
    EXPECT_EQ(back, "new contents");
    EXPECT_TRUE(file.close());
    ASSERT_EQ(::stat("CARDS.$$F", &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_EQ(after.st_mode & 0777, 0640u);
    EXPECT_EQ(readFile("keep"), "old");
    // After the close neither the lock file nor a temporary remains.
    EXPECT_EQ(directoryEntries(), (std::vector<std::string>{"CARDS.$$F", "keep"}));

    ASSERT_EQ(::mkdir("store", 0755), 0);
    writeFile("store/real.$D$", "old");
    ASSERT_EQ(::symlink("store/real.$D$", "LINKED.$D$"), 0);
    ASSERT_EQ(file.open("LINKED.$D$", OpenMode::Existing, Access::ReadWrite), FileStatus::Ok);
    ASSERT_EQ(file.replaceContents("new"), FileStatus::Ok);
    EXPECT_TRUE(file.close());
    struct stat link {};
    ASSERT_EQ(::lstat("LINKED.$D$", &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(readFile("store/real.$D$"), "new");

    ASSERT_EQ(file.open("CARDS.$$F", OpenMode::Existing, Access::Read), FileStatus::Ok);
    // Replacing needs a file opened for writing, although the rename itself would not touch the
    // old bytes.
    EXPECT_EQ(file.replaceContents("x"), FileStatus::AccessDenied);
    EXPECT_TRUE(file.close());
    EXPECT_EQ(readFile("CARDS.$$F"), "new contents");
}

// Temporaries that killed saves left go as soon as their file's lock is
// free: when the folder is listed, when the file is opened, and when it is
// saved. A temporary whose file is held stays, and so do names that only
// look alike.
TEST_F(FileTest, TemporariesOfKilledSavesGoOnceTheirLockIsFree)
{
    writeFile("SHEET.$$S", "sheet");
    // A temporary is named after its file: a dot, the file name, three numbers joined by hyphens,
    // and .tmp.
    writeFile(".SHEET.$$S.4242-0-17.tmp", std::string(11449, 'x'));
    writeFile(".SHEET.$$S.lck", "");  // the killed save held it
    // This one's file does not exist, as when the first save of a new file was killed; it must be
    // cleared all the same.
    writeFile(".NEW.$$S.5-6-7.tmp", "half");
    // These two only resemble temporaries: the first has no numbers, the second two where three
    // are needed.
    writeFile(".mine.tmp", "user's");
    writeFile(".CARDS.$$F.1-2.tmp", "user's");
    File held;
    ASSERT_EQ(held.open("NOTE.$N$", OpenMode::OpenOrCreate, Access::ReadWrite), FileStatus::Ok);
    writeFile(".NOTE.$N$.77-1-2.tmp", "half");  // a save of it would be running
    // This search does the clearing as well as the listing: the leftovers of SHEET and NEW go,
    // while NOTE is held, so its temporary stays beside its lock file.
    EXPECT_EQ(sorted(findFiles("*.*")), (std::vector<std::string>{"NOTE.$N$", "SHEET.$$S"}));
    EXPECT_EQ(directoryEntries(), (std::vector<std::string>{".CARDS.$$F.1-2.tmp", ".NOTE.$N$.77-1-2.tmp",
                                                            ".NOTE.$N$.lck", ".mine.tmp", "NOTE.$N$", "SHEET.$$S"}));
    EXPECT_TRUE(held.close());
    // Second round, without a search: opening NOTE and SHEET and saving NEW must each clear the
    // temporary of the file concerned.
    writeFile(".SHEET.$$S.4242-0-18.tmp", "half");
    writeFile(".NEW.$$S.5-6-8.tmp", "half");
    File file;
    ASSERT_EQ(file.open("NOTE.$N$", OpenMode::Existing, Access::Read), FileStatus::Ok);
    EXPECT_TRUE(file.close());
    ASSERT_EQ(file.open("SHEET.$$S", OpenMode::Existing, Access::Read), FileStatus::Ok);
    EXPECT_TRUE(file.close());
    ASSERT_EQ(replaceWholeFile("NEW.$$S", "x"), FileStatus::Ok);
    EXPECT_EQ(directoryEntries(),
              (std::vector<std::string>{".CARDS.$$F.1-2.tmp", ".mine.tmp", "NEW.$$S", "NOTE.$N$", "SHEET.$$S"}));
}

TEST_F(FileTest, PatternSearchIgnoresCaseAndListsDirectoriesOnlyWhenAsked)
{
    for (const char* name : {"KESTREL.$D$", "work.$d$", "Mixed.$D$", "KESTREL.$T$", "X.$DA", "NOEXT"})
        writeFile(name, "");
    ASSERT_EQ(::mkdir("DIR.$D$", 0755), 0);
    writeFile(".hidden.$D$", "");
    // Held open through all the searches below.
    File open;  // its lock file must not show
    ASSERT_EQ(open.open("KESTREL.$D$", OpenMode::Existing, Access::Read), FileStatus::Ok);

    struct Case {
        const char* pattern;
        bool directories;
        std::vector<std::string> expected;
    };
    // "*.*" also finds NOEXT, which has no dot, while "*.$D$" does not find X.$DA. Hidden names
    // come up only for a pattern that itself starts with a dot, and directories only when the flag
    // is set.
    const Case cases[] = {
        {"*.$D$", false, {"KESTREL.$D$", "Mixed.$D$", "work.$d$"}},
        {"*.$d$", true, {"DIR.$D$", "KESTREL.$D$", "Mixed.$D$", "work.$d$"}},
        {"?.$DA", false, {"X.$DA"}},
        {"kestrel.*", false, {"KESTREL.$D$", "KESTREL.$T$"}},
        {"*.*", false, {"KESTREL.$D$", "KESTREL.$T$", "Mixed.$D$", "NOEXT", "X.$DA", "work.$d$"}},
        {"K*L.$?$", false, {"KESTREL.$D$", "KESTREL.$T$"}},
        {"*.$N$", false, {}},
        {".*", false, {".hidden.$D$"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(sorted(findFiles(c.pattern, c.directories)), c.expected);
    }
    EXPECT_TRUE(findFiles("../*").empty());
}

TEST_F(FileTest, CodePageNamesAreUtf8OnDisk)
{
    // The program's names use one byte per character, the disk's UTF-8: 0x84 is stored as the two
    // bytes C3 A4 and must come back as 0x84 from a search.
    const std::string name = "M\x84RZ.$N$";  // a umlaut in code page 437
    ASSERT_EQ(replaceWholeFile(name, "x"), FileStatus::Ok);
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{"M\xC3\xA4RZ.$N$"});
    EXPECT_EQ(findFiles("m\x84rz.*"), std::vector<std::string>{name});
    // Ignoring case has to cover letters outside ASCII too: 0x8E and 0x84 are the two cases of one
    // letter.
    EXPECT_EQ(findFiles("M\x8ERZ.*"), std::vector<std::string>{name});  // upper-case A umlaut
}

TEST_F(FileTest, MoveAndDelete)
{
    writeFile("A.$T$", "a");
    writeFile("B.$T$", "b");
    // A plain rename would silently replace the target, so an existing one has to be refused
    // explicitly.
    EXPECT_EQ(moveFile("A.$T$", "B.$T$"), FileStatus::AccessDenied);  // never overwrites
    EXPECT_EQ(readFile("B.$T$"), "b");
    EXPECT_EQ(moveFile("A.$T$", "C.$T$"), FileStatus::Ok);
    EXPECT_FALSE(fileExists("A.$T$"));
    EXPECT_EQ(readFile("C.$T$"), "a");
    EXPECT_EQ(moveFile("A.$T$", "D.$T$"), FileStatus::NotFound);
    EXPECT_EQ(deleteFile("C.$T$"), FileStatus::Ok);
    EXPECT_EQ(deleteFile("C.$T$"), FileStatus::NotFound);
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{"B.$T$"});
}

TEST_F(FileTest, StaleLockFileOfACrashedProgramDoesNotBlock)
{
    // The mere presence of a lock file does not count as a lock, otherwise a crash would block the
    // data file for good.
    writeFile(".KESTREL.$D$.lck", "");  // left by a program that died holding it
    File file;
    EXPECT_EQ(file.open("KESTREL.$D$", OpenMode::OpenOrCreate, Access::ReadWrite), FileStatus::Ok);
}

}  // namespace
