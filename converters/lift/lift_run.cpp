// The three kinds of old file, their patterns, texts and conversions.
#include "converters/lift/lift_run.h"

#include <functional>
#include <string>
#include <vector>

#include "converters/common/file_copy.h"
#include "platform/os/file.h"
#include "platform/os/profile.h"

namespace converters {
namespace {

// The limit holds for each pattern separately, so with three kinds one run converts at most 60
// files.
constexpr std::size_t kMaxNames = 20;  // names taken per pattern

struct Kind {
    const char* pattern;
    const char* newEnding;  // replaces the last three characters
    const char* notFound;
    const char* what;  // "Diary File", ...
    bool countsEntries;
    // The int receives the record count; only the diary conversion sets it, and the other two
    // leave the caller's 0 in place.
    std::function<std::string(std::string_view, const HourStyle&, int&)> convert;
};

// The order here is the order of the run and its messages. No new ending matches one of the
// patterns, so a file just written is not picked up as old input by a later kind.
const Kind kKinds[] = {
    {"*.D$$", "$D$", "No Diary File Found\n", "Diary File", true,
     [](std::string_view old, const HourStyle& s, int& n) { return convertShortDiary(old, s, n); }},
    {"*.$$T", "$T$", "No ToDo-List Files Found\n", "ToDo-List File", false,
     [](std::string_view old, const HourStyle&, int&) { return convertShortToDo(old); }},
    {"*.$$N", "$N$", "No Note-Pad Files Found\n", "Note-Pad File", false,
     [](std::string_view old, const HourStyle&, int&) { return convertShortNotes(old); }},
};

void convertOne(std::ostream& out, const Kind& kind, const std::string& name, const HourStyle& style)
{
    out << "Converting " << kind.what << "\n";
    std::string old;
    switch (readOldFile(name, old)) {
    case OldFile::Missing: out << "  Old " << kind.what << " not found! - Conversion Failed\n"; return;
    case OldFile::Unreadable: out << "  Error Opening Old " << kind.what << "! - Conversion Failed\n"; return;
    case OldFile::Read: break;
    }
    out << "  Old " << kind.what << " is " << name << "\n";
    // The pattern guarantees a dot and three characters at the end, so the subtraction cannot go
    // below zero: "WORK.D$$" gives "WORK." and then "WORK.$D$".
    std::string newName = name.substr(0, name.size() - 3) + kind.newEnding;
    int records = 0;
    // The whole result is built in memory before the new file is touched; the old file is only
    // read.
    std::string converted = kind.convert(old, style, records);
    if (!writeNewFile(newName, converted)) {
        out << "  Error Creating New " << kind.what << "! - Conversion Failed\n";
        return;
    }
    out << "  New " << kind.what << " is " << newName << "\n"
        << "    Converting...\n";
    out << "    File Conversion Completed\n";
    if (kind.countsEntries)
        out << "    " << records << " Diary Entries Converted\n";
}

}  // namespace

HourStyle nationalHourStyle()
{
    HourStyle style;
    auto iTime = platform::profile::queryString("PM_National", "iTime");
    auto am = platform::profile::queryString("PM_National", "s1159");
    auto pm = platform::profile::queryString("PM_National", "s2359");
    // Only a first character of '0' selects the 12-hour clock; a missing or empty setting leaves
    // the 24-hour clock.
    style.twelveHour = iTime && !iTime->empty() && (*iTime)[0] == '0';
    // One character is all the record has room for, so a text of "AM" gives 'A'; without a text
    // the default letter stands.
    style.am = am && !am->empty() ? (*am)[0] : 'a';
    style.pm = pm && !pm->empty() ? (*pm)[0] : 'p';
    return style;
}

// A file that fails ends only its own conversion and the loop goes on with the next. Failures show
// in the printed text, while the return value is 0 in every case.
int runLift(std::ostream& out, const HourStyle& style)
{
    for (const Kind& kind : kKinds) {
        std::vector<std::string> names = platform::findFiles(kind.pattern);
        // Keeps the first names in the order findFiles returned them.
        if (names.size() > kMaxNames)
            names.resize(kMaxNames);
        if (names.empty()) {
            out << kind.notFound;
            continue;
        }
        for (const std::string& name : names)
            convertOne(out, kind, name, style);
    }
    return 0;
}

}  // namespace converters
