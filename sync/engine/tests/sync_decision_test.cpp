// What a run does with a synced item for each combination of changes on
// the two sides.
#include "sync/engine/sync_decision.h"

#include <gtest/gtest.h>

using namespace kssync;

namespace {

TEST(SyncDecision, EachCombinationOfChanges)
{
    struct Case {
        ItemSides sides;  // local present, changed; server present, changed
        SyncAction action;
    } cases[] = {
        {{true, false, true, false}, SyncAction::None},           {{true, true, true, false}, SyncAction::Upload},
        {{false, true, true, false}, SyncAction::DeleteOnServer}, {{true, false, true, true}, SyncAction::Download},
        {{true, false, false, true}, SyncAction::DeleteLocally},  {{false, true, false, true}, SyncAction::Forget},
        {{true, true, false, true}, SyncAction::UploadAgain},     {{false, true, true, true}, SyncAction::Restore},
        {{true, true, true, true}, SyncAction::Conflict},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decide(c.sides), c.action)
            << c.sides.localPresent << c.sides.localChanged << c.sides.serverPresent << c.sides.serverChanged;
}

}  // namespace
