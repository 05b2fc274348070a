// The profile: values shared between processes, concurrent writers, key
// case, code page 437 texts, binary values and the file's own form.
#include "os_test_support.h"

#include "platform/core/error.h"
#include "platform/os/profile.h"

#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
using os_test::readFile;
using os_test::writeFile;

namespace {

// The tests count on profile::path() naming config/kestrel/profile.ini under m_dir when they
// begin, and those that lay out a file by hand create that folder first. Several write a value,
// query it and then look at the raw bytes, so that a mistake shared by writer and reader still
// shows in the file.
class ProfileTest : public os_test::TempDirTest {};

TEST_F(ProfileTest, DefaultPathFollowsXdgConfigHome)
{
    // An empty path drops the fixed one, so path() is worked out from the environment again.
    profile::setPath("");
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // The values are copied because setenv may invalidate the pointers getenv returned. The
    // optional keeps an unset variable apart from one set to an empty string, which matters when
    // they are put back.
    const std::optional<std::string> savedXdg = xdg ? std::optional<std::string>(xdg) : std::nullopt;
    const std::optional<std::string> savedHome = home ? std::optional<std::string>(home) : std::nullopt;
    ::setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    EXPECT_EQ(profile::path(), "/somewhere/config/kestrel/profile.ini");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);  // ignored, as it must be
    ::setenv("HOME", "/home/someone", 1);
    // With a relative XDG_CONFIG_HOME the answer comes from HOME plus .config, the same as when
    // the variable is unset further down.
    EXPECT_EQ(profile::path(), "/home/someone/.config/kestrel/profile.ini");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(profile::path(), "/home/someone/.config/kestrel/profile.ini");
    // The environment belongs to the whole process, so both variables go back to their saved
    // state, including unset, before another test runs.
    for (auto [name, value] : {std::pair{"XDG_CONFIG_HOME", savedXdg}, std::pair{"HOME", savedHome}}) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
}

TEST_F(ProfileTest, ValueWrittenByOneProcessIsReadByAnother)
{
    // The helper gets the path as an argument, so both processes work on the same file whatever
    // their environments say.
    const std::string file = profile::path();
    ASSERT_TRUE(profile::writeString("Kestrel", "ClockPos", "10 20 150 150 -1 -1"));
    auto read = os_test::runHelper({"read", file, "Kestrel", "ClockPos"});
    EXPECT_EQ(read.exitCode, 0);
    EXPECT_EQ(read.output, "10 20 150 150 -1 -1");

    EXPECT_EQ(os_test::runHelper({"write", file, "Kestrel", "ClockHed", "2739485858Hello"}).exitCode, 0);
    // The value came from another process after this one had already used the profile, so a copy
    // kept in memory from the first write would miss it.
    EXPECT_EQ(profile::queryString("Kestrel", "ClockHed"), "2739485858Hello");
    // The helper's write must carry over the key it did not touch.
    EXPECT_EQ(profile::queryString("Kestrel", "ClockPos"), "10 20 150 150 -1 -1");
}

TEST_F(ProfileTest, ConcurrentWritersFromSeveralProcessesLoseNothing)
{
    const std::string file = profile::path();
    // Six writers with 25 keys each make 150 distinct keys. No two writers share a key, so a
    // missing one can only be an update lost when one process wrote back a file it had read too
    // early.
    constexpr int kWriters = 6, kKeys = 25;
    std::vector<pid_t> pids;
    for (int w = 0; w < kWriters; ++w) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child becomes the helper through execl. The _exit is reached only when that fails,
        // and it ends the child without running the test program's own exit handling; 127 then
        // shows up as a failed status in the parent.
        if (pid == 0) {
            std::string helper = os_test::helperPath();
            std::string prefix = "W" + std::to_string(w) + "_";
            std::string count = std::to_string(kKeys);
            ::execl(helper.c_str(), helper.c_str(), "hammer", file.c_str(), "Kestrel", prefix.c_str(), count.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        pids.push_back(pid);
    }
    // Every child is waited for before the file is checked, so the queries below see the finished
    // result.
    for (pid_t pid : pids) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The expected value of key i is i * 7: W2_3, for instance, must hold 21. A value that landed
    // under the wrong key would therefore be noticed too.
    for (int w = 0; w < kWriters; ++w)
        for (int i = 0; i < kKeys; ++i)
            EXPECT_EQ(profile::queryString("Kestrel", "W" + std::to_string(w) + "_" + std::to_string(i)),
                      std::to_string(i * 7))
                << w << " " << i;
}

TEST_F(ProfileTest, KeysKeepTheirCaseAndApplicationsAreSeparate)
{
    ASSERT_TRUE(profile::writeString("Kestrel", "ToDoSort", "0330"));
    ASSERT_TRUE(profile::writeString("Kestrel", "todosort", "1111"));
    ASSERT_TRUE(profile::writeString("KestrelDevices", "ToDoSort", "other"));
    EXPECT_EQ(profile::queryString("Kestrel", "ToDoSort"), "0330");
    EXPECT_EQ(profile::queryString("Kestrel", "todosort"), "1111");
    // A third spelling finds nothing, so the lookup does not fall back to a match that ignores
    // case.
    EXPECT_EQ(profile::queryString("Kestrel", "TODOSORT"), std::nullopt);
    EXPECT_EQ(profile::queryString("KestrelDevices", "ToDoSort"), "other");
    const std::string text = readFile(profile::path());
    // Both spellings stand side by side under one heading, in the order they were written.
    EXPECT_NE(text.find("[Kestrel]\nToDoSort=0330\ntodosort=1111\n"), std::string::npos) << text;
}

TEST_F(ProfileTest, TextsRoundTripEveryCodePageByte)
{
    // Bytes 1 to 255 come first and the zero byte last, 256 in total. Code that treated the value
    // as a C string would lose the end of it.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    all += '\0';
    struct Case {
        const char* name;
        std::string value;
    };
    // Each value would change if it were stored bare: blanks and tabs at the ends would be
    // trimmed, quotes and backslashes taken as quoting, and hex:41 read as the single byte A.
    const Case cases[] = {
        {"all bytes", all},
        {"three blanks", "   "},
        {"one blank", " "},
        {"leading blank", " /C"},
        {"trailing blank", "abc "},
        {"trailing tab", "abc\t"},
        {"empty", ""},
        {"quotes and backslash", "\"a\\b\" c\\"},
        {"looks binary", "hex:41"},
        {"box drawing", "\xDA\xC4\xBF\xB3\xC0\xD9"},
    };
    // Every case writes the same key, so each one also replaces the value left by the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(profile::writeString("Kestrel", "Value", c.value));
        EXPECT_EQ(profile::queryString("Kestrel", "Value"), c.value);
    }
    // The file itself is readable UTF-8: box drawing characters as such.
    ASSERT_TRUE(profile::writeString("Kestrel", "Box", "\xDA\xC4\xBF"));
    // Bytes DA, C4 and BF of code page 437 are U+250C, U+2500 and U+2510, and the file must hold
    // them in UTF-8 without escapes.
    EXPECT_NE(readFile(profile::path()).find("Box=\u250C\u2500\u2510\n"), std::string::npos);
}

TEST_F(ProfileTest, BinaryValuesAreStoredAsHex)
{
    std::vector<std::uint8_t> alarms(380);
    // The product is cut to eight bits: the first five are 0, 37, 74, 111 and 148, which is
    // 00254A6F94 in hex. From index 7 on it wraps, as 259 becomes 3.
    for (std::size_t i = 0; i < alarms.size(); ++i)
        alarms[i] = static_cast<std::uint8_t>(i * 37);
    ASSERT_TRUE(profile::writeData("Kestrel", "Alarms", alarms));
    EXPECT_EQ(profile::queryData("Kestrel", "Alarms"), alarms);
    const std::string text = readFile(profile::path());
    EXPECT_NE(text.find("Alarms=hex:00254A6F94"), std::string::npos) << text;
    ASSERT_TRUE(profile::writeData("Kestrel", "Empty", {}));
    // A stored value of no bytes is an empty vector, while a key that was never written gives
    // nullopt; callers can tell the two apart.
    EXPECT_EQ(profile::queryData("Kestrel", "Empty"), std::vector<std::uint8_t>{});
    EXPECT_EQ(profile::queryData("Kestrel", "Missing"), std::nullopt);
}

TEST_F(ProfileTest, RemovingKeysAndApplications)
{
    ASSERT_TRUE(profile::writeString("Kestrel", "A", "1"));
    ASSERT_TRUE(profile::writeString("Other", "B", "2"));
    // Writing nullopt in place of a value removes the key.
    ASSERT_TRUE(profile::writeString("Kestrel", "A", std::nullopt));
    EXPECT_EQ(profile::queryString("Kestrel", "A"), std::nullopt);
    EXPECT_EQ(profile::queryString("Other", "B"), "2");
    // A was the last key under its heading, so the heading goes with it.
    EXPECT_EQ(readFile(profile::path()).find("[Kestrel]"), std::string::npos);
    // Removing a key that does not exist counts as success.
    EXPECT_TRUE(profile::writeString("Nowhere", "X", std::nullopt));
}

TEST_F(ProfileTest, HandEditedFileKeepsCommentsAndUnknownLines)
{
    ASSERT_EQ(::system(("mkdir -p '" + m_dir + "/config/kestrel'").c_str()), 0);
    // The lines mix CRLF ends, blanks around the key and the value, both comment signs, a line
    // without an equals sign and a quote that is never closed.
    writeFile(profile::path(), "; my settings\r\n[Kestrel]\r\n  PrtLines = 66  \r\n# note\r\ngarbage line\r\n"
                               "Colours=\"unterminated\r\n[Empty]\r\n");
    EXPECT_EQ(profile::queryString("Kestrel", "PrtLines"), "66");
    EXPECT_EQ(profile::queryString("Kestrel", "Colours"), std::nullopt);  // damaged: the default holds
    // The damaged value is reported through the last error as well, which sets it apart from a key
    // that is simply missing.
    EXPECT_TRUE(takeLastError().has_value());
    // This write makes the whole file pass through the writer once, and the checks below look for
    // what had to survive it.
    ASSERT_TRUE(profile::writeString("Kestrel", "PrtLines2", "70"));
    const std::string text = readFile(profile::path());
    EXPECT_NE(text.find("; my settings"), std::string::npos);
    EXPECT_NE(text.find("# note"), std::string::npos);
    EXPECT_NE(text.find("garbage line"), std::string::npos);
    EXPECT_EQ(profile::queryString("Kestrel", "PrtLines"), "66");
    EXPECT_EQ(profile::queryString("Kestrel", "PrtLines2"), "70");
}

// A write replaces the file (a new file renamed over the old one), never
// rewrites it: a hard link to the old file keeps the old bytes.
TEST_F(ProfileTest, AWriteReplacesTheFileInsteadOfRewritingIt)
{
    ASSERT_TRUE(profile::writeString("Kestrel", "A", "1"));
    const std::string before = readFile(profile::path());
    const std::string linked = m_dir + "/old.ini";
    // The link gives the old file a second name, so it lives on after the profile's name has moved
    // to a new file.
    ASSERT_EQ(::link(profile::path().c_str(), linked.c_str()), 0);
    struct stat old {
    }, now{};
    ASSERT_EQ(::stat(profile::path().c_str(), &old), 0);
    ASSERT_TRUE(profile::writeString("Kestrel", "B", "2"));
    ASSERT_EQ(::stat(profile::path().c_str(), &now), 0);
    // The inode numbers can be compared because the link keeps the old inode in use; without it
    // the system could give the same number to the new file.
    EXPECT_NE(old.st_ino, now.st_ino);
    EXPECT_EQ(readFile(linked), before);
    EXPECT_EQ(profile::queryString("Kestrel", "B"), "2");
}

// A rewrite gives back every line it did not change byte for byte, so the
// file means the same before and after: line ends of every kind, a last
// line without one, and a heading without a name.
TEST_F(ProfileTest, UntouchedLinesKeepTheirBytes)
{
    struct Case {
        const char* name;
        // The whole file is compared with after, so a single changed line end fails the case.
        std::string before;
        const char* app;
        const char* key;
        const char* value;
        std::string after;
    };
    // A heading may end in LF or CRLF. In [Kestrel] CR CR LF one CR is left over, so that line is
    // no heading and the k=old below it stays; the k=v under the real heading changes, still
    // without a line end. A new section gets a blank line before it and takes over the file's CRLF
    // ends.
    const Case cases[] = {
        {"EmptyHeadingKeepsItsKeys", "[Kestrel]\nother=1\n[]\nk=z\n", "A", "x", "1",
         "[Kestrel]\nother=1\n[]\nk=z\n\n[A]\nx=1\n"},
        {"CrCrLfIsNoHeading", "[Kestrel]\r\r\nk=old\n[Kestrel]\nk=v", "Kestrel", "k", "new",
         "[Kestrel]\r\r\nk=old\n[Kestrel]\nk=new"},
        {"CrLfStaysCrLf", "[Kestrel]\r\nA=1\r\n", "Kestrel", "B", "2", "[Kestrel]\r\nA=1\r\nB=2\r\n"},
        {"NewSectionInACrLfFile", "[Other]\r\nA=1\r\n", "Kestrel", "B", "2",
         "[Other]\r\nA=1\r\n\r\n[Kestrel]\r\nB=2\r\n"},
        {"LastLineWithoutLineEnd", "[Kestrel]\nA=1", "Kestrel", "B", "2", "[Kestrel]\nA=1\nB=2\n"},
        // A last line ending in CR, with no line feed, is no heading; the
        // line end a write adds after it must not make it one.
        {"LastLineEndingInCarriageReturn", "[Kestrel]\nA=1\n[Other]\r", "Kestrel", "B", "2",
         "[Kestrel]\nA=1\n[Other]\r\r\nB=2\n"},
        {"LoneCarriageReturnsStay", "[Kestrel]\nnote=a\rb\nA=1\n", "Kestrel", "A", "2", "[Kestrel]\nnote=a\rb\nA=2\n"},
    };
    ASSERT_EQ(::system(("mkdir -p '" + m_dir + "/config/kestrel'").c_str()), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from its own bytes, replacing what the case before left behind.
        writeFile(profile::path(), c.before);
        // Only the case that writes to application A needs this: its key must not turn up under
        // Kestrel after the write when it was not there before.
        const std::optional<std::string> other =
            std::string(c.app) == "A" ? profile::queryString("Kestrel", c.key) : std::nullopt;
        ASSERT_TRUE(profile::writeString(c.app, c.key, std::string(c.value)));
        EXPECT_EQ(readFile(profile::path()), c.after);
        EXPECT_EQ(profile::queryString(c.app, c.key), c.value);
        // What another application read before the write it reads after it.
        if (std::string(c.app) == "A") {
            EXPECT_EQ(profile::queryString("Kestrel", c.key), other);
        }
    }
}

// A profile the user made read-only is refused, as a read-only data file
// is; the file keeps its bytes and its mode.
TEST_F(ProfileTest, ReadOnlyProfileIsRefused)
{
    ASSERT_TRUE(profile::writeString("Kestrel", "A", "1"));
    const std::string before = readFile(profile::path());
    // Replacing a file by rename needs write permission on the folder, not on the file, so the
    // mode alone would not stop such a write; the writer has to look at it.
    ASSERT_EQ(::chmod(profile::path().c_str(), 0444), 0);
    // An error left from earlier is taken away here, so the one found below belongs to the refused
    // write.
    takeLastError();
    EXPECT_FALSE(profile::writeString("Kestrel", "A", "2"));
    EXPECT_TRUE(takeLastError().has_value());
    // Removing a key changes the file too and is refused in the same way.
    EXPECT_FALSE(profile::writeString("Kestrel", "A", std::nullopt));
    EXPECT_EQ(readFile(profile::path()), before);
    struct stat st {};
    ASSERT_EQ(::stat(profile::path().c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type, which st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(profile::queryString("Kestrel", "A"), "1");
}

// Temporaries of writers killed half-way go at the next write; other
// hidden files beside the profile stay.
TEST_F(ProfileTest, TemporariesOfKilledWritersGo)
{
    ASSERT_TRUE(profile::writeString("Kestrel", "A", "1"));
    const std::string folder = m_dir + "/config/kestrel/";
    // This name starts with the profile's own name and ends in .tmp. The second file lacks that
    // ending and the third belongs to another file name, so neither may be taken for a leftover.
    writeFile(folder + ".profile.ini.4242-0-17.tmp", "[Kestrel]\nA=");
    writeFile(folder + ".profile.ini.notes", "mine");
    writeFile(folder + ".other.ini.4242-1-3.tmp", "not ours");
    ASSERT_TRUE(profile::writeString("Kestrel", "A", "2"));
    // A nonzero result from access means that the file is gone.
    EXPECT_NE(::access((folder + ".profile.ini.4242-0-17.tmp").c_str(), F_OK), 0);
    EXPECT_EQ(readFile(folder + ".profile.ini.notes"), "mine");
    EXPECT_EQ(readFile(folder + ".other.ini.4242-1-3.tmp"), "not ours");
}

TEST_F(ProfileTest, AProfileKeptElsewhereStaysLinked)
{
    // The user keeps the profile in a folder of their own and links to it.
    ASSERT_EQ(::system(("mkdir -p '" + m_dir + "/config/kestrel' '" + m_dir + "/dotfiles'").c_str()), 0);
    const std::string kept = m_dir + "/dotfiles/profile.ini";
    writeFile(kept, "[Kestrel]\nPrtLines=66\n");
    ASSERT_EQ(::symlink(kept.c_str(), profile::path().c_str()), 0);
    ASSERT_TRUE(profile::writeString("Kestrel", "PrtLines2", "70"));
    struct stat st {};
    // lstat looks at the link itself, where stat would follow it. A rename over the linked path
    // would have left a plain file here and the kept file without the new key.
    ASSERT_EQ(::lstat(profile::path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_NE(readFile(kept).find("PrtLines2=70"), std::string::npos);
    EXPECT_EQ(profile::queryString("Kestrel", "PrtLines"), "66");
    EXPECT_EQ(profile::queryString("Kestrel", "PrtLines2"), "70");
}

TEST_F(ProfileTest, UnusableNamesAndUnwritableProfileFail)
{
    // None of these could be read back as the same key from a key=value line: the equals sign
    // splits it, the brackets look like a heading, outer blanks are trimmed and a line break makes
    // two lines.
    for (const char* key : {"", "a=b", "[x]", " lead", "trail ", "line\nbreak"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(profile::writeString("Kestrel", key, "v"));
        // Taking the error also clears it, so each key has to raise its own.
        EXPECT_TRUE(takeLastError().has_value());
    }
    writeFile("plainfile", "");
    profile::setPath(m_dir + "/plainfile/profile.ini");  // a folder that cannot exist
    EXPECT_FALSE(profile::writeString("Kestrel", "A", "1"));
    EXPECT_TRUE(takeLastError().has_value());
    // Reading from a path that cannot exist gives no value, just like a missing key.
    EXPECT_EQ(profile::queryString("Kestrel", "A"), std::nullopt);
}

TEST_F(ProfileTest, NationalValuesStoredInTheProfileWin)
{
    // A stored value must come back as it is, whatever the locale of the machine would supply for
    // this key.
    ASSERT_TRUE(profile::writeString("PM_National", "iDate", "1"));
    EXPECT_EQ(profile::queryString("PM_National", "iDate"), "1");
}

TEST_F(ProfileTest, NationalValuesUnderTheCLocaleLeaveTheDefaults)
{
    ::setenv("LC_ALL", "C", 1);
    // LC_ALL overrides the other locale variables, so the result does not depend on the machine's
    // settings. With the C locale each key has no value, which leaves the choice to the caller's
    // default.
    for (const char* key : {"iDate", "sDate", "iTime", "sTime", "s1159", "s2359"})
        EXPECT_EQ(profile::queryString("PM_National", key), std::nullopt) << key;
    ::unsetenv("LC_ALL");
}

}  // namespace
