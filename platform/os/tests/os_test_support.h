// Shared pieces of the OS services' tests: a temporary working directory
// with its own profile, and running the helper program as another process.
#pragma once

#include "platform/os/profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace os_test {

// The folder the test program runs from (the helper is built beside it).
std::string programFolder();
std::string helperPath();

struct HelperResult {
    int exitCode = -1;
    std::string output;
};

// Runs the helper with `args` and waits for it.
HelperResult runHelper(const std::vector<std::string>& args);

// A helper left running: its standard input is a pipe the test closes to
// end it; its first output line has been read when start() returns.
class RunningHelper {
public:
    bool start(const std::vector<std::string>& args, std::string& firstLine);
    int finish();  // closes its input and waits; the exit code
    ~RunningHelper();

private:
    int m_pid = -1;
    int m_input = -1;
};

void writeFile(const std::string& path, const std::string& contents);
std::string readFile(const std::string& path);

// Each test runs in a fresh temporary working directory with its own
// profile file, removed afterwards.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string m_dir;
    std::string m_oldCwd;
};

}  // namespace os_test
