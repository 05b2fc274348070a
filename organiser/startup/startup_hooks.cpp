// The hooks of the main program and the one place the parts plug in.
#include "organiser/startup/startup_hooks.h"

#include "foundation/panels/message_panel.h"
#include "organiser/clock/tune_file.h"
#include "organiser/startup/main_state.h"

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
        loadTunes(mainTuneTable(), [](int id) {
            foundation::messagePanel(id, foundation::kPanelWarning, mainState().clockFrame, mainState().title);
        });
    };
    // Each further part of the program sets its entries here.
}

}  // namespace organiser
