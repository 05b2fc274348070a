// NationalFormats: the date order and separator, the 12/24-hour clock, the
// time separator and the before-noon and after-noon texts read from
// "PM_National"; time and date formatting, the date picture and the
// collating compare built on them.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace foundation {

// The order of the bytes themselves: the table until the national one is read.
constexpr std::array<unsigned char, 256> identityCollating()
{
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = static_cast<unsigned char>(i);
    return t;
}

struct NationalFormats {
    char dateOrder = '2';             // iDate: '0' M-D-Y, '1' D-M-Y, else Y-M-D
    std::string dateSeparator = "-";  // sDate, at most 1 character
    char timeFormat = '1';            // iTime: '0' 12-hour, else 24-hour
    std::string timeSeparator = ":";  // sTime, at most 1 character
    std::string beforeNoon = "am";    // s1159, at most 3 characters
    std::string afterNoon = "pm";     // s2359, at most 3 characters
    std::string datePicture = "YY-MM-DD";
    std::array<unsigned char, 256> collating = identityCollating();

    bool twelveHour() const { return timeFormat == '0'; }
};

// Reads the six values from "PM_National" (their defaults when absent),
// builds the date picture and fetches the collating table.
NationalFormats readNationalFormats();

// "MM%sDD%sYY", "DD%sMM%sYY" or "YY%sMM%sDD" by the date order.
std::string buildDatePicture(char dateOrder, std::string_view separator);

// The hour (0..23) and minute in the national form; a minute of -1 gives
// the hour alone. 12-hour: "%d" or "%d%s%02d" plus the suffix; 24-hour:
// "%02d" or "%02d%s%02d".
std::string formatTime(const NationalFormats& formats, int hour, int minute);

// "%02d%s%02d%s%02d" of day, month and year in the national order. The
// year prints with two digits (year % 100: 2026 and a stored 126 both
// give "26"), so the date always fits an 8-character field.
std::string formatDate(const NationalFormats& formats, int day, int month, int year);

// The first differing weight of `a` minus that of `b` over `length`
// bytes through the collating table; 0 when all are equal.
int collatingCompare(const NationalFormats& formats, const unsigned char* a, const unsigned char* b,
                     std::size_t length);
inline int collatingCompare(const NationalFormats& formats, std::string_view a, std::string_view b, std::size_t length)
{
    return collatingCompare(formats, reinterpret_cast<const unsigned char*>(a.data()),
                            reinterpret_cast<const unsigned char*>(b.data()), length);
}

}  // namespace foundation
