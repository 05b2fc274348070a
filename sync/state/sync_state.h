// The sync state of one diary (and its to-do file): a small hidden text
// file beside the diary, ".<diary>.sync", that maps each record synced
// with the server to the object there (its href and the ETag it had) and
// to a hash of the record as it was synced, so a later run sees what
// changed on either side. It names the collection it belongs to and never
// holds a credential. It stays open (and so locked among the suite's
// programs) while a run uses it and is replaced as a whole.
#pragma once

#include "platform/os/file.h"

#include <cstdint>
#include <map>
#include <string>

namespace kssync {

struct SyncedItem {
    std::string date;  // "YYYYMMDD" of a diary entry; empty for a task
    std::uint64_t hash = 0;
    std::string href;
    std::string etag;
};

struct SyncState {
    std::string collectionUrl;
    std::map<int, SyncedItem> diary;  // by record number
    std::map<int, SyncedItem> todo;   // by place in the list (0..49)
};

class StateFile {
public:
    // The state file of the diary `diaryName` in the working directory.
    static std::string nameFor(const std::string& diaryName);

    // Opens (and locks) the file, reading the state; a missing file is an
    // empty state. False with `error` set when it is held by another run,
    // cannot be read or is damaged.
    bool open(const std::string& diaryName, SyncState& state, std::string& error);
    // Replaces the file by `state`.
    bool save(const SyncState& state, std::string& error);

private:
    platform::File m_file;
    std::string m_name;
};

// The hash of a record's bytes as synced.
std::uint64_t contentHash(std::string_view bytes);

}  // namespace kssync
