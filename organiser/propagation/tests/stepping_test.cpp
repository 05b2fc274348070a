// The stepping rules: the dates each interval visits, the months and years
// that lack the shown day, and the end of the two-digit years.
#include "organiser/propagation/stepping.h"

#include <gtest/gtest.h>

#include <string>

using namespace organiser;

namespace {

// Weekday indexes count from Saturday as 0, which makes Sunday 1 and Friday 6.
constexpr int kSaturday = 0, kMonday = 2, kThursday = 5;

// Sets only the weekday flags and leaves the interval at its default, which is the daily one. An
// empty list gives a rule that is not complete.
PropagationRule daily(std::initializer_list<int> dayIndexes)
{
    PropagationRule r;
    for (int i : dayIndexes)
        r.weekdays[i] = true;
    return r;
}

PropagationRule weekly(WeeklyMode mode)
{
    PropagationRule r;
    r.interval = PropagationInterval::Weekly;
    r.weekly = mode;
    return r;
}

PropagationRule monthly(MonthlyMode mode)
{
    PropagationRule r;
    r.interval = PropagationInterval::Monthly;
    r.monthly = mode;
    return r;
}

// Needs no mode: the interval alone makes the rule complete, unlike the weekly and monthly ones,
// where None leaves it incomplete.
PropagationRule yearly()
{
    PropagationRule r;
    r.interval = PropagationInterval::Yearly;
    return r;
}

// Writes the dates as day/month/year with single blanks between them, so one string comparison
// checks number, order and values together.
std::string text(const PropagationDates& d)
{
    std::string s;
    for (const DiaryDate& x : d.dates)
        s += (s.empty() ? "" : " ") + std::to_string(x.day) + "/" + std::to_string(x.month) + "/" +
             std::to_string(x.year);
    // The mark keeps its leading blank even when there are no dates, which is why a run that goes
    // nowhere is expected as " end".
    if (d.reachedEnd)
        s += " end";
    return s;
}

}  // namespace

TEST(PropagationDates, Table)
{
    // `count` is the number of dates asked for, and fewer come back when the years run out. With
    // `deleting` set, the shown date is the first of them whether or not it fits the rule: 6
    // October 1989 is not the last Friday of its month, yet deleting once by the last-Friday rule
    // gives that date.
    struct Case {
        const char* name;
        PropagationRule rule;
        DiaryDate shown;
        int count;
        bool deleting;
        const char* expected;
    };
    // Propagating starts after the shown date: 30 September 1989 is itself a Saturday, but the
    // first date is Monday 2 October. The monthly weekday modes take the weekday from the shown
    // date and begin in the next month, so Friday 6 October with Last gives 24 November, not 27
    // October. A month or year lacking the day is passed over without using up the count: four
    // months from 31 January 1990 run to 31 August, and 29 February 2024 goes on to 2028. The end
    // is flagged only when a wanted date would fall after 31 December 2088.
    const Case cases[] = {
        {"Mondays from a Friday", daily({kMonday}), {6, 10, 1989}, 3, false, "9/10/1989 16/10/1989 23/10/1989"},
        {"Saturday and Monday across a month end",
         daily({kSaturday, kMonday}),
         {30, 9, 1989},
         3,
         false,
         "2/10/1989 7/10/1989 9/10/1989"},
        {"daily across a leap February into March", daily({kThursday}), {28, 2, 2024}, 2, false, "29/2/2024 7/3/2024"},
        {"every 2 weeks across the year end",
         weekly(WeeklyMode::EveryTwoWeeks),
         {25, 12, 1989},
         2,
         false,
         "8/1/1990 22/1/1990"},
        {"every week through a leap day", weekly(WeeklyMode::EveryWeek), {22, 2, 2024}, 2, false, "29/2/2024 7/3/2024"},
        {"last Friday", monthly(MonthlyMode::Last), {6, 10, 1989}, 2, false, "24/11/1989 29/12/1989"},
        {"second Tuesday", monthly(MonthlyMode::Second), {1, 8, 1989}, 2, false, "12/9/1989 10/10/1989"},
        {"first Tuesday", monthly(MonthlyMode::First), {31, 1, 1989}, 2, false, "7/2/1989 7/3/1989"},
        {"third Sunday across the year end",
         monthly(MonthlyMode::Third),
         {5, 11, 1989},
         2,
         false,
         "17/12/1989 21/1/1990"},
        {"fourth Thursday", monthly(MonthlyMode::Fourth), {2, 11, 2023}, 1, false, "28/12/2023"},
        {"last weekday in the month after a leap February",
         monthly(MonthlyMode::Last),
         {30, 1, 2024},
         2,
         false,
         "27/2/2024 26/3/2024"},
        {"every month from the 31st skips short months",
         monthly(MonthlyMode::EveryMonth),
         {31, 1, 1990},
         4,
         false,
         "31/3/1990 31/5/1990 31/7/1990 31/8/1990"},
        {"every month from the 30th skips February only",
         monthly(MonthlyMode::EveryMonth),
         {30, 1, 2025},
         2,
         false,
         "30/3/2025 30/4/2025"},
        {"every month from the 29th keeps a leap February",
         monthly(MonthlyMode::EveryMonth),
         {29, 1, 2024},
         2,
         false,
         "29/2/2024 29/3/2024"},
        {"every month from the 29th skips a plain February",
         monthly(MonthlyMode::EveryMonth),
         {29, 1, 2025},
         1,
         false,
         "29/3/2025"},
        {"yearly", yearly(), {14, 7, 1989}, 2, false, "14/7/1990 14/7/1991"},
        {"yearly from a leap day", yearly(), {29, 2, 2024}, 2, false, "29/2/2028 29/2/2032"},
        {"yearly from a leap day ends with the last leap year", yearly(), {29, 2, 2084}, 2, false, "29/2/2088 end"},
        {"delete starts on the shown date",
         weekly(WeeklyMode::EveryWeek),
         {6, 10, 1989},
         2,
         true,
         "6/10/1989 13/10/1989"},
        {"delete once is the shown date only", monthly(MonthlyMode::Last), {6, 10, 1989}, 1, true, "6/10/1989"},
        {"delete every month from the 31st",
         monthly(MonthlyMode::EveryMonth),
         {31, 1, 1990},
         2,
         true,
         "31/1/1990 31/3/1990"},
        {"weekly ends at 31 December 2088",
         weekly(WeeklyMode::EveryWeek),
         {17, 12, 2088},
         5,
         false,
         "24/12/2088 31/12/2088 end"},
        {"daily ends at 31 December 2088", daily({kMonday}), {20, 12, 2088}, 3, false, "27/12/2088 end"},
        {"every month ends before 2089", monthly(MonthlyMode::EveryMonth), {31, 10, 2088}, 3, false, "31/12/2088 end"},
        {"yearly from the last year goes nowhere", yearly(), {1, 1, 2088}, 2, false, " end"},
        {"deleting on the last date keeps it", yearly(), {31, 12, 2088}, 3, true, "31/12/2088 end"},
    };
    // The case name is printed on failure, since all rows share this one check.
    for (const Case& c : cases)
        EXPECT_EQ(text(propagationDates(c.rule, c.shown, c.count, c.deleting)), c.expected) << c.name;
}

TEST(PropagationRule, OnlyACompleteChoiceActs)
{
    // A default rule is daily with no weekday chosen, so it has nothing to step to.
    EXPECT_FALSE(PropagationRule{}.complete());
    EXPECT_TRUE(daily({kSaturday}).complete());
    EXPECT_FALSE(weekly(WeeklyMode::None).complete());
    EXPECT_FALSE(monthly(MonthlyMode::None).complete());
    EXPECT_TRUE(yearly().complete());
    // An incomplete rule steps nowhere and is not the end of the years.
    const PropagationDates d = propagationDates(PropagationRule{}, {1, 1, 1990}, 3, false);
    // Both checks are needed: an empty list also comes from a rule whose first step passes the
    // last year, and only reachedEnd tells the two apart.
    EXPECT_TRUE(d.dates.empty());
    EXPECT_FALSE(d.reachedEnd);
}

// The steps in the table are 1 for a line and 5 for a page, in either direction.
TEST(PropagationCount, LineAndPageStepsStayWithinOneToFifty)
{
    struct Case {
        int count, delta, expected;
    };
    // A step that would leave the range stops at its edge and is not refused: 3 - 5 gives 1 and 48
    // + 5 gives 50. Steps that stay inside are exact, as 7 - 5 gives 2, and 6 - 5 meets the lower
    // edge without being cut.
    const Case cases[] = {{3, -5, 1},  {5, -5, 1},  {1, -1, 1},  {6, -5, 1}, {7, -5, 2},
                          {48, 5, 50}, {50, 1, 50}, {49, 1, 50}, {5, 5, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(stepPropagationCount(c.count, c.delta), c.expected) << c.count << " " << c.delta;
}
