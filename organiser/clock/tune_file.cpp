// Reading and writing the tune file.
#include "organiser/clock/tune_file.h"

#include "platform/os/file.h"

#include <cstdio>
#include <cstring>

namespace organiser {

namespace {

// These widths must agree with the formats in formatTunes and with kTuneRecordSize: 24 + 7 + 20 *
// 8 = 191.
constexpr std::size_t kNameField = 24;  // name, "|", CR LF
constexpr std::size_t kTempoField = 7;  // "%04d", "|", CR LF
constexpr std::size_t kSlotField = 8;   // "%02d %02d", "|", CR LF

// A "%<width>d" scan: blanks skipped, an optional sign and digits, at most
// `width` characters of the number. False when no digit is found.
bool scanNumber(std::string_view field, std::size_t& pos, int width, int& value)
{
    // Skipped blanks do not count towards `width`, but a sign does: width 4 reads "-123" whole.
    while (pos < field.size() && (field[pos] == ' ' || field[pos] == '\t' || field[pos] == '\r' || field[pos] == '\n'))
        ++pos;
    std::size_t p = pos;
    const std::size_t end = std::min(field.size(), pos + static_cast<std::size_t>(width));
    bool negative = false;
    if (p < end && (field[p] == '-' || field[p] == '+'))
        negative = field[p++] == '-';
    int v = 0;
    const std::size_t digitsFrom = p;
    while (p < end && field[p] >= '0' && field[p] <= '9')
        v = v * 10 + (field[p++] - '0');
    // `value` is untouched on failure, which lets callers keep the built-in number.
    if (p == digitsFrom)
        return false;
    // Leaves `pos` just behind the number so that a second scan continues there: in "04 20" the
    // first stops at 2, the second skips the blank and reads 20.
    pos = p;
    value = negative ? -v : v;
    return true;
}

// The next `size` bytes of the file, or nothing when the file ends first.
bool takeField(std::string_view bytes, std::size_t& at, std::size_t size, std::string_view& field)
{
    if (at + size > bytes.size()) {
        // A partial field is dropped as a whole, and moving to the end makes later calls for a
        // field fail too.
        at = bytes.size();
        return false;
    }
    field = bytes.substr(at, size);
    at += size;
    return true;
}

}  // namespace

// Fields are found by position alone; the "|" and CR LF are not checked. A damaged field therefore
// cannot shift the ones after it, and the first incomplete field ends the reading with everything
// later left as it was.
void parseTunes(TuneTable& table, std::string_view bytes)
{
    std::size_t at = 0;
    std::string_view field;
    for (Tune& tune : table.tunes) {
        if (!takeField(bytes, at, kNameField, field))
            return;
        // The blanks that pad the name in the file stay in the tune; TuneTable::names drops them
        // for display.
        tune.setName(std::string(field.substr(0, kTuneNameLength)));
        if (!takeField(bytes, at, kTempoField, field))
            return;
        std::size_t pos = 0;
        int tempo;
        if (scanNumber(field, pos, 4, tempo))
            tune.tempo = tempo;
        for (NoteSlot& slot : tune.slots) {
            if (!takeField(bytes, at, kSlotField, field))
                return;
            pos = 0;
            int duration, pitch;
            // Without a duration the pitch is not read either, so the slot keeps its old pair.
            // With a duration but no pitch, only the duration changes.
            if (!scanNumber(field, pos, 2, duration))
                continue;
            // Any scanned number is stored, even one outside the code tables; the player checks
            // the range when it plays the slot.
            slot.duration = duration;
            if (scanNumber(field, pos, 2, pitch))
                slot.pitch = pitch;
        }
    }
}

TuneLoadResult loadTunes(TuneTable& table, const std::function<void(int)>& showMessage, std::string_view fileName)
{
    // Must come before every return, since the table holds the built-in tunes in each outcome.
    table.setBuiltIn();
    if (!platform::fileExists(fileName))
        return TuneLoadResult::Missing;
    std::string bytes;
    const platform::FileStatus status = platform::readWholeFile(fileName, bytes);
    // The file can disappear between the check above and the read; that counts as missing and
    // shows no message.
    if (status == platform::FileStatus::NotFound)
        return TuneLoadResult::Missing;
    if (status != platform::FileStatus::Ok) {
        if (showMessage)
            showMessage(kMsgTuneOpenError);
        return TuneLoadResult::OpenFailed;
    }
    parseTunes(table, bytes);
    return TuneLoadResult::Loaded;
}

std::string formatTunes(const TuneTable& table)
{
    std::string out;
    out.reserve(kTuneCount * kTuneRecordSize);
    char text[32];
    for (const Tune& tune : table.tunes) {
        // Pads and cuts to 21 characters, so this field has the same width for every name and the
        // fixed offsets of parseTunes hold.
        std::snprintf(text, sizeof text, "%-21.21s|\r\n", tune.name);
        out += text;
        std::snprintf(text, sizeof text, "%04d|\r\n", tune.tempo % 10000);
        out += text;
        for (const NoteSlot& slot : tune.slots) {
            std::snprintf(text, sizeof text, "%02d %02d|\r\n", slot.duration % 100, slot.pitch % 100);
            out += text;
        }
    }
    return out;
}

}  // namespace organiser
