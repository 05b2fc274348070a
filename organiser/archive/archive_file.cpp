// Archive lines and the append shared by the diary and the to-do list.
#include "organiser/archive/archive_file.h"

#include <cstdio>
#include <cstring>

#include "foundation/symbols/graphic_symbols.h"
#include "organiser/diary/dates.h"
#include "platform/core/strings.h"
#include "platform/os/file.h"

namespace organiser {

namespace {

// Diary and to-do entries become text lines of fixed columns, which are then added to the end of
// an archive file. The two line builders touch no file and finish with the same stamp; the append
// writes the bytes it is given without looking at their layout. Since readers find fields by
// position, each piece has to keep its exact width, even when a name is missing.
constexpr char kCtrlZ = 0x1A;
// The month names have consecutive ids, so January is 740 and December 751.
constexpr int kFirstMonthString = 740;
constexpr std::size_t kNameLimit = 9;

std::string monthName(int month)
{
    // Three blanks keep the column width and no id outside the twelve is loaded.
    if (month < 1 || month > 12)
        return "   ";
    return platform::loadString(kFirstMonthString + month - 1, kNameLimit).value_or("   ");
}

// The stamp part: " %2d %.3s %4d %02d%s%02d%s%02d" and CR LF.
std::string stampText(const ArchiveStamp& s)
{
    const std::string month = monthName(s.when.month);
    char out[64];
    // The remainders and "%-3.3s" hold each field to its width, which makes the stamp 23 bytes, CR
    // LF included.
    std::snprintf(out, sizeof out, " %2d %-3.3s %4d %02d%c%02d%c%02d\r\n", s.when.day % 100, month.c_str(),
                  s.when.year % 10000, s.when.hour % 100, s.timeSeparator, s.when.minute % 100, s.timeSeparator,
                  s.when.second % 100);
    return out;
}

// Each word is exactly four characters because diaryArchiveLine copies four bytes of it.
const char* dayMarkWord(char mark)
{
    switch (mark) {
    case kPersonalHoliday: return "PHol";
    case kNationalHoliday: return "NHol";
    case kOutOfOffice: return "Out ";
    default: return "    ";
    }
}

}  // namespace

std::string archiveFileName(std::string_view dataFileName)
{
    std::string name(dataFileName);
    // Calling back() on an empty string is undefined, so an empty name is returned as it is.
    if (!name.empty())
        name.back() = 'A';
    return name;
}

bool diaryLineArchivable(const DiaryLine& line) { return !line.isEmpty(); }

std::string diaryArchiveLine(const DiaryLine& line, int day, int month, int year, const ArchiveStamp& stamp)
{
    const std::string monthText = monthName(month);
    const std::string dayText = dayName(dayIndexOfWeekday(weekday(day, month, year)));
    char head[64];
    std::snprintf(head, sizeof head, "%2d %-3.3s %4d %-3.3s      ", day % 100, monthText.c_str(), year % 10000,
                  dayText.c_str());
    std::string out(head, 21);
    // The heading ends in six blanks at 15-20; the word fills 16-19 and leaves one blank on either
    // side.
    std::memcpy(out.data() + 16, dayMarkWord(line.dayMark()), 4);
    // Positions 0-198: the time fields and the description; glyph pairs
    // only ever stand in the description.
    std::string fields(line.text, line_pos::kCompletion);
    foundation::encodeGraphicEscapes(fields.data() + line_pos::kDescription, line_pos::kDescriptionLength);
    out += fields;
    out += stampText(stamp);
    return out;
}

std::string toDoArchiveLine(std::string_view record, const ArchiveStamp& stamp)
{
    // A short record is filled with blanks and a long one cut, so the fixed-size copies below stay
    // inside it.
    std::string rec(record.substr(0, 190));
    rec.resize(190, ' ');
    std::string text(200, ' ');
    std::memcpy(text.data() + 3, rec.data(), 2);
    std::memcpy(text.data() + 10, rec.data() + 2, 8);
    std::string description = rec.substr(10, 180);
    foundation::encodeGraphicEscapes(description.data(), description.size());
    std::memcpy(text.data() + 20, description.data(), 180);
    return text + stampText(stamp);
}

bool appendArchiveLine(std::string_view archiveName, std::string_view line)
{
    platform::File file;
    if (file.open(archiveName, platform::OpenMode::OpenOrCreate, platform::Access::ReadWrite) !=
        platform::FileStatus::Ok)
        return false;
    std::int64_t at = file.size();
    // With "old", CR LF and Ctrl+Z the size is 6; byte 5 is read and the line is then written from
    // 5. An empty file skips the test.
    if (at > 0 && file.seek(at - 1)) {
        char last = 0;
        if (file.read(&last, 1) == 1 && last == kCtrlZ)
            at -= 1;
    }
    // Reading the last byte moved the file position, so the seek is needed even when no Ctrl+Z was
    // found.
    const bool written = at >= 0 && file.seek(at) && file.write(line);
    // Closing stands apart from the write so that it also happens after a failed one, and a failed
    // close counts as failure.
    const bool closed = file.close();
    return written && closed;
}

}  // namespace organiser
