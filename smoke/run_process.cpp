// Process start, wait and capture for the smoke tests (fork and exec, no
// shell between the test and the program).
#include "smoke/run_process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Starts a program with fork and execve, its standard output and error redirected to numbered
// files, and polls waitpid until it ends or a time limit passes. Files rather than pipes mean that
// a child with much output never blocks waiting for a reader. Child records the ending once, in
// reap, and from then on answers from that record without using the pid. runToEnd joins start,
// wait and reading the captures, while Sandbox prepares launches confined to its own folders.
extern char** environ;

namespace smoke {
namespace {

int captureCount = 0;  // numbers the capture files of this test process

// Copies the test's environment, then applies the changes: no value removes a variable, while an
// empty text keeps it as "NAME=". With LANG set to C and DISPLAY to nothing, the result holds
// "LANG=C" and no DISPLAY entry.
std::vector<std::string> mergedEnvironment(const std::map<std::string, std::optional<std::string>>& changes)
{
    std::map<std::string, std::string> all;
    for (char** e = environ; e && *e; ++e) {
        std::string entry = *e;
        auto eq = entry.find('=');
        if (eq != std::string::npos)
            all[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : changes) {
        if (value)
            all[name] = *value;
        else
            all.erase(name);
    }
    std::vector<std::string> out;
    for (const auto& [name, value] : all)
        out.push_back(name + "=" + value);
    return out;
}

}  // namespace

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-smoke-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed: " + std::string(std::strerror(errno)));
    // mkdtemp has put the real name into pattern; resolving symbolic links lets tests compare this
    // path with what /proc or pwd reports.
    m_path = std::filesystem::canonical(pattern);
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string Ending::describe() const
{
    if (!ended)
        return "still running";
    if (exited)
        return "exit status " + std::to_string(exitCode);
    return "signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
}

Child::Child(const Launch& launch, const std::filesystem::path& captureDir)
{
    int n = ++captureCount;
    m_out = captureDir / ("capture-" + std::to_string(n) + ".out");
    m_err = captureDir / ("capture-" + std::to_string(n) + ".err");

    std::vector<std::string> argvText{launch.program};
    argvText.insert(argvText.end(), launch.arguments.begin(), launch.arguments.end());
    std::vector<std::string> envText = mergedEnvironment(launch.environment);
    // These hold pointers into argvText and envText, so neither may change before execve; execve
    // needs the closing null in both.
    std::vector<char*> argv, envp;
    for (auto& a : argvText)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string workDir = launch.workDir.string();
    const std::string outFile = m_out.string(), errFile = m_err.string();

    std::fflush(nullptr);
    m_pid = ::fork();
    if (m_pid == 0) {
        int in = ::open("/dev/null", O_RDONLY);
        int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0)
            ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // Changing directory after the captures are open keeps a relative captureDir based on the
        // test's directory, and a failure message reaches the .err file. A relative program path,
        // however, is resolved from workDir.
        if (!workDir.empty() && ::chdir(workDir.c_str()) != 0) {
            std::fprintf(stderr, "chdir %s: %s\n", workDir.c_str(), std::strerror(errno));
            ::_exit(126);
        }
        ::execve(argv[0], argv.data(), envp.data());
        // Reached only when execve fails; the parent then sees an ordinary exit with status 127,
        // not an exception.
        std::fprintf(stderr, "execve %s: %s\n", argv[0], std::strerror(errno));
        ::_exit(127);
    }
    if (m_pid < 0)
        throw std::runtime_error("fork failed: " + std::string(std::strerror(errno)));
}

Child::~Child()
{
    // Until the ending is recorded the pid has not been reaped, so it cannot belong to another
    // process. The blocking waitpid then clears the zombie.
    if (m_pid > 0 && !m_ending.ended) {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
}

// Exit status 3 gives exited true, exitCode 3 and signal 0; death by SIGTERM gives exited false,
// exitCode -1 and signal 15.
void Child::reap(int status)
{
    m_ending.ended = true;
    m_ending.exited = WIFEXITED(status);
    m_ending.exitCode = m_ending.exited ? WEXITSTATUS(status) : -1;
    m_ending.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

bool Child::running()
{
    if (m_ending.ended)
        return false;
    int status = 0;
    // WNOHANG returns 0 while the child runs. A child can be reaped only once, hence the early
    // return above.
    pid_t r = ::waitpid(m_pid, &status, WNOHANG);
    if (r == m_pid)
        reap(status);
    return !m_ending.ended;
}

Ending Child::waitFor(std::chrono::milliseconds limit)
{
    auto end = std::chrono::steady_clock::now() + limit;
    while (running() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return m_ending;
}

void Child::sendSignal(int signal)
{
    // Calling running() first reaps a child that has already ended, so no signal goes to a stale
    // pid.
    if (running())
        ::kill(m_pid, signal);
}

std::string Child::output() const { return readFile(m_out); }
std::string Child::errors() const { return readFile(m_err); }

// On a timeout the ending keeps ended false and the texts hold what was written so far; the child
// is killed afterwards, when the local Child is destroyed.
Finished runToEnd(const Launch& launch, const std::filesystem::path& captureDir, std::chrono::milliseconds limit)
{
    Child child(launch, captureDir);
    Finished f;
    f.ending = child.waitFor(limit);
    f.output = child.output();
    f.errors = child.errors();
    return f;
}

Sandbox::Sandbox()
{
    for (const char* sub : {"work", "home", "config", "data", "runtime", "captures"})
        std::filesystem::create_directories(root() / sub);
    std::filesystem::permissions(root() / "runtime", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
}

// Callers may still alter the returned launch before starting it, for example to set DISPLAY for
// an X server. The Sandbox must outlive the process, since its folders go with it.
Launch Sandbox::launch(const std::string& program, std::vector<std::string> arguments) const
{
    Launch l;
    l.program = program;
    l.arguments = std::move(arguments);
    l.workDir = work();
    l.environment = {
        {"HOME", home().string()},
        {"XDG_CONFIG_HOME", (root() / "config").string()},
        {"XDG_DATA_HOME", (root() / "data").string()},
        {"XDG_RUNTIME_DIR", (root() / "runtime").string()},
        {"QT_QPA_PLATFORM", std::string("offscreen")},
        {"LC_ALL", std::string("C")},
        {"LANG", std::string("C")},
        {"DISPLAY", std::nullopt},
        {"WAYLAND_DISPLAY", std::nullopt},
    };
    return l;
}

// A file that cannot be opened gives an empty text, not an error.
std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

}  // namespace smoke
