// The hooks of the main program and the one place the parts plug in.
#include "organiser/startup/startup_hooks.h"

#include "foundation/panels/message_panel.h"
#include "organiser/clock/tune_file.h"
#include "organiser/diarypage/diary_parts.h"
#include "organiser/propagation/propagation_parts.h"
#include "organiser/summary/summary_window.h"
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
    plugInDiaryWindows(h);
    // The monthly summary, propagation and duplication.
    h.openMonthlySummary = openMonthlySummary;
    h.refreshMonthlySummary = refreshMonthlySummary;
    plugInPropagation();
    // Each further part of the program sets its entries here.
}

}  // namespace organiser
