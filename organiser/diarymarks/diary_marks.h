// Completion marks of the diary page (menu Mark), the archive of its
// lines, and Tidy: removing, and optionally archiving first, the entries
// dated before the shown date (all, or only the completed ones). Marks
// change the page (saved with the page); archive lines are appended at
// once; tidy writes the diary file through the store.
#pragma once

#include <string>

#include "organiser/archive/archive_file.h"
#include "organiser/diary/diary_store.h"

namespace organiser {

// The Mark menu commands.
inline constexpr int kCmdMarkLine = 493;
inline constexpr int kCmdMarkLineArchive = 494;
inline constexpr int kCmdArchiveLineDelete = 495;
inline constexpr int kCmdUnmarkLine = 496;
inline constexpr int kCmdArchiveCompleted = 547;
inline constexpr int kCmdArchiveCompletedDelete = 548;
inline constexpr int kCmdMarkAll = 556;
inline constexpr int kCmdMarkAllArchive = 557;
inline constexpr int kCmdMarkAllArchiveDelete = 558;
inline constexpr int kCmdUnmarkAll = 559;

// The Tidy menu commands and their questions.
inline constexpr int kCmdTidyAll = 421;
inline constexpr int kCmdTidyCompleted = 497;
inline constexpr int kCmdTidyArchiveAll = 560;
inline constexpr int kCmdTidyArchiveCompleted = 561;

struct TidyCommand {
    int command;
    int question;  // Yes/No message
    bool completedOnly;
    bool archiveFirst;
};
inline constexpr TidyCommand kTidyCommands[] = {
    {kCmdTidyAll, 716, false, false},
    {kCmdTidyCompleted, 718, true, false},
    {kCmdTidyArchiveAll, 717, false, true},
    {kCmdTidyArchiveCompleted, 719, true, true},
};
const TidyCommand* tidyCommand(int command);
bool isMarkCommand(int command);

enum class MarkResult {
    Done,
    Refused,        // the warning beep
    ArchiveFailed,  // message 713; what could not be archived was kept
};

// Applies a Mark menu command to the store's page, current line
// `currentLine`: lines changed are flagged modified; archive lines carry
// the page's date and `stamp`, appended to `archiveName`. Lines are
// handled top to bottom; a line is deleted only once its archive line was
// written.
MarkResult applyMarkCommand(int command, DiaryPage& page, int currentLine, const std::string& archiveName,
                            const ArchiveStamp& stamp);

struct TidyResult {
    int removed = 0;
    bool openFailed = false;     // message 712 was shown by the store
    bool archiveFailed = false;  // message 713; the tidy stopped there
};

// Tidy over the whole index: every entry before (day, month, year) — only
// completed ones when `completedOnly` — is freed in the file, archived
// first when `archiveFirst` (stopping at the first archive line that
// cannot be written, so no entry is lost). An empty diary does nothing.
// The page is not touched: the caller reloads it.
TidyResult tidyDiary(DiaryStore& store, int day, int month, int year, bool completedOnly, bool archiveFirst,
                     const std::string& archiveName, const ArchiveStamp& stamp);

}  // namespace organiser
