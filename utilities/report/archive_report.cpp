// The archive report's pages and entries.
#include "utilities/report/archive_report.h"

#include <algorithm>

#include "foundation/symbols/graphic_symbols.h"

namespace utilities {

namespace {

// A page is started again before an entry when the page length is less
// than the lines already on it plus this.
constexpr int kEntryMargin = 4;
constexpr int kSegment = foundation::kPrintChunk;
constexpr int kDescription = foundation::kDescriptionLength;

bool allBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

void writeEntry(foundation::Report& report, std::string_view line, const ReportGeometry& geometry)
{
    std::string fixed(line.substr(0, geometry.fixedColumns));
    const std::string_view description = line.substr(geometry.fixedColumns, kDescription);
    int s = 0;
    bool first = true;
    while (s < kDescription) {
        int start = s;
        const int length = foundation::nextChunk(description, start);
        std::string segment(description.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
        segment.resize(kSegment, ' ');
        // Only the first line of an entry is printed when the rest of its
        // description is blank.
        if (!first && allBlank(segment))
            break;
        foundation::toDisplayForm(segment.data(), segment.size());
        std::string out = fixed + segment;
        if (first)
            out += line.substr(geometry.stampColumn, foundation::archive::stamp::kLength);
        report.writeLine(out);
        fixed.assign(fixed.size(), ' ');
        first = false;
        s = start + length;
    }
}

}  // namespace

const ReportGeometry& reportGeometry(ArchiveKind kind)
{
    return kind == ArchiveKind::Diary ? kDiaryReport : kToDoReport;
}

void writeArchiveReport(foundation::Report& report, const LineTable& table, const ReportTexts& texts,
                        const platform::DateTime& when)
{
    const ReportGeometry& geometry = reportGeometry(table.kind().kind);
    for (int i = 0; i < table.count(); ++i) {
        if (report.blockOverflows(kEntryMargin))
            report.endPage();
        if (report.linesOnPage() == 0) {
            report.pageHeader(texts.title, geometry.boxWidth, when);
            report.writeLine("");
            for (const std::string& heading : texts.headings)
                report.writeLine(heading);
        }
        writeEntry(report, table.line(i), geometry);
    }
}

}  // namespace utilities
