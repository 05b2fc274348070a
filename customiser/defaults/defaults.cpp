// The to-do defaults, dialling texts and printer string check.
#include "customiser/defaults/defaults.h"

#include <algorithm>
#include <cstdio>

#include "foundation/settings/settings.h"

namespace customiser {

namespace {

// Translates between stored settings strings and the values the panels work with, and checks typed
// printer strings. To-do values are kept as one character each, offset by 32 so that a blank means
// 0, and 0 is shown as "Blank"; the text functions take one off the rest. Decoding accepts short
// or out-of-range text and holds the result within limits.
int decodeValue(std::string_view stored, std::size_t at, int last)
{
    // The cast keeps characters above 127 from turning negative, which would clamp them to 0
    // instead of the maximum.
    const int c = at < stored.size() ? static_cast<unsigned char>(stored[at]) : ' ';
    return std::clamp(c - 32, 0, last);
}

std::string format(const char* pattern, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

}  // namespace

ToDoDefaults decodeToDoDefaults(std::string_view stored)
{
    return {decodeValue(stored, 0, kMaxHourValue), decodeValue(stored, 1, kMaxMinuteValue),
            decodeValue(stored, 2, kMaxTuneValue)};
}

std::string encodeToDoDefaults(const ToDoDefaults& v)
{
    // Without an hour the minute and tune are dropped: {0, 31, 5} is stored as three blanks and
    // reads back as all zero.
    if (v.hour == 0)
        return "   ";
    std::string out;
    out += static_cast<char>(v.hour + 32);
    out += static_cast<char>((v.minute == 0 ? 1 : v.minute) + 32);
    out += static_cast<char>(v.tune + 32);
    return out;
}

std::string hourValueText(int value, const foundation::NationalFormats& national)
{
    if (value <= 0)
        return std::string(kBlankValue);
    const int hour = value - 1;
    if (!national.twelveHour())
        return format("%02d", hour);
    // Value 1 is hour 0 and shows as 12 with the morning suffix; value 14 is hour 13 and shows as
    // 1 with the afternoon one.
    const int shown = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
    return format("%d", shown) + (hour < 12 ? national.beforeNoon : national.afterNoon);
}

std::string minuteValueText(int value) { return value <= 0 ? std::string(kBlankValue) : format("%2d", value - 1); }

std::string tuneValueText(int value) { return value <= 0 ? std::string(kBlankValue) : format("%d", value - 1); }

int dialPort(std::string_view dialParm)
{
    if (!dialParm.empty() && dialParm[0] >= '1' && dialParm[0] <= '4')
        return dialParm[0] - '0';
    return 1;
}

std::string dialText(std::string_view dialParm)
{
    // substr(1) throws on an empty view, hence the test; a lone port digit gives an empty text.
    return dialParm.empty() ? std::string() : std::string(dialParm.substr(1, kDialTextLength));
}

std::string encodeDialParm(int port, std::string_view text)
{
    return std::string(1, static_cast<char>('0' + std::clamp(port, 1, 4))) +
           std::string(text.substr(0, std::min(text.size(), kDialTextLength)));
}

int checkControlText(std::string_view text)
{
    int error = 0;
    std::size_t numbers = 0;
    long value = -1;  // -1: no number being read
    auto endNumber = [&] {
        if (value < 0)
            return;
        if (value > 255)
            error = kMsgValueTooLarge;
        if (++numbers > foundation::kControlStringBytes)
            error = kMsgTooManyValues;
        value = -1;
    };
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // The cap stops a long run of digits from overflowing while keeping the value well
            // above 255.
            value = std::min<long>((value < 0 ? 0 : value) * 10 + (c - '0'), 100000);
        } else if (c == ' ') {
            endNumber();
        } else {
            // The number is closed first so that the character's own message replaces any the
            // number raised: "300x" gives 310.
            endNumber();
            error = kMsgInvalidCharacter;
        }
    }
    // A number at the very end has no blank after it to close it.
    endNumber();
    return error;
}

}  // namespace customiser
