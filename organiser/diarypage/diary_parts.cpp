// The calendar's and the diary page's hooks of the main program.
#include "organiser/diarypage/diary_parts.h"

#include "organiser/calendar/calendar.h"
#include "organiser/diarypage/diary_page.h"
#include "organiser/lineedit/entry_template.h"
#include "organiser/startup/main_diary.h"
#include "organiser/startup/startup_hooks.h"

namespace organiser {

void diaryDayChanged()
{
    DiaryStore& store = mainDiary();
    // Refresh today loads today's entries into the page's buffer; an open
    // page would lose what the user typed, so it keeps its own lines.
    const bool keepPage = diaryPageOpen();
    const DiaryPage page = store.page();
    refreshMainToday();
    if (keepPage) {
        store.page() = page;
        redrawDiaryPage();
    }
    repaintCalendar();
    if (mainHooks().refreshMonthlySummary)
        mainHooks().refreshMonthlySummary();
}

void plugInDiaryWindows(MainHooks& h)
{
    h.setTwelveHourEntry = [](bool twelveHour) { setDiaryTwelveHourEntry(twelveHour); };
    h.openCalendar = [](char letter) { openCalendar(letter); };
    h.openDiaryPage = [](int day, int month, int year) { calendarChooseDate(day, month, year); };
    h.dayChanged = [] { diaryDayChanged(); };
    h.settleDiaryPage = [] { return settleDiaryPage(); };
}

}  // namespace organiser
