// Print and spool output: destinations, control strings, page header box,
// page breaks and the 60-column wrap.
#include "foundation/print/print_output.h"

#include <cerrno>
#include <cstdio>

#include "foundation/panels/message_panel.h"
#include "foundation/settings/program_settings.h"
#include "platform/core/cp437.h"
#include "platform/core/error.h"
#include "platform/os/devices.h"
#include "platform/os/file.h"
#include "platform/win/window.h"

namespace foundation {

struct Report::Sink {
    PrintDestination destination = PrintDestination::Spool;
    platform::File file;
    platform::PrintJob job;
    bool failed = false;  // a write did not get through

    bool open(PrintDestination d)
    {
        destination = d;
        if (d == PrintDestination::Printer)
            return job.open(kPrinterDestination) == platform::DeviceStatus::Ok;
        if (file.open(kSpoolFileName, platform::OpenMode::OpenOrCreate, platform::Access::ReadWrite) !=
            platform::FileStatus::Ok)
            return false;
        // Always appended: a trailing end-of-file mark is overwritten.
        std::int64_t size = file.size();
        std::int64_t at = size;
        if (size > 0 && file.seek(size - 1)) {
            char last = 0;
            if (file.read(&last, 1) == 1 && last == kEndOfFileMark)
                at = size - 1;
        }
        return file.seek(at);
    }
    void write(std::string_view bytes)
    {
        if (bytes.empty() || failed)
            return;
        bool ok = destination == PrintDestination::Printer ? job.write(bytes) : file.write(bytes);
        failed = !ok;
    }
    // Whether the whole report reached its destination: every write went
    // through and the job was delivered (the spool file flushed).
    bool close()
    {
        bool closed =
            destination == PrintDestination::Printer ? job.close() == platform::DeviceStatus::Ok : file.close();
        return closed && !failed;
    }
};

Report::Report() = default;

Report::~Report()
{
    if (isOpen())
        end();
}

bool Report::begin(PrintDestination destination, ReportWidth width, const PrintSettings& settings,
                   const PrintFailureReport& failure)
{
    if (isOpen())
        end();
    auto sink = std::make_unique<Sink>();
    m_failure = failure;
    platform::clearLastError();  // what the failure says is this report's own
    if (!sink->open(destination)) {
        reportFailure();
        return false;
    }
    m_sink = std::move(sink);
    m_width = width;
    m_settings = settings;
    m_lines = 0;
    if (platform::windowSystemRunning()) {
        m_previousPointer = static_cast<int>(platform::setPointer(platform::Pointer::Wait));
        m_pointerSet = true;
    }
    const PrinterControlString& prologue =
        width == ReportWidth::Narrow ? m_settings.control.narrowPrologue : m_settings.control.widePrologue;
    write(prologue.view());
    return true;
}

bool Report::isOpen() const { return m_sink != nullptr; }

void Report::write(std::string_view bytes)
{
    if (m_sink)
        m_sink->write(bytes);
}

void Report::writeLine(std::string_view line)
{
    write(line);
    write(kLineEnd);
    ++m_lines;
}

int Report::pageLength() const
{
    return m_width == ReportWidth::Narrow ? m_settings.linesNarrow : m_settings.linesWide;
}

bool Report::blockOverflows(int blockLines, int margin) const { return pageLength() < m_lines + blockLines + margin; }

void Report::endPage()
{
    write(std::string_view(&kFormFeed, 1));
    m_lines = 0;
}

void Report::pageHeader(std::string_view title, int w, const platform::DateTime& when)
{
    const ProgramSettings& ps = programSettings();
    int month = when.month >= 1 && when.month <= 12 ? when.month : 1;
    write(pageHeaderText(title, w, when, ps.national.timeSeparator, ps.monthNames[month - 1]));
    m_lines = 3;
}

bool Report::end()
{
    if (!m_sink)
        return true;
    const PrinterControlString& epilogue =
        m_width == ReportWidth::Narrow ? m_settings.control.narrowEpilogue : m_settings.control.wideEpilogue;
    write(epilogue.view());
    bool delivered = m_sink->close();
    m_sink.reset();
    if (m_pointerSet) {
        platform::setPointer(static_cast<platform::Pointer>(m_previousPointer));
        m_pointerSet = false;
    }
    // A printer that refuses the job when it is handed over, or a spool
    // file that cannot take the bytes (disk full), loses the report: the
    // user hears of it as of a destination that could not be opened.
    if (!delivered)
        reportFailure();
    return delivered;
}

void Report::reportFailure()
{
    // The message says that it failed; the layer's error text says why (no
    // "lp", no default printer, the mapped device refused): on standard
    // error and on a line of its own under the message.
    const std::string reason = platform::takeLastError().value_or("");
    if (!reason.empty())
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, platform::cp437::toUtf8(reason).c_str());
    platform::Hwnd owner = m_failure.owner ? m_failure.owner : programSettings().messageOwner;
    messagePanelWithDetail(m_failure.messageId, kPanelWarning, owner, m_failure.caption, reason);
}

std::string pageHeaderText(std::string_view title, int w, const platform::DateTime& when,
                           std::string_view timeSeparator, std::string_view monthName)
{
    if (w < 0)
        w = 0;
    std::string rule(static_cast<std::size_t>(w) + 2, box::kHorizontal);
    std::string out;
    out += box::kTopLeft;
    out += rule;
    out += box::kTopRight;
    out += kLineEnd;

    std::string sep(timeSeparator);
    char stamp[160];
    std::snprintf(stamp, sizeof stamp, " - Printed at %02d%s%02d%s%02d on %2d %s %4d", when.hour, sep.c_str(),
                  when.minute, sep.c_str(), when.second, when.day, std::string(monthName).c_str(), when.year);
    // The inner part is a blank and w + 1 characters: longer texts are cut
    // so the box stays closed.
    std::string inner = " " + std::string(title) + stamp;
    inner.resize(static_cast<std::size_t>(w) + 2, ' ');
    out += box::kVertical;
    out += inner;
    out += box::kVertical;
    out += kLineEnd;

    out += box::kBottomLeft;
    out += rule;
    out += box::kBottomRight;
    out += kLineEnd;
    return out;
}

int nextChunk(std::string_view text, int& start)
{
    const int last = kDescriptionLength - 1;
    auto at = [&](int i) { return i < static_cast<int>(text.size()) ? text[i] : ' '; };
    if (start < 0)
        start = 0;
    if (start > last)
        return 0;
    if (start != 0) {
        int limit = start + kPrintChunk - 1 < last ? start + kPrintChunk - 1 : last;
        int p = start;
        while (p <= limit && at(p) == ' ')
            ++p;
        if (p <= limit)
            start = p;  // only blanks: the start stays
    }
    int end = start + kPrintChunk - 1;
    int defaultLength = kPrintChunk;
    if (end > last) {
        end = last;
        defaultLength = kDescriptionLength - start;
    }
    for (int e = end; e > start; --e)
        if (at(e) == ' ')
            return e - start + 1;
    return defaultLength;
}

}  // namespace foundation
