// Starting the suite's real programs as separate processes for the smoke
// tests: a working directory, an environment over the test's own, standard
// output and error caught in files, waiting with a time limit, signals.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace smoke {

// A temporary folder, removed with everything in it at the end of its life.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

struct Launch {
    std::string program;                 // a path; never looked up along PATH
    std::vector<std::string> arguments;  // after the program's name
    std::filesystem::path workDir;
    // Variables set (a text) or removed (nothing) over the test's environment.
    std::map<std::string, std::optional<std::string>> environment;
};

// How a process ended.
struct Ending {
    bool ended = false;  // false: still running when the wait gave up
    bool exited = false;
    int exitCode = -1;
    int signal = 0;  // the signal that ended it, when it did not exit
    std::string describe() const;
};

class Child {
public:
    // Starts the program; its output goes to files in captureDir.
    Child(const Launch& launch, const std::filesystem::path& captureDir);
    ~Child();  // a child still running is killed and reaped
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return m_pid; }
    bool running();
    // Waits up to the limit for the end; the ending, with ended false when
    // the process is still running.
    Ending waitFor(std::chrono::milliseconds limit);
    void sendSignal(int signal);
    std::string output() const;
    std::string errors() const;

private:
    void reap(int status);

    pid_t m_pid = -1;
    Ending m_ending;
    std::filesystem::path m_out;
    std::filesystem::path m_err;
};

struct Finished {
    Ending ending;
    std::string output;
    std::string errors;
};

// Starts the program and waits for its end (killed after the limit).
Finished runToEnd(const Launch& launch, const std::filesystem::path& captureDir,
                  std::chrono::milliseconds limit = std::chrono::seconds(60));

// A temporary working directory with its own profile folder
// (XDG_CONFIG_HOME), data, runtime and home folders, and launches that point
// a program at them, on Qt's offscreen platform under the C locale, so
// nothing of the user's own profile, files or display is touched.
class Sandbox {
public:
    Sandbox();
    const std::filesystem::path& root() const { return m_root.path(); }
    std::filesystem::path work() const { return root() / "work"; }
    std::filesystem::path home() const { return root() / "home"; }
    std::filesystem::path profileFile() const { return root() / "config" / "kestrel" / "profile.ini"; }
    std::filesystem::path captures() const { return root() / "captures"; }
    Launch launch(const std::string& program, std::vector<std::string> arguments = {}) const;

private:
    TempDir m_root;
};

std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace smoke
