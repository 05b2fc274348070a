// The diary report: the entries of 1, 7 or 28 days from the shown date as
// one wide boxed table of 123-character lines (125 bytes with CR LF),
// a day block per day with entries, the page header "DIARY: " and the
// diary file name, a new sheet when a day no longer fits (PrtLines2).
#pragma once

#include <string>
#include <string_view>

#include "foundation/print/print_output.h"
#include "organiser/diary/diary_store.h"
#include "platform/os/clock.h"

namespace organiser {

inline constexpr std::string_view kDiaryReportTitle = "DIARY: ";
inline constexpr int kDiaryReportWidth = 119;
inline constexpr int kDiaryReportLine = 123;

// The print commands of the diary page and their days and destinations.
struct DiaryPrintCommand {
    int command;
    int days;
    foundation::PrintDestination destination;
};
inline constexpr DiaryPrintCommand kDiaryPrintCommands[] = {
    {427, 1, foundation::PrintDestination::Printer},  {486, 7, foundation::PrintDestination::Printer},
    {487, 28, foundation::PrintDestination::Printer}, {537, 1, foundation::PrintDestination::Spool},
    {538, 7, foundation::PrintDestination::Spool},    {539, 28, foundation::PrintDestination::Spool},
};
const DiaryPrintCommand* diaryPrintCommand(int command);

// The lines of one day's entries (without borders), the date on the first.
std::string diaryDayLines(const DiaryPage& page, int day, int month, int year, int* lineCount = nullptr);

// Writes the days into an open wide report. Each day is loaded into the
// store's page; the page of the shown date (the first day) is loaded again
// at the end.
void writeDiaryReport(foundation::Report& report, DiaryStore& store, int day, int month, int year, int days,
                      const platform::DateTime& when);

}  // namespace organiser
