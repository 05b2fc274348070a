// The archive files beside the diary and to-do files ("KESTREL.$D$"
// archives to "KESTREL.$DA", "KESTREL.$T$" to "KESTREL.$TA"): the 243-byte
// diary archive line, the 223-byte to-do archive line and the one append
// procedure both share. Archives are only ever appended to; the utilities
// program reads them and may rewrite them sorted.
#pragma once

#include <string>
#include <string_view>

#include "foundation/archive/archive_layout.h"
#include "organiser/diary/diary_record.h"
#include "platform/os/clock.h"

namespace organiser {

inline constexpr int kMsgArchiveOpenError = 713;  // "Error Opening Archive File!"
// The columns of both lines are those the utilities read back.
inline constexpr std::size_t kDiaryArchiveLineSize = foundation::archive::diary::kLineSize;
inline constexpr std::size_t kToDoArchiveLineSize = foundation::archive::todo::kLineSize;

// The data file's name with its last character replaced by "A".
std::string archiveFileName(std::string_view dataFileName);

// The stamp of when a line was archived: the date and time, and the time
// separator (first character of sTime) between hours, minutes and seconds.
struct ArchiveStamp {
    platform::DateTime when;
    char timeSeparator = ':';
};

// "%2d %.3s %4d %.3s      " of the entry's date and weekday with the day
// mark word at 16-19, positions 0-198 of the line (escapes applied), the
// archive stamp and CR LF: 243 bytes. The CompletionFlag is not written.
std::string diaryArchiveLine(const DiaryLine& line, int day, int month, int year, const ArchiveStamp& stamp);

// Whether a diary line is archived at all: its description or DayMark is
// not blank.
bool diaryLineArchivable(const DiaryLine& line);

// The 200-byte text of a to-do record (blanks, priority, blanks, date,
// blanks, description with escapes), the archive stamp and CR LF: 223
// bytes. `record` is positions 0-189 of the ToDoRecord.
std::string toDoArchiveLine(std::string_view record, const ArchiveStamp& stamp);

// Appends `line` to the archive: opened (created when missing) for this one
// append with exclusive access; when its last byte is Ctrl+Z the line takes
// its place. False when the file cannot be opened or written: the caller
// shows message 713 and must not delete what it meant to archive.
bool appendArchiveLine(std::string_view archiveName, std::string_view line);

}  // namespace organiser
