// The stepping rules of propagation: the settings of the propagation panel
// (interval, weekday flags, weekly and monthly modes) and the dates a
// propagation or deletion visits from the shown date. Plain code.
//
// Where a rule names a day a month or year lacks, the repetition follows
// the recurrence rule of iCalendar (RFC 5545), so the entries agree with
// what other calendars show: "Every Month" keeps the day number of the
// shown date and skips a month without that day; "Yearly" from 29 February
// writes only in leap years; a skipped month or year is no repetition.
// Stepping never goes past 31 December 2088, the last date the two-digit
// year of the diary file holds: the repetitions end there.
#pragma once

#include <array>
#include <optional>
#include <vector>

namespace organiser {

struct DiaryDate {
    int day = 0;
    int month = 0;
    int year = 0;
    friend bool operator==(const DiaryDate&, const DiaryDate&) = default;
};

enum class PropagationInterval { Daily, Weekly, Monthly, Yearly };
enum class WeeklyMode { None, EveryWeek, EveryTwoWeeks };
enum class MonthlyMode { None, EveryMonth, First, Second, Third, Fourth, Last };

inline constexpr int kMinPropagationCount = 1;
inline constexpr int kMaxPropagationCount = 50;
inline constexpr int kDefaultPropagationCount = 5;

struct PropagationRule {
    PropagationInterval interval = PropagationInterval::Daily;
    // By day index: 0 Saturday, 1 Sunday .. 6 Friday.
    std::array<bool, 7> weekdays{};
    WeeklyMode weekly = WeeklyMode::None;
    MonthlyMode monthly = MonthlyMode::None;

    // Daily with a weekday checked, Weekly and Monthly with a mode chosen,
    // Yearly always.
    bool complete() const;
};

// The dates a propagation acts on: `count` repetitions stepped from
// `shown`; for a deletion the first repetition is the shown date itself.
struct PropagationDates {
    std::vector<DiaryDate> dates;
    bool reachedEnd = false;  // stopped at 31 December 2088
};
PropagationDates propagationDates(const PropagationRule& rule, const DiaryDate& shown, int count, bool deleting);

// One step of the rule from `from`; `origin` is the shown date, whose
// weekday and day number the monthly and yearly rules keep. Nothing when
// the next date would lie after 31 December 2088.
std::optional<DiaryDate> stepDate(const PropagationRule& rule, const DiaryDate& from, const DiaryDate& origin);

// The count scroll bar's line (1) and page (5) steps, kept within 1-50.
int stepPropagationCount(int count, int delta);

}  // namespace organiser
