// Propagation and deletion of a diary entry over the dates of a stepping
// rule, written record by record through the diary store: each date is one
// write operation, so a file error (message 712) costs one date and a full
// diary (message 715) ends the run with the records already written kept.
// Plain code: messages go through the store's reporter.
#pragma once

#include "organiser/diary/diary_store.h"
#include "organiser/propagation/stepping.h"

namespace organiser {

enum class PropagationAction { Propagate, Delete };

struct PropagationOutcome {
    int written = 0;          // records written (Propagate)
    int deleted = 0;          // records freed (Delete)
    bool diaryFull = false;   // message 715 ended the run
    bool reachedEnd = false;  // the rule stepped past 31 December 2088 (warning beep)
};

// The entry as it reads back from the file: the description through the
// file form and back (a glyph code the file cannot hold becomes a blank).
DiaryLine fileRoundTrip(const DiaryLine& entry);

// Repeats `entry` (or removes its copies) `count` times by `rule` from the
// date shown in the store's page. Afterwards the shown date is loaded into
// the page again, a reload of the page is requested and every date that
// changed is reported as saved (so the calendar, the summary and today's
// alarms follow).
PropagationOutcome runPropagation(DiaryStore& store, const DiaryLine& entry, const PropagationRule& rule, int count,
                                  PropagationAction action);

}  // namespace organiser
