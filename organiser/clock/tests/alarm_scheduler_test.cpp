// The alarm scheduler as plain code: which alarms ring at which stepped
// minute and in which order, first-occurrence alarms, diary alarms,
// snooze, sounding every third tick, the pop-up flag, jumps of the clock,
// the next alarm and the stored form of the table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/settings/national_formats.h"
#include "organiser/clock/alarm_scheduler.h"
#include "organiser/diary/diary_store.h"

namespace organiser {
namespace {

// 26 December 2026 is a Saturday (day index 0).
platform::DateTime at(int day, int hour, int minute, int second = 0, int month = 12, int year = 2026)
{
    // Month and year default to December 2026, so a test names just the day and the time.
    platform::DateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

AlarmEntry alarm(int day, int hour, int minute, const char* comment, bool each = false, int tune = 0, int popUp = 1,
                 int graphic = 0)
{
    AlarmEntry e;
    // Switched on from the start. The special values kEveryDay and kEveryHour pass through the
    // same narrowing to one byte as plain numbers.
    e.on = 1;
    e.day = static_cast<std::uint8_t>(day);
    e.hour = static_cast<std::uint8_t>(hour);
    e.minute = static_cast<std::uint8_t>(minute);
    e.tune = static_cast<std::uint8_t>(tune);
    e.popUp = static_cast<std::uint8_t>(popUp);
    // Graphic and repeat share one byte: graphic 3 without repeat is 6, and graphic 32 with repeat
    // is 65.
    e.setFlags(graphic, each);
    e.setComment(comment);
    return e;
}

// A diary line "HH:MM" with an alarm lead, tune and description.
DiaryLine diaryLine(const char* start, const char* lead, char tune, const char* text, char completion = ' ')
{
    DiaryLine l;
    // Exactly 5 and 2 characters are copied, without an end mark, so the arguments must be at
    // least that long. A lead of two blanks stands for no alarm.
    std::memcpy(l.text + line_pos::kStartHour, start, 5);
    std::memcpy(l.text + line_pos::kAlarmLead, lead, 2);
    l.text[line_pos::kTune] = tune;
    l.setDescription(text);
    l.text[line_pos::kCompletion] = completion;
    return l;
}

// Replaces the hooks with recorders, so the tests can look at what the scheduler did without a
// window or sound. The scheduler is driven by hand with made-up times, one tick at a time; no test
// reads the real clock.
class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AlarmHooks h;
        // The message is taken at the moment of ringing, since a later alarm in the same minute
        // changes it.
        h.present = [this] { presented.push_back(s.alarmMessage()); };
        h.playTune = [this](int tune) {
            played.push_back(tune);
            return interruptNext;
        };
        h.saveAlarms = [this] { ++saves; };
        h.reportMissed = [this](const std::vector<std::string>& lines) { missed.push_back(lines); };
        s.setHooks(h);
        s.setFormats(&formats);
    }
    // One tick at `t`: sounding, then stepping (as the clock runs them).
    void tick(const platform::DateTime& t)
    {
        s.sound();
        s.stepMinutes(t);
    }
    void diary(std::vector<DiaryLine> lines, int day = 26)
    {
        // The lines go in from the first place on, and loadedCount tells how many of them are
        // real.
        DiaryPage page;
        for (std::size_t i = 0; i < lines.size(); ++i)
            page.lines[i] = lines[i];
        page.loadedCount = static_cast<int>(lines.size());
        buildDiaryAlarms(s.diaryAlarms(), page, formats);
        // The list has to be dated: a jump over midnight still reports the alarms of this day.
        s.diaryAlarmsBuilt(at(day, 0, 0));
    }

    // The scheduler keeps a pointer to this, so it is declared first and outlives it.
    foundation::NationalFormats formats;
    AlarmScheduler s;
    std::vector<std::string> presented;
    std::vector<int> played;
    std::vector<std::vector<std::string>> missed;
    bool interruptNext = false;
    int saves = 0;
};

TEST_F(SchedulerTest, TheStartMinuteDoesNotRingTheNextDoes)
{
    s.table().slots[0] = alarm(kEveryDay, 10, 0, "start");
    s.table().slots[1] = alarm(kEveryDay, 10, 1, "next");
    // Started in the middle of 10:00, which counts as checked: the alarm of that minute stays
    // silent at 10:00:45 although it is due.
    s.start(at(26, 10, 0, 30));
    tick(at(26, 10, 0, 45));
    EXPECT_TRUE(presented.empty());
    tick(at(26, 10, 1, 0));
    EXPECT_EQ(presented, std::vector<std::string>{"10:01  next"});
}

TEST_F(SchedulerTest, SlotOrderThenDiaryListOrder)
{
    s.table().slots[4] = alarm(kEveryDay, 9, 0, "slot five", true);
    s.table().slots[1] = alarm(kEveryDay, 9, 0, "slot two", true);
    // All three are due at 09:00 once the lead is taken off (09:10 - 10, 09:00 - 0, 09:05 - 5).
    // They ring in the order of the page, and each message shows the time of its line, not that of
    // the ringing.
    diary({diaryLine("09:10", "10", ' ', "diary one"), diaryLine("09:00", "00", '3', "diary two"),
           diaryLine("09:05", "05", ' ', "diary three")});
    s.start(at(26, 8, 59));
    tick(at(26, 9, 0));
    const std::vector<std::string> expected{"09:00  slot two", "09:00  slot five", "09:10  diary one",
                                            "09:00  diary two", "09:05  diary three"};
    EXPECT_EQ(presented, expected);
    // The third diary alarm rings last with a blank tune and leaves the 3 of the second in place.
    EXPECT_EQ(s.currentTune(), 3);
    // Each diary entry rings once per build.
    s.start(at(26, 8, 59));
    presented.clear();
    tick(at(26, 9, 0));
    EXPECT_EQ(presented, (std::vector<std::string>{"09:00  slot two", "09:00  slot five"}));
}

TEST_F(SchedulerTest, EveryHourAlarmsAndFirstOccurrence)
{
    // Both are due at half past each hour; the last argument decides whether the slot stays on
    // after its first ring.
    s.table().slots[0] = alarm(kEveryDay, kEveryHour, 30, "each", true);
    s.table().slots[1] = alarm(kEveryDay, kEveryHour, 30, "once", false);
    s.start(at(26, 9, 29));
    tick(at(26, 9, 30));
    EXPECT_EQ(presented, (std::vector<std::string>{"09:30  each", "09:30  once"}));
    EXPECT_TRUE(s.table().slots[0].isOn());
    EXPECT_FALSE(s.table().slots[1].isOn());
    // The one save comes from switching slot 1 off. Ringing a repeating alarm changes nothing to
    // be stored.
    EXPECT_EQ(saves, 1);
    // Every minute is ticked, since a leap to 10:30 would be a jump and list the alarms as missed.
    for (int m = 31; m <= 59; ++m)
        tick(at(26, 9, m));
    for (int m = 0; m <= 30; ++m)
        tick(at(26, 10, m));
    EXPECT_EQ(presented.back(), "10:30  each");
    // Two at 09:30 and one at 10:30, as slot 1 is off by then.
    EXPECT_EQ(presented.size(), 3u);
    EXPECT_EQ(saves, 1);
}

TEST_F(SchedulerTest, DayIndexAndEveryDay)
{
    struct Case {
        const char* name;
        // The week starts with Saturday, so Friday is 6.
        int alarmDay;
        int date;  // of December 2026; the 26th is a Saturday
        bool rings;
    };
    const Case cases[] = {
        {"every day on a Saturday", kEveryDay, 26, true},
        {"every day on a Wednesday", kEveryDay, 30, true},
        {"Saturday on a Saturday", 0, 26, true},
        {"Saturday on a Sunday", 0, 27, false},
        {"Friday on a Friday", 6, 25, true},
        {"Friday on a Saturday", 6, 26, false},
    };
    for (const Case& c : cases) {
        // A new scheduler for each case, so that the minute checked in one case cannot silence the
        // next.
        AlarmScheduler fresh;
        std::vector<std::string> rung;
        AlarmHooks h;
        h.present = [&] { rung.push_back(fresh.alarmMessage()); };
        fresh.setHooks(h);
        fresh.table().slots[0] = alarm(c.alarmDay, 7, 0, "x", true);
        fresh.start(at(c.date, 6, 59));
        fresh.stepMinutes(at(c.date, 7, 0));
        EXPECT_EQ(rung.size(), c.rings ? 1u : 0u) << c.name;
    }
}

TEST_F(SchedulerTest, DiaryAlarmTimes)
{
    diary({diaryLine("09:05", "10", ' ', "dentist   "), diaryLine("00:05", "10", ' ', "too early"),
           diaryLine("10:00", "00", ' ', "done", 'C'), diaryLine("11:00", "  ", ' ', "no alarm")});
    // The completed line and the one with a blank lead give no entry. The one that would be due
    // before midnight does: it is counted, with hour -1.
    ASSERT_EQ(s.diaryAlarms().count, 2);
    EXPECT_EQ(s.diaryAlarms().entries[0].hour, 8);
    // 09:05 less 10 minutes is 08:55. The blanks at the end of the description are cut off.
    EXPECT_EQ(s.diaryAlarms().entries[0].minute, 55);
    EXPECT_STREQ(s.diaryAlarms().entries[0].description, "dentist");
    EXPECT_EQ(s.diaryAlarms().entries[1].hour, -1);
    // Round midnight: the entry of hour -1 never rings.
    s.start(at(26, 23, 50));
    for (int m = 51; m <= 59; ++m)
        tick(at(26, 23, m));
    for (int m = 0; m <= 10; ++m)
        tick(at(27, 0, m));
    EXPECT_TRUE(presented.empty());
    s.start(at(26, 8, 50));
    for (int m = 51; m <= 59; ++m)
        tick(at(26, 8, m));
    for (int m = 0; m <= 5; ++m)
        tick(at(26, 9, m));
    EXPECT_EQ(presented, std::vector<std::string>{"09:05  dentist"});
}

TEST_F(SchedulerTest, TwelveHourDiaryTimes)
{
    // '0' selects twelve-hour times, where 12:30 without a mark is half past midnight: less 30
    // minutes that is hour 0.
    formats.timeFormat = '0';
    diary({diaryLine("12:30", "30", ' ', "lunch"), diaryLine("02:15", "05", ' ', "nap")});
    ASSERT_EQ(s.diaryAlarms().count, 2);
    EXPECT_EQ(s.diaryAlarms().entries[0].hour, 0);  // 12:30am, no after-noon mark
    DiaryLine pm = diaryLine("02:15", "05", ' ', "nap");
    pm.text[line_pos::kStartMeridian] = 'p';
    diary({pm});
    // With the mark 02:15 is read as 14:15, and 5 minutes earlier is 14:10.
    EXPECT_EQ(s.diaryAlarms().entries[0].hour, 14);
    EXPECT_EQ(s.diaryAlarms().entries[0].minute, 10);
}

TEST_F(SchedulerTest, SnoozeAtTenFiftySevenRingsAtElevenOhTwo)
{
    // Tune 4 and graphic 3 are there to be recognised again in the snooze; flags 6 is graphic 3
    // without repeat.
    s.table().slots[0] = alarm(kEveryDay, 10, 57, "coffee", false, 4, 1, 3);
    s.start(at(26, 10, 56));
    tick(at(26, 10, 57));
    ASSERT_EQ(presented.size(), 1u);
    // The snooze takes the tune, graphic and comment of the ringing alarm.
    EXPECT_EQ(s.table().snooze().tune, 4);
    EXPECT_EQ(s.table().snooze().flags, 6);
    EXPECT_EQ(s.table().snooze().commentText(), "coffee");
    // Five minutes after minute 57 is 62, which has to carry over to minute 2 of the next hour.
    // Snoozing also stops the sounding at once.
    s.snooze(57);
    EXPECT_EQ(s.soundCounter(), 0);
    for (int m = 58; m <= 59; ++m)
        tick(at(26, 10, m));
    for (int m = 0; m <= 1; ++m)
        tick(at(26, 11, m));
    EXPECT_EQ(presented.size(), 1u);
    tick(at(26, 11, 2));
    ASSERT_EQ(presented.size(), 2u);
    // The first 7 characters are the time and two blanks; after them come the character of the
    // graphic and the comment.
    EXPECT_EQ(presented[1].substr(0, 7), "11:02  ");
    EXPECT_EQ(presented[1].substr(7), std::string("\xDF coffee"));  // Activity 3
    EXPECT_FALSE(s.snoozeOn());                                     // rings once
    // The one save belongs to slot 0, switched off at 10:57.
    EXPECT_EQ(saves, 1);                                            // the snooze is never stored
}

TEST_F(SchedulerTest, SoundingEveryThirdTickUpToTheCount)
{
    struct Case {
        int soundCount;
        // Tick 0 is the alarm's own. A count of 30 lasts for 30 ticks with a tune on the first and
        // every third after it, so 28 is the last; a count of 3 has room for one tune.
        std::vector<int> soundingTicks;  // ticks after the alarm that play
    };
    const Case cases[] = {
        {0, {}},
        {3, {1}},
        {30, {1, 4, 7, 10, 13, 16, 19, 22, 25, 28}},
    };
    for (const Case& c : cases) {
        // Called again by hand, which only sets the hooks and formats anew. The recorders are
        // cleared separately, and writing slot 0 again turns it back on after its ring in the case
        // before.
        SetUp();
        played.clear();
        s.setSoundCount(c.soundCount);
        s.table().slots[0] = alarm(kEveryDay, 10, 0, "x", false, 7);
        s.start(at(26, 9, 59, 58));
        tick(at(26, 10, 0, 0));
        std::vector<int> ticks;
        // Runs past the largest count, so a sounding that did not stop would show up.
        for (int k = 1; k <= 40; ++k) {
            // Comparing the number of tunes before and after shows whether this very tick played.
            const std::size_t before = played.size();
            tick(at(26, 10, 0, k));
            if (played.size() > before)
                ticks.push_back(k);
        }
        EXPECT_EQ(ticks, c.soundingTicks) << "sound count " << c.soundCount;
        EXPECT_EQ(presented.size(), 1u);
        for (int tune : played)
            EXPECT_EQ(tune, 7);
        // After the last tick the scheduler is back at rest, with no tune left over.
        EXPECT_EQ(s.soundCounter(), 0);
        EXPECT_EQ(s.currentTune(), 0);
        presented.clear();
    }
}

TEST_F(SchedulerTest, AnInterruptedTuneEndsTheSounding)
{
    s.table().slots[0] = alarm(kEveryDay, 10, 0, "x");
    s.start(at(26, 9, 59));
    tick(at(26, 10, 0, 0));
    // The hook returns true for the first tune only. The ticks that follow would let it finish,
    // yet none is started.
    interruptNext = true;
    tick(at(26, 10, 0, 1));
    interruptNext = false;
    for (int k = 2; k < 12; ++k)
        tick(at(26, 10, 0, k));
    EXPECT_EQ(played.size(), 1u);
    EXPECT_EQ(s.soundCounter(), 0);
}

TEST_F(SchedulerTest, WithoutPopUpTheAlarmOnlySounds)
{
    s.setSoundCount(6);
    // The last argument turns the pop-up off, so present must not be called.
    s.table().slots[0] = alarm(kEveryDay, 10, 0, "quiet", false, 2, 0);
    s.start(at(26, 9, 59));
    for (int k = 0; k < 10; ++k)
        tick(at(26, 10, 0, k));
    EXPECT_TRUE(presented.empty());
    // With a count of 6 the tune plays in ticks 1 and 4 after the alarm.
    EXPECT_EQ(played, (std::vector<int>{2, 2}));
}

TEST_F(SchedulerTest, AForwardJumpListsTheMissedAlarmsOnce)
{
    // Passed four times during the gap, at 08:15, 09:15, 10:15 and 11:15, but listed only for the
    // first.
    s.table().slots[0] = alarm(kEveryDay, kEveryHour, 15, "stretch", true);
    s.table().slots[1] = alarm(kEveryDay, 9, 0, "standup", false);
    s.table().slots[2] = alarm(kEveryDay, 14, 0, "later", true);
    s.table().slots[3] = alarm(kEveryDay, 11, 40, "now", true);
    // Due at 09:45, inside the gap, and listed with the 10:00 of its line.
    diary({diaryLine("10:00", "15", ' ', "review")});
    s.start(at(26, 8, 0));
    // Asleep from 08:00 to 11:40.
    tick(at(26, 11, 40, 3));
    ASSERT_EQ(missed.size(), 1u);
    const std::vector<std::string> expected{"08:15  stretch", "09:00  standup", "10:00  review"};
    EXPECT_EQ(missed[0], expected);
    // A missed alarm counts as its first occurrence: this one goes off and the table is saved, as
    // if it had rung.
    EXPECT_FALSE(s.table().slots[1].isOn());
    EXPECT_TRUE(s.table().slots[0].isOn());
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(s.diaryAlarms().entries[0].rung());
    // Nothing old rang; the current minute did.
    EXPECT_EQ(presented, std::vector<std::string>{"11:40  now"});
    // A short gap (a tune held the tick) is still stepped and rung.
    s.table().slots[4] = alarm(kEveryDay, 11, 43, "short gap", true);
    // From 11:40 to 11:45 is not taken for a jump. Each minute between is stepped, so the message
    // says 11:43 although the tick came later.
    tick(at(26, 11, 45));
    EXPECT_EQ(presented.back(), "11:43  short gap");
    EXPECT_EQ(missed.size(), 1u);
}

TEST_F(SchedulerTest, AJumpOverMidnightListsTheDaysDiaryAlarms)
{
    diary({diaryLine("23:30", "00", ' ', "late call")}, 26);
    s.start(at(26, 22, 0));
    // The list belongs to the 26th while the tick is on the 27th. The alarm must be found before a
    // new day's list takes its place.
    tick(at(27, 7, 0));
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_EQ(missed[0], std::vector<std::string>{"23:30  late call"});
}

TEST_F(SchedulerTest, ABackwardJumpRingsNothingTwice)
{
    // Repeating, so that it stays on: a silent second 10:00 then comes from the minutes already
    // checked and not from a slot switched off.
    s.table().slots[0] = alarm(kEveryDay, 10, 0, "ten", true);
    s.start(at(26, 9, 59));
    tick(at(26, 10, 0));
    tick(at(26, 10, 1));
    ASSERT_EQ(presented.size(), 1u);
    // Back to 09:58 the same day: 10:00 has rung already.
    tick(at(26, 9, 58));
    tick(at(26, 9, 59));
    tick(at(26, 10, 0));
    tick(at(26, 10, 1));
    // 09:58 to 10:01 ran a second time without a ring.
    EXPECT_EQ(presented.size(), 1u);
    // Back to the day before: its 10:00 is a new occurrence.
    tick(at(25, 9, 59));
    tick(at(25, 10, 0));
    EXPECT_EQ(presented.size(), 2u);
    // Going back never lists alarms as missed, neither within a day nor across one.
    EXPECT_TRUE(missed.empty());
}

TEST_F(SchedulerTest, NextAlarmOfToday)
{
    s.table().slots[0] = alarm(kEveryDay, 14, 0, "a");
    // Day 1 is Sunday, so this slot must not turn up on Saturday the 26th, although 11:00 would be
    // the earliest after 10:45.
    s.table().slots[1] = alarm(1, 11, 0, "Sundays only");
    s.table().slots[2] = alarm(kEveryDay, kEveryHour, 45, "hourly");
    // Due at 12:00, ten minutes before its line.
    diary({diaryLine("12:10", "10", ' ', "diary")});
    struct Case {
        int hour, minute;
        std::optional<ClockTime> expected;
    };
    // The next alarm is strictly later than the minute asked for: at 10:45 the hourly one gives
    // 11:45, and at 12:00 the diary alarm of that minute no longer counts.
    const Case cases[] = {
        {10, 0, ClockTime{10, 45}}, {10, 45, ClockTime{11, 45}}, {11, 50, ClockTime{12, 0}},
        {12, 0, ClockTime{12, 45}}, {23, 45, std::nullopt},  // the hourly one is tomorrow
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.nextAlarm(at(26, c.hour, c.minute)), c.expected) << c.hour << ":" << c.minute;
    // An entry that has rung is marked in its hour. It drops out of the search, and the hourly
    // alarm is next.
    s.diaryAlarms().entries[0].hour = static_cast<std::int8_t>(DiaryAlarm::kRung);
    EXPECT_EQ(s.nextAlarm(at(26, 11, 50)), (ClockTime{12, 45}));
}

TEST(AlarmsValue, StoredFormRoundTripsAndAShortValueKeepsTheRestOff)
{
    AlarmTable t;
    t.clearUserAlarms();
    t.slots[0] = alarm(3, 8, 15, "first", true, 5, 0, 32);
    // The comment is 29 characters, the longest that comes back whole.
    t.slots[9] = alarm(kEveryDay, kEveryHour, 59, "a comment of twenty-nine ch.!");
    const std::vector<std::uint8_t> bytes = formatAlarms(t);
    // Ten slots of 38 bytes each. The snooze is not among them.
    ASSERT_EQ(bytes.size(), 380u);
    // A slot begins with the tune; the flags are byte 5 (32 * 2 + 1 = 65), the pop-up is byte 6,
    // and the comment fills bytes 7 to 37.
    EXPECT_EQ(bytes[0], 5);
    EXPECT_EQ(bytes[5], 65);  // graphic 32, each occurrence
    EXPECT_EQ(bytes[6], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[7])), "first");

    AlarmTable back;
    // Switched on beforehand, to show that parsing overwrites slots and does not add to them.
    back.slots[4] = alarm(kEveryDay, 1, 1, "old");
    parseAlarms(back, bytes);
    EXPECT_EQ(std::memcmp(back.slots.data(), t.slots.data(), 380), 0);

    // 50 bytes: slot 0 whole, slot 1 partly; every other slot off.
    std::vector<std::uint8_t> shortValue(bytes.begin(), bytes.begin() + 50);
    // Byte 1 of a slot is its on switch. Slot 1 was off in the table, so it can only come out on
    // if the 12 bytes present of it are used.
    shortValue[38 + 1] = 1;
    AlarmTable partial;
    partial.slots[4] = alarm(kEveryDay, 1, 1, "old");
    parseAlarms(partial, shortValue);
    EXPECT_TRUE(partial.slots[0].isOn());
    EXPECT_TRUE(partial.slots[1].isOn());
    EXPECT_FALSE(partial.slots[4].isOn());

    // A comment without its end is cut.
    std::vector<std::uint8_t> damaged = bytes;
    // Fills all 31 bytes of the comment of slot 0, leaving no zero to end it. The result is cut to
    // 29 characters and does not run on into slot 1.
    std::memset(&damaged[7], 'x', 31);
    parseAlarms(partial, damaged);
    EXPECT_EQ(partial.slots[0].commentText(), std::string(29, 'x'));
}

}  // namespace
}  // namespace organiser
