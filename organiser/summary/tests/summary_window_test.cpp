// The monthly summary window on the offscreen platform: the bars, tints
// and rows read back as pels, scrolling, the current-time mark, clicks on
// days, the icon and closing.
#include "organiser/summary/summary_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/settings/program_settings.h"
#include "organiser/startup/main_diary.h"
#include "organiser/startup/startup_hooks.h"
#include "organiser/summary/summary_layout.h"
#include "platform/core/strings.h"
#include "platform/dialog/controls.h"
#include "platform/testing/dialog_script.h"
#include "platform/testing/session.h"
#include "platform/win/frame.h"
#include "platform/win/window.h"

using namespace organiser;
using namespace organiser::summary;
using foundation::ColourSlot;
using platform::testing::Session;

namespace {

DiaryLine makeLine(const char* times, std::string_view description, char dayMark = ' ', char completion = ' ')
{
    DiaryLine line;
    std::memcpy(line.text, times, std::strlen(times));
    line.setDescription(description);
    line.text[line_pos::kDayMark] = dayMark;
    line.text[line_pos::kCompletion] = completion;
    return line;
}

int colourOf(ColourSlot slot) { return foundation::programSettings().colours[slot]; }

struct Opened {
    int day, month, year;
    friend bool operator==(const Opened&, const Opened&) = default;
};

// October 1989: the 1st is a Sunday, so day d is cell d; today is Friday
// the 6th at 10:15.
class SummaryWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.setDateTime({1989, 10, 6, 10, 15, 0, 0, 0});
        auto& names = foundation::programSettings().monthNames;
        for (int m = 0; m < 12; ++m)
            names[m] = platform::loadString(740 + m).value_or("");
        mainDiary().setFileName(kDefaultDiaryFile);
        mainDiary().buildIndex();
        setToday(mainToday(), 6, 10, 1989);
        mainHooks().openDiaryPage = [this](int d, int m, int y) { opened.push_back({d, m, y}); };
    }
    void TearDown() override { mainHooks().openDiaryPage = nullptr; }

    void save(int day, const std::vector<DiaryLine>& lines)
    {
        DiaryStore& store = mainDiary();
        store.loadDay(day, 10, 1989);
        int at = store.page().loadedCount;
        for (const DiaryLine& l : lines) {
            store.page().lines[at] = l;
            store.page().markModified(at++);
        }
        ASSERT_TRUE(store.saveDay());
    }
    platform::Hwnd open(char letter = 'F')
    {
        openMonthlySummary(letter);
        s.pump();
        const platform::Hwnd client = monthlySummaryClient();
        platform::testing::dragThumb(client, kScrollBarId, kFirstHourStart);
        return client;
    }
    // The colour inside the character cell of half hour `halfHour` of a
    // cell's strip, in its bottom row (clear of the glyphs).
    std::optional<int> stripColour(int cell, int halfHour)
    {
        const int x = cellPanelX(cell) + halfHour * 8 + 4 - monthlySummaryFirstHour() * 16;
        return s.colour(monthlySummaryClient(), x, cellClientBaseline(cell) - 1);
    }

    Session s;
    std::vector<Opened> opened;
};

}  // namespace

TEST_F(SummaryWindowTest, OpensOnTheCalendarsMonthWithTheScrollBarAtEight)
{
    const platform::Hwnd client = open();
    const platform::Hwnd frame = monthlySummaryFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(platform::className(client), "KSTMonth");
    EXPECT_EQ(s.text(frame), "October 1989 Summary");
    EXPECT_EQ(platform::switchEntryTitle(frame), "Kestrel: Monthly Summary");
    const auto r = platform::windowRect(client);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->width(), 437);
    EXPECT_EQ(r->height(), 361);
    const auto bar = platform::testing::controlState(client, kScrollBarId);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->position, 8);
    EXPECT_EQ(bar->first, 0);
    EXPECT_EQ(bar->last, 14);
    EXPECT_EQ(bar->thumbVisible, 10);
    EXPECT_EQ(bar->thumbTotal, 24);
    EXPECT_TRUE(s.visible(frame));
    EXPECT_FALSE(s.minimised(frame));
}

TEST_F(SummaryWindowTest, BarsLieAtTheirTimesInAlternatingColours)
{
    save(9, {makeLine("09:00  10:30  10", "Hi"), makeLine("11:00", "Ok"), makeLine("13:00  14:00", "Hol", 'H')});
    open();
    // Monday the 9th, row 9 of the left column: baseline 206 on the client;
    // 09:00 is 16 units right of the 08:00 the panel starts with at x 49.
    EXPECT_EQ(s.colour(monthlySummaryClient(), 49 + 16 + 20, 205), colourOf(ColourSlot::MthlySummaryBackground1));
    EXPECT_EQ(stripColour(9, 18 + 2), colourOf(ColourSlot::MthlySummaryBackground1));  // 10:00, still the bar
    // Its alarm: a small box in the bar's bottom-left corner.
    EXPECT_EQ(s.colour(monthlySummaryClient(), 65, 204), colourOf(ColourSlot::ClockDial));
    EXPECT_EQ(s.colour(monthlySummaryClient(), 67, 206), colourOf(ColourSlot::ClockDial));
    EXPECT_EQ(s.colour(monthlySummaryClient(), 68, 204), colourOf(ColourSlot::MthlySummaryBackground1));
    EXPECT_EQ(stripColour(9, 21), colourOf(ColourSlot::InputAreaBackground));      // 10:30, past its end
    EXPECT_EQ(stripColour(9, 22), colourOf(ColourSlot::MthlySummaryBackground2));  // 11:00 without end: two
    EXPECT_EQ(stripColour(9, 23), colourOf(ColourSlot::MthlySummaryBackground2));
    EXPECT_EQ(stripColour(9, 24), colourOf(ColourSlot::InputAreaBackground));
    EXPECT_EQ(stripColour(9, 26), colourOf(ColourSlot::CalendarPersonalHoliday));  // a marked bar
    // Saturday's and Sunday's strips, and a day of the right column.
    EXPECT_EQ(stripColour(7, 20), colourOf(ColourSlot::CalendarSatSunButtons));
    EXPECT_EQ(stripColour(8, 20), colourOf(ColourSlot::CalendarSatSunButtons));
    EXPECT_EQ(stripColour(23, 20), colourOf(ColourSlot::InputAreaBackground));
    // Cells without a day stay window background.
    EXPECT_EQ(stripColour(32, 20), colourOf(ColourSlot::WindowBackground));
}

TEST_F(SummaryWindowTest, UntimedAndMidnightEntriesAndScrolling)
{
    save(10, {makeLine("", "Hi"), makeLine("22:00  00:00", "Late")});
    const platform::Hwnd client = open();
    // Scrolled to 14 the hours 14-24 show: the late bar runs to the end.
    platform::testing::scroll(client, kScrollBarId, platform::kPageRight);
    EXPECT_EQ(monthlySummaryFirstHour(), 12);
    platform::testing::scroll(client, kScrollBarId, platform::kPageRight);
    EXPECT_EQ(monthlySummaryFirstHour(), 14);
    EXPECT_EQ(platform::scrollPos(platform::windowFromId(client, kScrollBarId)), 14);
    EXPECT_EQ(stripColour(10, 43), colourOf(ColourSlot::InputAreaBackground));
    EXPECT_EQ(stripColour(10, 44), colourOf(ColourSlot::MthlySummaryBackground2));
    EXPECT_EQ(stripColour(10, 47), colourOf(ColourSlot::MthlySummaryBackground2));
    // The keys step the bar: to 0, where the untimed entry is at midnight.
    s.key(platform::VirtualKey::PageUp, {}, client);
    EXPECT_EQ(monthlySummaryFirstHour(), 10);
    s.key(platform::VirtualKey::Left, {}, client);
    EXPECT_EQ(monthlySummaryFirstHour(), 9);
    for (int i = 0; i < 3; ++i)
        s.key(platform::VirtualKey::PageUp, {}, client);
    EXPECT_EQ(monthlySummaryFirstHour(), 0);
    EXPECT_EQ(stripColour(10, 0), colourOf(ColourSlot::MthlySummaryBackground1));
    EXPECT_EQ(stripColour(10, 1), colourOf(ColourSlot::MthlySummaryBackground1));
    EXPECT_EQ(stripColour(10, 2), colourOf(ColourSlot::InputAreaBackground));
    s.key(platform::VirtualKey::Right, {}, client);
    EXPECT_EQ(monthlySummaryFirstHour(), 1);
}

TEST_F(SummaryWindowTest, HolidayTintsTheDayButNotToday)
{
    save(12, {makeLine("", "Holiday", 'N'), makeLine("09:00", "Hi")});
    save(6, {makeLine("", "Holiday", 'N')});
    open();
    EXPECT_EQ(stripColour(12, 24), colourOf(ColourSlot::CalendarNationalHoliday));
    // The untimed entry is itself marked; the timed one after it is the
    // second bar of the day.
    EXPECT_EQ(stripColour(12, 18), colourOf(ColourSlot::MthlySummaryBackground2));
    EXPECT_EQ(stripColour(6, 24), colourOf(ColourSlot::CalendarCurrentDayButton));
}

TEST_F(SummaryWindowTest, CurrentTimeMarkBlinksInTodaysRowOnlyWhenShown)
{
    const platform::Hwnd client = open();
    // 10:15 is picture x 164: client x 49 + 164 - 128 in today's row.
    const int x = 49 + 164 - 128, y = cellClientBaseline(6) + 3;
    const auto before = s.colour(client, x, y);
    s.advance(1000);
    const auto marked = s.colour(client, x, y);
    EXPECT_NE(marked, before);
    EXPECT_NE(s.colour(client, x + 1, y), before);
    EXPECT_EQ(s.colour(client, x + 2, y), before);
    s.advance(1000);
    EXPECT_EQ(s.colour(client, x, y), before);
    // Scrolling resets the blink: the next tick draws it again.
    s.advance(1000);
    EXPECT_EQ(s.colour(client, x, y), marked);
    platform::testing::scroll(client, kScrollBarId, platform::kLineRight);
    platform::testing::scroll(client, kScrollBarId, platform::kLineLeft);
    EXPECT_EQ(s.colour(client, x, y), before);
    s.advance(1000);
    EXPECT_EQ(s.colour(client, x, y), marked);
    // At 19:00 the mark is right of the ten hours shown: nothing blinks.
    s.setDateTime({1989, 10, 6, 19, 0, 0, 0, 0});
    platform::testing::scroll(client, kScrollBarId, platform::kLineRight);
    platform::testing::scroll(client, kScrollBarId, platform::kLineLeft);
    const auto row = s.colour(client, 49 + 159, y);
    s.advance(1000);
    EXPECT_EQ(s.colour(client, 49 + 159, y), row);
    EXPECT_EQ(s.colour(client, x, y), before);
}

TEST_F(SummaryWindowTest, ClickOnADayOpensItsPageAndBlankCellsDoNothing)
{
    const platform::Hwnd client = open();
    s.click(client, 100, cellClientBaseline(9) + 4);
    s.click(client, 300, cellClientBaseline(31) + 4);
    s.click(client, 300, cellClientBaseline(35) + 4);  // after the 31st
    s.click(client, 30, cellClientBaseline(9) + 4);    // on the label
    EXPECT_EQ(opened, (std::vector<Opened>{{9, 10, 1989}, {31, 10, 1989}}));
    EXPECT_EQ(platform::focusWindow(), client);
}

TEST_F(SummaryWindowTest, ReRequestTakesTheCalendarsNewMonthAndARefreshShowsNewEntries)
{
    open();
    save(20, {makeLine("09:00  12:00", "Hi")});
    EXPECT_EQ(stripColour(20, 20), colourOf(ColourSlot::InputAreaBackground));  // not followed by itself
    refreshMonthlySummary();
    s.pump();
    EXPECT_EQ(stripColour(20, 20), colourOf(ColourSlot::MthlySummaryBackground1));

    mainToday().displayedMonth = 2;
    mainToday().displayedYear = 2024;
    openMonthlySummary('F');
    s.pump();
    EXPECT_EQ(s.text(monthlySummaryFrame()), "February 2024 Summary");
    // 1 February 2024 is a Thursday: cell 5; today is not in the month.
    EXPECT_EQ(stripColour(4, 20), colourOf(ColourSlot::WindowBackground));
    EXPECT_EQ(stripColour(5, 20), colourOf(ColourSlot::InputAreaBackground));
}

TEST_F(SummaryWindowTest, MinimisedOpeningShowsTheLiveIcon)
{
    openMonthlySummary('f');
    s.pump();
    const platform::Hwnd frame = monthlySummaryFrame();
    const platform::Hwnd client = monthlySummaryClient();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(s.minimised(frame));
    const auto r = platform::windowRect(client);
    ASSERT_TRUE(r);
    EXPECT_EQ(s.colour(client, 0, 0), colourOf(ColourSlot::PanelEdges));
    // Inside: the two hours of today's strip from 10:15 (its row colour).
    EXPECT_EQ(s.colour(client, r->width() / 2, 3), colourOf(ColourSlot::CalendarCurrentDayButton));
    s.advance(1000);
    platform::restoreWindow(frame);
    s.pump();
    EXPECT_FALSE(s.minimised(frame));
    EXPECT_EQ(s.text(frame), "October 1989 Summary");
}

TEST_F(SummaryWindowTest, F3AndCloseEndTheWindow)
{
    const platform::Hwnd client = open();
    s.key(platform::VirtualKey::F3, {}, client);
    EXPECT_FALSE(monthlySummaryFrame());
    EXPECT_FALSE(platform::isWindow(client));
    open();
    platform::postMessage(monthlySummaryClient(), platform::Msg::Close);
    s.pump();
    EXPECT_FALSE(monthlySummaryFrame());
    EXPECT_FALSE(s.quitSeen());
}
