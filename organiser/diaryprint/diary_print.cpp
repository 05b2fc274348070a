// The diary report.
#include "organiser/diaryprint/diary_print.h"

#include <cstdio>
#include <cstring>

#include "foundation/settings/program_settings.h"
#include "foundation/symbols/graphic_symbols.h"
#include "organiser/diary/dates.h"
#include "platform/core/strings.h"

namespace organiser {

namespace {

namespace box = foundation::box;
// Turns stored diary entries into rows of a fixed-column table and sends them to a report the
// caller has opened. writeDiaryReport steps through the dates, loads each into the store's page,
// decides between a new sheet and a dividing border, and takes the day's rows as one string from
// diaryDayLines. Borders and rows share kTeeColumn and kLast, so the vertical bars meet. A sheet
// stays open across days until a page break or the end of the report closes it with a bottom
// border.
constexpr int kDayMargin = 6;
constexpr int kTeeColumn = 30;
constexpr int kLast = kDiaryReportLine - 1;

std::string border(char left, char tee, char right)
{
    std::string line(kDiaryReportLine, box::kHorizontal);
    line[0] = left;
    line[kTeeColumn] = tee;
    line[kLast] = right;
    return line;
}

std::string topBorder() { return border(box::kTopLeft, '\xC2', box::kTopRight); }
std::string middleBorder() { return border('\xC3', '\xC5', '\xB4'); }
std::string bottomBorder() { return border(box::kBottomLeft, '\xC1', box::kBottomRight); }

const char* dayMarkWord(char mark)
{
    switch (mark) {
    case kPersonalHoliday: return "PHol";
    case kNationalHoliday: return "NHol";
    case kOutOfOffice: return "Out ";
    default: return "    ";
    }
}

std::string monthName(int month)
{
    const auto& names = foundation::programSettings().monthNames;
    // The range test guards the array index; an empty name falls through to the string table,
    // where month 3 is string 742.
    if (month >= 1 && month <= 12 && !names[month - 1].empty())
        return names[month - 1];
    return platform::loadString(740 + month - 1, 9).value_or("");
}

// Overwrites in place and cuts at width but pads nothing, so the row must be blank beforehand and
// long enough for the text at that column.
void put(std::string& line, int at, std::string_view text, int width)
{
    std::memcpy(line.data() + at, text.data(), std::min<std::size_t>(text.size(), static_cast<std::size_t>(width)));
}

}  // namespace

// The result points into the constant table, so it stays valid and must not be freed; a command
// outside the table gives null.
const DiaryPrintCommand* diaryPrintCommand(int command)
{
    for (const DiaryPrintCommand& c : kDiaryPrintCommands)
        if (c.command == command)
            return &c;
    return nullptr;
}

std::string diaryDayLines(const DiaryPage& page, int day, int month, int year, int* lineCount)
{
    char date[64];
    std::snprintf(date, sizeof date, "%2d %s %4d %s", day % 100, monthName(month).c_str(), year % 10000,
                  dayName(dayIndexOfWeekday(weekday(day, month, year))).c_str());
    std::string out;
    int lines = 0;
    bool firstOfDay = true;
    for (int i = 0; i < page.loadedCount; ++i) {
        const DiaryLine& entry = page.lines[i];
        const std::string description = foundation::toDisplayForm(entry.description());
        int start = 0;
        bool firstSegment = true;
        while (start < foundation::kDescriptionLength) {
            const int length = foundation::nextChunk(description, start);
            // Without a positive length, start would not advance and the loop would not end.
            if (length <= 0)
                break;
            const std::string_view segment = std::string_view(description).substr(start, length);
            // The first segment is printed even when blank, so an entry with just times or a day
            // mark still gets its row; a later blank segment ends the entry.
            if (!firstSegment && segment.find_first_not_of(' ') == std::string_view::npos)
                break;
            std::string line(kDiaryReportLine, ' ');
            line[0] = line[kTeeColumn] = line[kLast] = box::kVertical;
            // The 27 columns exactly hold a date as long as "30 September 2026 Wednesday": 2 + 9 +
            // 4 + 9 characters and three blanks.
            if (firstOfDay)
                put(line, 2, date, 27);
            if (firstSegment) {
                // Columns of a row: times 32-50, description 51-110, "Done" 112-115, day mark
                // 117-120, closing bar 122. Continuation rows leave all but the description blank.
                put(line, 32, std::string_view(entry.text, line_pos::kDescription), 19);
                if (entry.completion() == kCompleted)
                    put(line, 112, "Done", 4);
                put(line, 117, dayMarkWord(entry.dayMark()), 4);
            }
            put(line, 51, segment, 60);
            out += line;
            out += foundation::kLineEnd;
            ++lines;
            firstOfDay = false;
            firstSegment = false;
            start += length;
        }
    }
    if (lineCount)
        *lineCount = lines;
    return out;
}

void writeDiaryReport(foundation::Report& report, DiaryStore& store, int day, int month, int year, int days,
                      const platform::DateTime& when)
{
    const std::string title = std::string(kDiaryReportTitle) + store.fileName();
    const int shownDay = day, shownMonth = month, shownYear = year;
    bool sheetOpen = false;
    for (int n = 0; n < days; ++n) {
        store.loadDay(day, month, year);
        const DiaryPage& page = store.page();
        if (page.loadedCount > 0) {
            // Asked only while a sheet is open, so a block that opens a sheet is printed there
            // whatever its size.
            if (sheetOpen && report.blockOverflows(page.loadedCount, kDayMargin)) {
                report.write(bottomBorder());
                report.write(foundation::kLineEnd);
                report.endPage();
                sheetOpen = false;
            }
            if (!sheetOpen) {
                report.pageHeader(title, kDiaryReportWidth, when);
                report.writeLine(topBorder());
                sheetOpen = true;
            } else {
                report.writeLine(middleBorder());
            }
            int lines = 0;
            const std::string text = diaryDayLines(page, day, month, year, &lines);
            report.write(text);
            // The block went out as one string, so its rows are added to the page count here,
            // ahead of the next day's overflow test.
            report.setLinesOnPage(report.linesOnPage() + lines);
        }
        // The next day: past the month's end to the 1st of the next month,
        // past December to January of the next year.
        if (++day > monthLength(month, year)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    if (sheetOpen)
        report.writeLine(bottomBorder());
    store.loadDay(shownDay, shownMonth, shownYear);
}

}  // namespace organiser
