// The clock in the running main program, through the test driver: the
// hands at their table positions, the exclusive-or second hand leaving the
// face as a full redraw draws it, the digital face, the options panel and
// its actions, an alarm set in the set-up panel ringing with its panel,
// tune, snooze and cancel, a diary alarm written before the start, the
// alarm panel's text, the text-mode pop-up on a pseudo-terminal, the
// desktop notification and the missed-alarm message.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "foundation/settings/program_settings.h"
#include "foundation/settings/settings.h"
#include "organiser/clock/alarm_presentation.h"
#include "organiser/clock/alarm_setup_panel.h"
#include "organiser/clock/clock_face.h"
#include "organiser/clock/clock_window.h"
#include "organiser/diary/diary_record.h"
#include "organiser/startup/main_diary.h"
#include "organiser/startup/main_state.h"
#include "organiser/startup/startup.h"
#include "organiser/startup/startup_hooks.h"
#include "platform/dialog/controls.h"
#include "platform/os/notify.h"
#include "platform/os/text_popup.h"
#include "platform/testing/dialog_script.h"
#include "platform/testing/session.h"
#include "platform/win/frame.h"
#include "platform/win/window.h"

namespace organiser {
namespace {

using platform::testing::DialogAnswer;
using platform::testing::DialogScript;
using platform::testing::Session;

// Default colours: hour hand 2, minute hand 1, window background 10.
constexpr int kHourColour = 2;
constexpr int kMinuteColour = 1;
constexpr int kBackground = 10;

// Each test runs the whole program against a session with a settable time: SetUp plugs the clock
// into fresh hooks, start() brings the program up at a chosen moment, and TearDown shuts it down
// again. The hooks, the alarm state and the notification sink live outside the fixture, so
// whatever a test changes there has to be put back between tests.
class ClockWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Hooks are cleared before the clock plugs in: the other order would wipe what plugInClock
        // set. Clearing also drops lambdas an earlier test installed, which capture that test's
        // locals by reference.
        mainHooks() = MainHooks{};
        plugInClock(mainHooks());
        resetClock();
        // The sink holds this, so TearDown must remove it before the fixture is destroyed.
        platform::setNotificationSink([this](const platform::Notification& n) { notes.push_back(n); });
    }
    void TearDown() override
    {
        // The program goes down first, while the sink and the overrides it may use are still in
        // place.
        shutDown();
        platform::setNotificationSink(nullptr);
        platform::setForegroundOverride(std::nullopt);
        setAlarmPopupTerminal("");
    }
    // The time is set before initialise, so that start-up already sees it, and the pump lets the
    // queued painting happen before a test reads pels. A failed assertion here leaves only
    // start(), not the calling test.
    void start(const platform::DateTime& t)
    {
        session.setDateTime(t);
        ASSERT_TRUE(initialise(false));
        session.pump();
    }
    platform::Hwnd client() const { return mainState().clockClient; }
    // Taken from the client's present size at each call. The rectangle is used unchecked, so the
    // clock window must exist, that is, start() must have run.
    ClockGeometry geometry() const
    {
        const auto r = platform::windowRect(client());
        return ClockGeometry::of(r->width(), r->height());
    }
    std::optional<int> colourAt(Point p) { return session.colour(client(), p.x, p.y); }
    // Row by row from the top left, so two results can be compared element by element. A pel
    // without a colour becomes -99, which differs from the -1 and -2 that these tests use as real
    // colours.
    std::vector<int> allPels(platform::Hwnd w)
    {
        const auto r = platform::windowRect(w);
        std::vector<int> v;
        for (int y = 0; y < r->height(); ++y)
            for (int x = 0; x < r->width(); ++x)
                v.push_back(session.colour(w, x, y).value_or(-99));
        return v;
    }
    // Invalidating the whole client makes the paint code draw the face from scratch; the result is
    // the reference for a face updated step by step.
    std::vector<int> afterFullRedraw()
    {
        platform::invalidateRect(client());
        session.pump();
        return allPels(client());
    }

    // Filled by the sink from SetUp, in the order in which the notifications are raised.
    std::vector<platform::Notification> notes;
    Session session;
};

TEST_F(ClockWindowTest, HandsPointAtTheirTablePositions)
{
    struct Case {
        int hour, minute;
        int minutePos, hourPos;
    };
    // The dial has 60 positions, five to the hour, and the hour hand moves on one every twelve
    // minutes: 3:59 gives 3 * 5 + 59 / 12 = 19, and 15:30 gives (15 - 12) * 5 + 30 / 12 = 17.
    const Case cases[] = {{3, 0, 0, 15}, {3, 59, 59, 19}, {15, 30, 30, 17}};
    for (const Case& c : cases) {
        EXPECT_EQ(minuteHandPosition(c.minute), c.minutePos);
        EXPECT_EQ(hourHandPosition(c.hour, c.minute), c.hourPos);
    }
    // Second 30 puts the second hand at 6 o'clock, away from the sampled tips, where its
    // exclusive-or would change the colour read.
    start({2026, 12, 24, 3, 0, 30});
    const ClockGeometry g = geometry();
    const PointTables& t = pointTables();
    EXPECT_EQ(colourAt(g.map(t.r45[0])), kMinuteColour);
    EXPECT_EQ(colourAt(g.map(t.r28[15])), kHourColour);
    // The second case needs a program started anew, so the first is shut down, the clock's state
    // reset and the remaining messages drained before start() runs again.
    shutDown();
    resetClock();
    session.pump();
    start({2026, 12, 24, 3, 59, 30});
    EXPECT_EQ(colourAt(g.map(t.r45[59])), kMinuteColour);
    EXPECT_EQ(colourAt(g.map(t.r28[19])), kHourColour);
    // At 3:59 the hour hand has left 3 o'clock for position 19, so its old tip position must show
    // plain background.
    EXPECT_EQ(colourAt(g.map(t.r28[15])), kBackground);
}

TEST_F(ClockWindowTest, OutlineHandsFromTheClockHeading)
{
    struct Case {
        const char* heading;
        int insideColour;
    };
    // The two headings differ only in their first character, which here decides between filled and
    // outline hands.
    const Case cases[] = {{"2739485858", kMinuteColour}, {"r739485858", kBackground}};
    for (const Case& c : cases) {
        // Written before start(), because the program has to find the heading while it
        // initialises.
        ASSERT_TRUE(foundation::writeProfileText(foundation::keys::ClockHed, c.heading));
        start({2026, 12, 24, 3, 0, 30});
        const ClockGeometry g = geometry();
        // On the minute hand's axis, half way up: inside a filled hand,
        // between the two lines of an outline one.
        EXPECT_EQ(colourAt(g.map(0, 12)), c.insideColour) << c.heading;
        // The tip belongs to the outline as well as to the filled shape, so it has the hand's
        // colour in both cases. This shows that the hand is drawn at all when its inside is
        // background.
        EXPECT_EQ(colourAt(g.map(pointTables().r45[0])), kMinuteColour) << c.heading;
        shutDown();
        resetClock();
        session.pump();
    }
}

TEST_F(ClockWindowTest, TheNextAlarmsMarkerOnlyWhileOneIsLeftToday)
{
    constexpr int kMarker = -2;  // ColourSlot 43
    constexpr int kDial = 6;     // ColourSlot 7
    // At 10:00:30 the hands stand at positions 50, 0 and 30, clear of the 11 o'clock mark that is
    // sampled.
    start({2026, 12, 24, 10, 0, 30});
    const ClockGeometry g = geometry();
    const Point at11 = g.map(pointTables().r45[markerPosition({11, 0})]);
    EXPECT_EQ(colourAt(at11), kDial);
    AlarmEntry a;
    a.on = 1;
    a.day = kEveryDay;
    a.hour = 11;
    a.minute = 0;
    // The entry goes straight into the table, past the set-up panel, so the test itself has to ask
    // for the repaint that shows the marker.
    mainAlarms().table().slots[3] = a;
    repaintClock();
    session.pump();
    EXPECT_EQ(colourAt(at11), kMarker);
    // Rung (first occurrence only), it leaves no marker behind.
    session.setDateTime({2026, 12, 24, 10, 59, 59});
    // One second from 10:59:59 reaches 11:00:00, the alarm's minute, and opens the panel that the
    // next step cancels.
    session.advance(1000);
    session.command(platform::frameClient(alarmPanel()), alarm_panel::kCancel, platform::CommandSource::PushButton);
    session.pump();
    EXPECT_EQ(colourAt(at11), kDial);
}

TEST_F(ClockWindowTest, AnEllipticalDialFollowsTheClient)
{
    // Needs no running program: the geometry follows from the size alone, with a unit of one
    // hundredth of the width across and of the height upwards. Table y grows upwards, which is why
    // 12 o'clock lands at 95 and not at 5.
    const ClockGeometry g = ClockGeometry::of(200, 100);
    EXPECT_EQ(g.map(pointTables().r45[15]), (Point{190, 50}));  // 3 o'clock: 45 units of 2 pels
    EXPECT_EQ(g.map(pointTables().r45[0]), (Point{100, 95}));   // 12 o'clock: 45 units of 1 pel
}

TEST_F(ClockWindowTest, TheSecondHandByExclusiveOrLeavesTheFaceAsARedrawDrawsIt)
{
    start({2026, 12, 24, 10, 20, 5});
    // Copies are taken before and after one tick. The tick changes the face by exclusive-or only,
    // so a trace of the old hand would make the second copy differ from the full redraw that
    // follows.
    const std::vector<int> at5 = allPels(client());
    session.advance(1000);
    // Makes sure that exactly one tick went by, or the comparison would prove nothing.
    ASSERT_EQ(session.now().second, 6);
    const std::vector<int> at6 = allPels(client());
    EXPECT_NE(at5, at6);  // the hand moved
    EXPECT_EQ(at6, afterFullRedraw());
    // Over a whole minute the minute and hour hands move too.
    session.setDateTime({2026, 12, 24, 10, 20, 58});
    // From 10:20:58 two seconds lead to 10:21:00, so the minute changes within the step and the
    // longer hands are covered too.
    session.advance(2000);
    ASSERT_EQ(session.now().minute, 21);
    const std::vector<int> at21 = allPels(client());
    EXPECT_EQ(at21, afterFullRedraw());
}

TEST_F(ClockWindowTest, OptionsPanelByEnterAndItsActions)
{
    start({2026, 12, 24, 10, 20, 5});
    DialogScript dialogs;
    // Answers are queued before the action that opens the dialog, because the call that opens it
    // comes back only after the dialog has ended. The lambda therefore runs inside session.key
    // below.
    dialogs.answerDialog(options::kDialog, DialogAnswer::run([](platform::Hwnd dlg) {
                             // No alarm is snoozing yet, so the cancel-snooze button may be
                             // missing or disabled; either passes.
                             auto snooze = platform::testing::controlState(dlg, options::kCancelSnooze);
                             EXPECT_FALSE(snooze && snooze->enabled);
                             platform::testing::pressButton(dlg, options::kClockFormat);
                         }));
    session.key(platform::VirtualKey::Enter, {}, client());
    EXPECT_EQ(mainState().clockFormat, 1);
    // The digital face: the hour digits in the hour hand's colour inside
    // the time rectangle, and no analogue hour tip.
    const ClockGeometry g = geometry();
    bool hourDigits = false;
    // Digit shapes depend on the font, so the whole time rectangle is searched and one pel in the
    // hour colour is enough.
    for (int x = g.timeLow.x; x <= g.timeHigh.x; ++x)
        for (int y = g.timeLow.y; y <= g.timeHigh.y; ++y)
            hourDigits = hourDigits || session.colour(client(), x, y) == kHourColour;
    EXPECT_TRUE(hourDigits);

    // Exit only closes; an unbuilt window's button beeps.
    dialogs.answerDialog(options::kDialog, DialogAnswer::press(options::kExit));
    session.doubleClick(client(), 20, 20);
    dialogs.answerDialog(options::kDialog, DialogAnswer::press(options::kToDoList));
    // Cleared so that the count of one below covers this button press alone.
    session.clearSounds();
    session.doubleClick(client(), 20, 20);
    EXPECT_EQ(session.alarms(platform::AlarmKind::Warning), 1);
    char opened = 0;
    // Replaced after start(), so this lambda is the one called; the Diary button must hand it the
    // letter 'D'.
    mainHooks().openCalendar = [&](char letter) { opened = letter; };
    dialogs.answerDialog(options::kDialog, DialogAnswer::press(options::kDiary));
    session.doubleClick(client(), 20, 20);
    EXPECT_EQ(opened, 'D');
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_TRUE(platform::isWindow(mainState().clockFrame));
}

TEST_F(ClockWindowTest, AnAlarmSetForTheNextMinuteRingsSnoozesAndCancels)
{
    start({2026, 12, 24, 10, 20, 5});
    DialogScript dialogs;
    // The panel opens on alarm 1 with the current minute and weekday filled in, and 24 December
    // 2026 is a Thursday. One line down on the minute bar makes 20 into 21, the next minute.
    dialogs.answerDialog(setup::kDialog, DialogAnswer::run([](platform::Hwnd dlg) {
                             EXPECT_EQ(platform::testing::controlState(dlg, setup::kMinuteText)->text, "20");
                             EXPECT_EQ(platform::testing::controlState(dlg, setup::kAlarmText)->text, " 1");
                             EXPECT_EQ(platform::testing::controlState(dlg, setup::kDayText)->text, "Thursday");
                             platform::testing::scroll(dlg, setup::kMinuteBar, platform::ScrollCommand::LineDown);
                             platform::testing::typeInto(dlg, setup::kComment, "Call Anna");
                             platform::testing::pressButton(dlg, setup::kEnter);
                         }));
    optionsAction(client(), options::kSetAlarm);
    EXPECT_TRUE(mainAlarms().table().slots[0].isOn());
    EXPECT_EQ(mainAlarms().table().slots[0].minute, 21);

    session.clearSounds();
    // The time is set to one second before the alarm and then advanced, so that the minute is
    // reached by an ordinary tick. Setting it beyond the alarm would make it a missed one instead.
    session.setDateTime({2026, 12, 24, 10, 20, 59});
    session.advance(1000);
    const platform::Hwnd panel = alarmPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(alarmPanelText(), "10:21  Call Anna");
    EXPECT_EQ(session.findWindow(alarm_panel::kClass), platform::frameClient(panel));
    const platform::Size screen = platform::desktopSize();
    // Centred on the desktop: 168 and 139 are half of the panel's 336 by 278.
    EXPECT_EQ(session.position(panel), (platform::WindowPos{screen.cx / 2 - 168, screen.cy / 2 - 139, 336, 278}));
    EXPECT_EQ(platform::switchEntryTitle(panel), "Kestrel: Alarm Panel");
    // Tab walks the buttons from Cancel; Enter presses the one reached.
    session.key(platform::VirtualKey::Tab);
    EXPECT_EQ(platform::windowId(platform::focusWindow()), alarm_panel::kSnooze);
    session.key(platform::VirtualKey::Backtab);
    EXPECT_EQ(platform::windowId(platform::focusWindow()), alarm_panel::kCancel);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], (platform::Notification{"Kestrel alarm", "10:21  Call Anna"}));
    // The built-in tune 0 (five notes) every third second, ten times.
    session.advance(40000);
    EXPECT_EQ(session.tones().size(), 50u);

    // Snooze rings again five minutes later; Cancel ends it.
    session.setDateTime({2026, 12, 24, 10, 21, 50});
    session.command(platform::frameClient(panel), alarm_panel::kSnooze, platform::CommandSource::PushButton);
    EXPECT_FALSE(alarmPanel());
    EXPECT_TRUE(mainAlarms().snoozeOn());
    // Minute 21 plus five is 26.
    EXPECT_EQ(mainAlarms().table().snooze().minute, 26);
    session.setDateTime({2026, 12, 24, 10, 25, 58});
    // First to 10:25:59, where nothing may ring yet, then past 10:26:00, so the snooze is shown to
    // be neither early nor lost.
    session.advance(1000);
    EXPECT_FALSE(alarmPanel());
    session.advance(2000);
    ASSERT_TRUE(alarmPanel());
    EXPECT_EQ(alarmPanelText(), "10:26  Call Anna");
    session.clearSounds();
    // Two seconds of the three-second rhythm hold one sounding of five notes.
    session.advance(2000);
    EXPECT_EQ(session.tones().size(), 5u);
    session.command(platform::frameClient(alarmPanel()), alarm_panel::kCancel, platform::CommandSource::PushButton);
    EXPECT_FALSE(alarmPanel());
    // Ten seconds would hold at least three more soundings, so an unchanged count shows that
    // Cancel silenced the alarm.
    session.advance(10000);
    EXPECT_EQ(session.tones().size(), 5u);
}

TEST_F(ClockWindowTest, ADiaryEntryWrittenBeforeTheStartRingsAtItsMinute)
{
    DiaryLine line;
    // Line fields have fixed places and widths, so the digits are copied without a terminating
    // zero. A start of 09:05 with a lead of 10 minutes makes the alarm due at 08:55.
    std::memcpy(line.text + line_pos::kStartHour, "09:05", 5);
    std::memcpy(line.text + line_pos::kAlarmLead, "10", 2);
    line.setDescription("Dentist");
    DiaryRecord record;
    record.setDate(24, 12, 2026);
    record.setLine(line);
    // The temporary stream is closed at the end of this statement, so the record is on disk before
    // start() reads the diary.
    std::ofstream(session.directory() / "KESTREL.$D$", std::ios::binary).write(record.bytes, DiaryRecord::kSize);
    start({2026, 12, 24, 8, 54, 58});
    EXPECT_FALSE(alarmPanel());
    // From 08:54:58 to 08:55:01, across the due minute. The panel then names the appointment's
    // time, 09:05, not the time of ringing.
    session.advance(3000);
    ASSERT_TRUE(alarmPanel());
    EXPECT_EQ(alarmPanelText(), "09:05  Dentist");
}

TEST_F(ClockWindowTest, SavingTodaysPageRebuildsTheDiaryAlarms)
{
    start({2026, 12, 24, 14, 0, 30});
    // The edits below go to the page in memory, so it must be today's, or saving it would not
    // touch today's alarms.
    ASSERT_EQ(mainDiary().page().day, 24);
    DiaryLine& line = mainDiary().page().lines[0];
    std::memcpy(line.text + line_pos::kStartHour, "14:10", 5);
    std::memcpy(line.text + line_pos::kAlarmLead, "09", 2);
    line.setDescription("Call back");
    mainDiary().page().markModified(0);
    ASSERT_TRUE(mainDiary().saveDay());
    ASSERT_EQ(mainAlarms().diaryAlarms().count, 1);
    // 14:10 less the lead of 9 minutes is 14:01, which the 31 seconds from 14:00:30 then pass.
    EXPECT_EQ(mainAlarms().nextAlarm(session.now()), (ClockTime{14, 1}));
    session.advance(31000);
    ASSERT_TRUE(alarmPanel());
    EXPECT_EQ(alarmPanelText(), "14:10  Call back");
}

TEST_F(ClockWindowTest, ASecondAlarmReplacesThePanelsText)
{
    start({2026, 12, 24, 10, 20, 5});
    AlarmEntry a;
    a.on = 1;
    a.day = kEveryDay;
    a.hour = 10;
    a.minute = 21;
    a.setFlags(0, true);
    a.setComment("first");
    mainAlarms().table().slots[0] = a;
    // Slot 0 already holds its own copy, so the entry can be changed and used again for slot 1.
    a.minute = 22;
    a.setComment("second");
    mainAlarms().table().slots[1] = a;
    session.setDateTime({2026, 12, 24, 10, 20, 59});
    session.advance(1000);
    const platform::Hwnd first = alarmPanel();
    ASSERT_TRUE(first);
    // The first panel is left open on purpose: the second alarm must find it there and keep the
    // same window handle.
    session.setDateTime({2026, 12, 24, 10, 21, 59});
    session.advance(1000);
    EXPECT_EQ(alarmPanel(), first);
    EXPECT_EQ(alarmPanelText(), "10:22  second");
    // One panel, its text painted in the input-area colours from (5, 150).
    bool text = false;
    const platform::Hwnd c = platform::frameClient(first);
    // "10:22  second" has 13 characters of 8 pels each, and the rows searched lie around y = 150.
    // One pel in the text colour is enough.
    for (int x = 5; x < 5 + 13 * 8; ++x)
        for (int y = 146; y < 160; ++y)
            text = text || session.colour(c, x, y) == -1;
    EXPECT_TRUE(text);
}

TEST_F(ClockWindowTest, CancelInTheSetUpPanelDropsEveryChangeEnterSavesThem)
{
    start({2026, 12, 24, 10, 20, 5});
    DialogScript dialogs;
    dialogs.answerDialog(setup::kDialog, DialogAnswer::type(setup::kComment, "dropped", setup::kCancel));
    optionsAction(client(), options::kSetAlarm);
    EXPECT_FALSE(mainAlarms().table().slots[0].isOn());  // switched on at opening, dropped
    // Cancel must leave the profile untouched as well as the table in memory; no alarms were
    // stored before, so none may be found now.
    EXPECT_FALSE(foundation::readProfileData(foundation::keys::Alarms));

    dialogs.answerDialog(setup::kDialog, DialogAnswer::run([](platform::Hwnd dlg) {
                             platform::testing::scroll(dlg, setup::kHourBar, platform::ScrollCommand::PageDown);  // 15
                             platform::testing::scroll(dlg, setup::kGraphicBar, platform::ScrollCommand::LineDown);
                             platform::testing::clickButton(dlg, setup::kEachTime);
                             platform::testing::clickButton(dlg, setup::kPopUp);
                             platform::testing::selectItem(dlg, setup::kTuneList, 3);
                             platform::testing::typeInto(dlg, setup::kComment, "kept");
                             platform::testing::pressButton(dlg, setup::kEnter);
                         }));
    optionsAction(client(), options::kSetAlarm);
    const auto stored = foundation::readProfileData(foundation::keys::Alarms);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 380u);
    // Compared byte by byte because this is the stored form: after the first two bytes come day 5,
    // hour 15 (10 plus a page of 5), minute 20 and tune 3. The comment follows from byte 7, ended
    // by a zero.
    const std::uint8_t expected[] = {3, 1, 5, 15, 20, 3, 0};  // Thursday is day 5
    EXPECT_EQ(std::vector<std::uint8_t>(stored->begin(), stored->begin() + 7),
              std::vector<std::uint8_t>(std::begin(expected), std::end(expected)));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored->data() + 7)), "kept");
}

TEST_F(ClockWindowTest, SoundLimitSaveAndCancel)
{
    start({2026, 12, 24, 10, 20, 5});
    DialogScript dialogs;
    dialogs.answerDialog(soundlimit::kDialog, DialogAnswer::run([](platform::Hwnd dlg) {
                             EXPECT_EQ(platform::testing::controlState(dlg, soundlimit::kText)->text, "10");
                             // The panel counts soundings and the stored value counts seconds,
                             // three to a sounding: a page adds 5 to the 10 shown, and 15 * 3 =
                             // 45.
                             platform::testing::scroll(dlg, soundlimit::kBar, platform::ScrollCommand::PageDown);
                             platform::testing::pressButton(dlg, soundlimit::kSave);
                         }));
    optionsAction(client(), options::kSoundCount);
    EXPECT_EQ(mainAlarms().soundCount(), 45);
    dialogs.answerDialog(soundlimit::kDialog, DialogAnswer::run([](platform::Hwnd dlg) {
                             // Ten pages go far beyond the end of the bar, so a value that leaked
                             // through Cancel would show clearly against the 45 saved before.
                             for (int i = 0; i < 10; ++i)
                                 platform::testing::scroll(dlg, soundlimit::kBar, platform::ScrollCommand::PageDown);
                             platform::testing::pressButton(dlg, soundlimit::kCancel);
                         }));
    optionsAction(client(), options::kSoundCount);
    EXPECT_EQ(mainAlarms().soundCount(), 45);
    // The same scrolling, now saved: 15 + 10 * 5 would be 65, but the bar stops at 30, and 30 * 3
    // = 90.
    dialogs.answerDialog(soundlimit::kDialog, DialogAnswer::run([](platform::Hwnd dlg) {
                             for (int i = 0; i < 10; ++i)
                                 platform::testing::scroll(dlg, soundlimit::kBar, platform::ScrollCommand::PageDown);
                             platform::testing::pressButton(dlg, soundlimit::kSave);
                         }));
    optionsAction(client(), options::kSoundCount);
    EXPECT_EQ(mainAlarms().soundCount(), 90);  // at most 30 soundings
}

TEST_F(ClockWindowTest, ResetToNewTimeStopsTheSoundAndPrefillsAFreeSlot)
{
    start({2026, 12, 24, 10, 20, 5});
    AlarmEntry a;
    a.on = 1;
    a.day = kEveryDay;
    a.hour = 10;
    a.minute = 21;
    a.tune = 6;
    a.setFlags(21, true);  // Meeting
    a.setComment("Budget");
    mainAlarms().table().slots[0] = a;
    session.setDateTime({2026, 12, 24, 10, 20, 59});
    session.advance(1000);
    ASSERT_TRUE(alarmPanel());
    DialogScript dialogs;
    // Queued before the Reset command, which opens the set-up panel and returns only when it is
    // closed. The ringing alarm sits in slot 0, so the panel must offer alarm 2 with comment,
    // graphic and tune carried over.
    dialogs.answerDialog(setup::kDialog, DialogAnswer::run([](platform::Hwnd dlg) {
                             EXPECT_EQ(platform::testing::controlState(dlg, setup::kAlarmText)->text, " 2");
                             EXPECT_EQ(platform::testing::controlState(dlg, setup::kComment)->text, "Budget");
                             EXPECT_EQ(platform::testing::controlState(dlg, setup::kGraphicText)->text, "Meeting");
                             EXPECT_EQ(platform::testing::controlState(dlg, setup::kTuneList)->selection, 6);
                             // While the panel is open the counter stands one sounding beyond the
                             // limit, which keeps the tune silent; it is back at 0 once the panel
                             // has closed.
                             EXPECT_EQ(mainAlarms().soundCounter(), mainAlarms().soundCount() + 3);
                             platform::testing::pressButton(dlg, setup::kEnter);
                         }));
    session.command(platform::frameClient(alarmPanel()), alarm_panel::kReset, platform::CommandSource::PushButton);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_FALSE(alarmPanel());
    EXPECT_EQ(mainAlarms().soundCounter(), 0);
    EXPECT_EQ(mainAlarms().table().slots[1].commentText(), "Budget");
    EXPECT_EQ(mainAlarms().table().slots[1].graphic(), 21);
}

TEST_F(ClockWindowTest, TheDayChangesAtMidnightOnceTheDiaryPageLetsIt)
{
    start({2026, 12, 24, 23, 59, 58});
    int asked = 0;
    bool letGo = false;
    int changes = 0;
    // Stands for a diary page that may refuse to be left: while it returns false, the program must
    // keep the old day and ask again later.
    mainHooks().settleDiaryPage = [&] {
        ++asked;
        return letGo;
    };
    mainHooks().dayChanged = [&] {
        ++changes;
        // The program's idea of today moves only when this hook refreshes it, so mainToday() below
        // also shows whether the hook ran.
        refreshMainToday();
    };
    // Ticks go on after midnight, yet the count of one shows that a refusal is not followed by a
    // question every second.
    session.advance(3000);  // 00:00:01 on the 25th: the page says Cancel
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(mainToday().day, 24);
    letGo = true;
    session.advance(60000);  // asked again at the next whole minute
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(mainToday().day, 25);
    // The day now matches the date, so another whole minute must not report a change again.
    session.advance(60000);
    EXPECT_EQ(changes, 1);
    // Waking a day later changes the day too, without a midnight tick.
    session.setDateTime({2026, 12, 27, 9, 30, 0});
    session.advance(1000);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(mainToday().day, 27);
    // The first 14 characters end inside the day number 27, so the check covers time and weekday
    // but not the rest of the title.
    EXPECT_EQ(session.text(mainState().clockFrame).substr(0, 14), "09:30 Sunday 2");
}

TEST(AlarmPanelText, WrapsAtFortyCharacters)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    // A line is broken before its last blank, which then opens the next line: 30 a's, then a blank
    // with 20 b's. A blank at the very start is no place to break, as that would leave an empty
    // line, so in the last case it is followed by 39 b's to make 40, and 45 - 39 = 6 remain.
    const Case cases[] = {
        {"100 without blanks",
         std::string(100, 'x'),
         {std::string(40, 'x'), std::string(40, 'x'), std::string(20, 'x')}},
        {"short", "10:00  tea", {"10:00  tea"}},
        {"exactly 40", std::string(40, 'y'), {std::string(40, 'y')}},
        {"broken at the last blank",
         std::string(30, 'a') + " " + std::string(20, 'b'),
         {std::string(30, 'a'), " " + std::string(20, 'b')}},
        {"the next line's leading blank does not count",
         std::string(40, 'a') + " " + std::string(45, 'b'),
         {std::string(40, 'a'), " " + std::string(39, 'b'), std::string(6, 'b')}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrapAlarmMessage(c.text), c.lines) << c.name;
}

// A pseudo-terminal standing for the text session in front.
class PopupClockTest : public ClockWindowTest {
protected:
    void SetUp() override
    {
        ClockWindowTest::SetUp();
        char name[256];
        ASSERT_EQ(::openpty(&m_master, &m_slave, name, nullptr, nullptr), 0);
        // The program opens the slave side by this name, while the test keeps the master side and
        // plays the user at the keyboard.
        setAlarmPopupTerminal(name);
        platform::setForegroundOverride(platform::Foreground::TextSession);
        // A second thread is needed because the pop-up waits for a key inside session.advance, on
        // the test's own thread, which therefore cannot type the answer.
        m_reader = std::thread([this] {
            while (!m_stop) {
                pollfd p{m_master, POLLIN, 0};
                // The wait is limited to 10 ms so that the loop looks at m_stop again soon and
                // TearDown's join does not hang.
                if (::poll(&p, 1, 10) <= 0)
                    continue;
                char buffer[4096];
                const ssize_t n = ::read(m_master, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                // Output arrives in pieces of any length, so it is collected and the whole of it
                // searched each time. The lock is held to the end of the pass, the pause and the
                // key press included, so output() may wait that long.
                std::lock_guard<std::mutex> g(m_mutex);
                m_output.append(buffer, static_cast<std::size_t>(n));
                // Once the prompt is up, the key the user presses.
                if (!m_typed && m_output.find("Press 'Enter' key to cancel.") != std::string::npos &&
                    m_output.rfind("\x1b[25;55H") != std::string::npos) {
                    // Set before writing, so the key is sent once, however often the screen text
                    // matches later.
                    m_typed = true;
                    // Gives the program a moment to get from drawing the prompt to waiting for the
                    // key.
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    (void)!::write(m_master, m_key.data(), m_key.size());
                }
            }
        });
    }
    void TearDown() override
    {
        // The reader must have ended before the descriptors are closed, since it polls the master
        // side until then.
        m_stop = true;
        m_reader.join();
        ::close(m_master);
        ::close(m_slave);
        ClockWindowTest::TearDown();
    }
    // Returns a copy made under the lock, because the reader may still be appending.
    std::string output()
    {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_output;
    }

    int m_master = -1, m_slave = -1;
    std::thread m_reader;
    // Atomic because the test's thread and the reader both use these flags without the mutex.
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_typed{false};
    // What the reader types: plus asks for a snooze. The reader takes it without a lock, so a test
    // that wants another key has to set it before the alarm rings.
    std::string m_key = "+";
    std::mutex m_mutex;
    std::string m_output;
};

TEST_F(PopupClockTest, ThePopUpShowsTheAlarmAndPlusSnoozesAcrossTheHour)
{
    start({2026, 12, 24, 10, 57, 5});
    AlarmEntry a;
    a.on = 1;
    a.day = kEveryDay;
    a.hour = 10;
    a.minute = 58;
    a.setFlags(0, false);
    a.setComment("Dentist");
    mainAlarms().table().slots[0] = a;
    session.setDateTime({2026, 12, 24, 10, 57, 59});
    session.clearSounds();
    // Comes back only after the pop-up has been answered, so the checks below see the finished
    // state.
    session.advance(1000);
    EXPECT_TRUE(m_typed);
    EXPECT_FALSE(alarmPanel());
    const std::string out = output();
    // The escape sequence selects bright yellow on red.
    EXPECT_NE(out.find("\x1b[0;93;41m--KESTREL ALARM POPUP SCREEN--"), std::string::npos);
    EXPECT_NE(out.find("10:58  Dentist"), std::string::npos);
    EXPECT_NE(out.find("Press '+' key for Snooze."), std::string::npos);
    EXPECT_EQ(session.tones().size(), 5u);  // the tune once, at once
    EXPECT_EQ(notes.size(), 1u);
    EXPECT_TRUE(mainAlarms().snoozeOn());
    // 10:58 plus five minutes is 11:03, so the minute has to wrap from 63 to 3 with the hour
    // carried.
    EXPECT_EQ(mainAlarms().table().snooze().minute, 3);
    EXPECT_EQ(mainAlarms().soundCounter(), 0);
}

TEST_F(ClockWindowTest, AJumpOfTheClockListsTheMissedAlarms)
{
    start({2026, 12, 24, 7, 0, 5});
    AlarmEntry a;
    a.on = 1;
    a.day = kEveryDay;
    a.hour = 8;
    a.minute = 30;
    a.setFlags(0, false);
    a.setComment("Standup");
    mainAlarms().table().slots[0] = a;
    DialogScript dialogs;
    // Matched by the message's opening words and queued first, as the message box appears during
    // the advance below.
    dialogs.answerMessage("Missed while the computer was asleep:", platform::MessageBoxResult::Enter);
    // The alarm at 08:30 lies inside the jump from 07:00 to 09:15; the next tick has to notice the
    // gap and list the alarm instead of ringing it late.
    session.setDateTime({2026, 12, 24, 9, 15, 0});
    session.advance(1000);
    ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
    EXPECT_NE(dialogs.messageBoxes()[0].text.find("08:30  Standup"), std::string::npos);
    EXPECT_FALSE(alarmPanel());
    // An alarm for its first occurrence only counts as used up when it was missed, just as if it
    // had rung.
    EXPECT_FALSE(mainAlarms().table().slots[0].isOn());
    EXPECT_TRUE(notes.empty());
}

}  // namespace
}  // namespace organiser
