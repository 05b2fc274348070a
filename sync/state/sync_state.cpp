// Reading and writing the sync state file.
#include "sync/state/sync_state.h"

#include "platform/core/error.h"

#include <cstdio>
#include <sstream>
#include <vector>

namespace kssync {

namespace {

// Turns the sync state into lines of tab-separated fields and back, and hashes records for it.
// open reads the file through parseState and keeps it open; save writes through the same m_file,
// so it needs an open that succeeded. The header, field counts and number formats of save and
// parseState mirror each other and must change together, as one unknown line makes parseState
// refuse the file.
constexpr const char* kHeader = "kssync state 1";

// Empty fields are kept, so an entry with an empty ETag still has its full count. A line without
// tabs gives one field, so f[0] exists for every line.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', from);
        out.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos)
            break;
        from = tab + 1;
    }
    return out;
}

bool parseNumber(const std::string& s, int& n)
{
    // Digits only and at most four, so 0 to 9999, where std::stoi cannot throw.
    if (s.empty() || s.size() > 4 || s.find_first_not_of("0123456789") != std::string::npos)
        return false;
    n = std::stoi(s);
    return true;
}

bool parseHash(const std::string& s, std::uint64_t& h)
{
    // Exactly the form hex writes; 16 digits fill 64 bits, so stoull cannot overflow.
    if (s.size() != 16 || s.find_first_not_of("0123456789abcdef") != std::string::npos)
        return false;
    h = std::stoull(s, nullptr, 16);
    return true;
}

bool parseState(const std::string& text, SyncState& state)
{
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader)
        return false;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        const std::vector<std::string> f = fields(line);
        if (f[0] == "url" && f.size() == 2) {
            state.collectionUrl = f[1];
            continue;
        }
        // A number that comes twice keeps its last line.
        SyncedItem item;
        int number = 0;
        if (f[0] == "D" && f.size() == 6 && parseNumber(f[1], number) && f[2].size() == 8 &&
            parseHash(f[3], item.hash)) {
            item.date = f[2];
            item.href = f[4];
            item.etag = f[5];
            state.diary[number] = item;
        } else if (f[0] == "T" && f.size() == 5 && parseNumber(f[1], number) && parseHash(f[2], item.hash)) {
            item.href = f[3];
            item.etag = f[4];
            state.todo[number] = item;
        } else {
            // state may already hold the entries before the bad line, so it must not be used after
            // a false.
            return false;
        }
        if (item.href.empty())
            return false;
    }
    return true;
}

std::string hex(std::uint64_t h)
{
    // Sixteen digits and the closing zero byte need 17 places; 255 gives 00000000000000ff.
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// Tabs and line ends never come from a server into the file.
std::string clean(std::string s)
{
    // A tab inside an ETag would turn the five fields of a T line into six, and the next open
    // would refuse the file.
    for (char& c : s)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return s;
}

}  // namespace

std::string StateFile::nameFor(const std::string& diaryName) { return "." + diaryName + ".sync"; }

bool StateFile::open(const std::string& diaryName, SyncState& state, std::string& error)
{
    m_name = nameFor(diaryName);
    const platform::FileStatus status =
        m_file.open(m_name, platform::OpenMode::OpenOrCreate, platform::Access::ReadWrite);
    if (status != platform::FileStatus::Ok) {
        error =
            m_name + ": " +
            (status == platform::FileStatus::AccessDenied ? std::string("in use by another program (or not writable)")
                                                          : platform::takeLastError().value_or("cannot be opened"));
        return false;
    }
    std::string text(static_cast<std::size_t>(m_file.size()), '\0');
    if (!text.empty() && m_file.read(text.data(), text.size()) != static_cast<std::int64_t>(text.size())) {
        error = m_name + ": cannot be read";
        return false;
    }
    // A file just created is empty: it skips the header check and leaves this blank state.
    state = SyncState{};
    if (!text.empty() && !parseState(text, state)) {
        error = m_name + ": damaged sync state; move it away to sync afresh";
        return false;
    }
    return true;
}

bool StateFile::save(const SyncState& state, std::string& error)
{
    std::string text = std::string(kHeader) + "\n";
    text += "url\t" + clean(state.collectionUrl) + "\n";
    // The date goes out unchanged and must have eight characters, or the next open calls the file
    // damaged.
    for (const auto& [record, item] : state.diary)
        text += "D\t" + std::to_string(record) + "\t" + item.date + "\t" + hex(item.hash) + "\t" + clean(item.href) +
                "\t" + clean(item.etag) + "\n";
    for (const auto& [slot, item] : state.todo)
        text += "T\t" + std::to_string(slot) + "\t" + hex(item.hash) + "\t" + clean(item.href) + "\t" +
                clean(item.etag) + "\n";
    if (m_file.replaceContents(text) != platform::FileStatus::Ok) {
        error = m_name + ": " + platform::takeLastError().value_or("cannot be written");
        return false;
    }
    return true;
}

std::uint64_t contentHash(std::string_view bytes)
{
    // Each byte is xored in before the multiplication, which wraps modulo 2^64. The results are
    // kept between runs: with other constants, records synced before would look changed here.
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace kssync
