// Program start: the companion found beside the running program or along
// PATH, never in the working directory, started with its arguments as given.
#include "os_test_support.h"

#include "platform/core/error.h"
#include "platform/os/process.h"

#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace platform;

namespace {

// Checks how a suite name becomes a file name, where that file is looked for, and which status
// startProgram() gives when it is missing or cannot run. The fixture adds PATH and the running
// program's folder to what TempDirTest puts back, since both steer the search and would leak into
// later tests. A started program is not waited for, so its effect is seen by polling for the file
// it writes.
class ProcessTest : public os_test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        const char* path = std::getenv("PATH");
        m_oldPath = path ? path : "";
    }
    void TearDown() override
    {
        ::setenv("PATH", m_oldPath.c_str(), 1);
        setRunningProgramFolder("");
        TempDirTest::TearDown();
    }
    std::string m_oldPath;
};

bool waitForFile(const std::string& path)
{
    // 500 tries of 10 ms give up after about five seconds.
    for (int i = 0; i < 500; ++i) {
        if (::access(path.c_str(), F_OK) == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void makeExecutable(const std::string& path, const std::string& contents)
{
    os_test::writeFile(path, contents);
    ::chmod(path.c_str(), 0755);
}

TEST(ProgramName, SuiteNamesMapToLowerCaseFileNames)
{
    struct Case {
        const char* given;
        const char* file;
    };
    // One ".EXE" in any letter case is cut and the rest lowered, so "KSSUNDRY.EXE.EXE" keeps its
    // inner ".exe". A name with a slash gives an empty result, which keeps callers from reaching
    // other folders.
    const Case cases[] = {
        {"KSADDER.EXE", "ksadder"},
        {"KSCARDS", "kscards"},
        {"KsLedger.Exe", "ksledger"},
        {"KSSUNDRY.EXE.EXE", "kssundry.exe"},
        {".EXE", ""},
        {"", ""},
        {"../KSADAPT.EXE", ""},
        {"/bin/sh", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(programFileName(c.given), c.file) << c.given;
}

TEST_F(ProcessTest, StartsTheProgramBesideTheRunningOneWithItsArgumentsAsGiven)
{
    EXPECT_EQ(runningProgramFolder(), os_test::programFolder());
    ::setenv("KESTREL_TEST_MARKER", "inherited", 1);
    const std::string out = m_dir + "/started.txt";
    // The blank, the semicolon and "$HOME" would each come out changed if a shell took part; the
    // record must show them as four untouched arguments.
    ASSERT_EQ(startProgram("KESTREL_OS_HELPER.EXE", {"record", out, " ", "/C", "a b; rm -rf x", "$HOME"}),
              StartStatus::Ok);
    ASSERT_TRUE(waitForFile(out));
    EXPECT_EQ(os_test::readFile(out), "cwd=" + m_dir +
                                          "\narg=[ ]\narg=[/C]\narg=[a b; rm -rf x]\narg=[$HOME]\n"
                                          "env=inherited\n");
    ::unsetenv("KESTREL_TEST_MARKER");
}

TEST_F(ProcessTest, FindsProgramsAlongPathButNeverInTheWorkingDirectory)
{
    ASSERT_EQ(::mkdir("own", 0755), 0);
    ASSERT_EQ(::mkdir("bin", 0755), 0);
    setRunningProgramFolder(m_dir + "/own");
    // kstrap lies only in the working directory, so finding it would mean that an empty or "."
    // entry had been followed.
    makeExecutable("kstrap", "#!/bin/sh\ntouch trapped\n");
    makeExecutable("bin/kspath", "#!/bin/sh\n");
    // Empty, "." and relative entries all mean the working directory.
    ::setenv("PATH", (":.:bin:" + m_dir + "/bin").c_str(), 1);

    EXPECT_EQ(findProgram("KSTRAP.EXE"), "");
    EXPECT_EQ(startProgram("KSTRAP.EXE", {}), StartStatus::NotFound);
    auto error = takeLastError();
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("KSTRAP.EXE"), std::string::npos);
    // "bin" and the absolute entry name the same folder; the full path in the result shows the
    // absolute one was used.
    EXPECT_EQ(findProgram("KSPATH.EXE"), m_dir + "/bin/kspath");

    // Beside the running program comes first.
    makeExecutable("own/kspath", "#!/bin/sh\n");
    EXPECT_EQ(findProgram("KSPATH.EXE"), m_dir + "/own/kspath");
}

TEST_F(ProcessTest, AProgramTheSystemCannotStartIsReported)
{
    ASSERT_EQ(::mkdir("own", 0755), 0);
    setRunningProgramFolder(m_dir + "/own");
    // Executable, but with neither a "#!" line nor a binary format: the search finds it and the
    // system refuses to run it, hence StartFailed and not NotFound.
    makeExecutable("own/ksbroken", "not a program\n");
    EXPECT_EQ(startProgram("KSBROKEN.EXE", {}), StartStatus::StartFailed);
    EXPECT_TRUE(takeLastError().has_value());
    os_test::writeFile("own/ksnoexec", "#!/bin/sh\n");  // not executable: not a program
    EXPECT_EQ(startProgram("KSNOEXEC", {}), StartStatus::NotFound);
}

}  // namespace
