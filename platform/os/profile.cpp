// The user profile: a small INI file of applications (sections) and keys,
// read fresh on every query and rewritten under a lock on every write.
//
// Values are UTF-8 in the file and code page 437 in memory. A text that
// would not survive as a bare value (leading or trailing blanks, line
// breaks, tabs, a leading quote or "hex:") is written in double quotes with
// backslash escapes; binary values are written as "hex:" and two hex digits
// per byte. Comment lines and lines the layer does not understand are kept,
// and every line a write does not change keeps its bytes and line end.
#include "platform/os/profile.h"

#include "platform/core/cp437.h"
#include "platform/core/error.h"
#include "platform/os/national.h"
#include "platform/os/os_internal.h"
#include "platform/os/temporaries.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::profile {
namespace {

constexpr std::string_view kHexPrefix = "hex:";
constexpr std::string_view kNationalApp = "PM_National";

std::mutex& pathMutex()
{
    static std::mutex m;
    return m;
}

std::string& pathOverride()
{
    static std::string p;
    return p;
}

std::string defaultPath()
{
    std::string base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is to be ignored.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') {
            struct passwd* pw = ::getpwuid(::getuid());
            home = pw ? pw->pw_dir : "/tmp";
        }
        base = std::string(home) + "/.config";
    }
    return base + "/kestrel/profile.ini";
}

// ---- values -------------------------------------------------------------

struct Value {
    std::string bytes;  // code page 437 text or the binary bytes
    bool binary = false;
};

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string trim(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return std::string(s.substr(b, e - b));
}

std::optional<Value> decodeValue(std::string_view raw)
{
    std::string text = trim(raw);
    Value v;
    if (text.size() >= 1 && text.front() == '"') {
        std::string out;
        std::size_t i = 1;
        bool closed = false;
        for (; i < text.size(); ++i) {
            char c = text[i];
            if (c == '"') {
                closed = true;
                break;
            }
            if (c != '\\' || i + 1 == text.size()) {
                out += c;
                continue;
            }
            char e = text[++i];
            switch (e) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'x':
                if (i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
                    out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
                    i += 2;
                } else {
                    out += 'x';
                }
                break;
            default: out += e; break;
            }
        }
        if (!closed)
            return std::nullopt;
        v.bytes = cp437::fromUtf8(out);
        return v;
    }
    if (text.compare(0, kHexPrefix.size(), kHexPrefix) == 0) {
        std::string_view digits = std::string_view(text).substr(kHexPrefix.size());
        if (digits.size() % 2 != 0)
            return std::nullopt;
        v.binary = true;
        for (std::size_t i = 0; i < digits.size(); i += 2) {
            int hi = hexDigit(digits[i]), lo = hexDigit(digits[i + 1]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            v.bytes += static_cast<char>(hi * 16 + lo);
        }
        return v;
    }
    v.bytes = cp437::fromUtf8(text);
    return v;
}

std::string encodeText(std::string_view bytes)
{
    std::string utf8 = cp437::toUtf8(bytes);
    bool quote =
        !utf8.empty() && (utf8.front() == ' ' || utf8.front() == '\t' || utf8.back() == ' ' || utf8.back() == '\t' ||
                          utf8.front() == '"' || utf8.compare(0, kHexPrefix.size(), kHexPrefix) == 0 ||
                          utf8.find_first_of("\n\r\t") != std::string::npos);
    if (!quote)
        return utf8;
    std::string out = "\"";
    for (char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c; break;
        }
    }
    out += '"';
    return out;
}

std::string encodeBinary(const std::vector<std::uint8_t>& bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out(kHexPrefix);
    for (std::uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

// ---- the file -----------------------------------------------------------

// Every line keeps its own bytes and its own line end, so a rewrite gives
// back each line it did not change exactly as it was read: reading and
// writing always agree on what is a heading and what a value.
struct Line {
    std::string text;    // the line without its line end
    std::string ending;  // "\n", "\r\n", or "" for a last line without one
    std::string key;     // UTF-8; empty for comments, blanks and unknown lines
    bool entry = false;
};

struct Section {
    std::string name;      // UTF-8, between the brackets of its heading
    bool heading = false;  // false only for the lines before the first heading
    Line head;             // the heading line as read or written
    std::vector<Line> lines;
};

struct Document {
    std::vector<Section> sections;

    Section* find(std::string_view name)
    {
        for (Section& s : sections)
            if (s.heading && !s.name.empty() && s.name == name)
                return &s;
        return nullptr;
    }
};

Document parse(std::string_view text)
{
    Document doc;
    doc.sections.push_back(Section{});
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        Line l;
        if (end == std::string_view::npos) {
            end = text.size();
        } else {
            l.ending = "\n";
        }
        std::string_view line = text.substr(start, end - start);
        // One carriage return before the line feed belongs to the line end;
        // any other stays part of the line.
        if (!l.ending.empty() && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
            l.ending = "\r\n";
        }
        start = end + 1;
        l.text = std::string(line);
        std::string t = trim(line);
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
            // An empty name ("[]") is a section too: its keys never belong
            // to the section before it, and nobody can ask for them.
            doc.sections.push_back(Section{t.substr(1, t.size() - 2), true, std::move(l), {}});
            continue;
        }
        if (!t.empty() && t.front() != ';' && t.front() != '#') {
            std::size_t eq = line.find('=');
            if (eq != std::string_view::npos) {
                l.key = trim(line.substr(0, eq));
                l.entry = !l.key.empty();
            }
        }
        doc.sections.back().lines.push_back(std::move(l));
    }
    return doc;
}

std::string serialize(const Document& doc)
{
    std::vector<const Line*> all;
    for (const Section& s : doc.sections) {
        if (s.heading)
            all.push_back(&s.head);
        for (const Line& l : s.lines)
            all.push_back(&l);
    }
    std::string out;
    for (std::size_t i = 0; i < all.size(); ++i) {
        out += all[i]->text;
        // A last line without its line end gets one when lines follow it:
        // CR LF after a line ending in CR, so that CR stays part of the line
        // (a lone LF would make it the line end and could turn the line
        // into a heading).
        if (all[i]->ending.empty() && i + 1 < all.size())
            out += !all[i]->text.empty() && all[i]->text.back() == '\r' ? "\r\n" : "\n";
        else
            out += all[i]->ending;
    }
    return out;
}

// The line end a new line takes: that of the line before it, so a file
// written with CR LF stays so.
std::string endingAfter(const Document& doc, const Section* section, std::size_t index)
{
    const Line* before = nullptr;
    if (section && index > 0)
        before = &section->lines[index - 1];
    else if (section && section->heading)
        before = &section->head;
    if (!before) {
        for (const Section& s : doc.sections) {
            if (s.heading)
                before = &s.head;
            if (!s.lines.empty())
                before = &s.lines.back();
        }
    }
    return before && before->ending == "\r\n" ? "\r\n" : "\n";
}

bool validName(std::string_view name)
{
    if (name.empty() || name.front() == ' ' || name.back() == ' ' || name.front() == ';' || name.front() == '#')
        return false;
    for (char c : name)
        if (c == '=' || c == '[' || c == ']' || static_cast<unsigned char>(c) < 32)
            return false;
    return true;
}

// Reads the profile file; a missing file is an empty profile. False with
// an error text when it exists but cannot be read.
bool readFile(const std::string& file, std::string& text)
{
    text.clear();
    os_internal::FdGuard fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return true;
        os_internal::setErrnoError("profile " + cp437::fromUtf8(file), errno);
        return false;
    }
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            os_internal::setErrnoError("profile " + cp437::fromUtf8(file), errno);
            return false;
        }
        if (n == 0)
            return true;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

std::optional<Value> lookup(std::string_view app, std::string_view key)
{
    std::string text;
    if (!readFile(path(), text))
        return std::nullopt;
    Document doc = parse(text);
    Section* s = doc.find(cp437::toUtf8(app));
    if (!s)
        return std::nullopt;
    const std::string k = cp437::toUtf8(key);
    for (const Line& l : s->lines) {
        if (l.entry && l.key == k) {
            std::size_t eq = l.text.find('=');
            std::optional<Value> v = decodeValue(std::string_view(l.text).substr(eq + 1));
            if (!v)
                setLastError("profile: damaged value of " + std::string(app) + " " + std::string(key));
            return v;
        }
    }
    return std::nullopt;
}

bool makeFolders(const std::string& file)
{
    for (std::size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1)) {
        std::string folder = file.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            os_internal::setErrnoError("profile folder " + cp437::fromUtf8(folder), errno);
            return false;
        }
    }
    return true;
}

// One locked read-modify-write of the profile: `encoded` is the value as
// written in the file, or nothing to remove the key.
bool update(std::string_view app, std::string_view key, std::optional<std::string> encoded)
{
    if (!validName(app) || !validName(key)) {
        setLastError("profile: unusable application or key name \"" + std::string(app) + "\" \"" + std::string(key) +
                     "\"");
        return false;
    }
    const std::string file = path();
    if (!makeFolders(file))
        return false;
    std::size_t slash = file.rfind('/');
    const std::string folder = slash == 0 ? "/" : file.substr(0, slash);
    const std::string base = file.substr(slash + 1);

    os_internal::SidecarLock lock;
    if (lock.acquire(folder + "/" + os_internal::lockFileName(base), true) !=
        os_internal::SidecarLock::Result::Locked) {
        os_internal::setErrnoError("profile lock", errno);
        return false;
    }
    // A profile the user keeps elsewhere and links to stays linked: the
    // file the link names is replaced, beside itself.
    std::string target = file, targetFolder = folder, targetBase = base;
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(file.c_str(), resolved) != nullptr) {
            target = resolved;
            std::size_t cut = target.rfind('/');
            targetFolder = cut == 0 ? "/" : target.substr(0, cut);
            targetBase = target.substr(cut + 1);
        }
    }
    int mode = 0600;
    if (::stat(file.c_str(), &st) == 0) {
        // A profile without any write permission is read-only, as a data
        // file is: the rename would otherwise pass over it.
        if ((st.st_mode & 0222) == 0) {
            setLastError("profile " + cp437::fromUtf8(file) + ": the file is read-only");
            return false;
        }
        mode = static_cast<int>(st.st_mode & 07777);
    }
    // Under the lock no other write is under way: temporaries of the
    // profile are what killed writers left.
    os_internal::removeTemporariesOf(targetFolder, targetBase);

    std::string text;
    if (!readFile(file, text))
        return false;
    Document doc = parse(text);
    const std::string appName = cp437::toUtf8(app), keyName = cp437::toUtf8(key);
    Section* s = doc.find(appName);
    if (!s) {
        if (!encoded)
            return true;  // nothing to remove
        const std::string ending = endingAfter(doc, nullptr, 0);
        // A blank line between sections keeps the file readable.
        Section& last = doc.sections.back();
        const Line* lastLine = !last.lines.empty() ? &last.lines.back() : last.heading ? &last.head : nullptr;
        if (lastLine && !trim(lastLine->text).empty())
            last.lines.push_back(Line{"", ending, "", false});
        doc.sections.push_back(Section{appName, true, Line{"[" + appName + "]", ending, "", false}, {}});
        s = &doc.sections.back();
    }
    bool done = false;
    for (auto it = s->lines.begin(); it != s->lines.end();) {
        if (it->entry && it->key == keyName) {
            if (encoded && !done) {
                it->text = keyName + "=" + *encoded;
                done = true;
                ++it;
            } else {
                it = s->lines.erase(it);  // removed, or a duplicate of the key
            }
        } else {
            ++it;
        }
    }
    if (encoded && !done) {
        // New keys go after the section's last entry, before trailing blanks.
        auto pos = s->lines.end();
        while (pos != s->lines.begin() && trim((pos - 1)->text).empty())
            --pos;
        const std::size_t at = static_cast<std::size_t>(pos - s->lines.begin());
        s->lines.insert(pos, Line{keyName + "=" + *encoded, endingAfter(doc, s, at), keyName, true});
    }
    if (!encoded) {
        bool empty = true;
        for (const Line& l : s->lines)
            if (!trim(l.text).empty())
                empty = false;
        if (empty)
            for (auto it = doc.sections.begin(); it != doc.sections.end(); ++it)
                if (&*it == s) {
                    doc.sections.erase(it);
                    break;
                }
    }
    return os_internal::atomicReplace(targetFolder, targetBase, target, serialize(doc), mode);
}

}  // namespace

std::optional<std::string> queryString(std::string_view app, std::string_view key)
{
    if (std::optional<Value> v = lookup(app, key))
        return std::move(v->bytes);
    if (app == kNationalApp)
        return national::localeValue(key);
    return std::nullopt;
}

bool writeString(std::string_view app, std::string_view key, std::optional<std::string_view> value)
{
    if (!value)
        return update(app, key, std::nullopt);
    return update(app, key, encodeText(*value));
}

std::optional<std::vector<std::uint8_t>> queryData(std::string_view app, std::string_view key)
{
    std::optional<Value> v = lookup(app, key);
    if (!v)
        return std::nullopt;
    return std::vector<std::uint8_t>(v->bytes.begin(), v->bytes.end());
}

bool writeData(std::string_view app, std::string_view key, const std::vector<std::uint8_t>& value)
{
    return update(app, key, encodeBinary(value));
}

std::string path()
{
    std::lock_guard<std::mutex> guard(pathMutex());
    return pathOverride().empty() ? defaultPath() : pathOverride();
}

void setPath(std::string_view file)
{
    std::string p(file);
    // A relative path is taken from the working directory of this moment.
    if (!p.empty() && p.front() != '/') {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd))
            p = std::string(cwd) + "/" + p;
    }
    std::lock_guard<std::mutex> guard(pathMutex());
    pathOverride() = p;
}

}  // namespace platform::profile
