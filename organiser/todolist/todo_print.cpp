// The to-do list report.
#include "organiser/todolist/todo_print.h"

#include <cstring>
#include <string>

#include "foundation/symbols/graphic_symbols.h"

namespace organiser {

namespace {

namespace box = foundation::box;

// Builds the report as boxed pages of fixed 85-character lines. A header and top border open the
// first page before any row is looked at, so an empty list still prints an empty box. Rows are
// then taken in list order up to the first empty one and broken into description segments, with
// priority, status and date only on the line of a task's first segment. A page that fills is
// closed with a bottom border, and the same lambda opens the next.
constexpr int kLineWidth = 85;  // without CR LF
constexpr int kTaskMargin = 5;  // lines a task needs besides its own

std::string border(char left, char right)
{
    std::string line(kLineWidth, box::kHorizontal);
    line.front() = left;
    line.back() = right;
    return line;
}

// Overwrites characters already in the line and checks no bounds: `at` plus the text length must
// stay within the line's 85 characters.
void put(std::string& line, int at, std::string_view text) { std::memcpy(line.data() + at, text.data(), text.size()); }

}  // namespace

void writeToDoReport(foundation::Report& report, const ToDoList& list, std::string_view fileName,
                     const platform::DateTime& when)
{
    const std::string title = std::string(kToDoReportTitle) + std::string(fileName);
    bool pageOpen = false;
    auto openPage = [&] {
        report.pageHeader(title, kToDoReportWidth, when);
        report.writeLine(border(box::kTopLeft, box::kTopRight));
        pageOpen = true;
    };
    openPage();
    for (const ToDoRecord& r : list) {
        if (r.isEmpty())
            break;
        // Checked once for each task, before its first line. A page with four lines or fewer is
        // not closed, even when the task would overflow it.
        if (report.blockOverflows(kTaskMargin) && report.linesOnPage() > 4) {
            report.write(border(box::kBottomLeft, box::kBottomRight));
            report.write(foundation::kLineEnd);
            report.endPage();
            openPage();
        }
        const std::string description = foundation::toDisplayForm(r.description());
        const std::string fields = foundation::toDisplayForm(std::string_view(r.bytes, todo_pos::kDescription));
        int start = 0;
        bool first = true;
        while (start < foundation::kDescriptionLength) {
            const int length = foundation::nextChunk(description, start);
            if (length <= 0)
                break;
            const std::string_view segment = std::string_view(description).substr(start, length);
            if (segment.find_first_not_of(' ') == std::string_view::npos)
                break;  // the rest is blank: the task ends (a blank description prints nothing)
            // A fresh blank line for each segment leaves the priority, status and date columns
            // empty on continuation lines.
            std::string line(kLineWidth, ' ');
            line[0] = box::kVertical;
            line[84] = box::kVertical;
            if (first) {
                put(line, 2, std::string_view(fields).substr(0, 2));
                put(line, 5, r.isCompleted() ? "Done" : "    ");
                put(line, 11, std::string_view(fields).substr(todo_pos::kDate, todo_pos::kDateLength));
            }
            put(line, 21, segment);
            report.writeLine(line);
            first = false;
            start += length;
        }
    }
    if (pageOpen)
        report.writeLine(border(box::kBottomLeft, box::kBottomRight));
}

}  // namespace organiser
