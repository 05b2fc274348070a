// The diary side of a run: the plan from the state file, the server's
// changes (uploads and deletions), then the diary's, in one write.
#include "sync/engine/diary_sync.h"

#include "exchange/ical/calendar_text.h"
#include "exchange/ical/diary_file.h"
#include "foundation/panels/message_panel.h"
#include "organiser/diary/diary_store.h"
#include "platform/core/cp437.h"
#include "platform/net/webdav.h"
#include "sync/engine/sync_decision.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <random>

namespace kssync {

namespace {

// Compares three views of the same entries: the diary's records, the state items left by the last
// run, and the server's objects. Records and state items meet by record number, state items and
// objects by decoded href. The differences are first sorted into queues, so that nothing is sent
// or written until the whole plan stands. `state` is updated as each server request succeeds, but
// the results of the diary write are held back until the writer has closed. What neither a state
// item nor a match has claimed counts as new.
struct LocalEntry {
    exchange::DiaryEntry entry;
    std::string date;
    std::uint64_t hash = 0;
    bool handled = false;  // taken care of by a state item or a match
};

// The date is hashed along with the full fixed-size text, so the same line on another date gives a
// different hash.
std::uint64_t lineHash(const std::string& date, const organiser::DiaryLine& line)
{
    std::string bytes = date;
    bytes.append(line.text, organiser::DiaryLine::kSize);
    return contentHash(bytes);
}

// "20261224" becomes "2026-12-24"; a key that is not eight characters long is returned as it is.
std::string isoDate(const std::string& key)
{
    return key.size() == 8 ? key.substr(0, 4) + "-" + key.substr(4, 2) + "-" + key.substr(6, 2) : key;
}

std::string describe(const std::string& date, const organiser::DiaryLine& line)
{
    return isoDate(date) + " \"" + exchange::displayUtf8(line.description()) + "\"";
}

std::string describe(const ServerItem& item)
{
    // Only an event has its diary entry filled in; the other kinds are named by their href, with
    // the summary when there is one.
    if (item.kind == ItemKind::Event)
        return describe(dateKey(item.entry.day, item.entry.month, item.entry.year), item.entry.line);
    return item.object.href + (item.summary.empty() ? "" : " \"" + item.summary + "\"");
}

std::string messageText(int id)
{
    std::string text = foundation::messagePanelText(id);
    // Carriage returns become spaces, so that a message of several lines reads as one line in the
    // report.
    std::replace(text.begin(), text.end(), '\r', ' ');
    return platform::cp437::toUtf8(text);
}

// Turns the store's messages into report errors and answers Ok at once, so the run does not wait
// for a user. It keeps a reference, so the report must outlive it.
class StoreMessages : public organiser::DiaryReporter {
public:
    explicit StoreMessages(SyncReport& report) : m_report(report) {}
    organiser::Answer message(int stringId, organiser::MessageButtons) override
    {
        m_report.errors.push_back(messageText(stringId));
        return organiser::Answer::Ok;
    }

private:
    SyncReport& m_report;
};

std::string eventText(const exchange::DiaryEntry& entry, const std::string& uid)
{
    const icaltimetype now = icaltime_from_timet_with_zone(std::time(nullptr), 0, icaltimezone_get_utc_timezone());
    icalcomponent* cal = exchange::newCalendar();
    // The calendar takes over the event, so freeing `cal` below frees both. The text from the _r
    // call belongs to the caller and needs its own free.
    icalcomponent_add_component(cal, exchange::diaryEvent(entry, uid, now));
    char* text = icalcomponent_as_ical_string_r(cal);
    std::string out = text ? text : "";
    free(text);
    icalcomponent_free(cal);
    return out;
}

// An empty `href` asks for a new object: its name and UID are made just before it is sent.
struct Upload {
    int record = 0;
    std::string href;
    std::string ifMatch;  // empty: a new object
    std::string uid;
};

struct ServerDelete {
    int record = 0;
    std::string href;
    std::string etag;
};

enum class LocalKind { Replace, Free, Add };

// `item` points into the caller's list, which must stay unchanged until the diary is written. It
// is null for Free.
struct LocalChange {
    LocalKind kind = LocalKind::Add;
    int record = -1;                   // Replace, Free
    const ServerItem* item = nullptr;  // Replace, Add
};

// Forgets the state of `record` when it still names `href`: a record number
// freed here may already stand for a new entry.
void forget(SyncState& state, int record, const std::string& href)
{
    const auto it = state.diary.find(record);
    if (it != state.diary.end() && it->second.href == href)
        state.diary.erase(it);
}

}  // namespace

// Four random values of eight hex digits give 32 digits. The part before the '@' also serves as
// the object's file name.
std::string newUid()
{
    std::random_device random;
    std::string hex;
    for (int i = 0; i < 4; ++i) {
        char buf[12];
        std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(random()));
        hex += buf;
    }
    return "kestrel-" + hex + "@kestrel.invalid";
}

void syncDiary(const DiarySetup& setup, CalDavClient& client, const std::vector<ServerItem>& items, SyncState& state,
               SyncReport& report)
{
    // The store's index is built first: the write at the end is refused
    // when the file is no longer the one read here.
    StoreMessages messages(report);
    organiser::DiaryStore store(messages);
    store.setFileName(setup.diaryName);
    store.setPmCharacter(setup.form.afterNoon);
    store.buildIndex();
    if (!store.indexValid()) {
        report.stop(setup.diaryName + ": cannot be read");
        return;
    }
    // Keyed by record number, as the state is. `dayCounts` follows the number of entries on a date
    // through the write below, so that a full day is noticed before a record is allocated.
    std::map<int, LocalEntry> local;
    std::map<std::string, int> dayCounts;
    if (platform::fileExists(setup.diaryName)) {
        const exchange::DiaryReadResult read = exchange::readDiaryEntries(setup.diaryName, setup.form.afterNoon);
        for (const std::string& w : read.warnings)
            report.notes.push_back(platform::cp437::toUtf8(w));
        if (!read.ok) {
            report.stop(platform::cp437::toUtf8(read.error) + "; nothing synced");
            return;
        }
        for (const exchange::DiaryEntry& e : read.entries) {
            LocalEntry l;
            l.entry = e;
            l.date = dateKey(e.day, e.month, e.year);
            l.hash = lineHash(l.date, e.line);
            local[e.recordNumber] = l;
            ++dayCounts[l.date];
        }
    }
    // Damaged and unsupported objects stay in this map. Without them a synced object that became
    // unreadable would look deleted on the server, and its diary record would be freed.
    std::map<std::string, const ServerItem*> byPath;
    for (const ServerItem& item : items)
        if (item.kind != ItemKind::Task)
            byPath[item.path] = &item;
    std::map<std::string, bool> referenced;

    std::vector<ServerDelete> deletes;
    std::vector<Upload> uploads;
    std::vector<LocalChange> changes;
    std::vector<std::pair<int, std::string>> forgets;  // record, href

    for (const auto& [record, synced] : state.diary) {
        const std::string path = platform::davPath(synced.href);
        referenced[path] = true;
        const auto l = local.find(record);
        // A record number can be used again after a delete. If its date differs from the synced
        // one, the old entry counts as deleted and the one now in the record stays unhandled, to
        // be uploaded as new.
        LocalEntry* mine = l != local.end() && l->second.date == synced.date ? &l->second : nullptr;
        const auto s = byPath.find(path);
        const ServerItem* theirs = s == byPath.end() ? nullptr : s->second;
        if (theirs && theirs->kind != ItemKind::Event && theirs->object.etag != synced.etag) {
            // Changed there into something the diary cannot hold: both sides
            // stay as they are (a damaged object is reported by the run).
            if (theirs->kind != ItemKind::Damaged)
                report.errors.push_back(describe(*theirs) + ": " + theirs->why + " on the server; left as it is");
            // Otherwise the last planning loop would take the entry for a new one and upload a
            // second copy.
            if (mine)
                mine->handled = true;
            continue;
        }
        if (mine)
            mine->handled = true;
        ItemSides sides;
        sides.localPresent = mine != nullptr;
        // A missing side counts as changed, which is what tells a deletion from an untouched item.
        sides.localChanged = !mine || mine->hash != synced.hash;
        sides.serverPresent = theirs != nullptr;
        sides.serverChanged = !theirs || theirs->object.etag != synced.etag;
        switch (decide(sides)) {
        case SyncAction::None: break;
        // Upload is decided only when the server's object is present, so `theirs` is not null
        // here. Its UID is kept, so the object remains the same event.
        case SyncAction::Upload: uploads.push_back({record, synced.href, synced.etag, theirs->uid}); break;
        case SyncAction::DeleteOnServer: deletes.push_back({record, synced.href, synced.etag}); break;
        case SyncAction::Download: changes.push_back({LocalKind::Replace, record, theirs}); break;
        case SyncAction::DeleteLocally: changes.push_back({LocalKind::Free, record, nullptr}); break;
        case SyncAction::Forget: forgets.push_back({record, synced.href}); break;
        case SyncAction::UploadAgain:
            report.notes.push_back(describe(mine->date, mine->entry.line) +
                                   ": deleted on the server but changed here; uploaded again");
            // The empty href gives the entry a new object; the state item is overwritten once that
            // upload succeeds.
            uploads.push_back({record, {}, {}, {}});
            break;
        case SyncAction::Restore:
            report.notes.push_back(describe(*theirs) + ": deleted here but changed on the server; brought back");
            // The old record no longer holds this entry, so its state goes and the entry is added
            // under whatever record is allocated. Should it not fit, the next run meets it as a
            // new object.
            forgets.push_back({record, synced.href});
            changes.push_back({LocalKind::Add, -1, theirs});
            break;
        case SyncAction::Conflict:
            if (theirs->entry.line == mine->entry.line &&
                dateKey(theirs->entry.day, theirs->entry.month, theirs->entry.year) == mine->date) {
                // The same change on both sides.
                state.diary[record] = {mine->date, mine->hash, synced.href, theirs->object.etag};
                break;
            }
            report.conflicts.push_back(describe(mine->date, mine->entry.line) + " was changed here and " +
                                       describe(*theirs) + " on the server; both are kept");
            // The local version moves to a new object and keeps its record; the server's version
            // keeps its object and gets another record.
            uploads.push_back({record, {}, {}, {}});
            changes.push_back({LocalKind::Add, -1, theirs});
            break;
        }
    }
    // Done after the loop, since erasing the current item inside it would invalidate the iterator.
    for (const auto& [record, href] : forgets)
        forget(state, record, href);

    // Objects new on the server: an entry already here unsynced (the same
    // line on the same date) is linked to it, the others are added.
    for (const ServerItem& item : items) {
        if (item.kind == ItemKind::Task || referenced.count(item.path))
            continue;
        if (item.kind != ItemKind::Event) {
            if (item.kind != ItemKind::Damaged)
                report.leftOnServer.push_back(describe(item) + ": " + item.why);
            continue;
        }
        const std::string date = dateKey(item.entry.day, item.entry.month, item.entry.year);
        bool linked = false;
        // An entry can be matched once: two equal events on the server take two equal local
        // entries, or one is linked and the other added.
        for (auto& [record, l] : local) {
            if (l.handled || l.date != date || !(l.entry.line == item.entry.line))
                continue;
            l.handled = true;
            state.diary[record] = {l.date, l.hash, item.object.href, item.object.etag};
            linked = true;
            break;
        }
        if (!linked)
            changes.push_back({LocalKind::Add, -1, &item});
    }
    for (const auto& [record, l] : local)
        if (!l.handled)
            uploads.push_back({record, {}, {}, {}});

    // The server first; a failure stops the run before the diary changes.
    for (const ServerDelete& d : deletes) {
        // An object that is already gone is the wanted result, so NotFound counts as a deletion.
        const DavResult r = client.deleteObject(d.href, d.etag);
        if (r.outcome != DavOutcome::Ok && r.outcome != DavOutcome::NotFound) {
            report.stop(r.message);
            return;
        }
        forget(state, d.record, d.href);
        ++report.deletedOnServer;
    }
    // Deletions come first because a record freed and filled again can be in both queues: its old
    // state is forgotten above, then replaced here.
    for (Upload& u : uploads) {
        const LocalEntry& l = local.at(u.record);
        if (u.href.empty()) {
            u.uid = newUid();
            u.href = client.hrefFor(u.uid.substr(0, u.uid.find('@')) + ".ics");
        }
        // An existing object without a UID gets one when it is uploaded.
        if (u.uid.empty())
            u.uid = newUid();
        const DavResult r = client.putObject(u.href, eventText(l.entry, u.uid), u.ifMatch);
        if (r.outcome != DavOutcome::Ok) {
            report.stop(r.outcome == DavOutcome::PreconditionFailed
                            ? describe(l.date, l.entry.line) +
                                  ": changed on the server since it was read (412); nothing "
                                  "changed here, run kssync again"
                            : r.message);
            return;
        }
        // Recorded at once, so a failure at a later upload does not lose the link to an object
        // that is already on the server.
        state.diary[u.record] = {l.date, l.hash, u.href, r.etag};
        ++report.uploaded;
    }
    if (changes.empty())
        return;

    // Then the diary, in one write.
    organiser::DiaryRecordWriter writer(store);
    if (!writer.isOpen()) {
        report.stop(setup.diaryName + ": cannot be written; the server's changes are not in the diary yet");
        return;
    }
    // The plan was made from the earlier contents, and its record numbers may now stand for other
    // entries.
    if (writer.indexRebuilt()) {
        report.stop(setup.diaryName +
                    ": changed by another program during the sync; the server's changes are not in it yet, run "
                    "kssync again");
        return;
    }
    // Freeing first makes room: on a day with 18 entries, one deletion and one addition go 18, 17,
    // 18, where the other order would leave the new entry out. The remaining changes keep their
    // order.
    std::stable_partition(changes.begin(), changes.end(),
                          [](const LocalChange& c) { return c.kind == LocalKind::Free; });
    // Kept apart from `state` until the file is closed; otherwise a failed write would leave state
    // items for lines the diary does not hold.
    std::map<int, SyncedItem> written;  // record -> state, once the file is written
    std::vector<std::pair<int, std::string>> freed;
    bool full = false;
    for (const LocalChange& c : changes) {
        if (c.kind == LocalKind::Free || c.kind == LocalKind::Replace) {
            // The plan holds record numbers but the writer takes slots, so the slot is looked up
            // when it is needed. Free and Replace come from state items that are still there, so
            // both `at` calls below find their record.
            const int slot = store.index().slotOfRecord(c.record);
            const LocalEntry& l = local.at(c.record);
            const std::string href = state.diary.at(c.record).href;
            const std::string newDate =
                c.item ? dateKey(c.item->entry.day, c.item->entry.month, c.item->entry.year) : std::string();
            if (c.kind == LocalKind::Replace && newDate == l.date) {
                if (!writer.write(slot, l.entry.day, l.entry.month, l.entry.year, c.item->entry.line)) {
                    report.stop(setup.diaryName + ": cannot be written");
                    return;
                }
                written[c.record] = {l.date, lineHash(l.date, c.item->entry.line), href, c.item->object.etag};
                ++report.downloaded;
                continue;
            }
            // Deleted there, or moved to another date: the record is freed
            // (and the entry added on its new date below).
            if (!writer.freeRecord(slot)) {
                report.stop(setup.diaryName + ": cannot be written");
                return;
            }
            // A moved entry gives up its place on the old date, then goes on to the adding code
            // below under its new one.
            --dayCounts[l.date];
            freed.push_back({c.record, href});
            if (c.kind == LocalKind::Free) {
                ++report.deletedLocally;
                continue;
            }
        }
        const ServerItem& item = *c.item;
        const exchange::ImportedEntry& e = item.entry;
        const std::string date = dateKey(e.day, e.month, e.year);
        if (dayCounts[date] >= organiser::kDiaryPageLines) {
            report.leftOnServer.push_back(describe(item) + ": the day already holds 18 entries");
            continue;
        }
        // After one failed allocation no other is tried, but lines can still be replaced in place.
        const int slot = full ? -1 : writer.allocate(e.day, e.month, e.year);
        if (slot < 0) {
            full = true;
            report.leftOnServer.push_back(describe(item) + ": the diary holds 1024 records");
            continue;
        }
        // The record number, not the slot, is the key under which the next run finds this entry.
        const int record = store.index().slots[slot].recordNumber();
        if (!writer.write(slot, e.day, e.month, e.year, e.line)) {
            report.stop(setup.diaryName + ": cannot be written");
            return;
        }
        ++dayCounts[date];
        written[record] = {date, lineHash(date, e.line), item.object.href, item.object.etag};
        ++report.downloaded;
        for (const std::string& n : item.notes)
            report.notes.push_back(n);
    }
    if (!writer.close()) {
        report.stop(setup.diaryName + ": cannot be written; the server's changes are not in the diary yet");
        return;
    }
    // Forget first, then record: a moved entry may get its old record number back with the same
    // href, and the other order would erase its new state.
    for (const auto& [record, href] : freed)
        forget(state, record, href);
    for (const auto& [record, item] : written)
        state.diary[record] = item;
}

}  // namespace kssync
