// Printing and spooling the mini-base: the statistics report, the box
// format of the current card or the whole file, and the list format after
// the LIST FORMAT PANEL, each to "LPT1" or the spool file.
#include <string>

#include "foundation/print/print_output.h"
#include "minibase/stats/card_print.h"
#include "minibase/window/card_window.h"
#include "minibase/window/window_state.h"
#include "platform/os/clock.h"
#include "platform/os/file.h"

namespace minibase::window {

namespace {

foundation::PrintDestination destination(bool spool)
{
    return spool ? foundation::PrintDestination::Spool : foundation::PrintDestination::Printer;
}

// The page length must belong to the report width in use: linesWide for the statistics and list
// reports, linesNarrow for the box format.
PrintStamp stamp(int pageLength)
{
    const platform::DateTime now = platform::currentDateTime();
    PrintStamp out;
    out.when = now;
    // Months count from 1 and the array from 0, so month 3 reads entry 2. A month outside 1 to 12
    // gives an empty name instead of an index outside the array.
    out.monthName = now.month >= 1 && now.month <= 12 ? state().monthNames[now.month - 1] : std::string();
    out.pageLength = pageLength;
    return out;
}

// The card file must be readable before anything is printed.
bool cardFileReadable()
{
    platform::File file;
    // Asks for write access as well, so a file that can be read but not written also stops the
    // printing with the open error.
    if (file.open(state().store.fileName(), platform::OpenMode::Existing, platform::Access::ReadWrite) ==
        platform::FileStatus::Ok)
        return true;
    state().reporter.message(CardTexts::kOpenError);
    return false;
}

void printReport(bool spool, foundation::ReportWidth width, const std::string& body)
{
    auto& s = state();
    foundation::Report report;
    // When begin fails, neither write nor end is called.
    if (!report.begin(destination(spool), width, s.print, {s.client, s.title, string_id::kPrintOpenError}))
        return;
    report.write(body);
    report.end();
}

// Turns the i-th card of a report into a position in the store's order and reads that card when
// asked. With first = 7, i = 0 reads the card at position 7. Only first is captured; the store is
// looked up at each call.
CardSource sortedCards(int first)
{
    return [first](int i) {
        auto& store = state().store;
        return store.readCard(store.cardAt(first + i));
    };
}

}  // namespace

void printStatistics(bool spool)
{
    auto& s = state();
    // Nothing is printed while a statistics window is recorded in the state.
    if (s.statistics)
        return;
    const auto lines = statisticsReport();
    if (!lines)
        return;
    printReport(spool, foundation::ReportWidth::Wide,
                statisticsPrintText(statisticsTitle(), *lines, stamp(s.print.linesWide)));
}

void printBox(bool wholeFile, bool spool)
{
    auto& s = state();
    if (!cardFileReadable())
        return;
    s.reporter.waitPointer(true);
    // A single card is a run of length 1 from the current position; the whole file is a run of
    // cardCount from position 0, wherever the user is browsing.
    const int first = wholeFile ? 0 : s.browser.currentPosition();
    const int count = wholeFile ? s.store.cardCount() : 1;
    const std::string body =
        boxFormatText(s.store.fileName(), s.store.headings(), count, sortedCards(first), stamp(s.print.linesNarrow));
    // The whole text is ready by now, so the pointer is restored before the report is opened, and
    // a failure there cannot leave the wait pointer on.
    s.reporter.waitPointer(false);
    printReport(spool, foundation::ReportWidth::Narrow, body);
    showCurrent();
}

void printList(bool spool)
{
    auto& s = state();
    // The panel comes first because s.listLayout is read after it, when the text is built. If it
    // returns false, the file is not opened and nothing is printed.
    if (!listFormatPanel())
        return;
    if (!cardFileReadable())
        return;
    s.reporter.waitPointer(true);
    const std::string body = listFormatText(s.store.fileName(), s.store.headings(), s.listLayout, s.store.cardCount(),
                                            sortedCards(0), stamp(s.print.linesWide));
    s.reporter.waitPointer(false);
    printReport(spool, foundation::ReportWidth::Wide, body);
    showCurrent();
}

}  // namespace minibase::window
