// Keeping the to-do file in step with the tasks of the collection, as the
// diary is kept with its events: the server first, each upload conditional
// on its ETag, then the to-do file replaced as a whole under its lock
// (refused when it changed during the run). A task changed on both sides
// is kept twice, the server's version in a free place of the list; a task
// the list cannot hold (a 51st, a target date outside 1989-2088) stays on
// the server and is reported.
#pragma once

#include "sync/caldav/caldav_client.h"
#include "sync/engine/server_items.h"
#include "sync/engine/sync_report.h"
#include "sync/state/sync_state.h"

#include "foundation/settings/national_formats.h"

#include <string>
#include <vector>

namespace kssync {

struct ToDoSetup {
    std::string fileName;  // plain name in the working directory
    foundation::NationalFormats formats;
};

void syncToDo(const ToDoSetup& setup, CalDavClient& client, const std::vector<ServerItem>& items, SyncState& state,
              SyncReport& report);

}  // namespace kssync
