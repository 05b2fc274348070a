// The diary page's Mark, Tidy and Print menus: the entries of the diary
// page hooks, carried out on the main diary and its open page.
#include "organiser/diarymarks/diary_page_commands.h"

#include "foundation/panels/message_panel.h"
#include "foundation/print/print_output.h"
#include "foundation/settings/program_settings.h"
#include "organiser/calendar/calendar.h"
#include "organiser/diarymarks/diary_marks.h"
#include "organiser/diarypage/diary_page_hooks.h"
#include "organiser/diaryprint/diary_print.h"
#include "organiser/startup/main_diary.h"
#include "organiser/startup/startup_hooks.h"
#include "platform/core/strings.h"
#include "platform/os/clock.h"
#include "platform/os/sound.h"
#include "platform/win/window.h"

namespace organiser {

namespace {

// Supplies the functions behind the diary page's mark, tidy and print hooks. Each does nothing
// while no page is open. Marking changes the page in memory and redraws it, whereas tidy and print
// work on the diary itself: they have unsaved changes settled first and load the page again at the
// end.
constexpr int kCaptionString = 711;  // "Diary Display"

std::string caption() { return platform::loadString(kCaptionString).value_or("Diary Display"); }

ArchiveStamp stamp()
{
    const std::string& sep = foundation::programSettings().national.timeSeparator;
    // Only the first character of the separator setting is used, and an empty setting gives a
    // colon.
    return {platform::currentDateTime(), sep.empty() ? ':' : sep[0]};
}

void archiveFailed()
{
    foundation::messagePanel(kMsgArchiveOpenError, foundation::kPanelWarning, diaryPageClient(), caption());
}

void markCommand(int command)
{
    if (!diaryPageOpen())
        return;
    DiaryStore& diary = mainDiary();
    switch (
        applyMarkCommand(command, diary.page(), diaryPageCurrentLine(), archiveFileName(diary.fileName()), stamp())) {
    case MarkResult::Refused: platform::alarm(platform::AlarmKind::Warning); break;
    case MarkResult::ArchiveFailed: archiveFailed(); break;
    case MarkResult::Done: break;
    }
    // Redrawn whatever the result, because an archive failure can come after some lines were
    // already marked or cleared.
    redrawDiaryPage();
}

void tidy(int command)
{
    const TidyCommand* t = tidyCommand(command);
    DiaryStore& diary = mainDiary();
    // The null test must come first, as the question number is read from t below. An empty diary
    // is turned away before anything is asked.
    if (!t || !diaryPageOpen() || diary.index().recordCount == 0)
        return;
    if (foundation::messagePanel(t->question, foundation::kPanelYesNo, diaryPageClient(), caption()) !=
        platform::MessageBoxResult::Yes)
        return;
    // The page is read again afterwards: its changes are settled first.
    if (diaryPageAskToSave())
        return;
    const DiaryPage& page = diary.page();
    // The current row is noted before the reload and set again after it.
    const int line = diaryPageCurrentLine();
    const platform::Pointer pointer = platform::setPointer(platform::Pointer::Wait);
    const TidyResult r = tidyDiary(diary, page.day, page.month, page.year, t->completedOnly, t->archiveFirst,
                                   archiveFileName(diary.fileName()), stamp());
    platform::setPointer(pointer);
    if (r.archiveFailed)
        archiveFailed();
    // Needed after a failed tidy as well, since some records may have been freed before it
    // stopped.
    reloadDiaryPage();
    setDiaryPageCurrentLine(line);
    repaintCalendar();
    if (mainHooks().refreshMonthlySummary)
        mainHooks().refreshMonthlySummary();
}

void print(int command)
{
    const DiaryPrintCommand* c = diaryPrintCommand(command);
    // diaryPageAskToSave returns true when the user cancelled or the save failed, and then nothing
    // is printed.
    if (!c || !diaryPageOpen() || diaryPageAskToSave())
        return;
    DiaryStore& diary = mainDiary();
    // The date is copied out before the report runs over the diary; the page is loaded again from
    // the window's own shown date.
    const int day = diary.page().day, month = diary.page().month, year = diary.page().year;
    foundation::Report report;
    // A destination that cannot be opened is told by the clock (message 709).
    if (!report.begin(c->destination, foundation::ReportWidth::Wide, foundation::programSettings().print))
        return;
    writeDiaryReport(report, diary, day, month, year, c->days, platform::currentDateTime());
    report.end();
    reloadDiaryPage();
}

}  // namespace

void plugInDiaryPageCommands()
{
    // Until these are filled, the page answers the three groups of commands with the warning beep.
    DiaryPageHooks& h = diaryPageHooks();
    h.markCommand = markCommand;
    h.tidyCommand = tidy;
    h.printCommand = print;
}

void showDiaryWrittenOn(int day, int month, int year)
{
    const DiaryPage& page = mainDiary().page();
    // Only a page on that very date is reloaded. The calendar and the monthly summary are
    // refreshed in any case, even with no page open.
    if (diaryPageOpen() && page.day == day && page.month == month && page.year == year)
        reloadDiaryPage();
    repaintCalendar();
    if (mainHooks().refreshMonthlySummary)
        mainHooks().refreshMonthlySummary();
}

}  // namespace organiser
