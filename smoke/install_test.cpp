// `cmake --install` of this build into a temporary prefix: the programs in
// bin/, a desktop entry per window program whose Exec line starts the
// program in the Kestrel work directory, and the icons in the hicolor theme.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "smoke/run_process.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kPrograms = {KESTREL_SMOKE_PROGRAMS};
const std::vector<std::string> kWindowPrograms = {KESTREL_SMOKE_WINDOW_PROGRAM_NAMES};
const std::vector<int> kPngSizes = {16, 32, 48, 64};

// The keys of the [Desktop Entry] group, values as written.
std::map<std::string, std::string> desktopEntry(const std::string& text)
{
    std::map<std::string, std::string> keys;
    std::istringstream in(text);
    std::string line;
    bool inGroup = false;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        auto eq = line.find('=');
        if (inGroup && eq != std::string::npos)
            keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

// A string value's escapes: \s \n \t \r \\ .
std::string unescapeString(const std::string& value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            switch (char c = value[++i]) {
            case 's': out += ' '; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case '\\': out += '\\'; break;
            default:
                out += '\\';
                out += c;
                break;
            }
        } else {
            out += value[i];
        }
    }
    return out;
}

// An Exec value as its reader splits it: arguments separated by blanks,
// double-quoted arguments with \" \` \$ \\ escapes, %% a percent sign.
// Nothing when the line breaks the rules (a reserved character outside
// quotes, a field code, an open quote).
std::optional<std::vector<std::string>> splitExec(const std::string& exec)
{
    const std::string reserved = "\t\n\"'\\><~|&;$*?#()`";
    std::vector<std::string> args;
    std::string current;
    bool inArgument = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        char c = exec[i];
        if (c == ' ') {
            if (inArgument)
                args.push_back(current);
            current.clear();
            inArgument = false;
        } else if (c == '"') {
            inArgument = true;
            for (++i;; ++i) {
                if (i >= exec.size())
                    return std::nullopt;
                if (exec[i] == '"')
                    break;
                if (exec[i] == '\\' && i + 1 < exec.size() &&
                    std::string("\"`$\\").find(exec[i + 1]) != std::string::npos)
                    ++i;
                else if (std::string("\"`$\\").find(exec[i]) != std::string::npos)
                    return std::nullopt;
                if (exec[i] == '%') {
                    if (i + 1 >= exec.size() || exec[i + 1] != '%')
                        return std::nullopt;
                    ++i;
                }
                current += exec[i];
            }
        } else if (c == '%') {
            if (i + 1 >= exec.size() || exec[i + 1] != '%')
                return std::nullopt;
            current += exec[++i];
            inArgument = true;
        } else if (reserved.find(c) != std::string::npos) {
            return std::nullopt;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        args.push_back(current);
    return args;
}

// One install into a prefix holding a blank and a dollar sign, which the
// Exec lines have to quote, checked as a whole (one install is a few dozen
// megabytes of copying, so it is not repeated per check).
class Installed {
public:
    Installed() : m_prefix(m_box.root() / "pre fix$HOME")
    {
        smoke::Launch l =
            m_box.launch(KESTREL_SMOKE_CMAKE, {"--install", KESTREL_SMOKE_BUILD_DIR, "--prefix", m_prefix.string()});
        m_result = smoke::runToEnd(l, m_box.captures(), std::chrono::minutes(5));
    }
    const smoke::Sandbox& box() const { return m_box; }
    const fs::path& prefix() const { return m_prefix; }
    const smoke::Finished& result() const { return m_result; }
    fs::path desktopFile(const std::string& program) const
    {
        return m_prefix / "share" / "applications" / (program + ".desktop");
    }

private:
    smoke::Sandbox m_box;
    fs::path m_prefix;
    smoke::Finished m_result;
};

void checkProgramsInBin(const Installed& in)
{
    for (const auto& program : kPrograms) {
        fs::path file = in.prefix() / "bin" / program;
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
        EXPECT_TRUE(S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR)) << file;
    }
}

void checkEntryAndIcons(const Installed& in, const std::string& program)
{
    auto keys = desktopEntry(smoke::readFile(in.desktopFile(program)));
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Icon"], program);
    EXPECT_EQ(keys["Terminal"], "false");
    EXPECT_EQ(keys["StartupWMClass"], program);  // the window class Qt gives the program
    EXPECT_FALSE(keys["Name"].empty());
    EXPECT_EQ(unescapeString(keys["TryExec"]), (in.prefix() / "bin" / program).string());

    const fs::path theme = in.prefix() / "share/icons/hicolor";
    EXPECT_TRUE(fs::is_regular_file(theme / "scalable/apps" / (program + ".svg")));
    for (int size : kPngSizes) {
        std::string dir = std::to_string(size) + "x" + std::to_string(size);
        std::string png = smoke::readFile(theme / dir / "apps" / (program + ".png"));
        ASSERT_GE(png.size(), 24u) << dir;
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << dir;
        // Width and height of the header chunk match the theme folder.
        auto be32 = [&](std::size_t at) {
            std::uint32_t v = 0;
            for (std::size_t i = 0; i < 4; ++i)
                v = (v << 8) | std::uint8_t(png[at + i]);
            return v;
        };
        EXPECT_EQ(be32(16), std::uint32_t(size)) << dir;
        EXPECT_EQ(be32(20), std::uint32_t(size)) << dir;
    }
}

// The Exec line, split as a desktop reads it, is "sh -c <command>
// <program>"; the command is run with a stand-in program (pwd) so the test
// sees where the real one would start.
void checkExecLine(const Installed& in, const std::string& program)
{
    const fs::path home = in.box().home();
    const fs::path data = in.box().root() / "da ta \"$x\"";
    struct Case {
        const char* name;
        std::optional<std::string> xdgDataHome;
        fs::path expected;
    } cases[] = {
        {"unset", std::nullopt, home / ".local/share/kestrel"},
        {"empty", std::string(), home / ".local/share/kestrel"},
        {"relative is ignored", std::string("relative/data"), home / ".local/share/kestrel"},
        {"absolute with blanks and quotes", data.string(), data / "kestrel"},
    };
    std::string exec = unescapeString(desktopEntry(smoke::readFile(in.desktopFile(program)))["Exec"]);
    auto args = splitExec(exec);
    ASSERT_TRUE(args.has_value()) << exec;
    ASSERT_EQ(args->size(), 4u) << exec;
    EXPECT_EQ((*args)[0], "sh");
    EXPECT_EQ((*args)[1], "-c");
    EXPECT_EQ((*args)[3], (in.prefix() / "bin" / program).string());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(home / ".local");
        fs::remove_all(data);
        smoke::Launch l = in.box().launch("/bin/sh", {"-c", (*args)[2], "/bin/pwd"});
        l.workDir = "/";
        l.environment["XDG_DATA_HOME"] = c.xdgDataHome;
        smoke::Finished f = smoke::runToEnd(l, in.box().captures());
        ASSERT_TRUE(f.ending.exited && f.ending.exitCode == 0) << f.ending.describe() << "\n" << f.errors;
        EXPECT_EQ(f.output, c.expected.string() + "\n");
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

// The installed program itself started through its Exec line: it runs in
// the work directory the line made, stays up and ends on SIGTERM.
void checkRealStart(const Installed& in, const std::string& program)
{
    std::string exec = unescapeString(desktopEntry(smoke::readFile(in.desktopFile(program)))["Exec"]);
    auto args = splitExec(exec);
    ASSERT_TRUE(args && args->size() == 4u) << exec;
    const fs::path data = in.box().root() / "desktop data";
    smoke::Launch l = in.box().launch((*args)[0] == "sh" ? "/bin/sh" : (*args)[0], {args->begin() + 1, args->end()});
    l.workDir = "/";
    l.environment["XDG_DATA_HOME"] = data.string();
    smoke::Child child(l, in.box().captures());

    // The shell gives its process to the program, so the pid's working
    // directory and executable become the program's.
    const fs::path proc = "/proc/" + std::to_string(child.pid());
    std::error_code ec;
    for (int i = 0; i < 300 && child.running(); ++i) {
        if (fs::read_symlink(proc / "exe", ec) == in.prefix() / "bin" / program)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    smoke::Ending early = child.waitFor(std::chrono::seconds(2));
    ASSERT_FALSE(early.ended) << early.describe() << "\n" << child.errors();
    EXPECT_EQ(fs::read_symlink(proc / "exe", ec), in.prefix() / "bin" / program);
    EXPECT_EQ(fs::read_symlink(proc / "cwd", ec), data / "kestrel");
    child.sendSignal(SIGTERM);
    smoke::Ending end = child.waitFor(std::chrono::seconds(60));
    EXPECT_TRUE((end.exited && end.exitCode == 0) || (!end.exited && end.signal == SIGTERM)) << end.describe() << "\n"
                                                                                             << child.errors();
}

void checkValidator(const Installed& in, const std::string& program)
{
    const std::string validator = KESTREL_SMOKE_DESKTOP_VALIDATE;
    if (validator.empty())
        return;  // desktop-file-utils was not there at configure time
    smoke::Finished f =
        smoke::runToEnd(in.box().launch(validator, {in.desktopFile(program).string()}), in.box().captures());
    EXPECT_TRUE(f.ending.exited && f.ending.exitCode == 0) << f.ending.describe() << "\n" << f.output << f.errors;
}

TEST(InstallSmoke, InstallIntoPrefixGivesProgramsEntriesAndIcons)
{
    Installed in;
    ASSERT_TRUE(in.result().ending.exited && in.result().ending.exitCode == 0)
        << in.result().ending.describe() << "\n"
        << in.result().output << in.result().errors;
    checkProgramsInBin(in);
    for (const auto& program : kWindowPrograms) {
        SCOPED_TRACE(program);
        checkEntryAndIcons(in, program);
        checkExecLine(in, program);
        checkValidator(in, program);
    }
    // One window program is started for real from its entry (kestrel when
    // this build has it).
    const std::vector<std::string> started = {KESTREL_SMOKE_STARTED_NAMES};
    if (!started.empty()) {
        SCOPED_TRACE(started.front() + " started from its desktop entry");
        checkRealStart(in, started.front());
    }
    if (std::string(KESTREL_SMOKE_DESKTOP_VALIDATE).empty())
        std::printf("desktop-file-validate was not found: entries not validated\n");
}

}  // namespace
