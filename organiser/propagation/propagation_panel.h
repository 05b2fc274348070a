// Panel 312, "Diary Propagation/Deletion Panel": the entry, the action,
// the count on its scroll bar and the interval with the controls of the
// chosen interval only; Enter gives the choice when it is complete.
#pragma once

#include <optional>
#include <string>

#include "organiser/diary/diary_record.h"
#include "organiser/propagation/propagation.h"
#include "organiser/propagation/stepping.h"
#include "platform/win/types.h"

namespace organiser {

inline constexpr int kPropagationPanel = 312;
inline constexpr int kDuplicationPanel = 296;

struct PropagationChoice {
    PropagationAction action = PropagationAction::Propagate;
    int count = kDefaultPropagationCount;
    PropagationRule rule;
};

// The entry as the panels show it: its file form, without trailing blanks.
std::string entryFileText(const DiaryLine& entry);

// Runs the panel for `entry` on the date `shown` (whose weekday the
// monthly choices name). Nothing when it was cancelled, or when Enter was
// pressed on an incomplete choice.
std::optional<PropagationChoice> runPropagationPanel(platform::Hwnd owner, const DiaryLine& entry,
                                                     const DiaryDate& shown);

}  // namespace organiser
