// The objects of the collection as the sync sees them: a single event (one
// diary entry), a task (one to-do record), a damaged object, or one the
// files cannot hold (a repeating event, an event outside 1989-2088); with
// its UID and, for an event, the diary entry it stands for.
#pragma once

#include "exchange/ical/diary_events.h"
#include "sync/caldav/caldav_client.h"

#include <string>
#include <vector>

namespace kssync {

enum class ItemKind { Event, Task, Damaged, Unsupported };

struct ServerItem {
    CalendarObject object;
    std::string path;  // href decoded, for comparing
    ItemKind kind = ItemKind::Unsupported;
    std::string uid;
    std::string why;                 // for Damaged and Unsupported
    exchange::ImportedEntry entry;   // for Event
    std::vector<std::string> notes;  // what of the event the diary cannot keep
    std::string summary;             // for messages
};

std::vector<ServerItem> classifyObjects(const std::vector<CalendarObject>& objects, const exchange::LineForm& form);

// "YYYYMMDD".
std::string dateKey(int day, int month, int year);

}  // namespace kssync
