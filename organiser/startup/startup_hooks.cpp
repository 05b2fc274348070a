// The hooks of the main program and the one place the parts plug in.
#include "organiser/startup/startup_hooks.h"

#include "foundation/panels/message_panel.h"
#include "organiser/clock/clock_window.h"
#include "organiser/clock/tune_file.h"
#include "organiser/diarymarks/diary_page_commands.h"
#include "organiser/diarypage/diary_parts.h"
#include "organiser/notepad/note_window.h"
#include "organiser/propagation/propagation_parts.h"
#include "organiser/startup/main_diary.h"
#include "organiser/summary/summary_window.h"
#include "organiser/todolist/todo_window.h"
#include "platform/core/strings.h"

namespace organiser {

MainHooks& mainHooks()
{
    static MainHooks hooks;
    return hooks;
}

TuneTable& mainTuneTable()
{
    static TuneTable table;
    return table;
}

void plugInParts()
{
    MainHooks& h = mainHooks();
    // The tune table: the built-in tunes, then the tune file over them.
    h.loadTuneTable = [] {
        // The tunes load before the clock exists: the message is the
        // desktop's, captioned with the program's title (string 701).
        loadTunes(mainTuneTable(), [](int id) {
            foundation::messagePanel(id, foundation::kPanelWarning, platform::kDesktop,
                                     platform::loadString(701).value_or(""));
        });
    };
    // The clock face, the options panel and the alarms.
    plugInClock(h);
    plugInDiaryWindows(h);
    // The monthly summary, propagation and duplication.
    h.openMonthlySummary = openMonthlySummary;
    h.refreshMonthlySummary = refreshMonthlySummary;
    plugInPropagation();
    // The diary page's Mark, Tidy and Print menus.
    plugInDiaryPageCommands();
    // The to-do list: opened from the command line and the options panel,
    // asked at closing, and taking diary lines of the shown date.
    h.openToDoList = [](char letter, const std::string& fileName) { openToDoWindow(letter, fileName); };
    h.settleToDoList = [] { return settleToDoWindow(); };
    h.copyDiaryLineToToDo = [](const std::string& clip) {
        const DiaryPage& page = mainDiary().page();
        return copyDiaryLineIntoToDo(clip, page.day, page.month, page.year);
    };
    // The note-pad: opened likewise, saved at closing.
    h.openNotePad = [](char letter, const std::string& fileName) { openNoteWindow(letter, fileName); };
    h.saveNotePad = [] { saveNoteWindow(); };
    // Each further part of the program sets its entries here.
}

}  // namespace organiser
