// The table of sync actions.
#include "sync/engine/sync_decision.h"

namespace kssync {

// Counts a missing side as changed, even if its flag says otherwise, so two booleans choose among
// four cases: neither, here, there or both. Presence then only tells an edit from a deletion
// within a case.
SyncAction decide(const ItemSides& s)
{
    const bool local = s.localChanged || !s.localPresent;
    const bool server = s.serverChanged || !s.serverPresent;
    if (!local && !server)
        return SyncAction::None;
    if (local && !server)
        return s.localPresent ? SyncAction::Upload : SyncAction::DeleteOnServer;
    if (!local && server)
        return s.serverPresent ? SyncAction::Download : SyncAction::DeleteLocally;
    if (!s.localPresent && !s.serverPresent)
        return SyncAction::Forget;
    if (!s.serverPresent)
        return SyncAction::UploadAgain;
    if (!s.localPresent)
        return SyncAction::Restore;
    return SyncAction::Conflict;
}

}  // namespace kssync
