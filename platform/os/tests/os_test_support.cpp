// The temporary directory fixture and the helper runner of the OS tests.
#include "os_test_support.h"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <ftw.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// Runs the helper program as a separate process and gives each TempDirTest its own folder, working
// directory and profile path. Arguments pass through argvOf() to posix_spawn, and output comes
// back through a pipe. runHelper() reads that pipe to its end and then waits; RunningHelper reads
// one line and keeps the write end of the helper's input until finish(). The working directory
// belongs to the whole process, so TearDown() goes back to the one SetUp() saved.
extern char** environ;

namespace os_test {

std::string programFolder()
{
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return ".";
    // readlink() writes no terminating zero, so the length has to come from its result.
    std::string path(buffer, static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/'));
}

std::string helperPath() { return programFolder() + "/kestrel_os_helper"; }

namespace {

// The pointers lead into the strings of `all`, which must outlive the result and stay unchanged
// until the spawn is done.
std::vector<char*> argvOf(std::vector<std::string>& all)
{
    std::vector<char*> argv;
    for (std::string& s : all)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

HelperResult runHelper(const std::vector<std::string>& args)
{
    HelperResult result;
    std::vector<std::string> all{helperPath()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv = argvOf(all);
    int out[2];
    if (::pipe(out) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        return result;
    }
    char buffer[4096];
    ssize_t n;
    // Read to the end before waiting: a helper with more output than the pipe holds would block in
    // its write and never exit. The end comes only because the parent closed its own write end.
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool RunningHelper::start(const std::vector<std::string>& args, std::string& firstLine)
{
    std::vector<std::string> all{helperPath()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv = argvOf(all);
    int in[2], out[2];
    // Close-on-exec keeps the helper from inheriting the write end of its own input; with that
    // copy open, finish() closing ours would never give it end of file. The dup2 copies on 0 and 1
    // do not carry the flag.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (rc != 0) {
        ::close(in[1]);
        ::close(out[0]);
        return false;
    }
    m_pid = pid;
    m_input = in[1];
    firstLine.clear();
    char c;
    // A helper that ends without printing leaves firstLine empty while start() still returns true,
    // so the line needs its own check.
    while (::read(out[0], &c, 1) == 1 && c != '\n')
        firstLine += c;
    ::close(out[0]);
    return true;
}

int RunningHelper::finish()
{
    if (m_pid < 0)
        return -1;
    ::close(m_input);
    m_input = -1;
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    // Once reaped, the pid may be reused; clearing it stops the destructor from signalling it and
    // makes a second finish() return -1.
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

RunningHelper::~RunningHelper()
{
    if (m_pid >= 0) {
        ::kill(m_pid, SIGTERM);
        finish();
    }
}

void writeFile(const std::string& path, const std::string& contents)
{
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

std::string readFile(const std::string& path)
{
    // A missing file reads as an empty string, the same as an empty one.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void TempDirTest::SetUp()
{
    char cwd[PATH_MAX];
    m_oldCwd = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kestrel-os-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    ASSERT_EQ(::chdir(m_dir.c_str()), 0);
    platform::profile::setPath(m_dir + "/config/kestrel/profile.ini");
}

void TempDirTest::TearDown()
{
    platform::profile::setPath("");
    // Leave the folder before removing it. The walk goes depth first because remove() refuses a
    // folder that still has entries, and does not follow symbolic links, so only the link itself
    // goes.
    if (::chdir(m_oldCwd.c_str()) != 0)
        return;
    ::nftw(
        m_dir.c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

}  // namespace os_test
