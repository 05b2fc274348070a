// The command line of kssync: which URLs it takes and the password file it
// accepts.
#include "sync/cli/credentials.h"
#include "sync/cli/sync_options.h"

#include "platform/testing/work_directory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace kssync;
using platform::testing::WorkDirectory;

namespace {

TEST(SyncUrl, HttpsByDefaultAndPlainHttpOnlyToThisMachine)
{
    struct Case {
        const char* url;
        bool allowHttp;
        const char* refusal;  // part of the message, "" when taken
    } cases[] = {
        {"https://cal.example.org/alice/diary/", false, ""},
        {"HTTPS://cal.example.org:8443/dav", false, ""},
        {"http://127.0.0.1:5232/alice/diary/", false, ""},
        {"http://127.1.2.3/x/", false, ""},
        {"http://localhost:5232/", false, ""},
        {"http://[::1]:5232/alice/", false, ""},
        {"http://cal.example.org/alice/", false, "plain http would send the password"},
        {"http://127.0.0.1.example.org/", false, "plain http"},
        {"http://127.example.org/", false, "plain http"},
        {"http://cal.example.org/alice/", true, ""},
        {"https://alice:secret@cal.example.org/", false, "must not hold a user name or password"},
        {"ftp://cal.example.org/", false, "must begin with https://"},
        {"cal.example.org/alice", false, "must begin with https://"},
        {"https:///alice/", false, "names no server"},
    };
    for (const Case& c : cases) {
        const std::string why = checkUrl(c.url, c.allowHttp);
        if (*c.refusal == 0)
            EXPECT_EQ(why, "") << c.url;
        else
            EXPECT_NE(why.find(c.refusal), std::string::npos) << c.url << ": " << why;
    }
}

TEST(SyncOptions, GnuStyleAndItsFaults)
{
    const ParsedOptions p = parseOptions(
        {"--user", "alice", "-ubob", "--diary=W/WORK.$D$", "https://h/c/", "--timeout=5", "--password-file", "pw"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.user, "bob");
    EXPECT_EQ(p.options.diary, "W/WORK.$D$");
    EXPECT_EQ(p.options.url, "https://h/c/");
    EXPECT_EQ(p.options.timeoutSeconds, 5);
    EXPECT_EQ(p.options.passwordFile, "pw");
    struct Bad {
        std::vector<std::string> args;
        const char* error;
    } bad[] = {
        {{}, "no server URL"},
        {{"https://a/", "https://b/"}, "more than one URL"},
        {{"https://a/", "--user"}, "needs a value"},
        {{"https://a/", "--timeout=0"}, "--timeout needs"},
        {{"https://a/", "--timeout=soon"}, "--timeout needs"},
        {{"https://a/", "--password=x"}, "unknown option"},
        {{"https://a/", "--no-todo", "--todo=X.$T$"}, "together"},
    };
    for (const Bad& b : bad) {
        const ParsedOptions r = parseOptions(b.args);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(b.error), std::string::npos) << r.error;
    }
    EXPECT_EQ(parseOptions({"--help"}).options.command, Command::Help);
}

TEST(SyncPassword, OnlyAFileReadableByItsOwnerAloneIsRead)
{
    WorkDirectory work{"kssync-pw"};
    struct Case {
        const char* name;
        const char* text;
        mode_t mode;
        bool ok;
        const char* expect;  // the password, or part of the refusal
    } cases[] = {
        {"strict", "s3cret\nsecond line\n", 0600, true, "s3cret"},
        {"owner-read-only", "pass word", 0400, true, "pass word"},
        {"crlf", "abc\r\n", 0600, true, "abc"},
        {"group-readable", "s3cret\n", 0640, false, "chmod 600"},
        {"world-readable", "s3cret\n", 0604, false, "chmod 600"},
        {"empty", "\n", 0600, false, "empty"},
    };
    for (const Case& c : cases) {
        std::ofstream(c.name) << c.text;
        ::chmod(c.name, c.mode);
        const PasswordResult r = readPasswordFile(c.name);
        EXPECT_EQ(r.ok, c.ok) << c.name << ": " << r.error;
        if (c.ok)
            EXPECT_EQ(r.password, c.expect) << c.name;
        else
            EXPECT_NE(r.error.find(c.expect), std::string::npos) << c.name << ": " << r.error;
    }
    // A link to a strict file and a folder are refused too.
    ASSERT_EQ(::symlink("strict", "link"), 0);
    EXPECT_FALSE(readPasswordFile("link").ok);
    EXPECT_NE(readPasswordFile(".").error.find("not a regular file"), std::string::npos);
    EXPECT_FALSE(readPasswordFile("missing").ok);
}

}  // namespace
