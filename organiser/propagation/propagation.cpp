// Propagation and deletion of a diary entry over the dates of a rule.
#include "organiser/propagation/propagation.h"

#include <vector>

#include "foundation/symbols/graphic_symbols.h"
#include "platform/os/sound.h"

namespace organiser {

namespace {

// One new record of `entry` on `date`; false when the diary is full.
bool writeOn(DiaryStore& store, const DiaryLine& entry, const DiaryDate& date, PropagationOutcome& out,
             std::vector<DiaryDate>& changed)
{
    // Nothing here looks for an equal entry already on the date, so running the same propagation
    // twice puts a second copy there.
    DiaryRecordWriter writer(store);
    if (!writer.isOpen())
        return true;  // message 712 shown; the next date is tried
    const int slot = writer.allocate(date.day, date.month, date.year);
    if (slot < 0) {
        // The write operation is closed before message 715 goes out, so it is not left open while
        // the reporter deals with the message.
        writer.close();
        store.reporter().message(kMsgDiaryFull, MessageButtons::Ok);
        out.diaryFull = true;
        return false;
    }
    const bool written = writer.write(slot, date.day, date.month, date.year, entry);
    if (!writer.close())
        store.reporter().message(kMsgDiaryOpenError, MessageButtons::Ok);
    if (written) {
        ++out.written;
        changed.push_back(date);
    }
    // A failed write also ends here: the date is neither counted nor reported as changed, but the
    // run goes on. Only a full diary gives false.
    return true;
}

// Frees every record of `date` whose line equals `entry` in all its bytes.
void deleteOn(DiaryStore& store, const DiaryLine& entry, const DiaryDate& date, PropagationOutcome& out,
              std::vector<DiaryDate>& changed)
{
    store.loadDay(date.day, date.month, date.year);
    const DiaryPage& page = store.page();
    // The record numbers are gathered before a writer is opened, so a date without a match costs
    // no write operation. The slot is looked up from the record number just before the freeing.
    std::vector<int> records;
    for (int i = 0; i < page.loadedCount; ++i)
        if (page.lines[i] == entry)
            records.push_back(page.recordNumbers[i]);
    if (records.empty())
        return;
    DiaryRecordWriter writer(store);
    if (!writer.isOpen())
        return;
    int freed = 0;
    for (int record : records) {
        if (!writer.freeRecord(store.index().slotOfRecord(record))) {
            store.reporter().message(kMsgDiaryOpenError, MessageButtons::Ok);
            // The remaining matches of this date stay in the diary; those freed before the failure
            // still count and still mark the date as changed.
            break;
        }
        ++freed;
    }
    if (!writer.close())
        store.reporter().message(kMsgDiaryOpenError, MessageButtons::Ok);
    out.deleted += freed;
    if (freed > 0)
        changed.push_back(date);
}

}  // namespace

// Works on a copy and changes only its description. runPropagation needs this form because
// deleteOn compares whole lines with lines loaded from the file, where a glyph code lost in saving
// would spoil the match.
DiaryLine fileRoundTrip(const DiaryLine& entry)
{
    DiaryLine line = entry;
    char* description = line.text + line_pos::kDescription;
    foundation::encodeGraphicEscapes(description, line_pos::kDescriptionLength);
    foundation::decodeGraphicEscapes(description, line_pos::kDescriptionLength);
    return line;
}

PropagationOutcome runPropagation(DiaryStore& store, const DiaryLine& entry, const PropagationRule& rule, int count,
                                  PropagationAction action)
{
    const DiaryPage& page = store.page();
    // Copied by value, since deleteOn loads other days into the very page that `page` refers to.
    const DiaryDate shown{page.day, page.month, page.year};
    const bool deleting = action == PropagationAction::Delete;
    const PropagationDates plan = propagationDates(rule, shown, count, deleting);
    const DiaryLine stored = fileRoundTrip(entry);

    PropagationOutcome out;
    out.reachedEnd = plan.reachedEnd;
    std::vector<DiaryDate> changed;
    for (const DiaryDate& date : plan.dates) {
        if (deleting) {
            deleteOn(store, stored, date, out, changed);
        } else if (!writeOn(store, stored, date, out, changed)) {
            break;
        }
    }
    if (out.reachedEnd)
        platform::alarm(platform::AlarmKind::Warning);
    // A deletion leaves the last visited day in the page, so the shown date goes back in before
    // the changes are reported.
    store.loadDay(shown.day, shown.month, shown.year);
    store.requestReload();
    for (const DiaryDate& date : changed)
        store.reporter().daySaved(date.day, date.month, date.year);
    return out;
}

}  // namespace organiser
