// Reading a diary file for exchange.
#include "exchange/ical/diary_file.h"

#include "foundation/symbols/graphic_symbols.h"
#include "organiser/diary/dates.h"
#include "organiser/diary/diary_store.h"
#include "platform/core/error.h"
#include "platform/os/file.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace exchange {

namespace {

// Loads the whole file and turns its fixed-size records into entries, giving up at the first
// damaged one. Each record is checked for its frame, decoded, skipped if free, and then checked
// for a real date and time. Entries gathered before a fault stay in the result, so a caller has to
// look at ok before using them. The finished list is sorted by date and start time.
bool digits(const char* p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i] < '0' || p[i] > '9')
            return false;
    return true;
}

// Checks nothing itself: the two characters must have passed digits() before. "07" gives 7.
int number(const char* p) { return (p[0] - '0') * 10 + (p[1] - '0'); }

}  // namespace

DiaryReadResult readDiaryEntries(const std::string& fileName, char pmCharacter)
{
    using organiser::DiaryRecord;
    DiaryReadResult result;
    std::string bytes;
    const platform::FileStatus status = platform::readWholeFile(fileName, bytes);
    if (status != platform::FileStatus::Ok) {
        result.error =
            fileName + ": " +
            (status == platform::FileStatus::NotFound ? std::string("no such file")
                                                      : platform::takeLastError().value_or("cannot be read"));
        return result;
    }
    if (bytes.size() % DiaryRecord::kSize != 0) {
        result.error = fileName + ": damaged diary (" + std::to_string(bytes.size()) +
                       " bytes is not a whole number of 213-byte records)";
        return result;
    }
    // As the diary itself does, the records after the 1024th are left out.
    std::size_t count = bytes.size() / DiaryRecord::kSize;
    if (count > static_cast<std::size_t>(organiser::kMaxDiaryRecords)) {
        result.warnings.push_back(fileName + ": only the first 1024 records are read");
        count = organiser::kMaxDiaryRecords;
    }
    for (std::size_t n = 0; n < count; ++n) {
        DiaryRecord record;
        std::memcpy(record.bytes, bytes.data() + n * DiaryRecord::kSize, DiaryRecord::kSize);
        const char* b = record.bytes;
        // The date fills the first eight characters as year, month and day, for example
        // "95/03/12". Only its shape is tested here; a month of 13 is caught further down.
        const bool dated = digits(b, 2) && b[2] == '/' && digits(b + 3, 2) && b[5] == '/' && digits(b + 6, 2);
        if (!dated || std::memcmp(b + DiaryRecord::kBarOffset, "|\r\n", 3) != 0) {
            result.error = fileName + ": damaged diary (record " + std::to_string(n) + ")";
            return result;
        }
        // Runs after the frame check and stops short of the bar, so the frame is judged on the
        // bytes as stored.
        foundation::decodeGraphicEscapes(record.bytes, DiaryRecord::kBarOffset);
        DiaryEntry entry;
        entry.line = record.line();
        // Comes before the date check, so a free record dated "00/00/00" does not condemn the
        // file, though it still needs an intact frame.
        if (entry.line.isEmpty())
            continue;  // a free record
        entry.year = organiser::fullYearOfTwoDigits(number(b));
        entry.month = number(b + 3);
        entry.day = number(b + 6);
        if (!organiser::isValidDate(entry.day, entry.month, entry.year)) {
            result.error = fileName + ": damaged diary (record " + std::to_string(n) + " has no valid date)";
            return result;
        }
        organiser::DiaryIndexEntry key;
        organiser::fillIndexEntry(key, record, pmCharacter);
        // Free records are counted too, so the number is the record's place in the file, which
        // diaryUid relies on.
        entry.recordNumber = static_cast<int>(n);
        if (key.hasStartTime()) {
            entry.startHour = key.startHour24();
            entry.startMinute = key.startMinute;
        }
        if (key.hasEndTime()) {
            entry.endHour = key.endHour24();
            entry.endMinute = key.endMinute;
        }
        // A missing time holds -1 and 0 and passes these tests.
        if (entry.startHour > 23 || entry.startMinute > 59 || entry.endHour > 23 || entry.endMinute > 59) {
            result.error = fileName + ": damaged diary (record " + std::to_string(n) + " has no valid time)";
            return result;
        }
        result.entries.push_back(entry);
    }
    // An untimed entry has start hour -1 and so comes before the timed ones of its day. Entries
    // with equal keys keep their order in the file.
    std::stable_sort(result.entries.begin(), result.entries.end(), [](const DiaryEntry& a, const DiaryEntry& c) {
        auto k = [](const DiaryEntry& e) { return std::tuple(e.year, e.month, e.day, e.startHour, e.startMinute); };
        return k(a) < k(c);
    });
    result.ok = true;
    return result;
}

}  // namespace exchange
