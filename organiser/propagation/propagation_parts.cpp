// The diary page's propagation and duplication commands.
#include "organiser/propagation/propagation_parts.h"

#include "organiser/calendar/calendar.h"
#include "organiser/diarypage/diary_page_hooks.h"
#include "organiser/propagation/duplication.h"
#include "organiser/propagation/propagation.h"
#include "organiser/propagation/propagation_panel.h"
#include "organiser/startup/main_diary.h"
#include "organiser/summary/summary_window.h"
#include "platform/os/sound.h"

namespace organiser {

namespace {

// Both commands settle the page first and act on its current line, which
// must hold a description or a day mark.
bool currentEntry(DiaryLine& entry)
{
    // The page is asked to save before its line is read, and a true answer abandons the command;
    // the entry copied below is thus what the page holds once that question is settled.
    if (!diaryPageOpen() || diaryPageAskToSave())
        return false;
    const DiaryLine& line = mainDiary().page().lines[diaryPageCurrentLine()];
    if (line.isEmpty()) {
        platform::alarm(platform::AlarmKind::Warning);
        return false;
    }
    // A copy is handed out because the commands go on to load other days into the page this line
    // belongs to.
    entry = line;
    return true;
}

// Shared by both commands: propagate calls it once after the whole run, while duplication mode
// calls it after a day's page was saved.
void afterChange()
{
    reloadDiaryPage();
    repaintCalendar();
    refreshMonthlySummary();
}

void propagate()
{
    DiaryLine entry;
    if (!currentEntry(entry))
        return;
    const DiaryPage& page = mainDiary().page();
    const auto choice = runPropagationPanel(diaryPageClient(), entry, {page.day, page.month, page.year});
    if (!choice)
        return;
    runPropagation(mainDiary(), entry, choice->rule, choice->count, choice->action);
    afterChange();
}

void duplicate()
{
    DiaryLine entry;
    if (!currentEntry(entry))
        return;
    DuplicationPage page;
    // The mode outlasts this function, as its panel is modeless. The two callbacks therefore
    // capture nothing from here and reach the page through free functions.
    page.showDate = [](int day, int month, int year) { showDiaryPageDate(day, month, year); };
    page.changed = afterChange;
    startDuplicationMode(diaryPageClient(), mainDiary(), entry, page);
}

}  // namespace

// The menu commands and the calendar reach this code only through these hooks, so it must run
// before they are used.
void plugInPropagation()
{
    diaryPageHooks().propagate = propagate;
    diaryPageHooks().duplicate = duplicate;
    calendarHooks().duplicationActive = duplicationModeActive;
    calendarHooks().duplicateOnDay = duplicationDayChosen;
}

}  // namespace organiser
