// Completion marks, the archive of page lines and tidy.
#include "organiser/diarymarks/diary_marks.h"

#include <cstring>

namespace organiser {

namespace {

// Carries out the mark commands on a page held in memory and tidies dated records in the diary
// file. applyMarkCommand picks the per-line helpers, which change the DiaryPage and flag the rows
// they change; tidyDiary leaves the page alone and works through the store's index and a
// DiaryRecordWriter. On both paths the archive line is written before the line or record is
// removed, so a failed write leaves the entry where it was.
bool setCompletion(DiaryPage& page, int i, char flag)
{
    DiaryLine& line = page.lines[i];
    // A flag that already stands leaves the row unmodified, so marking a completed line again
    // causes no extra save.
    if (line.text[line_pos::kCompletion] == flag)
        return false;
    line.text[line_pos::kCompletion] = flag;
    page.markModified(i);
    return true;
}

// Set "C" when the line holds a description or DayMark.
bool markOne(DiaryPage& page, int i)
{
    if (page.lines[i].isEmpty())
        return false;
    // The result is dropped on purpose: a line that was already completed still counts as marked,
    // and only an empty one is refused.
    setCompletion(page, i, kCompleted);
    return true;
}

bool archiveOne(const DiaryPage& page, int i, const std::string& archiveName, const ArchiveStamp& stamp)
{
    const DiaryLine& line = page.lines[i];
    // Nothing to archive counts as success, so Archive and Delete goes on to clear such a line.
    if (!diaryLineArchivable(line))
        return true;  // nothing to archive
    return appendArchiveLine(archiveName, diaryArchiveLine(line, page.day, page.month, page.year, stamp));
}

void clearOne(DiaryPage& page, int i)
{
    page.lines[i].clear();
    // The blank line has to be flagged as well, since saving it blank is what frees its record.
    page.markModified(i);
}

// Archives (and deletes) every line flagged "C", top to bottom.
MarkResult archiveCompleted(DiaryPage& page, bool deleteAfter, const std::string& archiveName,
                            const ArchiveStamp& stamp)
{
    for (int i = 0; i < kDiaryPageLines; ++i) {
        if (page.lines[i].completion() != kCompleted)
            continue;
        // Stops at the first failed write. Lines above it stay archived, and cleared when
        // deleteAfter is set; this line and those below keep their text and flag.
        if (!archiveOne(page, i, archiveName, stamp))
            return MarkResult::ArchiveFailed;
        if (deleteAfter)
            clearOne(page, i);
    }
    return MarkResult::Done;
}

}  // namespace

const TidyCommand* tidyCommand(int command)
{
    for (const TidyCommand& t : kTidyCommands)
        if (t.command == command)
            return &t;
    return nullptr;
}

bool isMarkCommand(int command)
{
    switch (command) {
    case kCmdMarkLine:
    case kCmdMarkLineArchive:
    case kCmdArchiveLineDelete:
    case kCmdUnmarkLine:
    case kCmdArchiveCompleted:
    case kCmdArchiveCompletedDelete:
    case kCmdMarkAll:
    case kCmdMarkAllArchive:
    case kCmdMarkAllArchiveDelete:
    case kCmdUnmarkAll: return true;
    default: return false;
    }
}

MarkResult applyMarkCommand(int command, DiaryPage& page, int currentLine, const std::string& archiveName,
                            const ArchiveStamp& stamp)
{
    // Checked for every command, so even the whole-page ones are refused when the current line is
    // out of range.
    if (currentLine < 0 || currentLine >= kDiaryPageLines)
        return MarkResult::Refused;
    const int c = currentLine;
    switch (command) {
    case kCmdMarkLine: return markOne(page, c) ? MarkResult::Done : MarkResult::Refused;
    case kCmdMarkLineArchive:
        // The archive line is made from the line before it is marked, and a failed write leaves it
        // unmarked.
        if (!archiveOne(page, c, archiveName, stamp))
            return MarkResult::ArchiveFailed;
        return markOne(page, c) ? MarkResult::Done : MarkResult::Refused;
    case kCmdArchiveLineDelete:
        if (!archiveOne(page, c, archiveName, stamp))
            return MarkResult::ArchiveFailed;
        clearOne(page, c);
        return MarkResult::Done;
    case kCmdUnmarkLine: setCompletion(page, c, ' '); return MarkResult::Done;
    case kCmdMarkAll:
    case kCmdMarkAllArchive:
    case kCmdMarkAllArchiveDelete:
        // All lines are marked first because archiveCompleted picks its lines by the flag. If the
        // archive then fails, the marks stay.
        for (int i = 0; i < kDiaryPageLines; ++i)
            markOne(page, i);
        if (command == kCmdMarkAll)
            return MarkResult::Done;
        return archiveCompleted(page, command == kCmdMarkAllArchiveDelete, archiveName, stamp);
    case kCmdUnmarkAll:
        for (int i = 0; i < kDiaryPageLines; ++i)
            if (page.lines[i].completion() == kCompleted)
                setCompletion(page, i, ' ');
        return MarkResult::Done;
    case kCmdArchiveCompleted: return archiveCompleted(page, false, archiveName, stamp);
    case kCmdArchiveCompletedDelete: return archiveCompleted(page, true, archiveName, stamp);
    default: return MarkResult::Refused;
    }
}

TidyResult tidyDiary(DiaryStore& store, int day, int month, int year, bool completedOnly, bool archiveFirst,
                     const std::string& archiveName, const ArchiveStamp& stamp)
{
    TidyResult result;
    if (store.index().recordCount == 0)
        return result;
    DiaryRecordWriter writer(store);
    if (!writer.isOpen()) {
        result.openFailed = true;
        return result;
    }
    DiaryIndexEntry shown;
    // The index keeps the year as one byte counted from 1900: 2026 becomes 126, 1999 becomes 99.
    shown.year = static_cast<std::uint8_t>(year - 1900);
    shown.month = static_cast<std::uint8_t>(month);
    shown.day = static_cast<std::uint8_t>(day);
    const DiaryIndex& index = store.index();
    // Slots are only marked free while the file is open; the index is
    // sorted again when the writer closes.
    for (int slot = 0; slot < index.recordCount; ++slot) {
        const DiaryIndexEntry& e = index.slots[slot];
        // The compare needs year, month and day to be the first three bytes of an entry, in that
        // order. 126,12,2 sorts before 126,12,3 and is taken; the shown date itself compares equal
        // and is kept.
        if (!e.isDate() || std::memcmp(&e, &shown, 3) >= 0)
            continue;
        if (completedOnly && e.completion != kCompleted)
            continue;
        if (archiveFirst) {
            DiaryLine line;
            const int d = e.day, m = e.month, y = e.fullYear();
            if (!writer.read(slot, line)) {
                result.openFailed = true;
                break;
            }
            // A failure here leaves this record and the later ones in the diary, while those
            // already freed stay freed and counted.
            if (!appendArchiveLine(archiveName, diaryArchiveLine(line, d, m, y, stamp))) {
                result.archiveFailed = true;
                break;
            }
        }
        if (!writer.freeRecord(slot)) {
            result.openFailed = true;
            break;
        }
        ++result.removed;
    }
    // Reached after a break too, so the slots freed before a failure are still settled by the
    // close.
    if (!writer.close())
        result.openFailed = true;
    return result;
}

}  // namespace organiser
