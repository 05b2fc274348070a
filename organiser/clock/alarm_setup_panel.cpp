// The ALARM SETUP PANEL and the ALARM SOUND LIMIT panel.
#include "organiser/clock/alarm_setup_panel.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "foundation/panels/message_panel.h"
#include "foundation/settings/program_settings.h"
#include "organiser/clock/clock_window.h"
#include "organiser/clock/tune_table.h"
#include "organiser/startup/main_state.h"
#include "organiser/startup/startup_hooks.h"
#include "platform/core/strings.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/os/clock.h"

namespace organiser {

using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;
using platform::ScrollCommand;

namespace {

// A scroll bar of a panel: its range and steps.
struct BarRule {
    int id;
    // Line and page are the steps of an arrow click and of a click beside the slider.
    int line;
    int page;
    // Both ends are inclusive, and scrolled() and setBar() clamp to them.
    int first;
    int last;
};

// Positions are slot indexes from 0, so the panel shows position 0 as alarm 1.
constexpr BarRule kAlarmRule{setup::kAlarmBar, 1, 3, 0, kUserAlarms - 1};
// The last position, 7, lies past the seven weekdays and means every day.
constexpr BarRule kDayRule{setup::kDayBar, 1, 3, 0, kEveryDay};
// Positions 0-23 are hours of the day; the last, 24, means every hour.
constexpr BarRule kHourRule{setup::kHourBar, 1, 5, 0, kEveryHour};
constexpr BarRule kMinuteRule{setup::kMinuteBar, 1, 6, 0, 59};
// This bar has 33 positions: 0 for no graphic, then 1-32 for the graphics.
constexpr BarRule kGraphicRule{setup::kGraphicBar, 1, 6, 0, kGraphicCount};
// This bar counts soundings, not ticks; soundLimitPanel converts with a factor of three.
constexpr BarRule kSoundRule{soundlimit::kBar, 1, 5, 0, 30};

// The new value of a bar after a notification; nothing for one that moves
// nothing (the end of scrolling).
std::optional<int> scrolled(const BarRule& rule, int current, MParam mp2)
{
    // The slider position is used only by the two slider codes; the other steps start from the
    // value the caller holds.
    const int given = platform::sshortLow(mp2);
    int value = current;
    switch (static_cast<ScrollCommand>(platform::shortHigh(mp2))) {
    case ScrollCommand::LineUp: value = current - rule.line; break;
    case ScrollCommand::LineDown: value = current + rule.line; break;
    case ScrollCommand::PageUp: value = current - rule.page; break;
    case ScrollCommand::PageDown: value = current + rule.page; break;
    case ScrollCommand::SliderTrack:
    case ScrollCommand::SliderPosition: value = given; break;
    default: return std::nullopt;
    }
    // A step past an end stops at that end: a page down from hour 22 gives 27, which becomes 24,
    // every hour.
    return std::clamp(value, rule.first, rule.last);
}

// Pads to two places with a blank, so 5 becomes " 5" and 10 stays "10".
std::string twoPlaces(int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%2d", n);
    return buf;
}

// Edits one alarm at a time. m_values is the working copy of the slot m_shown; store() writes it,
// together with the state of the controls, into the live alarm table. That happens when another
// alarm is chosen and on Enter, so the table changes while the panel is still open, and
// alarmSetupPanel has to reload it after a Cancel.
class SetupPanel {
public:
    explicit SetupPanel(bool resetMode) : m_reset(resetMode) {}

    // After onInit the message still goes on to the default procedure, while the scroll, control
    // and command messages end here with 0.
    MResult proc(Hwnd dlg, Msg msg, MParam mp1, MParam mp2)
    {
        switch (msg) {
        case Msg::InitDialog: onInit(dlg); break;
        case Msg::HScroll:
        case Msg::VScroll: onScroll(dlg, platform::shortLow(mp1), mp2); return 0;
        case Msg::Control: onControl(dlg, platform::shortLow(mp1), platform::shortHigh(mp1)); return 0;
        case Msg::Command: onCommand(dlg, platform::shortLow(mp1)); return 0;
        default: break;
        }
        return platform::defaultDialogProc(dlg, msg, mp1, mp2);
    }

private:
    AlarmTable& table() { return mainAlarms().table(); }

    // The tune list, the entry limit and the bar ranges are set up before show(), which selects
    // and positions within them.
    void onInit(Hwnd dlg)
    {
        const Hwnd list = platform::dialogItem(dlg, setup::kTuneList);
        for (const std::string& name : mainTuneTable().names())
            platform::listInsertItem(list, platform::kListEnd, name);
        platform::setEntryLimit(dlg, setup::kComment, setup::kCommentLimit);
        for (const BarRule& r : {kAlarmRule, kDayRule, kHourRule, kMinuteRule, kGraphicRule})
            platform::scrollSetBar(platform::dialogItem(dlg, r.id), r.first, r.first, r.last);

        // Slot 0 is shown for editing, unchanged, when all ten alarms are on; otherwise the first
        // slot that is off is filled with fresh values.
        m_shown = 0;
        bool freeSlot = false;
        for (int i = 0; i < kUserAlarms; ++i) {
            if (!table().slots[i].isOn()) {
                m_shown = i;
                freeSlot = true;
                break;
            }
        }
        if (freeSlot) {
            const platform::DateTime now = platform::currentDateTime();
            AlarmEntry e;
            e.tune = 0;
            // The table counts days from 0 for Saturday, one ahead of the clock's weekday: weekday
            // 6 becomes 0 and weekday 0 becomes 1.
            e.day = static_cast<std::uint8_t>((now.weekday + 1) % 7);
            e.hour = static_cast<std::uint8_t>(now.hour);
            e.minute = static_cast<std::uint8_t>(now.minute);
            e.setFlags(0, false);
            e.popUp = 1;
            // In reset mode the snooze gives what the alarm looks and sounds like, while day, hour
            // and minute stay those of the present moment.
            if (m_reset) {
                const AlarmEntry& s = table().snooze();
                e.setComment(s.commentText());
                e.tune = s.tune;
                // The flags byte carries the each-occurrence bit along with the graphic.
                e.flags = s.flags;
            }
            // show() must come before store(): store() reads the tune, the buttons and the comment
            // back from the controls, which hold nothing of this entry until they are filled.
            m_values = e;
            show(dlg);
            store(dlg, m_shown);
            // The entry was shown as off, so store() wrote it as off. It is switched on in both
            // the table and the working copy, and the show() below then checks the On button.
            table().slots[m_shown].on = 1;
            m_values.on = 1;
        } else {
            m_values = table().slots[m_shown];
        }
        show(dlg);
    }

    // The panel shows m_values as the slot m_shown.
    void show(Hwnd dlg)
    {
        const AlarmEntry& e = m_values;
        // Both buttons of the pair are set explicitly, so the one left from the previous alarm is
        // cleared.
        platform::setButtonCheck(dlg, e.isOn() ? setup::kOn : setup::kOff, true);
        platform::setButtonCheck(dlg, e.isOn() ? setup::kOff : setup::kOn, false);
        setBar(dlg, kAlarmRule, m_shown);
        setBar(dlg, kDayRule, e.day);
        setBar(dlg, kHourRule, e.hour);
        setBar(dlg, kMinuteRule, e.minute);
        setBar(dlg, kGraphicRule, e.graphic());
        platform::setItemText(dlg, setup::kComment, e.commentText());
        platform::setButtonCheck(dlg, setup::kEachTime, e.eachOccurrence());
        platform::setButtonCheck(dlg, setup::kFirstOnly, !e.eachOccurrence());
        // A stored tune beyond the list selects the last one, and the next store() takes the tune
        // from that selection.
        platform::listSelectItem(platform::dialogItem(dlg, setup::kTuneList), std::min<int>(e.tune, kTuneCount - 1));
        platform::setButtonCheck(dlg, setup::kPopUp, e.popUp != 0);
        showTexts(dlg);
    }

    // Only the slider is clamped. parseAlarms does not check ranges, so a stored hour of 200 puts
    // the slider at 24 while m_values keeps 200 until the bar is moved.
    void setBar(Hwnd dlg, const BarRule& r, int value)
    {
        platform::scrollSetPos(platform::dialogItem(dlg, r.id), std::clamp(value, r.first, r.last));
    }

    // Refreshes only the texts beside the bars, so a scroll need not rewrite the comment or the
    // buttons.
    void showTexts(Hwnd dlg)
    {
        const AlarmEntry& e = m_values;
        platform::setItemText(dlg, setup::kAlarmText, twoPlaces(m_shown + 1));
        const auto& days = mainState().dayNames;
        // The test keeps a day above 7 from the profile from indexing past the names; its text is
        // left blank.
        platform::setItemText(dlg, setup::kDayText, e.day <= kEveryDay ? days[e.day] : std::string());
        platform::setItemText(dlg, setup::kHourText,
                              e.hour == kEveryHour
                                  ? platform::loadString(setup::kEveryHourText).value_or("")
                                  : foundation::formatTime(foundation::programSettings().national, e.hour, -1));
        platform::setItemText(dlg, setup::kMinuteText, twoPlaces(e.minute));
        // Names are consecutive strings from 775: graphic 0 loads 775 and graphic 32 loads 807.
        // The flags byte can hold a graphic up to 127, hence the limit.
        platform::setItemText(dlg, setup::kGraphicText,
                              platform::loadString(setup::kFirstGraphicName + std::min(e.graphic(), kGraphicCount),
                                                   setup::kGraphicNameLength + 1)
                                  .value_or(""));
    }

    // Storing the panel into a slot.
    void store(Hwnd dlg, int slot)
    {
        // Day, hour, minute and graphic come from m_values, which onScroll keeps current; the
        // tune, the buttons and the comment are read from their controls.
        AlarmEntry& s = table().slots[slot];
        const int tune = platform::listSelection(platform::dialogItem(dlg, setup::kTuneList));
        // With nothing selected in the list the alarm gets tune 0.
        s.tune = static_cast<std::uint8_t>(tune >= 0 ? tune : 0);
        s.on = platform::isButtonChecked(dlg, setup::kOn) ? 1 : 0;
        s.day = m_values.day;
        s.hour = m_values.hour;
        s.minute = m_values.minute;
        s.setFlags(m_values.graphic(), platform::isButtonChecked(dlg, setup::kEachTime));
        s.popUp = platform::isButtonChecked(dlg, setup::kPopUp) ? 1 : 0;
        s.setComment(platform::itemText(dlg, setup::kComment).value_or(""));
        // Copying back brings in the pop-up and comment, which onControl does not track.
        m_values = s;
    }

    void onScroll(Hwnd dlg, int id, MParam mp2)
    {
        AlarmEntry& e = m_values;
        struct Target {
            const BarRule* rule;
            int current;
        };
        // The first switch picks the rule and present value of the bar that moved; the second
        // applies the new value. An unknown bar returns in between, so the rule is never null when
        // used.
        Target t{nullptr, 0};
        switch (id) {
        case setup::kAlarmBar: t = {&kAlarmRule, m_shown}; break;
        case setup::kDayBar: t = {&kDayRule, e.day}; break;
        case setup::kHourBar: t = {&kHourRule, e.hour}; break;
        case setup::kMinuteBar: t = {&kMinuteRule, e.minute}; break;
        case setup::kGraphicBar: t = {&kGraphicRule, e.graphic()}; break;
        default: return;
        }
        const std::optional<int> v = scrolled(*t.rule, t.current, mp2);
        if (!v)
            return;
        setBar(dlg, *t.rule, *v);
        switch (id) {
        case setup::kAlarmBar:
            // Events that leave the same alarm chosen neither store nor reload it.
            if (*v != m_shown) {
                // The alarm being left is stored before m_shown changes; afterwards its controls
                // would be written into the newly chosen slot.
                store(dlg, m_shown);
                m_shown = *v;
                m_values = table().slots[m_shown];
                show(dlg);
            }
            return;
        case setup::kDayBar: e.day = static_cast<std::uint8_t>(*v); break;
        case setup::kHourBar: e.hour = static_cast<std::uint8_t>(*v); break;
        case setup::kMinuteBar: e.minute = static_cast<std::uint8_t>(*v); break;
        // Graphic and occurrence share one byte, so the occurrence is passed along to survive:
        // graphic 5 with each occurrence packs as 11.
        case setup::kGraphicBar: e.setFlags(*v, e.eachOccurrence()); break;
        default: break;
        }
        showTexts(dlg);
    }

    void onControl(Hwnd dlg, int id, int code)
    {
        switch (id) {
        case setup::kOn:
        // Either button of the pair reports here, and the state is read from On alone.
        case setup::kOff: m_values.on = platform::isButtonChecked(dlg, setup::kOn) ? 1 : 0; break;
        case setup::kEachTime:
        case setup::kFirstOnly:
            m_values.setFlags(m_values.graphic(), platform::isButtonChecked(dlg, setup::kEachTime));
            break;
        case setup::kTuneList:
            if (code == static_cast<int>(platform::Notify::ListSelect) ||
                code == static_cast<int>(platform::Notify::ListEnter)) {
                const int tune = platform::listSelection(platform::dialogItem(dlg, setup::kTuneList));
                // A negative selection means no tune is chosen; the previous one is kept.
                if (tune >= 0)
                    m_values.tune = static_cast<std::uint8_t>(tune);
            }
            break;
        default: break;
        }
    }

    void onCommand(Hwnd dlg, int id)
    {
        if (id == setup::kEnter) {
            // The alarm on display has not been stored since its last edits, so it goes into the
            // table before the whole table is saved.
            store(dlg, m_shown);
            if (!saveAlarms(table()))
                foundation::errorPanel(dlg, "WinWriteProfileData - Kestrel");
            // The panel closes with the Enter result even when saving failed, so the caller does
            // not reload and the changes stay in force in memory.
            platform::dismissDialog(dlg, setup::kEnter);
        } else if (id == setup::kCancel || id == platform::kDidCancel) {
            // Both ways of cancelling give one result; the table is restored by alarmSetupPanel,
            // not here.
            platform::dismissDialog(dlg, setup::kCancel);
        }
    }

    bool m_reset;
    // Slot index, 0-9.
    int m_shown = 0;
    AlarmEntry m_values;
};

}  // namespace

void alarmSetupPanel(Hwnd owner, bool resetMode)
{
    SetupPanel panel(resetMode);
    // The panel object is captured by reference and lives until dialogBox has returned.
    const int result = platform::dialogBox(owner, setup::kDialog,
                                           [&](Hwnd d, Msg m, MParam a, MParam b) { return panel.proc(d, m, a, b); });
    if (result == platform::kDidError)
        foundation::errorPanel(owner, "WinDlgBox - Alarm");
    // Cancel drops every change, the slot switched on at opening included.
    if (result != setup::kEnter)
        loadAlarms(mainAlarms().table());
    // The clock is repainted after Enter and Cancel alike.
    repaintClock();
}

void soundLimitPanel(Hwnd owner)
{
    // The scheduler's count is three times the number of soundings: the default of 30 shows as 10.
    // The division drops a remainder, so 31 also shows as 10.
    int value = std::clamp(mainAlarms().soundCount() / 3, kSoundRule.first, kSoundRule.last);
    // The procedure changes only the local value, so leaving without Save keeps the scheduler's
    // count as it was.
    auto proc = [&](Hwnd dlg, Msg msg, MParam mp1, MParam mp2) -> MResult {
        switch (msg) {
        case Msg::InitDialog:
            platform::scrollSetBar(platform::dialogItem(dlg, soundlimit::kBar), value, kSoundRule.first,
                                   kSoundRule.last);
            platform::setItemText(dlg, soundlimit::kText, twoPlaces(value));
            break;
        case Msg::HScroll:
        case Msg::VScroll:
            if (platform::shortLow(mp1) == soundlimit::kBar) {
                if (const std::optional<int> v = scrolled(kSoundRule, value, mp2)) {
                    value = *v;
                    platform::scrollSetPos(platform::dialogItem(dlg, soundlimit::kBar), value);
                    platform::setItemText(dlg, soundlimit::kText, twoPlaces(value));
                }
            }
            return 0;
        case Msg::Command: {
            const int id = platform::shortLow(mp1);
            // The id pressed becomes the dialog's result, by which Save is told from the two ways
            // of cancelling below.
            if (id == soundlimit::kSave || id == soundlimit::kCancel || id == platform::kDidCancel)
                platform::dismissDialog(dlg, id);
            return 0;
        }
        default: break;
        }
        return platform::defaultDialogProc(dlg, msg, mp1, mp2);
    };
    const int result = platform::dialogBox(owner, soundlimit::kDialog, proc);
    if (result == platform::kDidError)
        foundation::errorPanel(owner, "WinDlgBox - Sound Count");
    else if (result == soundlimit::kSave)
        mainAlarms().setSoundCount(value * 3);
}

}  // namespace organiser
