// The to-do side of a run.
#include "sync/engine/todo_sync.h"

#include "exchange/ical/calendar_text.h"
#include "exchange/ical/diary_events.h"
#include "exchange/ical/todo_tasks.h"
#include "foundation/symbols/graphic_symbols.h"
#include "organiser/todolist/todo_list.h"
#include "platform/core/error.h"
#include "platform/net/webdav.h"
#include "platform/os/file.h"
#include "sync/engine/diary_sync.h"
#include "sync/engine/sync_decision.h"

#include <ctime>
#include <map>
#include <memory>

namespace kssync {

namespace {

// Compares the fifty local places with the server's tasks through the state of the last run, then
// carries out the result in a fixed order. One pass walks the state, a second the server tasks it
// does not mention, a third the local tasks left over; they queue work and touch neither server
// nor file. The server is written next, with the state updated after each request, and the to-do
// file last. Places freed or filled enter the state only once the file is replaced, so a run
// stopped earlier finds them to do again.
constexpr std::size_t kEdited = organiser::todo_pos::kEdited;  // 191 bytes a task

using Component = std::unique_ptr<icalcomponent, void (*)(icalcomponent*)>;

// The record must reach the description column, since substr throws when it starts past the end.
std::string describe(const std::string& record)
{
    return "task \"" +
           exchange::displayUtf8(std::string_view(record).substr(organiser::todo_pos::kDescription,
                                                                 organiser::todo_pos::kDescriptionLength)) +
           "\"";
}

// A place is empty when only blanks stand before the completion column; text from there on does
// not make it a task. An all-blank record gives npos, the largest value, which passes the same
// test.
bool isEmptyTask(const std::string& record)
{
    return record.find_first_not_of(' ') >= organiser::todo_pos::kCompletion;
}

// The record a server task stands for; false with `why` when it does not fit.
bool recordOf(const ServerItem& item, const foundation::NationalFormats& formats, std::string& record, std::string& why,
              std::vector<std::string>& notes)
{
    Component root(icalparser_parse_string(item.object.data.c_str()), icalcomponent_free);
    icalcomponent* todo = root ? icalcomponent_get_first_component(root.get(), ICAL_VTODO_COMPONENT) : nullptr;
    if (!todo) {
        why = "no task";
        return false;
    }
    return exchange::taskRecordText(todo, formats, record, why, notes);
}

std::string taskText(const std::string& record, int slot, char dateOrder, const std::string& uid)
{
    const exchange::ToDoTask task = exchange::taskOfRecord(record, slot, dateOrder);
    const icaltimetype now = icaltime_from_timet_with_zone(std::time(nullptr), 0, icaltimezone_get_utc_timezone());
    icalcomponent* cal = exchange::newCalendar();
    icalcomponent* todo = exchange::toDoEvent(task, "", now);
    icalcomponent_set_uid(todo, uid.c_str());
    icalcomponent_add_component(cal, todo);
    // The _r form hands over a buffer the caller must free, hence the copy into out first; a null
    // result becomes an empty string.
    char* text = icalcomponent_as_ical_string_r(cal);
    std::string out = text ? text : "";
    free(text);
    icalcomponent_free(cal);
    return out;
}

// One PUT to make. An empty href asks for a new object, whose uid and href are made just before
// the request; otherwise ifMatch carries the ETag of the last sync.
struct Upload {
    int slot = 0;
    std::string href;
    std::string ifMatch;
    std::string uid;
};

// A server task waiting for its place in the list. item borrows from the caller's items, so it is
// good only while syncToDo runs.
struct Incoming {
    int slot = -1;  // the place it replaces; -1 for a free place
    const ServerItem* item = nullptr;
    std::string record;
};

}  // namespace

// Failures before anything is sent go to report.errors; later ones go through report.stop, and
// state then still holds what was already done on the server.
void syncToDo(const ToDoSetup& setup, CalDavClient& client, const std::vector<ServerItem>& items, SyncState& state,
              SyncReport& report)
{
    // The file as read at the start; the write at the end is refused when
    // it is no longer so.
    std::string raw;
    const platform::FileStatus read = platform::readWholeFile(setup.fileName, raw);
    if (read != platform::FileStatus::Ok && read != platform::FileStatus::NotFound) {
        report.errors.push_back(setup.fileName + ": " + platform::takeLastError().value_or("cannot be read"));
        return;
    }
    constexpr std::size_t kFileSize = organiser::ToDoRecord::kSize * organiser::kToDoRows;
    // Zero bytes pass, so a missing and an empty file both read as fifty blank places. Any other
    // size must be 194 x 50 = 9700, or the records would be cut at wrong offsets.
    if (!raw.empty() && raw.size() != kFileSize) {
        report.errors.push_back(setup.fileName + ": damaged to-do list (" + std::to_string(raw.size()) +
                                " bytes, not 50 records of 194); the tasks are not synced");
        return;
    }
    organiser::ToDoList list;
    organiser::clearToDoList(list);
    std::vector<std::string> local(organiser::kToDoRows, std::string(kEdited, ' '));
    for (int slot = 0; slot < organiser::kToDoRows && !raw.empty(); ++slot) {
        std::memcpy(list[slot].bytes, raw.data() + slot * organiser::ToDoRecord::kSize, organiser::ToDoRecord::kSize);
        // Hashes and comparisons with server records use the decoded text, so the escapes are
        // undone before local takes its copy. Bytes 191 to 193 are kept in list only.
        foundation::decodeGraphicEscapes(list[slot].bytes, kEdited);
        local[slot].assign(list[slot].bytes, kEdited);
    }
    const char dateOrder = setup.formats.dateOrder;

    std::map<std::string, const ServerItem*> byPath;
    for (const ServerItem& item : items)
        if (item.kind == ItemKind::Task)
            byPath[item.path] = &item;
    std::map<std::string, bool> referenced;
    std::vector<bool> handled(organiser::kToDoRows, false);
    std::vector<Upload> uploads;
    std::vector<std::pair<int, std::string>> deletes;  // slot, href (etag from the state)
    std::vector<Incoming> incoming;
    std::vector<int> frees;

    // Fills in.record, or reports why the task cannot be held, so a caller just leaves it out of
    // the queue. Where the state entry is kept, it keeps its old ETag and the next run tries
    // again.
    auto fits = [&](const ServerItem& item, Incoming& in) {
        std::string why;
        if (recordOf(item, setup.formats, in.record, why, report.notes))
            return true;
        report.leftOnServer.push_back(item.object.href + " \"" + item.summary + "\": " + why);
        return false;
    };

    // Some cases erase the entry: erase returns the next one, and their continue passes by the
    // ++it at the end, which would skip an entry.
    for (auto it = state.todo.begin(); it != state.todo.end();) {
        const int slot = it->first;
        const SyncedItem& synced = it->second;
        const std::string path = platform::davPath(synced.href);
        referenced[path] = true;
        // The state file may name a place up to 9999, so the range is tested before local is
        // indexed.
        const bool mine = slot >= 0 && slot < organiser::kToDoRows && !isEmptyTask(local[slot]);
        const auto s = byPath.find(path);
        const ServerItem* theirs = s == byPath.end() ? nullptr : s->second;
        if (!theirs && byPath.count(path) == 0) {
            // Gone from the tasks: perhaps damaged or turned into something else.
            bool other = false;
            for (const ServerItem& item : items)
                other = other || (item.path == path && item.kind != ItemKind::Task);
            // The object still exists as another kind, so its entry is kept. Marking the place
            // handled stops the later loop from uploading the task as a new one.
            if (other) {
                if (mine)
                    handled[slot] = true;
                ++it;
                continue;
            }
        }
        if (mine)
            handled[slot] = true;
        ItemSides sides;
        sides.localPresent = mine;
        // A missing task counts as changed on its side. The test of mine comes first so that a
        // place out of range is never hashed; two lines on, theirs is tested before it is
        // followed.
        sides.localChanged = !mine || contentHash(local[slot]) != synced.hash;
        sides.serverPresent = theirs != nullptr;
        sides.serverChanged = !theirs || theirs->object.etag != synced.etag;
        Incoming in;
        switch (decide(sides)) {
        case SyncAction::None: break;
        case SyncAction::Upload: uploads.push_back({slot, synced.href, synced.etag, theirs->uid}); break;
        case SyncAction::DeleteOnServer: deletes.push_back({slot, synced.href}); break;
        case SyncAction::Download:
            // The server's version goes back into the same place; Restore and Conflict leave slot
            // at -1 and take a free one.
            in.slot = slot;
            in.item = theirs;
            if (fits(*theirs, in))
                incoming.push_back(in);
            break;
        case SyncAction::DeleteLocally: frees.push_back(slot); break;
        case SyncAction::Forget: it = state.todo.erase(it); continue;
        case SyncAction::UploadAgain:
            report.notes.push_back(describe(local[slot]) + ": deleted on the server but changed here; uploaded again");
            // With no href the task gets a new uid and object name. The old entry stays until the
            // upload overwrites it.
            uploads.push_back({slot, {}, {}, {}});
            break;
        case SyncAction::Restore:
            report.notes.push_back(describe(local[slot]) + ": deleted here but changed on the server; brought back");
            in.item = theirs;
            if (fits(*theirs, in))
                incoming.push_back(in);
            // The link to the old place goes now, and written supplies one for the new place.
            // referenced still holds the path, so the loop over items does not queue the task
            // twice.
            it = state.todo.erase(it);
            continue;
        case SyncAction::Conflict:
            in.item = theirs;
            if (!fits(*theirs, in))
                break;
            if (in.record == local[slot]) {
                it->second = {"", synced.hash, synced.href, theirs->object.etag};
                break;
            }
            report.conflicts.push_back(describe(local[slot]) + " was changed here and " + describe(in.record) +
                                       " on the server; both are kept");
            // The local version becomes a new object, and the entry of this place will point to
            // that. The server's version keeps its object and is linked to the free place it lands
            // in.
            uploads.push_back({slot, {}, {}, {}});
            incoming.push_back(in);
            break;
        }
        ++it;
    }
    for (const ServerItem& item : items) {
        if (item.kind != ItemKind::Task || referenced.count(item.path))
            continue;
        Incoming in;
        in.item = &item;
        if (!fits(item, in))
            continue;
        // The same task already here, unsynced: linked, not doubled.
        bool linked = false;
        // Only places that no entry has claimed are compared, over the whole record. Each match is
        // marked handled at once, so two equal server tasks link to two equal places, not both to
        // one.
        for (int slot = 0; slot < organiser::kToDoRows && !linked; ++slot) {
            if (handled[slot] || isEmptyTask(local[slot]) || local[slot] != in.record)
                continue;
            handled[slot] = true;
            state.todo[slot] = {"", contentHash(local[slot]), item.object.href, item.object.etag};
            linked = true;
        }
        if (!linked)
            incoming.push_back(in);
    }
    for (int slot = 0; slot < organiser::kToDoRows; ++slot)
        if (!handled[slot] && !isEmptyTask(local[slot]))
            uploads.push_back({slot, {}, {}, {}});

    // NotFound counts as done, as the object is gone either way. The entry is erased after the
    // reply because the request needs its ETag.
    for (const auto& [slot, href] : deletes) {
        const DavResult r = client.deleteObject(href, state.todo.at(slot).etag);
        if (r.outcome != DavOutcome::Ok && r.outcome != DavOutcome::NotFound) {
            report.stop(r.message);
            return;
        }
        state.todo.erase(slot);
        ++report.deletedOnServer;
    }
    for (Upload& u : uploads) {
        if (u.href.empty()) {
            u.uid = newUid();
            // A uid "ab12@host" gives the name "ab12.ics"; without an '@' the whole uid is used.
            u.href = client.hrefFor(u.uid.substr(0, u.uid.find('@')) + ".ics");
        }
        if (u.uid.empty())
            u.uid = newUid();
        const DavResult r = client.putObject(u.href, taskText(local[u.slot], u.slot, dateOrder, u.uid), u.ifMatch);
        if (r.outcome != DavOutcome::Ok) {
            report.stop(r.outcome == DavOutcome::PreconditionFailed
                            ? describe(local[u.slot]) + ": changed on the server since it was read (412); nothing "
                                                        "changed here, run kssync again"
                            : r.message);
            return;
        }
        // Recorded after each upload, so if a later one stops the run, the state already covers
        // the tasks sent.
        state.todo[u.slot] = {"", contentHash(local[u.slot]), u.href, r.etag};
        ++report.uploaded;
    }
    if (incoming.empty() && frees.empty())
        return;

    // The list: places freed first, then the server's tasks.
    std::map<int, SyncedItem> written;
    std::vector<int> freed;
    for (int slot : frees) {
        list[slot].blank();
        local[slot].assign(kEdited, ' ');
        freed.push_back(slot);
        ++report.deletedLocally;
    }
    // Worked out after the frees, so a place just emptied can take an incoming task.
    std::vector<bool> taken(organiser::kToDoRows, false);
    for (int slot = 0; slot < organiser::kToDoRows; ++slot)
        taken[slot] = !isEmptyTask(local[slot]);
    for (const Incoming& in : incoming) {
        int slot = in.slot;
        if (slot < 0) {
            for (int s = 0; s < organiser::kToDoRows && slot < 0; ++s)
                if (!taken[s])
                    slot = s;
            if (slot < 0) {
                report.leftOnServer.push_back(describe(in.record) + ": the to-do list holds 50 tasks");
                continue;
            }
        }
        taken[slot] = true;
        // The record must hold at least these 191 bytes; the rest of the place is left as it is in
        // list.
        std::memcpy(list[slot].bytes, in.record.data(), kEdited);
        written[slot] = {"", contentHash(in.record), in.item->object.href, in.item->object.etag};
        ++report.downloaded;
    }
    platform::File file;
    if (file.open(setup.fileName, platform::OpenMode::OpenOrCreate, platform::Access::ReadWrite) !=
        platform::FileStatus::Ok) {
        report.stop(setup.fileName + ": " + platform::takeLastError().value_or("cannot be written"));
        return;
    }
    std::string now(static_cast<std::size_t>(std::max<std::int64_t>(file.size(), 0)), '\0');
    if (!now.empty() && file.read(now.data(), now.size()) != static_cast<std::int64_t>(now.size())) {
        report.stop(setup.fileName + ": cannot be read");
        return;
    }
    // raw holds the bytes before decoding, so like is compared with like. A file missing at the
    // start has just been created empty and equals the empty raw.
    if (now != raw) {
        report.stop(setup.fileName +
                    ": changed by another program during the sync; the server's tasks are not in it yet, run kssync "
                    "again");
        return;
    }
    if (file.replaceContents(organiser::toDoFileBytes(list)) != platform::FileStatus::Ok) {
        report.stop(setup.fileName + ": " + platform::takeLastError().value_or("cannot be written"));
        return;
    }
    file.close();
    // The order matters: if place 7 was freed and then given to a new task, it is in both lists,
    // and erasing last would drop the new link.
    for (int slot : freed)
        state.todo.erase(slot);
    for (const auto& [slot, item] : written)
        state.todo[slot] = item;
}

}  // namespace kssync
