// The note-pad report.
#include "organiser/notepad/note_print.h"

#include <string>
#include <vector>

#include "foundation/symbols/graphic_symbols.h"

namespace organiser {

namespace {

namespace box = foundation::box;
constexpr int kPageMargin = 4;
constexpr int kInner = 62;  // between the corners

// The corners replace the two ends of a full horizontal line, so it is as wide as the text rows,
// kInner + 2 = 64.
std::string border(char left, char right)
{
    std::string line(kInner + 2, box::kHorizontal);
    line.front() = left;
    line.back() = right;
    return line;
}

// The segments a line prints.
std::vector<std::string> lineSegments(std::string_view line, bool blankLines)
{
    const std::string text = foundation::toDisplayForm(line);
    std::vector<std::string> out;
    int start = 0;
    while (start < foundation::kDescriptionLength) {
        const int length = foundation::nextChunk(text, start);
        // A length of 0 or less ends the loop, which could not advance otherwise.
        if (length <= 0)
            break;
        std::string segment = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
        const bool isBlank = segment.find_first_not_of(' ') == std::string::npos;
        // The first segment is kept even when blank, so an empty note line still takes one row in
        // the box.
        if (out.empty() || blankLines || !isBlank)
            out.push_back(std::move(segment));
        start += length;
    }
    return out;
}

}  // namespace

int notePageRows(const NotePad& pad, int page, bool blankLines)
{
    int rows = 0;
    // Counts with the same lineSegments call that the report prints from, so the two cannot
    // disagree.
    for (int i = 0; i < kNotePageLines; ++i)
        rows += static_cast<int>(lineSegments(pad.line(page * kNotePageLines + i), blankLines).size());
    return rows;
}

void writeNoteReport(foundation::Report& report, const NotePad& pad, std::string_view fileName,
                     const NotePrintChoice& choice, const platform::DateTime& when)
{
    const std::string title = std::string(kNoteReportTitle) + std::string(fileName);
    const int pages = choice.allPages ? kNotePages : 1;
    bool sheetOpen = false;
    for (int page = 0; page < pages; ++page) {
        const int rows = notePageRows(pad, page, choice.blankLines);
        // Tested before the box is begun, so that a page which does not fit moves to a new sheet
        // as a whole. The first page skips the test, as no sheet is open yet. The last sheet is
        // left open for the caller.
        if (sheetOpen && report.blockOverflows(rows, kPageMargin)) {
            report.endPage();
            sheetOpen = false;
        }
        if (!sheetOpen) {
            report.pageHeader(title, kNoteReportWidth, when);
            sheetOpen = true;
        }
        report.writeLine(border(box::kTopLeft, box::kTopRight));
        for (int i = 0; i < kNotePageLines; ++i) {
            for (const std::string& segment : lineSegments(pad.line(page * kNotePageLines + i), choice.blankLines)) {
                std::string row(kInner + 2, ' ');
                row.front() = box::kVertical;
                row.back() = box::kVertical;
                // Text starts at column 2: a segment of 60 fills columns 2-61 and leaves a blank
                // beside each bar at 0 and 63.
                row.replace(2, segment.size(), segment);
                report.writeLine(row);
            }
        }
        report.writeLine(border(box::kBottomLeft, box::kBottomRight));
    }
}

}  // namespace organiser
