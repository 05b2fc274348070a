// The propagation panel's dialog procedure.
#include "organiser/propagation/propagation_panel.h"

#include <array>

#include "foundation/symbols/graphic_symbols.h"
#include "organiser/diary/dates.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace organiser {

namespace {

using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;

namespace id {
constexpr int kEntry = 313;
constexpr int kCount = 314;
constexpr int kCountText = 315;
constexpr int kPropagate = 316;
constexpr int kDelete = 318;
constexpr int kDaily = 317, kWeekly = 319, kMonthly = 321, kYearly = 320;
constexpr int kFirstWeekday = 322;  // Saturday .. Friday: 322 .. 328, by day index
constexpr int kEveryWeek = 329, kEveryTwoWeeks = 330;
constexpr int kEveryMonth = 331;  // then first .. last: 332 .. 336
constexpr int kFirstNth = 332, kLastNth = 336;
constexpr int kEnter = 256, kCancel = 257;
}  // namespace id

// Used for the page areas of the count's scroll bar; its arrows move by 1.
constexpr int kPageStep = 5;

// Lives on the stack of runPropagationPanel for as long as the dialog runs. The dialog holds a
// pointer to it, and `entry` is borrowed from the caller.
struct Panel {
    const DiaryLine* entry;
    DiaryDate shown;
    PropagationChoice choice;
};

struct IntervalControls {
    int radio;
    PropagationInterval interval;
    int first, last;  // the controls it shows (none when first is 0)
};
// The ranges rely on the control numbers of one interval being consecutive and lying within 322 ..
// 336, the span that showInterval hides first.
constexpr std::array<IntervalControls, 4> kIntervals{{
    {id::kDaily, PropagationInterval::Daily, id::kFirstWeekday, id::kFirstWeekday + 6},
    {id::kWeekly, PropagationInterval::Weekly, id::kEveryWeek, id::kEveryTwoWeeks},
    {id::kMonthly, PropagationInterval::Monthly, id::kEveryMonth, id::kLastNth},
    {id::kYearly, PropagationInterval::Yearly, 0, 0},
}};

// Valid only after onInit has stored the pointer in the window word.
Panel& panelOf(Hwnd dialog)
{
    return *reinterpret_cast<Panel*>(platform::windowWord(dialog, platform::kWindowUserWord));
}

// Hides the controls of the four intervals, then shows the range of the chosen one: for 319
// (Weekly) only 329 and 330 remain. The settings of hidden controls are not cleared.
void showInterval(Hwnd dialog, int radio)
{
    for (int c = id::kFirstWeekday; c <= id::kLastNth; ++c)
        platform::showItem(dialog, c, false);
    for (const IntervalControls& i : kIntervals)
        if (i.radio == radio && i.first)
            for (int c = i.first; c <= i.last; ++c)
                platform::showItem(dialog, c, true);
}

// Keeps the stored count, the scroll bar's position and the text in step, so changes of the count
// go through here. It does not check the range; callers pass a count already limited to 1-50.
void setCount(Hwnd dialog, int count)
{
    Panel& p = panelOf(dialog);
    p.choice.count = count;
    platform::sendItemMessage(dialog, id::kCount, platform::kMsgScrollSetPos, platform::mpFromSShorts(count, 0));
    platform::setItemText(dialog, id::kCountText, std::to_string(count));
}

MResult onInit(Hwnd dialog, MParam mp2)
{
    Panel& p = *platform::pointerOf<Panel>(mp2);
    // Must come before setCount, which finds the panel through this window word.
    platform::setWindowWord(dialog, platform::kWindowUserWord, reinterpret_cast<std::intptr_t>(&p));
    platform::setItemText(dialog, id::kEntry, entryFileText(*p.entry));
    platform::setButtonCheck(dialog, id::kPropagate, true);
    platform::setButtonCheck(dialog, id::kDaily, true);
    platform::sendItemMessage(dialog, id::kCount, platform::kMsgScrollSetBar,
                              platform::mpFromSShorts(p.choice.count, 0),
                              platform::mpFromSShorts(kMinPropagationCount, kMaxPropagationCount));
    setCount(dialog, p.choice.count);
    const std::string name = dayName(dayIndexOfWeekday(weekday(p.shown.day, p.shown.month, p.shown.year)));
    // The weekday of the shown date is appended to the texts the dialog already has: on Friday 6
    // October 1989 control 332 reads "Every First Friday". The loop starts after 331, because
    // "Every Month" goes by day number and not by weekday.
    for (int c = id::kFirstNth; c <= id::kLastNth; ++c)
        platform::setItemText(dialog, c, platform::itemText(dialog, c).value_or("") + name);
    showInterval(dialog, id::kDaily);
    return 0;
}

MResult onScroll(Hwnd dialog, MParam mp1, MParam mp2)
{
    if (platform::shortLow(mp1) != id::kCount)
        return 0;
    const int count = panelOf(dialog).choice.count;
    switch (static_cast<platform::ScrollCommand>(platform::shortHigh(mp2))) {
    case platform::kLineLeft: setCount(dialog, stepPropagationCount(count, -1)); break;
    case platform::kLineRight: setCount(dialog, stepPropagationCount(count, 1)); break;
    case platform::kPageLeft: setCount(dialog, stepPropagationCount(count, -kPageStep)); break;
    case platform::kPageRight: setCount(dialog, stepPropagationCount(count, kPageStep)); break;
    case platform::ScrollCommand::SliderTrack:
    case platform::ScrollCommand::SliderPosition:
        // The slider reports an absolute position, not a step, so it replaces the old count; the
        // step of 0 only applies the limits.
        setCount(dialog, stepPropagationCount(platform::sshortLow(mp2), 0));
        break;
    default: break;
    }
    return 0;
}

// The panel's state into the choice; whether it is complete.
bool readChoice(Hwnd dialog)
{
    PropagationChoice& c = panelOf(dialog).choice;
    c.action =
        platform::isButtonChecked(dialog, id::kDelete) ? PropagationAction::Delete : PropagationAction::Propagate;
    // The radio numbers do not follow the order of the intervals (Yearly is 320, Monthly 321), so
    // the interval is looked up in the table instead of being computed.
    const int interval = platform::checkedRadio(dialog, id::kDaily).value_or(id::kDaily);
    for (const IntervalControls& i : kIntervals)
        if (i.radio == interval)
            c.rule.interval = i.interval;
    // Weekdays and modes are read even when their controls are hidden. That does no harm to the
    // result, as PropagationRule::complete and stepDate look only at the setting of the chosen
    // interval.
    for (int d = 0; d < 7; ++d)
        c.rule.weekdays[d] = platform::isButtonChecked(dialog, id::kFirstWeekday + d);
    const auto weekly = platform::checkedRadio(dialog, id::kEveryWeek);
    c.rule.weekly = !weekly                     ? WeeklyMode::None
                    : *weekly == id::kEveryWeek ? WeeklyMode::EveryWeek
                                                : WeeklyMode::EveryTwoWeeks;
    const auto monthly = platform::checkedRadio(dialog, id::kEveryMonth);
    // The buttons 331 .. 336 and the modes EveryMonth .. Last must keep the same order: 336 lies 5
    // after 331, and Last lies 5 after EveryMonth.
    c.rule.monthly =
        monthly ? static_cast<MonthlyMode>(static_cast<int>(MonthlyMode::EveryMonth) + *monthly - id::kEveryMonth)
                : MonthlyMode::None;
    return c.rule.complete();
}

// Choosing an interval shows its controls.
MResult onControl(Hwnd dialog, MParam mp1)
{
    const int control = platform::shortLow(mp1);
    // Other notifications of the same controls are ignored, so the visible controls change only on
    // a click.
    if (static_cast<platform::Notify>(platform::shortHigh(mp1)) != platform::Notify::Clicked)
        return 0;
    for (const IntervalControls& i : kIntervals)
        if (i.radio == control)
            showInterval(dialog, control);
    return 0;
}

// Enter takes only a complete choice; otherwise it closes as Cancel does.
MResult onCommand(Hwnd dialog, MParam mp1)
{
    // The panel is read only for Enter. Any other command, and Enter on an incomplete choice,
    // dismisses with kCancel, which the caller cannot tell from a real Cancel.
    const bool accepted = platform::shortLow(mp1) == id::kEnter && readChoice(dialog);
    platform::dismissDialog(dialog, accepted ? id::kEnter : id::kCancel);
    return 0;
}

MResult panelProc(Hwnd dialog, Msg msg, MParam mp1, MParam mp2)
{
    switch (msg) {
    case Msg::InitDialog: return onInit(dialog, mp2);
    case Msg::HScroll: return onScroll(dialog, mp1, mp2);
    case Msg::Control: return onControl(dialog, mp1);
    case Msg::Command: return onCommand(dialog, mp1);
    default: return platform::defaultDialogProc(dialog, msg, mp1, mp2);
    }
}

}  // namespace

std::string entryFileText(const DiaryLine& entry)
{
    // The line is taken by its fixed size, not up to a terminating zero. Encoding works in place
    // on this copy, so the caller's entry keeps its glyph codes.
    std::string text(entry.text, DiaryLine::kSize);
    foundation::encodeGraphicEscapes(text.data() + line_pos::kDescription, line_pos::kDescriptionLength);
    // A line of nothing but blanks gives an empty string.
    const auto end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::optional<PropagationChoice> runPropagationPanel(Hwnd owner, const DiaryLine& entry, const DiaryDate& shown)
{
    // The empty braces start the choice at Propagate, a count of 5 and Daily with no weekday
    // checked, so Enter pressed at once is incomplete.
    Panel panel{&entry, shown, {}};
    // Any result other than kEnter counts as no choice, and what the panel had collected is
    // dropped.
    if (platform::dialogBox(owner, kPropagationPanel, panelProc, &panel) != id::kEnter)
        return std::nullopt;
    return panel.choice;
}

}  // namespace organiser
