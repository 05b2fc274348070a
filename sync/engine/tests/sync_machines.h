// Two machines for the sync tests: each a work directory of its own with
// a diary, changed through the diary store as kestrel changes it, and
// synced by running kssync as the user does; and what the server holds.
#pragma once

#include "exchange/ical/diary_file.h"
#include "organiser/diary/diary_store.h"
#include "sync/caldav/caldav_client.h"
#include "sync/cli/sync_run.h"
#include "sync/engine/server_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kssync::testing {

namespace fs = std::filesystem;

// Drives sync tests from both ends: a Machine edits the diary in its folder through the diary
// store, then calls runKssync in this process and captures status and both streams in a RunResult.
// Machine::entries and serverEntries turn the two sides into strings of one form, so a test can
// compare them directly. The store is given no path, so the methods using it step into the folder
// through InFolder. The current directory belongs to the whole process, so machines must be worked
// on one after another, not from parallel threads.
class QuietDiary : public organiser::DiaryReporter {
public:
    organiser::Answer message(int id, organiser::MessageButtons) override
    {
        // Answering Ok at once lets a store operation that asks something go on without a user;
        // the ids stay in the order they came.
        shown.push_back(id);
        return organiser::Answer::Ok;
    }
    std::vector<int> shown;
};

// Enters a folder for the life of the object.
class InFolder {
public:
    // The old directory is read in the initialiser, before the body moves. The destructor goes
    // back there even when a failed ASSERT leaves the method early.
    explicit InFolder(const fs::path& p) : m_previous(fs::current_path()) { fs::current_path(p); }
    ~InFolder() { fs::current_path(m_previous); }

private:
    fs::path m_previous;
};

// A diary line: start and end "HH:MM" or "", alarm lead "15" or "", tune.
inline organiser::DiaryLine diaryLine(std::string_view text, std::string_view start = "", std::string_view end = "",
                                      std::string_view alarm = "", char tune = ' ')
{
    namespace pos = organiser::line_pos;
    organiser::DiaryLine l;
    // The times go in without a terminator: "09:30" fills five bytes from kStartHour, and ""
    // copies nothing. Sizes are not checked, so a caller must pass text that fits its columns.
    std::memcpy(l.text + pos::kStartHour, start.data(), start.size());
    std::memcpy(l.text + pos::kEndHour, end.data(), end.size());
    std::memcpy(l.text + pos::kAlarmLead, alarm.data(), alarm.size());
    l.text[pos::kTune] = tune;
    l.setDescription(text);
    return l;
}

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
    int count(const std::string& what) const
    {
        int n = 0;
        // Counts occurrences, not lines. The search resumes one byte after a hit, so overlapping
        // hits count too: "aa" in "aaa" gives 2.
        for (std::size_t at = err.find(what); at != std::string::npos; at = err.find(what, at + 1))
            ++n;
        return n;
    }
};

struct Date {
    int day, month, year;
};

class Machine {
public:
    // InFolder can enter only a folder that exists. One already there is kept with its contents.
    explicit Machine(fs::path folder) : m_folder(std::move(folder)) { fs::create_directories(m_folder); }

    const fs::path& folder() const { return m_folder; }
    std::string diaryPath() const { return (m_folder / organiser::kDefaultDiaryFile).string(); }

    void add(Date d, const organiser::DiaryLine& line)
    {
        InFolder in(m_folder);
        QuietDiary q;
        organiser::DiaryStore store(q);
        store.buildIndex();
        organiser::DiaryRecordWriter w(store);
        const int slot = w.allocate(d.day, d.month, d.year);
        // A negative slot cannot be written to, so it is caught before write uses it. A failed
        // ASSERT ends this method only; the calling test goes on with the failure recorded.
        ASSERT_GE(slot, 0);
        ASSERT_TRUE(w.write(slot, d.day, d.month, d.year, line));
        ASSERT_TRUE(w.close());
    }
    // The entry whose description begins with `text` gets `replacement`.
    void change(std::string_view text, std::string_view replacement) { rewrite(text, std::string(replacement)); }
    // nullopt frees the record, whereas change() with an empty replacement keeps it with a blank
    // description.
    void remove(std::string_view text) { rewrite(text, std::nullopt); }

    // "YYYYMMDD|line" of every entry, sorted.
    std::vector<std::string> entries() const
    {
        InFolder in(m_folder);
        const exchange::DiaryReadResult r = exchange::readDiaryEntries(organiser::kDefaultDiaryFile, 'p');
        std::vector<std::string> out;
        for (const exchange::DiaryEntry& e : r.entries)
            out.push_back(dateKey(e.day, e.month, e.year) + "|" +
                          std::string(e.line.text, organiser::DiaryLine::kSize));
        // Two machines may hold the same entries in different slots, so file order is no basis for
        // comparing. Sorting goes by date, then by the bytes of the line, and keeps duplicates.
        std::sort(out.begin(), out.end());
        return out;
    }
    int countOn(Date d) const
    {
        const std::string key = dateKey(d.day, d.month, d.year);
        const auto all = entries();
        // rfind from position 0 tests for a prefix only: for {14, 3, 2027} an entry must open with
        // 20270314, and the same digits in a description do not count.
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [&](const std::string& e) { return e.rfind(key, 0) == 0; }));
    }
    // Whether an entry's description is exactly `text`.
    bool holds(std::string_view text) const
    {
        for (const std::string& e : entries()) {
            // The 9 skips the eight digits of the date and the "|", so that the column numbers of
            // the line apply.
            std::string d = e.substr(9 + organiser::line_pos::kDescription, organiser::line_pos::kDescriptionLength);
            // Cuts the padding: in "Dentist   " the last non-blank is at 6, so erasing starts at
            // 7. An all-blank field gives npos, which wraps to 0 and leaves "".
            d.erase(d.find_last_not_of(' ') + 1);
            if (d == text)
                return true;
        }
        return false;
    }

    RunResult sync(const std::string& url, const std::string& passwordFile, std::vector<std::string> extra = {}) const
    {
        std::vector<std::string> args = {url, "--user=alice", "--password-file=" + passwordFile,
                                         "--diary=" + diaryPath()};
        args.insert(args.end(), extra.begin(), extra.end());
        const ParsedOptions parsed = parseOptions(args);
        // ASSERT needs a void function, so a parse error is only recorded here and the run still
        // takes place.
        EXPECT_TRUE(parsed.ok) << parsed.error;
        std::ostringstream out, err;
        RunResult r;
        {
            // The run shares this process's current directory, so a change it made would outlast
            // it and mislead later relative paths.
            const fs::path here = fs::current_path();
            r.status = runKssync(parsed.options, out, err);
            fs::current_path(here);
        }
        r.out = out.str();
        r.err = err.str();
        return r;
    }

private:
    // Takes the first dated slot whose description begins with `text` and leaves later matches
    // alone: "Call" can hit "Call back" if that comes first. Callers need a prefix that singles
    // out their entry.
    void rewrite(std::string_view text, std::optional<std::string> replacement)
    {
        InFolder in(m_folder);
        QuietDiary q;
        organiser::DiaryStore store(q);
        store.buildIndex();
        organiser::DiaryRecordWriter w(store);
        const auto& index = store.index();
        for (int slot = 0; slot < index.recordCount; ++slot) {
            if (!index.slots[slot].isDate())
                continue;
            organiser::DiaryLine line;
            ASSERT_TRUE(w.read(slot, line));
            if (line.description().substr(0, text.size()) != text)
                continue;
            // The date comes from the index and is written back unchanged, so the entry stays on
            // its day.
            const organiser::DiaryIndexEntry& e = index.slots[slot];
            if (replacement) {
                line.setDescription(*replacement);
                ASSERT_TRUE(w.write(slot, e.day, e.month, e.fullYear(), line));
            } else {
                ASSERT_TRUE(w.freeRecord(slot));
            }
            // Closing is checked before returning, so a failure there shows up in this edit and
            // not as a puzzling sync result.
            ASSERT_TRUE(w.close());
            return;
        }
        FAIL() << "no entry " << text << " in " << m_folder;
    }

    fs::path m_folder;
};

// The events of the collection in the form Machine::entries gives.
inline std::vector<std::string> serverEntries(const std::string& url)
{
    CalDavClient client(url, {"alice", "secret"});
    std::vector<CalendarObject> objects;
    EXPECT_EQ(client.listObjects(objects).outcome, DavOutcome::Ok);
    std::vector<std::string> out;
    // Objects of other kinds, such as tasks, are dropped. The lines are built with a default
    // LineForm, so they equal a machine's entries only where the diary uses that form.
    for (const ServerItem& item : classifyObjects(objects, exchange::LineForm{}))
        if (item.kind == ItemKind::Event)
            out.push_back(dateKey(item.entry.day, item.entry.month, item.entry.year) + "|" +
                          std::string(item.entry.line.text, organiser::DiaryLine::kSize));
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace kssync::testing
