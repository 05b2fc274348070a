// Parsing and look-up of the string table resource.
#include "platform/core/strings.h"

#include <map>

#include "platform/core/cp437.h"
#include "platform/core/error.h"
#include "platform/core/resource.h"
#include "platform/core/text_lines.h"

namespace platform {
namespace {

// Turns string table text into a map from id to code page text and answers look-ups from it. The
// one table fills itself from the program's resources on the first look-up, unless loadStringTable
// has already put a table in place. Parse errors and unknown ids leave their text in the error
// slot.
struct Table {
    bool loaded = false;
    std::map<int, std::string> strings;
};

Table& table()
{
    static Table t;
    return t;
}

bool parse(std::string_view text, std::map<int, std::string>& out)
{
    int lineNo = 0;
    std::string_view line;
    while (nextLine(text, line, lineNo)) {
        if (isBlankOrComment(line))
            continue;
        // The line is not blank here, so a first character is found.
        std::size_t p = line.find_first_not_of(" \t");
        int id = 0;
        bool digits = false;
        while (p < line.size() && line[p] >= '0' && line[p] <= '9') {
            id = id * 10 + (line[p++] - '0');
            digits = true;
        }
        p = line.find_first_not_of(" \t", p);
        if (!digits || p == std::string_view::npos || line[p] != '"') {
            setLastError("string table line " + std::to_string(lineNo) + " is malformed");
            return false;
        }
        std::string value;
        bool closed = false;
        for (++p; p < line.size(); ++p) {
            char c = line[p];
            // A backslash hands over the next byte as it stands, so an escaped quote does not end
            // the string.
            if (c == '\\' && p + 1 < line.size()) {
                value += line[++p];
            } else if (c == '"') {
                closed = true;
                break;
            } else {
                value += c;
            }
        }
        if (!closed) {
            setLastError("string table line " + std::to_string(lineNo) + " has no closing quote");
            return false;
        }
        // Escapes are resolved in UTF-8 before converting, and a repeated id keeps its last text.
        out[id] = cp437::fromUtf8(value);
    }
    return true;
}

}  // namespace

bool loadStringTable(std::string_view text)
{
    // Parsing into a local map leaves the program's table untouched when a line is malformed.
    std::map<int, std::string> strings;
    if (!parse(text, strings))
        return false;
    table().strings = std::move(strings);
    table().loaded = true;
    return true;
}

std::optional<std::string> loadString(int id, std::size_t limit)
{
    Table& t = table();
    if (!t.loaded) {
        // Set before reading, so the resources are walked once even if none matches.
        t.loaded = true;
        // A program's table may be split over several files: every resource
        // named "strings.txt" or ".../strings.txt" adds its strings.
        for (const std::string& name : resourceNames())
            if (name == "strings.txt" || name.ends_with("/strings.txt"))
                if (auto text = findResource(name))
                    parse(*text, t.strings);
    }
    auto it = t.strings.find(id);
    if (it == t.strings.end()) {
        setLastError("string " + std::to_string(id) + " is not in the string table");
        return std::nullopt;
    }
    // The limit counts characters too, since each is one byte here: 720 with limit 5 gives
    // "Piece".
    return it->second.substr(0, limit);
}

}  // namespace platform
