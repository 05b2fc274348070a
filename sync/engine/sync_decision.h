// What one synced item needs, from whether it is still there and changed
// on each side since the last run. Shared by the diary and the to-do file.
#pragma once

namespace kssync {

enum class SyncAction {
    None,            // neither side changed
    Upload,          // local change over the server's unchanged object (If-Match)
    DeleteOnServer,  // deleted here, unchanged there
    Download,        // server change over the unchanged local record
    DeleteLocally,   // deleted there, unchanged here
    Forget,          // deleted on both sides
    UploadAgain,     // changed here, deleted there: uploaded as a new object
    Restore,         // deleted here, changed there: the server's version comes back
    Conflict,        // changed on both sides: both versions are kept
};

struct ItemSides {
    bool localPresent = false;
    bool localChanged = false;  // or gone
    bool serverPresent = false;
    bool serverChanged = false;  // or gone
};

SyncAction decide(const ItemSides& s);

}  // namespace kssync
