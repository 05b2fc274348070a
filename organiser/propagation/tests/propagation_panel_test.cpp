// Panel 312 as a user works it: the controls of each interval, the count's
// steps, and what Enter gives for complete and incomplete choices.
#include "organiser/propagation/propagation_panel.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/dialog/controls.h"
#include "platform/testing/dialog_script.h"
#include "platform/testing/session.h"

using namespace organiser;
namespace pt = platform::testing;

namespace {

DiaryLine entryLine()
{
    DiaryLine line;
    // Exactly the 12 characters of the two times, without the terminating zero.
    std::memcpy(line.text, "09:00  10:00", 12);
    line.setDescription("Phone \x07\x08 home");  // with the Telephone symbol
    return line;
}

// A control that does not exist counts as not shown, so a wrong number in a list of hidden
// controls would go unnoticed.
bool shown(platform::Hwnd dialog, int control)
{
    const auto c = pt::controlState(dialog, control);
    return c && c->visible;
}

// Runs the panel on Friday 6 October 1989 with the user's steps; the
// panel takes its messages between two steps.
using Step = std::function<void(platform::Hwnd)>;
// Queues one answer per step for the same panel, which stays open until a step presses 256 or 257.
// The last step must therefore be one of these buttons.
std::optional<PropagationChoice> runWith(std::vector<Step> steps)
{
    pt::DialogScript dialogs;
    for (Step& step : steps)
        dialogs.answerDialog(kPropagationPanel, pt::DialogAnswer::run(std::move(step)));
    const DiaryLine line = entryLine();
    auto choice = runPropagationPanel(platform::kDesktop, line, {6, 10, 1989});
    // Fails when the panel closed before its steps were used up, for instance because an earlier
    // step dismissed it.
    EXPECT_TRUE(dialogs.allAnswered());
    return choice;
}

}  // namespace

TEST(PropagationPanel, StartsWithPropagateDailyAndFiveAndShowsTheIntervalsControls)
{
    pt::Session s;
    std::vector<Step> steps{[](platform::Hwnd d) {
        // The symbol appears in its file form, and the blanks after the description are cut off.
        EXPECT_EQ(pt::controlState(d, 313)->text, std::string("09:00  10:00       Phone \xFEP home"));
        EXPECT_TRUE(pt::controlState(d, 316)->checked);
        EXPECT_TRUE(pt::controlState(d, 317)->checked);
        EXPECT_EQ(pt::controlState(d, 315)->text, "5");
        EXPECT_EQ(pt::controlState(d, 314)->position, 5);
        // The date given by runWith is a Friday, and its name is appended to the texts of 332 ..
        // 336. Checking both ends shows that the loop covers the whole range.
        EXPECT_EQ(pt::controlState(d, 332)->text, "Every First Friday");
        EXPECT_EQ(pt::controlState(d, 336)->text, "Every Last Friday");
    }};
    struct Interval {
        int radio;
        std::vector<int> visible, hidden;
    };
    // Samples from each range, mostly its ends. Daily comes last although the panel starts with
    // it, so its weekdays must reappear after having been hidden. The steps keep references into
    // this table, so it has to outlive the run.
    static const Interval intervals[] = {
        {319, {329, 330}, {322, 328, 331, 336}},
        {321, {331, 333, 336}, {322, 329, 330}},
        {320, {}, {322, 328, 329, 330, 331, 336}},
        {317, {322, 325, 328}, {329, 330, 331, 336}},
    };
    for (const Interval& i : intervals) {
        steps.push_back([&i](platform::Hwnd d) { pt::clickButton(d, i.radio); });
        // A step of its own, so the panel can handle the click before its controls are looked at.
        steps.push_back([&i](platform::Hwnd d) {
            for (int c : i.visible)
                EXPECT_TRUE(shown(d, c)) << i.radio << " shows " << c;
            for (int c : i.hidden)
                EXPECT_FALSE(shown(d, c)) << i.radio << " hides " << c;
        });
    }
    // Closes with Cancel, so the run must give no choice.
    steps.push_back([](platform::Hwnd d) { pt::pressButton(d, 257); });
    EXPECT_FALSE(runWith(std::move(steps)));
}

TEST(PropagationPanel, CountStepsStayWithinOneToFifty)
{
    pt::Session s;
    auto act = [](std::function<void(platform::Hwnd)> f) { return f; };
    auto count = [](const char* text) {
        return [text](platform::Hwnd d) { EXPECT_EQ(pt::controlState(d, 315)->text, text); };
    };
    // The count goes 5, 4, 3, then 1 because 3 - 5 is below the minimum. The thumb sets 48,
    // page-right would give 53 and stops at 50, line-right stays there, and page-left gives the 45
    // checked at the end. Yearly is clicked because it is complete without further settings;
    // otherwise Enter would give nothing.
    const auto choice = runWith({
        act([](platform::Hwnd d) { pt::scroll(d, 314, platform::kLineLeft); }),
        act([](platform::Hwnd d) { pt::scroll(d, 314, platform::kLineLeft); }),
        count("3"),
        act([](platform::Hwnd d) { pt::scroll(d, 314, platform::kPageLeft); }),  // page-left at 3 gives 1
        count("1"),
        act([](platform::Hwnd d) { EXPECT_EQ(pt::controlState(d, 314)->position, 1); }),
        act([](platform::Hwnd d) { pt::dragThumb(d, 314, 48); }),
        count("48"),
        act([](platform::Hwnd d) { pt::scroll(d, 314, platform::kPageRight); }),
        count("50"),
        act([](platform::Hwnd d) { pt::scroll(d, 314, platform::kLineRight); }),
        count("50"),
        act([](platform::Hwnd d) { pt::scroll(d, 314, platform::kPageLeft); }),
        act([](platform::Hwnd d) { pt::clickButton(d, 320); }),
        act([](platform::Hwnd d) { pt::pressButton(d, 256); }),
    });
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->count, 45);
    EXPECT_EQ(choice->rule.interval, PropagationInterval::Yearly);
}

TEST(PropagationPanel, EnterGivesOnlyACompleteChoice)
{
    pt::Session s;
    struct Case {
        const char* name;
        std::vector<int> clicks;
        bool complete;
    };
    // The first case needs no click, since the panel opens on Daily with no weekday checked. In
    // the fourth, "every two weeks" stays set after the change to Monthly, but completeness then
    // depends on the monthly mode alone.
    const Case cases[] = {
        {"daily without a weekday", {}, false},
        {"weekly without a mode", {319}, false},
        {"monthly without a mode", {321}, false},
        {"a mode of a hidden interval counts for nothing", {319, 330, 321}, false},
        {"yearly", {320}, true},
    };
    for (const Case& c : cases) {
        std::vector<Step> steps;
        for (int id : c.clicks)
            steps.push_back([id](platform::Hwnd d) { pt::clickButton(d, id); });
        steps.push_back([](platform::Hwnd d) { pt::pressButton(d, 256); });
        const auto choice = runWith(std::move(steps));
        // An incomplete choice shows itself only as a missing result, just like Cancel.
        EXPECT_EQ(choice.has_value(), c.complete) << c.name;
    }

    auto click = [](int id) { return Step([id](platform::Hwnd d) { pt::clickButton(d, id); }); };
    const Step enter = [](platform::Hwnd d) { pt::pressButton(d, 256); };
    // The control number less 322 is the day index: 324 gives 2 and 328 gives 6, the two flags
    // expected below.
    auto choice = runWith({click(324), click(328), enter});  // Monday, Friday
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->action, PropagationAction::Propagate);
    EXPECT_EQ(choice->rule.interval, PropagationInterval::Daily);
    EXPECT_EQ(choice->rule.weekdays, (std::array<bool, 7>{false, false, true, false, false, false, true}));

    // Covers the other action and the last monthly button, where the conversion from button number
    // to mode would show an offset error.
    choice = runWith({click(318), click(321), click(336), enter});
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->action, PropagationAction::Delete);
    EXPECT_EQ(choice->rule.monthly, MonthlyMode::Last);

    // The choice is complete here, so only the Cancel button can be the reason for the empty
    // result.
    choice = runWith({click(319), click(330), [](platform::Hwnd d) { pt::pressButton(d, 257); }});
    EXPECT_FALSE(choice);
}
