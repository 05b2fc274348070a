// Keeping one diary file in step with the events of the collection, both
// ways. The server is changed first, each upload conditional on the ETag
// the state file holds; the diary then gets the server's changes in one
// write (refused when the diary changed during the run), and the state
// file records what both sides now hold. An error on the server ends the
// run before the diary is touched.
#pragma once

#include "exchange/ical/diary_events.h"
#include "sync/caldav/caldav_client.h"
#include "sync/engine/server_items.h"
#include "sync/engine/sync_report.h"
#include "sync/state/sync_state.h"

#include <string>
#include <vector>

namespace kssync {

struct DiarySetup {
    std::string diaryName;  // plain name in the working directory
    exchange::LineForm form;
};

// `items` are the collection's objects as listed at the start of the run;
// `state` is updated with what was done.
void syncDiary(const DiarySetup& setup, CalDavClient& client, const std::vector<ServerItem>& items, SyncState& state,
               SyncReport& report);

// A new UID for an object made here.
std::string newUid();

}  // namespace kssync
