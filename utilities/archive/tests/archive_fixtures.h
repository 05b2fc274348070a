// Archive lines as the main program appends them, for the tests of the
// line table, the sort and the report.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "utilities/archive/archive_sort.h"

namespace utilities::testing {

// Gives exactly `width` characters, cut or blank-filled, so whatever is appended after it keeps
// its column.
inline std::string pad(std::string_view text, std::size_t width)
{
    std::string s(text.substr(0, std::min(text.size(), width)));
    s.resize(width, ' ');
    return s;
}

// 21 characters with the leading blank, provided the month has three letters, the year four digits
// and the time eight characters; shorter text is not padded and would shift the columns.
inline std::string stampText(int day, std::string_view month, int year, std::string_view time)
{
    char out[32];
    std::snprintf(out, sizeof out, " %2d %.3s %4d %.8s", day, std::string(month).c_str(), year,
                  std::string(time).c_str());
    return out;
}

// Designated initializers must follow this order of the fields.
struct DiaryEntry {
    int day = 1;
    std::string_view month = "Jan";
    int year = 2026;
    std::string_view weekday = "Thu";
    std::string_view mark = "    ";
    std::string_view start = "     ";  // "hh:mm"
    char startAmPm = ' ';
    std::string_view end = "     ";
    char endAmPm = ' ';
    std::string_view description = {};
    // Owned, because a view of the string stampText returns would dangle.
    std::string stamp = stampText(24, "Dec", 2026, "20:15:00");
};

// The 241 characters of a diary archive line (without CR LF).
inline std::string diaryLine(const DiaryEntry& e)
{
    char head[32];
    std::snprintf(head, sizeof head, "%2d %.3s %4d %.3s ", e.day, std::string(e.month).c_str(), e.year,
                  std::string(e.weekday).c_str());
    std::string line = std::string(head) + pad(e.mark, 4) + " ";
    line += pad(e.start, 5);
    line += e.startAmPm;
    line += ' ';
    line += pad(e.end, 5);
    line += e.endAmPm;
    // Columns 34 to 39, so the description starts at column 40 and the stamp at 220.
    line += " 10 3 ";
    line += pad(e.description, 180);
    line += e.stamp;
    return line;
}

// The 221 characters of a to-do archive line.
inline std::string toDoLine(std::string_view priority, std::string_view date, std::string_view description,
                            std::string stamp = stampText(2, "Nov", 2026, "10:00:00"))
{
    // 3 + 2 + 5 + 8 + 2 puts the description at column 20; its 180 characters put the stamp at
    // 200.
    return "   " + pad(priority, 2) + "     " + pad(date, 8) + "  " + pad(description, 180) + stamp;
}

inline std::string lines(std::initializer_list<std::string> each)
{
    std::string out;
    for (const std::string& l : each)
        out += l + "\r\n";
    return out;
}

// The date order must match how a test writes its to-do dates: '0' month first, '1' day first, '2'
// year first.
inline SortContext englishMonths(char dateOrder = '2')
{
    SortContext c;
    c.monthNames = {"January", "February", "March",     "April",   "May",      "June",
                    "July",    "August",   "September", "October", "November", "December"};
    c.dateOrder = dateOrder;
    return c;
}

}  // namespace utilities::testing
