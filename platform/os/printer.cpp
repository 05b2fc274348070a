// The printer "LPT1": raw jobs to the default CUPS printer through "lp",
// or, as the device section maps it, to a file, a device or a command.
#include "platform/os/devices.h"

#include "platform/core/cp437.h"
#include "platform/core/error.h"
#include "platform/os/os_internal.h"
#include "platform/os/profile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Turns the "LPT1" setting into a print job with an open, write and close life. Opening reads the
// mapping and checks that the destination can be used; bytes for a path are then written straight
// through, while those for CUPS or a command pile up in memory. Closing hands the collected bytes
// to the program as its standard input, waits for it to end and turns its exit code and output
// into a status and an error text. For those two, print errors therefore show at close and not at
// write.
extern char** environ;

namespace platform {

using os_internal::FdGuard;

namespace {

enum class Target { Cups, Path, Command };

// A default-made mapping means the CUPS printer, which is what an unset "LPT1" gives.
struct Mapping {
    Target target = Target::Cups;
    std::string path;               // Target::Path
    std::vector<std::string> argv;  // Target::Command (argv[0] resolved later)
};

// Splits a command at blanks; "..." groups blanks into one argument.
std::vector<std::string> splitCommand(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    // inWord is kept apart from the word's text so that "" yields an empty argument. For example,
    // lpr -T "my job" gives three words, and a"b c"d gives the single word ab cd. A quote left
    // open runs to the end of the text.
    bool inWord = false, quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

// Gives nothing, with an error text set, only for a value it cannot read; a missing value is a
// valid mapping to CUPS.
std::optional<Mapping> printerMapping()
{
    Mapping m;
    std::string value = profile::queryString(kDeviceSection, "LPT1").value_or("");
    // The profile text is in code page 437, while the path and the arguments are handed to the
    // system as UTF-8.
    value = cp437::toUtf8(value);
    // A value of blanks only finds no first character and becomes empty, so it counts as unset.
    std::size_t b = value.find_first_not_of(" \t");
    value = b == std::string::npos ? "" : value.substr(b);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.pop_back();
    if (value.empty() || value == "lp")
        return m;
    if (value.front() == '/') {
        m.target = Target::Path;
        m.path = value;
        return m;
    }
    if (value.front() == '|') {
        m.target = Target::Command;
        m.argv = splitCommand(std::string_view(value).substr(1));
        // A "|" with nothing after it has no program to run and falls through to the error;
        // callers can thus rely on argv having a first element.
        if (!m.argv.empty())
            return m;
    }
    setLastError("LPT1: the printer mapping \"" + cp437::fromUtf8(value) + "\" is not understood");
    return std::nullopt;
}

std::string resolveCommand(const std::string& name)
{
    // A name with a slash must be an absolute path to an executable; a relative one such as
    // "bin/print" gives an empty result. Bare names are looked up on PATH.
    if (name.find('/') != std::string::npos)
        return name.front() == '/' && os_internal::isExecutableFile(name) ? name : std::string{};
    return os_internal::findOnPath(name);
}

// A memory file holding `bytes`, positioned at its start.
int memoryFile(std::string_view bytes)
{
    int fd = ::memfd_create("kestrel-print", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    // The child will share this file offset, so without the seek it would start reading at the end
    // and find no input.
    if (!os_internal::writeAll(fd, bytes.data(), bytes.size()) || ::lseek(fd, 0, SEEK_SET) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The environment with its messages in the C locale: what a command says
// is then read the same whatever language the user works in.
std::vector<std::string> untranslatedEnvironment()
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string_view v = *e;
        // The inherited LC_ALL is dropped so that the one added below is the only one; two entries
        // of the same name would leave the choice to the reading program.
        if (v.rfind("LC_ALL=", 0) != 0 && v.rfind("LANGUAGE=", 0) != 0)
            env.emplace_back(v);
    }
    env.emplace_back("LC_ALL=C");
    return env;
}

// Runs argv (argv[0] a full path) with `input` on its standard input and
// its output and error output collected, in the inherited environment or
// in `environment` when one is given; false when it could not run.
bool runCommand(const std::vector<std::string>& args, std::string_view input, int& exitCode, std::string& output,
                const std::vector<std::string>* environment = nullptr)
{
    // Memory files instead of pipes: the whole input is there before the start and the output is
    // read after the end, so neither side can block on a full pipe.
    FdGuard in(memoryFile(input));
    FdGuard out(::memfd_create("kestrel-print-out", MFD_CLOEXEC));
    if (in.get() < 0 || out.get() < 0)
        return false;
    // argv points into these copies, as posix_spawn wants writable pointers. The vector must not
    // change until the call is done.
    std::vector<std::string> texts = args;
    std::vector<char*> argv;
    for (std::string& t : texts)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 lose the close-on-exec flag, so the command keeps them as its
    // standard streams while the original descriptors close.
    posix_spawn_file_actions_adddup2(&actions, in.get(), 0);
    posix_spawn_file_actions_adddup2(&actions, out.get(), 1);
    // Output and error output share one file and one offset, so they follow each other in the
    // order written and do not overwrite one another.
    posix_spawn_file_actions_adddup2(&actions, out.get(), 2);
    std::vector<std::string> envTexts = environment ? *environment : std::vector<std::string>{};
    std::vector<char*> envp;
    for (std::string& t : envTexts)
        envp.push_back(t.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn does not search PATH, hence the full path in argv[0].
    int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // posix_spawn returns its error instead of setting errno, where the caller looks for it.
        errno = rc;
        return false;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // As in a shell, a command that exits with 3 gives 3 and one killed by signal 9 gives 128 + 9
    // = 137, so a killed command never looks like success.
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    // What the command printed, as far as the first 64 KiB.
    output.assign(65536, '\0');
    // The command's writes moved the shared offset, so the file is rewound before reading; got
    // then receives the true length and the zero padding is cut off.
    std::size_t got = 0;
    ::lseek(out.get(), 0, SEEK_SET);
    os_internal::readAll(out.get(), output.data(), output.size(), got);
    output.resize(got);
    return true;
}

std::string firstLine(const std::string& text)
{
    std::string line = text.substr(0, text.find('\n'));
    return cp437::fromUtf8(line);
}

// Prefers the first line the command printed, as in "LPT1: the print job: ..."; without one the
// text reads "LPT1: the print job failed with status 1".
DeviceStatus refused(const std::string& what, int exitCode, const std::string& output)
{
    std::string text = "LPT1: " + what;
    std::string line = firstLine(output);
    text += line.empty() ? " failed with status " + std::to_string(exitCode) : ": " + line;
    setLastError(text);
    return DeviceStatus::IoError;
}

// Whether "lp" has a printer to send to when given none.
bool hasDefaultPrinter()
{
    // Either variable names a destination for lp, so lpstat need not be asked. Whether that
    // printer exists is not checked here.
    for (const char* var : {"LPDEST", "PRINTER"}) {
        const char* v = std::getenv(var);
        if (v && *v)
            return true;
    }
    std::string lpstat = os_internal::findOnPath("lpstat");
    if (lpstat.empty())
        return true;  // cannot ask; the job itself will tell
    int exitCode = 0;
    std::string output;
    // Its answer is read as text, so it must not come translated.
    const std::vector<std::string> env = untranslatedEnvironment();
    // When the question cannot be put, the answer is yes, so a working printer is not refused
    // because of lpstat.
    if (!runCommand({lpstat, "-d"}, {}, exitCode, output, &env))
        return true;
    return exitCode == 0 && output.find("system default destination:") != std::string::npos;
}

}  // namespace

bool isPrinterName(std::string_view name)
{
    // Setting bit 0x20 folds the ASCII letters to lower case ('L' 0x4C becomes 'l' 0x6C), so
    // "lpt1" and "Lpt1" match. The length is tested first, which keeps the indexing in range and
    // refuses "LPT1:".
    return name.size() == 4 && (name[0] | 0x20) == 'l' && (name[1] | 0x20) == 'p' && (name[2] | 0x20) == 't' &&
           name[3] == '1';
}

// Exists only while a job is open: a null pointer to it is what isOpen and write take as closed.
struct PrintJob::Impl {
    Mapping mapping;
    std::vector<std::string> command;  // Cups and Command: what runs at close
    std::string bytes;                 // Cups and Command: the job so far
    FdGuard fd;                        // Path: the open file or device
    // Remembers a failed write until close, so a caller that ignored the result of write still
    // learns of it.
    bool writeFailed = false;
};

PrintJob::PrintJob() = default;
// A job still open is sent here, but its status is lost; a caller that needs the status must call
// close itself.
PrintJob::~PrintJob() { close(); }
PrintJob::PrintJob(PrintJob&&) noexcept = default;
PrintJob& PrintJob::operator=(PrintJob&& other) noexcept
{
    if (this != &other) {
        // The job held so far is finished first; replacing the pointer alone would throw away its
        // collected bytes unprinted.
        close();
        m_impl = std::move(other.m_impl);
    }
    return *this;
}

DeviceStatus PrintJob::open(std::string_view device)
{
    close();
    if (!isPrinterName(device)) {
        setLastError(std::string(device) + ": not a printer of the suite");
        return DeviceStatus::BadName;
    }
    std::optional<Mapping> mapping = printerMapping();
    if (!mapping)
        return DeviceStatus::BadName;
    // Built aside and moved into the object only at the end, so each early return leaves the job
    // closed and the guard closes any descriptor already opened.
    auto impl = std::make_unique<Impl>();
    impl->mapping = *mapping;
    switch (mapping->target) {
    case Target::Cups: {
        std::string lp = os_internal::findOnPath("lp");
        if (lp.empty()) {
            setLastError("LPT1: no printing system (the \"lp\" command was not found)");
            return DeviceStatus::NotAvailable;
        }
        if (!hasDefaultPrinter()) {
            setLastError("LPT1: no default printer is set up");
            return DeviceStatus::NotAvailable;
        }
        // No file name is given, so lp reads the job from standard input; "raw" has the bytes
        // passed on unfiltered and "-s" keeps its usual messages quiet.
        impl->command = {lp, "-s", "-o", "raw"};
        break;
    }
    case Target::Command: {
        std::string program = resolveCommand(mapping->argv.front());
        if (program.empty()) {
            setLastError("LPT1: the command \"" + cp437::fromUtf8(mapping->argv.front()) + "\" was not found");
            return DeviceStatus::NotAvailable;
        }
        impl->command = mapping->argv;
        // Only the program is replaced by its full path; the arguments stay as the mapping gives
        // them.
        impl->command.front() = program;
        break;
    }
    case Target::Path: {
        const std::string& path = mapping->path;
        struct stat st {};
        bool device = ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
        // A character device is opened as it is, while a file is created when missing and appended
        // to, so later jobs follow earlier ones. O_NOCTTY keeps a terminal line from becoming the
        // program's controlling terminal.
        int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (device ? 0 : O_CREAT | O_APPEND);
        impl->fd.reset(::open(path.c_str(), flags, 0666));
        if (impl->fd.get() < 0) {
            // Kept in a variable because building the message may change errno, and the status
            // below depends on it.
            int err = errno;
            os_internal::setErrnoError("LPT1 (" + cp437::fromUtf8(path) + ")", err);
            return err == EBUSY ? DeviceStatus::Busy : DeviceStatus::NotAvailable;
        }
        // Looks at what was really opened, so a pipe or a block device at the path is refused.
        if (::fstat(impl->fd.get(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode)) {
            setLastError("LPT1 (" + cp437::fromUtf8(path) + "): neither a file nor a device");
            return DeviceStatus::NotAvailable;
        }
        // Two programs never write their reports into one another.
        if (::flock(impl->fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            setLastError("LPT1 (" + cp437::fromUtf8(path) + "): in use by another program");
            return DeviceStatus::Busy;
        }
        break;
    }
    }
    m_impl = std::move(impl);
    return DeviceStatus::Ok;
}

bool PrintJob::isOpen() const { return m_impl != nullptr; }

bool PrintJob::write(std::string_view bytes)
{
    if (!m_impl) {
        setLastError("LPT1: no open print job");
        return false;
    }
    if (m_impl->mapping.target != Target::Path) {
        // Success here means only that the bytes were kept; the command has not been started yet.
        m_impl->bytes.append(bytes);
        return true;
    }
    if (!os_internal::writeAll(m_impl->fd.get(), bytes.data(), bytes.size())) {
        os_internal::setErrnoError("LPT1 (" + cp437::fromUtf8(m_impl->mapping.path) + ")", errno);
        m_impl->writeFailed = true;
        return false;
    }
    return true;
}

DeviceStatus PrintJob::close()
{
    if (!m_impl)
        return DeviceStatus::Ok;
    // Taken out of the object first, so the job counts as closed whichever way this ends, and a
    // second close returns Ok without printing again.
    std::unique_ptr<Impl> impl = std::move(m_impl);
    if (impl->mapping.target == Target::Path) {
        // close can report a write error that was held back until now, so its result counts;
        // release keeps the guard from closing the descriptor again. Closing also drops the lock
        // taken in open.
        if (::close(impl->fd.release()) != 0) {
            os_internal::setErrnoError("LPT1 (" + cp437::fromUtf8(impl->mapping.path) + ")", errno);
            return DeviceStatus::IoError;
        }
        return impl->writeFailed ? DeviceStatus::IoError : DeviceStatus::Ok;
    }
    if (impl->bytes.empty())
        return DeviceStatus::Ok;  // nothing was printed: no empty page either
    int exitCode = 0;
    std::string output;
    if (!runCommand(impl->command, impl->bytes, exitCode, output)) {
        // runCommand returned false, so the command never ran and errno holds the reason.
        os_internal::setErrnoError("LPT1 (" + cp437::fromUtf8(impl->command.front()) + ")", errno);
        return DeviceStatus::IoError;
    }
    if (exitCode != 0)
        return refused(impl->mapping.target == Target::Cups ? "the print job" : "the print command", exitCode, output);
    return DeviceStatus::Ok;
}

}  // namespace platform
