// Print and spool output shared by every report: the destination (the
// printer "LPT1" or the spool file "KSTSPOOL.$$$", always appended to),
// the prologue and epilogue control strings, the page length and its
// lines-on-page counter, the three-line page header box and the wrapping
// of a 180-character description into lines of at most 60.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/settings/settings.h"
#include "platform/os/clock.h"
#include "platform/win/types.h"

namespace foundation {

inline constexpr std::string_view kPrinterDestination = "LPT1";
inline constexpr std::string_view kSpoolFileName = "KSTSPOOL.$$$";
inline constexpr char kEndOfFileMark = 0x1A;
inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr char kFormFeed = 0x0C;

// The code page 437 box characters of report frames.
namespace box {
inline constexpr char kTopLeft = '\xDA';
inline constexpr char kHorizontal = '\xC4';
inline constexpr char kTopRight = '\xBF';
inline constexpr char kVertical = '\xB3';
inline constexpr char kBottomLeft = '\xC0';
inline constexpr char kBottomRight = '\xD9';
}  // namespace box

// Message shown when the destination cannot be opened.
inline constexpr int kMsgPrintOpenError = 709;

enum class PrintDestination { Printer, Spool };

// Narrow reports have lines shorter than 73 characters, wide ones longer.
enum class ReportWidth { Narrow, Wide };

// Who is told when the destination cannot be opened (no owner: the
// program's message owner, the main program's clock), and with which
// string of the program's table.
struct PrintFailureReport {
    platform::Hwnd owner = platform::kNoWindow;
    std::string caption = "Kestrel";
    int messageId = kMsgPrintOpenError;
};

// One report being written: opened, written and closed in one go.
class Report {
public:
    Report();
    ~Report();  // closes the report if still open (epilogue written)
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Opens the destination (message 709 and false when it cannot be
    // opened: nothing is written), shows the busy pointer and writes the
    // prologue of the width. The spool file is appended to: a last byte
    // that is an end-of-file mark is overwritten. `settings` is copied.
    bool begin(PrintDestination destination, ReportWidth width, const PrintSettings& settings,
               const PrintFailureReport& failure = {});
    bool isOpen() const;

    // Raw bytes, counted nowhere.
    void write(std::string_view bytes);
    // One line: the bytes, then CR LF; counts one line on the page.
    void writeLine(std::string_view line);

    // Whether a block of `blockLines` (plus the report's `margin`) no longer
    // fits on the page: the page length is smaller than the lines already on
    // it plus both.
    bool blockOverflows(int blockLines, int margin = 0) const;
    // Ends the page with a form feed; the counter starts again at 0.
    void endPage();

    // The three-line header box of width `w` with the title and the time
    // `when`; the counter becomes 3.
    void pageHeader(std::string_view title, int w, const platform::DateTime& when);

    int linesOnPage() const { return m_lines; }
    void setLinesOnPage(int lines) { m_lines = lines; }
    int pageLength() const;
    ReportWidth width() const { return m_width; }

    // Writes the epilogue, closes the destination and restores the pointer.
    // False, after message 709, when the report did not reach its
    // destination (a write failed or the printer refused the job).
    bool end();

private:
    void reportFailure();

    struct Sink;
    std::unique_ptr<Sink> m_sink;
    PrintFailureReport m_failure;
    ReportWidth m_width = ReportWidth::Narrow;
    PrintSettings m_settings;
    int m_lines = 0;
    bool m_pointerSet = false;
    int m_previousPointer = 0;
};

// The three header lines (each w + 6 bytes with its line end) of a title
// printed at `when`; `timeSeparator` between hour, minute and second.
std::string pageHeaderText(std::string_view title, int w, const platform::DateTime& when,
                           std::string_view timeSeparator, std::string_view monthName);

// The length of the next printed line of `text` (180 characters) from
// `start`, which may move on past blanks; at most 60, ending with the last
// blank that fits when there is one.
inline constexpr int kDescriptionLength = 180;
inline constexpr int kPrintChunk = 60;
int nextChunk(std::string_view text, int& start);

}  // namespace foundation
