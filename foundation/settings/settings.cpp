// Readers and writers of the suite's profile keys.
#include "foundation/settings/settings.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/os/profile.h"

namespace foundation {

// Both parts must match exactly, case included. The pointer leads into kAllProfileKeys, which
// holds copies of the keys and lives as long as the program, so compare keys by name and not by
// address with those in `keys`.
const ProfileKey* findProfileKey(std::string_view app, std::string_view name)
{
    for (const ProfileKey& key : kAllProfileKeys)
        if (key.app == app && key.name == name)
            return &key;
    return nullptr;
}

std::string readProfileText(const ProfileKey& key, std::optional<std::string_view> defaultText, std::size_t limit)
{
    // Zero stands for the key's own limit, so a caller cannot ask for an empty buffer this way.
    if (limit == 0)
        limit = key.limit;
    std::optional<std::string> stored = platform::profile::queryString(key.app, key.name);
    // Only an absent key takes the default; a stored empty text stays empty. The cut below applies
    // to both: with iDate's limit of 2, a single character is left.
    std::string text = stored ? std::move(*stored) : std::string(defaultText.value_or(key.defaultText));
    // The buffer holds the terminator too.
    if (limit > 0 && text.size() > limit - 1)
        text.resize(limit - 1);
    return text;
}

// The value is handed on whole. The key's limit is applied on reading, so a longer text is stored
// but comes back cut.
bool writeProfileText(const ProfileKey& key, std::string_view value)
{
    return platform::profile::writeString(key.app, key.name, value);
}

std::optional<std::vector<std::uint8_t>> readProfileData(const ProfileKey& key)
{
    return platform::profile::queryData(key.app, key.name);
}

bool writeProfileData(const ProfileKey& key, const std::vector<std::uint8_t>& bytes)
{
    return platform::profile::writeData(key.app, key.name, bytes);
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// One signed decimal integer at `pos` (after blanks); advances past it.
// Values beyond the range of int are held at its ends.
std::optional<int> scanOne(std::string_view text, std::size_t& pos)
{
    // The scan works on a copy of the position, so a failed attempt leaves the caller's `pos`
    // where it was.
    std::size_t p = pos;
    while (p < text.size() && isBlank(text[p]))
        ++p;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        negative = text[p++] == '-';
    // At least one digit must follow at once: a lone sign, or a sign and then a blank, is no
    // number.
    if (p >= text.size() || text[p] < '0' || text[p] > '9')
        return std::nullopt;
    long long value = 0;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9') {
        // Once the value reaches 2^40 further digits are dropped, which keeps the product far
        // inside long long. Such a value is already beyond int, so the clamp below still gives the
        // right end.
        if (value < (1LL << 40))
            value = value * 10 + (text[p] - '0');
        // Digits are passed over even when they no longer count, so the next scan does not start
        // in the middle of a long number.
        ++p;
    }
    if (negative)
        value = -value;
    // The clamp comes after the sign is applied, because the negative end reaches one further than
    // the positive: -2147483648 is kept as it is.
    if (value > std::numeric_limits<int>::max())
        value = std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        value = std::numeric_limits<int>::min();
    pos = p;
    return static_cast<int>(value);
}

}  // namespace

// Numbers need no blank between them, since each scan starts where the last one ended: "1-2" gives
// 1 and -2, while "3x4" gives 3 and stops at the x.
std::vector<int> scanIntegers(std::string_view text, std::size_t maxCount)
{
    std::vector<int> out;
    std::size_t pos = 0;
    while (out.size() < maxCount) {
        std::optional<int> v = scanOne(text, pos);
        if (!v)
            break;
        out.push_back(*v);
    }
    return out;
}

int leadingNumber(std::string_view text)
{
    std::size_t pos = 0;
    return scanOne(text, pos).value_or(0);
}

// --- WindowPlacement -----------------------------------------------------------

int scanPlacement(std::string_view text, WindowPlacement& placement)
{
    // The maximum of six matches the number of entries in `fields` and keeps the index below
    // inside it.
    std::vector<int> values = scanIntegers(text, 6);
    int* fields[] = {&placement.x, &placement.y, &placement.cx, &placement.cy, &placement.iconX, &placement.iconY};
    for (std::size_t i = 0; i < values.size(); ++i)
        *fields[i] = values[i];
    return static_cast<int>(values.size());
}

std::string formatPlacement(const WindowPlacement& p)
{
    return std::to_string(p.x) + ' ' + std::to_string(p.y) + ' ' + std::to_string(p.cx) + ' ' + std::to_string(p.cy) +
           ' ' + std::to_string(p.iconX) + ' ' + std::to_string(p.iconY);
}

// --- Printing ----------------------------------------------------------------

PrinterControlString parseControlString(std::string_view text)
{
    PrinterControlString out;
    std::size_t p = 0;
    while (p < text.size() && out.count < kControlStringBytes) {
        // Only the space separates runs here, whereas the scanner also skips tabs and line ends. A
        // tab inside a run therefore ends its number: "1", tab, "2" is a single byte of 1.
        while (p < text.size() && text[p] == ' ')
            ++p;
        if (p >= text.size())
            break;
        std::size_t end = text.find(' ', p);
        if (end == std::string_view::npos)
            end = text.size();
        // A run without leading digits gives 0; above 255 keeps the low byte.
        out.bytes[out.count++] = static_cast<std::uint8_t>(leadingNumber(text.substr(p, end - p)) & 0xFF);
        p = end;
    }
    return out;
}

int parsePageLength(std::string_view text)
{
    // The default covers only a text without a leading number. Zero and negative lengths are
    // returned as read, so callers must be ready for them.
    std::vector<int> v = scanIntegers(text, 1);
    return v.empty() ? 60 : v[0];
}

PrintSettings readPrintSettings()
{
    PrintSettings s;
    s.linesNarrow = parsePageLength(readProfileText(keys::PrtLines));
    s.linesWide = parsePageLength(readProfileText(keys::PrtLines2));
    s.control.narrowPrologue = parseControlString(readProfileText(keys::PrintStr1));
    s.control.narrowEpilogue = parseControlString(readProfileText(keys::PrintStr2));
    s.control.widePrologue = parseControlString(readProfileText(keys::PrintStr3));
    s.control.wideEpilogue = parseControlString(readProfileText(keys::PrintStr4));
    return s;
}

std::string formatPageLength(int lines)
{
    // Sixteen characters hold any int: the longest, -2147483648, takes 11 and the terminator.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%2d", lines);
    return buf;
}

std::string formatControlString(const PrinterControlString& control)
{
    std::string out;
    // The second test keeps the loop inside the array should `count` have been set too high by
    // hand.
    for (std::size_t i = 0; i < control.count && i < kControlStringBytes; ++i) {
        if (i)
            out += ' ';
        out += std::to_string(control.bytes[i]);
    }
    return out;
}

// --- Alarms ------------------------------------------------------------------

std::optional<AlarmsBlock> readAlarmsBlock()
{
    std::optional<std::vector<std::uint8_t>> stored = readProfileData(keys::Alarms);
    if (!stored)
        return std::nullopt;
    // The block starts as zeros and the copy stops at the shorter of the two sizes, so short data
    // is filled up with zeros and the excess of long data is ignored.
    AlarmsBlock block{};
    for (std::size_t i = 0; i < block.size() && i < stored->size(); ++i)
        block[i] = (*stored)[i];
    return block;
}

bool writeAlarmsBlock(const AlarmsBlock& block)
{
    return writeProfileData(keys::Alarms, std::vector<std::uint8_t>(block.begin(), block.end()));
}

// --- To-do settings ------------------------------------------------------------

std::string readToDoSort()
{
    std::string value = readProfileText(keys::ToDoSort);
    // Missing characters are taken from the same position of the default, not from its start: "2"
    // becomes "2330".
    std::string_view fallback = keys::ToDoSort.defaultText;
    // A three-character value takes "0" as its fourth character.
    while (value.size() < fallback.size())
        value += fallback[value.size()];
    return value;
}

// Four characters are what the key's limit of 5 lets the reader take back.
bool writeToDoSort(std::string_view value) { return writeProfileText(keys::ToDoSort, value.substr(0, 4)); }

std::string readToDoDefaults()
{
    std::string value = readProfileText(keys::ToDoDft);
    // Resizing both pads a short value and cuts a long one, so callers can index all three
    // characters.
    value.resize(3, ' ');
    return value;
}

// --- ClockHeading ----------------------------------------------------------------

ClockHeading parseClockHeading(std::string_view text)
{
    ClockHeading h;
    if (text.size() > 40)
        text = text.substr(0, 40);
    for (std::size_t i = 0; i < h.fields.size(); ++i) {
        // Pair i sits at characters 2i and 2i+1, so the five pairs fill positions 0 to 9 and the
        // free text starts at 10.
        std::size_t at = 2 * i;
        if (at < text.size()) {
            char code = text[at];
            // Only the first code carries the outline mark. The comparison is unsigned so that
            // bytes from 128 up count as above '9' even where char is signed. Example: 'r' is 114,
            // less 64 is 50, which is '2'.
            if (i == 0 && static_cast<unsigned char>(code) > '9') {
                h.outlineHands = true;
                code = static_cast<char>(static_cast<unsigned char>(code) - 64);
            }
            h.fields[i].code = code;
        }
        if (at + 1 < text.size() && text[at + 1] >= '0' && text[at + 1] <= '9')
            h.fields[i].width = text[at + 1] - '0';
    }
    if (text.size() > 10)
        h.freeText = std::string(text.substr(10));
    return h;
}

}  // namespace foundation
