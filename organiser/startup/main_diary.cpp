// The main program's open diary, its today state and its reporter.
#include "organiser/startup/main_diary.h"

#include "foundation/panels/message_panel.h"
#include "organiser/startup/main_state.h"
#include "organiser/startup/startup_hooks.h"

namespace organiser {

namespace {

// Read each time a panel is shown, so a change of owner takes effect from the next message on.
platform::Hwnd g_messageOwner = platform::kDesktop;

class MainDiaryReporter : public DiaryReporter {
public:
    Answer message(int stringId, MessageButtons buttons) override
    {
        const bool question = buttons == MessageButtons::YesNoCancel;
        const auto result =
            foundation::messagePanel(stringId, question ? foundation::kPanelYesNoCancel : foundation::kPanelWarning,
                                     g_messageOwner, mainState().title);
        // A plain warning has one outcome, so the panel's result is ignored.
        if (!question)
            return Answer::Ok;
        switch (result) {
        case platform::MessageBoxResult::Yes: return Answer::Yes;
        case platform::MessageBoxResult::No: return Answer::No;
        // Whatever is neither Yes nor No counts as Cancel, so a question is never taken as agreed
        // to by default.
        default: return Answer::Cancel;
        }
    }

    void notice(int stringId, const std::string& fileName) override
    {
        platform::MessageBoxStyle style = foundation::kPanelWarning;
        style.applicationModal = true;
        platform::messageBox(g_messageOwner, foundation::messagePanelText(stringId) + "\r" + fileName,
                             mainState().title, style);
    }

    // Alarms are rebuilt only when the saved day is today in the default diary; the monthly
    // summary is refreshed after any saved day. Either hook may be empty, so each is tested before
    // its call.
    void daySaved(int day, int month, int year) override
    {
        const TodayState& today = mainToday();
        MainHooks& h = mainHooks();
        if (mainDiary().isDefaultDiary() && day == today.day && month == today.month && year == today.year &&
            h.rebuildDiaryAlarms)
            h.rebuildDiaryAlarms();
        if (h.refreshMonthlySummary)
            h.refreshMonthlySummary();
    }
};

}  // namespace

DiaryStore& mainDiary()
{
    // Declared before the store that refers to it, so it is built first and destroyed last.
    static MainDiaryReporter reporter;
    static DiaryStore store(reporter);
    return store;
}

TodayState& mainToday()
{
    static TodayState state;
    return state;
}

void setDiaryMessageOwner(platform::Hwnd owner) { g_messageOwner = owner ? owner : platform::kDesktop; }

void refreshMainToday()
{
    TodayHooks hooks;
    // Looks the hook up when called, so one installed or removed later is respected, and an empty
    // one does nothing.
    hooks.rebuildDiaryAlarms = [] {
        if (mainHooks().rebuildDiaryAlarms)
            mainHooks().rebuildDiaryAlarms();
    };
    refreshToday(mainToday(), mainDiary(), hooks);
}

}  // namespace organiser
