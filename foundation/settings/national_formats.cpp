// National date and time formatting and the collating compare.
#include "foundation/settings/national_formats.h"

#include <cstdio>

#include "foundation/settings/profile_keys.h"
#include "foundation/settings/settings.h"
#include "platform/os/national.h"

namespace foundation {

// The order characters tested here are the ones formatDate tests, so the picture and the printed
// date agree only while both functions change together. Order '1' with "." gives "DD.MM.YY".
std::string buildDatePicture(char dateOrder, std::string_view separator)
{
    std::string s(separator);
    if (dateOrder == '0')
        return "MM" + s + "DD" + s + "YY";
    if (dateOrder == '1')
        return "DD" + s + "MM" + s + "YY";
    return "YY" + s + "MM" + s + "DD";
}

NationalFormats readNationalFormats()
{
    NationalFormats f;
    // An empty stored value leaves the character blank, as a one-byte
    // buffer read would.
    std::string iDate = readProfileText(keys::iDate);
    std::string iTime = readProfileText(keys::iTime);
    // A blank matches neither '0' nor '1', so a stored empty value ends up as year-month-day here
    // and as the 24-hour clock on the next line.
    f.dateOrder = iDate.empty() ? ' ' : iDate[0];
    f.timeFormat = iTime.empty() ? ' ' : iTime[0];
    f.dateSeparator = readProfileText(keys::sDate);
    f.timeSeparator = readProfileText(keys::sTime);
    f.beforeNoon = readProfileText(keys::s1159);
    f.afterNoon = readProfileText(keys::s2359);
    // Built from the two members set above, so it has to come after them.
    f.datePicture = buildDatePicture(f.dateOrder, f.dateSeparator);
    f.collating = platform::national::collatingTable();
    return f;
}

std::string formatTime(const NationalFormats& f, int hour, int minute)
{
    char buf[64];
    if (f.twelveHour()) {
        // Hour 0 shows as 12, 1 to 12 as they are, and 13 to 23 less 12, so 13 shows as 1.
        int shown = hour >= 13 ? hour - 12 : (hour == 0 ? 12 : hour);
        if (minute < 0)
            std::snprintf(buf, sizeof buf, "%d", shown);
        else
            std::snprintf(buf, sizeof buf, "%d%s%02d", shown, f.timeSeparator.c_str(), minute);
        // The suffix follows `hour`, not `shown`: midnight and noon both show 12 and differ only
        // here.
        return std::string(buf) + (hour < 12 ? f.beforeNoon : f.afterNoon);
    }
    if (minute < 0)
        std::snprintf(buf, sizeof buf, "%02d", hour);
    else
        std::snprintf(buf, sizeof buf, "%02d%s%02d", hour, f.timeSeparator.c_str(), minute);
    return buf;
}

std::string formatDate(const NationalFormats& f, int day, int month, int year)
{
    // The second step keeps a negative year in 0..99: -1 gives -1, then 99, then 99.
    int yy = ((year % 100) + 100) % 100;
    int first = yy, second = month, third = day;
    if (f.dateOrder == '0') {
        first = month;
        second = day;
        third = yy;
    } else if (f.dateOrder == '1') {
        first = day;
        second = month;
        third = yy;
    }
    char buf[64];
    const char* sep = f.dateSeparator.c_str();
    std::snprintf(buf, sizeof buf, "%02d%s%02d%s%02d", first, sep, second, sep, third);
    return buf;
}

int collatingCompare(const NationalFormats& f, const unsigned char* a, const unsigned char* b, std::size_t length)
{
    // No terminator is looked for, so both inputs must hold at least `length` bytes.
    for (std::size_t i = 0; i < length; ++i) {
        int wa = f.collating[a[i]];
        int wb = f.collating[b[i]];
        if (wa != wb)
            return wa - wb;
    }
    return 0;
}

}  // namespace foundation
