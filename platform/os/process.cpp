// Program start: the companion's file found beside this program or along
// PATH, started through a double fork so it is nobody's child to reap.
#include "platform/os/process.h"

#include "platform/core/cp437.h"
#include "platform/core/error.h"
#include "platform/os/os_internal.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Turns a suite program name into a file path and starts that file as a detached process.
// startProgram gets its path from findProgram, which tries the running program's folder first and
// then the PATH folders. A pipe carries back the errno of a failed second fork or execve, so the
// caller learns the outcome before startProgram returns. The folder override is shared between
// calls, and folderMutex guards both its reader and its writer.
extern char** environ;

namespace platform {
namespace {

std::mutex& folderMutex()
{
    static std::mutex m;
    return m;
}

std::string& folderOverride()
{
    static std::string f;
    return f;
}

}  // namespace

std::string programFileName(std::string_view program)
{
    if (program.empty() || program.front() == '.' || program.find('/') != std::string_view::npos ||
        program.find('\0') != std::string_view::npos)
        return {};
    std::string name;
    // Only A to Z are folded, and while the name is still code page 437, so accented bytes reach
    // the conversion unchanged.
    for (char c : program)
        name += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0)
        name.resize(name.size() - 4);
    return cp437::toUtf8(name);
}

std::string runningProgramFolder()
{
    {
        std::lock_guard<std::mutex> guard(folderMutex());
        if (!folderOverride().empty())
            return folderOverride();
    }
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    std::string path(buffer, static_cast<std::size_t>(n));
    std::size_t slash = path.rfind('/');
    // A program directly under the root, such as "/ksadder", gives "/" where the plain cut would
    // give an empty folder.
    return slash == 0 ? "/" : path.substr(0, slash);
}

void setRunningProgramFolder(std::string_view folder)
{
    std::lock_guard<std::mutex> guard(folderMutex());
    folderOverride() = std::string(folder);
}

std::string findProgram(std::string_view program)
{
    const std::string file = programFileName(program);
    if (file.empty())
        return {};
    std::vector<std::string> folders;
    if (std::string own = runningProgramFolder(); !own.empty())
        folders.push_back(own);
    // PATH without its empty and relative entries (the working directory).
    for (std::string& folder : os_internal::pathFolders())
        folders.push_back(std::move(folder));
    for (const std::string& folder : folders) {
        std::string candidate = folder + (folder.back() == '/' ? "" : "/") + file;
        if (os_internal::isExecutableFile(candidate))
            return candidate;
    }
    return {};
}

StartStatus startProgram(std::string_view program, const std::vector<std::string>& arguments)
{
    const std::string path = findProgram(program);
    if (path.empty()) {
        setLastError(std::string(program) + ": program not found beside " + cp437::fromUtf8(runningProgramFolder()) +
                     " or along PATH");
        return StartStatus::NotFound;
    }
    // Everything the child needs is made before the fork: after it, only
    // calls that are safe in a copy of a threaded process are made.
    std::vector<std::string> texts{path};
    for (const std::string& a : arguments)
        texts.push_back(cp437::toUtf8(a));
    // argv points into the strings of texts, so texts must be complete before this and stay
    // unchanged until execve.
    std::vector<char*> argv;
    for (std::string& t : texts)
        argv.push_back(t.data());
    argv.push_back(nullptr);

    int report[2];
    // A successful execve closes the child's writing end by itself and the parent reads end of
    // file; only a failure puts an errno in the pipe.
    if (::pipe2(report, O_CLOEXEC) != 0) {
        os_internal::setErrnoError(std::string(program), errno);
        return StartStatus::StartFailed;
    }
    pid_t middle = ::fork();
    if (middle < 0) {
        int err = errno;
        ::close(report[0]);
        ::close(report[1]);
        os_internal::setErrnoError(std::string(program), err);
        return StartStatus::StartFailed;
    }
    if (middle == 0) {
        ::close(report[0]);
        ::setsid();
        // The second child is not the leader of the new session, so opening a terminal cannot give
        // it a controlling one.
        pid_t child = ::fork();
        if (child == 0) {
            // A signal mask and ignored signals survive execve, so both are reset here to keep
            // this program's choices out of the started one.
            sigset_t all;
            sigemptyset(&all);
            ::sigprocmask(SIG_SETMASK, &all, nullptr);
            struct sigaction dfl {};
            dfl.sa_handler = SIG_DFL;
            ::sigaction(SIGPIPE, &dfl, nullptr);
            ::execve(argv[0], argv.data(), environ);
            int err = errno;
            ssize_t ignored = ::write(report[1], &err, sizeof err);
            (void)ignored;
            ::_exit(127);
        }
        // With no second child, the middle process reports the failed fork through the same pipe.
        if (child < 0) {
            int err = errno;
            ssize_t ignored = ::write(report[1], &err, sizeof err);
            (void)ignored;
        }
        ::_exit(0);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {}
    int err = 0;
    std::size_t got = 0;
    // Blocks until the last writing end is closed, by execve or exit. The parent's own copy had to
    // be closed above, or end of file would never come.
    const bool read = os_internal::readAll(report[0], &err, sizeof err, got);
    ::close(report[0]);
    if (read && got == sizeof err) {
        os_internal::setErrnoError(std::string(program), err);
        return StartStatus::StartFailed;
    }
    return StartStatus::Ok;
}

}  // namespace platform
