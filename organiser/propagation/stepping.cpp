// The stepping rules of propagation.
#include "organiser/propagation/stepping.h"

#include <algorithm>

#include "organiser/diary/dates.h"

namespace organiser {

namespace {

constexpr DiaryDate kLastDate{31, 12, kLastYear};

// Strictly later: equal dates give false, so 31 December 2088 itself is still accepted by
// stepDate.
bool after(const DiaryDate& a, const DiaryDate& b)
{
    if (a.year != b.year)
        return a.year > b.year;
    if (a.month != b.month)
        return a.month > b.month;
    return a.day > b.day;
}

// Leaves the day alone, so the date may not exist until the caller has set or reduced the day.
void nextMonth(DiaryDate& d)
{
    if (++d.month > 12) {
        d.month = 1;
        ++d.year;
    }
}

// Adds `days` (0..35), a day past the month's end going on into the next
// month and year.
DiaryDate addDays(DiaryDate d, int days)
{
    d.day += days;
    // A loop, because 35 days can cross two month ends: 31 January 2027 plus 35 is day 66, then 35
    // February, then 7 March. The old month's length must be taken off before the month changes.
    while (d.day > monthLength(d.month, d.year)) {
        d.day -= monthLength(d.month, d.year);
        nextMonth(d);
    }
    return d;
}

DiaryDate stepDaily(const std::array<bool, 7>& weekdays, DiaryDate d)
{
    // At most seven steps reach a checked weekday; none checked never
    // reaches here (the rule is incomplete).
    for (int i = 0; i < 7; ++i) {
        // Steps before it tests, so the starting day is never the result; with only its own
        // weekday checked the next date is a week later.
        d = addDays(d, 1);
        if (weekdays[dayIndexOfWeekday(weekday(d.day, d.month, d.year))])
            break;
    }
    return d;
}

// The same day number in the next month that has it.
DiaryDate stepEveryMonth(DiaryDate d, int dayNumber)
{
    // From 31 January this passes over February and gives 31 March. It ends for any real day
    // number, since no two months in a row lack a 31st.
    do {
        nextMonth(d);
    } while (dayNumber > monthLength(d.month, d.year));
    d.day = dayNumber;
    return d;
}

// The n-th (0 first .. 3 fourth, 4 last) weekday of `from`'s weekday in
// the next month; `from` falls on that weekday.
DiaryDate stepNthWeekday(DiaryDate d, int n)
{
    // Weeks are added until the day leaves the month, which gives the first such weekday of the
    // next one: from Friday 6 October 1989 the day runs to 34, so 3 November.
    while (d.day <= monthLength(d.month, d.year))
        d.day += 7;
    d.day -= monthLength(d.month, d.year);
    nextMonth(d);
    // The first one falls on day 7 at the latest, so the fourth is day 28 at most and exists in
    // any month.
    if (n < 4)
        return {d.day + 7 * n, d.month, d.year};
    // Overshoots by five weeks and comes back: from 3 November 1989 the day goes 38, 31, 24, and
    // 24 November is the last Friday.
    d.day += 35;
    while (d.day > monthLength(d.month, d.year))
        d.day -= 7;
    return d;
}

DiaryDate stepYearly(DiaryDate d, const DiaryDate& origin)
{
    // From 29 February 2028 this passes over three years and gives 2032.
    do {
        ++d.year;
    } while (origin.day > monthLength(origin.month, d.year));
    d.day = origin.day;
    d.month = origin.month;
    return d;
}

}  // namespace

bool PropagationRule::complete() const
{
    switch (interval) {
    case PropagationInterval::Daily: return std::find(weekdays.begin(), weekdays.end(), true) != weekdays.end();
    case PropagationInterval::Weekly: return weekly != WeeklyMode::None;
    case PropagationInterval::Monthly: return monthly != MonthlyMode::None;
    case PropagationInterval::Yearly: return true;
    }
    return false;
}

std::optional<DiaryDate> stepDate(const PropagationRule& rule, const DiaryDate& from, const DiaryDate& origin)
{
    // Besides refusing an unfinished rule, this keeps stepDaily from running with no weekday
    // checked.
    if (!rule.complete())
        return std::nullopt;
    DiaryDate next;
    switch (rule.interval) {
    case PropagationInterval::Daily: next = stepDaily(rule.weekdays, from); break;
    case PropagationInterval::Weekly: next = addDays(from, rule.weekly == WeeklyMode::EveryWeek ? 7 : 14); break;
    case PropagationInterval::Monthly:
        // First .. Last become 0 .. 4, which relies on the order of MonthlyMode.
        next = rule.monthly == MonthlyMode::EveryMonth
                   ? stepEveryMonth(from, origin.day)
                   : stepNthWeekday(from, static_cast<int>(rule.monthly) - static_cast<int>(MonthlyMode::First));
        break;
    case PropagationInterval::Yearly: next = stepYearly(from, origin); break;
    }
    if (after(next, kLastDate))
        return std::nullopt;
    return next;
}

PropagationDates propagationDates(const PropagationRule& rule, const DiaryDate& shown, int count, bool deleting)
{
    PropagationDates out;
    DiaryDate date = shown;
    for (int i = 0; i < count; ++i) {
        // With a weekly rule from 1 March and a count of 3, propagation gives 8, 15 and 22 March,
        // deletion 1, 8 and 15 March. Removing the shown entry together with three copies
        // therefore takes a count of 4.
        if (i == 0 && deleting) {
            out.dates.push_back(date);
            continue;
        }
        const auto next = stepDate(rule, date, shown);
        if (!next) {
            // stepDate also gives nothing for an incomplete rule, which must not be taken for the
            // end of the calendar.
            out.reachedEnd = rule.complete();
            break;
        }
        date = *next;
        out.dates.push_back(date);
    }
    return out;
}

int stepPropagationCount(int count, int delta)
{
    return std::clamp(count + delta, kMinPropagationCount, kMaxPropagationCount);
}

}  // namespace organiser
