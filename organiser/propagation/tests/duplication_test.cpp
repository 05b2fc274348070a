// Duplication mode: copies onto chosen days and their removal, a full
// page, a day without a copy, and ending the mode.
#include "organiser/propagation/duplication.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/testing/dialog_script.h"
#include "platform/testing/session.h"
#include "platform/win/window.h"

using namespace organiser;
namespace pt = platform::testing;
using platform::AlarmKind;

namespace {

// Collects message numbers and answers Ok at once, so a test can check that no message was raised.
class QuietReporter : public DiaryReporter {
public:
    std::vector<int> shown;
    Answer message(int id, MessageButtons) override
    {
        shown.push_back(id);
        return Answer::Ok;
    }
};

// Copies `start` without its terminating zero to the front of the line. The length is not checked,
// so it has to fit before the description.
DiaryLine makeLine(const char* start, std::string_view description)
{
    DiaryLine line;
    std::memcpy(line.text, start, std::strlen(start));
    line.setDescription(description);
    return line;
}

class DuplicationTest : public ::testing::Test {
protected:
    // The mode lives outside the fixture but holds callbacks that capture it, so it must end
    // before the members are destroyed. This also covers tests that leave the mode active.
    void TearDown() override { endDuplicationMode(); }

    void start(const DiaryLine& entry)
    {
        DuplicationPage page;
        page.showDate = [this](int d, int m, int y) {
            shownDates.push_back(d);
            // Loads the day as the real page would; duplicateOnPage expects the chosen date to be
            // in the store's page already.
            store.loadDay(d, m, y);
        };
        page.changed = [this] { ++changes; };
        // A failed ASSERT_TRUE leaves only this helper, not the test that called it.
        ASSERT_TRUE(startDuplicationMode(platform::kDesktop, store, entry, page));
        s.pump();
    }
    // Loads the day again, so it reports what was saved, in page order and without trailing
    // blanks. As a side effect the store's page then shows that day of March 2027.
    std::vector<std::string> descriptionsOn(int d)
    {
        store.loadDay(d, 3, 2027);
        std::vector<std::string> out;
        for (int i = 0; i < store.page().loadedCount; ++i) {
            std::string t(store.page().lines[i].description());
            // For a blank description the search gives npos, and npos + 1 wraps to 0, so the
            // result is an empty string.
            out.push_back(t.substr(0, t.find_last_not_of(' ') + 1));
        }
        return out;
    }
    // Fills the page from its first line on, replacing what was loaded there, and marks the lines
    // as modified before saving.
    void saveOn(int d, const std::vector<DiaryLine>& lines)
    {
        store.loadDay(d, 3, 2027);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            store.page().lines[i] = lines[i];
            store.page().markModified(static_cast<int>(i));
        }
        ASSERT_TRUE(store.saveDay());
    }

    // Members are built in this order and destroyed in reverse: the session outlives the rest, and
    // the reporter outlives the store that was given it.
    pt::Session s;
    QuietReporter reporter;
    DiaryStore store{reporter};
    std::vector<int> shownDates;
    int changes = 0;
};

}  // namespace

TEST_F(DuplicationTest, ChosenDaysGetCopiesAndLoseThemAgain)
{
    const DiaryLine entry = makeLine("09:00", "Stand-up \x0B\x0C");  // with the Meeting symbol
    saveOn(2, {makeLine("08:00", "Early")});
    start(entry);
    const platform::Hwnd panel = duplicationPanel();
    // The panel shows the file form, in which the two glyph codes become \xFE and a letter. The
    // length stays the same.
    EXPECT_EQ(pt::controlState(panel, 297)->text, std::string("09:00              Stand-up \xFEM"));
    EXPECT_TRUE(pt::controlState(panel, 337)->checked);

    // 2 March already holds an entry, so its copy must land on the second line; the other three
    // days are empty.
    for (int d : {1, 2, 3, 4})
        duplicationDayChosen(d, 3, 2027);
    EXPECT_EQ(shownDates, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(s.alarms(AlarmKind::Note), 4);
    EXPECT_EQ(descriptionsOn(2), (std::vector<std::string>{"Early", "Stand-up \x0B\x0C"}));

    // Switches the open panel from duplicating to deleting; the mode goes on with the same entry.
    pt::clickButton(panel, 338);
    // Drops the four confirmation beeps so far, so the next count covers only the two deletions.
    s.clearSounds();
    duplicationDayChosen(2, 3, 2027);
    duplicationDayChosen(4, 3, 2027);
    EXPECT_EQ(s.alarms(AlarmKind::Note), 2);
    EXPECT_EQ(descriptionsOn(2), std::vector<std::string>{"Early"});
    EXPECT_TRUE(descriptionsOn(4).empty());
    // 3 March was not chosen again and must keep its copy.
    EXPECT_EQ(descriptionsOn(3), std::vector<std::string>{"Stand-up \x0B\x0C"});
    // A day without a copy: the error beep, nothing saved.
    s.clearSounds();
    duplicationDayChosen(10, 3, 2027);
    EXPECT_EQ(s.alarms(AlarmKind::Error), 1);
    EXPECT_EQ(s.alarms(AlarmKind::Note), 0);
    // Four copies and two deletions make 6; the day without a copy adds nothing.
    EXPECT_EQ(changes, 6);
    EXPECT_TRUE(reporter.shown.empty());
}

TEST_F(DuplicationTest, AFullPageGetsNoCopy)
{
    std::vector<DiaryLine> lines;
    // Fills the page to its limit, so no line is left after the loaded ones.
    for (int i = 0; i < kDiaryPageLines; ++i)
        lines.push_back(makeLine("10:00", "busy"));
    saveOn(5, lines);
    start(makeLine("11:00", "More"));
    duplicationDayChosen(5, 3, 2027);
    EXPECT_EQ(s.alarms(AlarmKind::Warning), 1);
    EXPECT_EQ(s.alarms(AlarmKind::Note), 0);
    // Counted in the index and not on the page, so a nineteenth record would be noticed even
    // though the page has no line for it.
    EXPECT_EQ(store.index().entriesOn(5, 3, 2027).size(), 18u);
    EXPECT_EQ(changes, 0);
}

TEST_F(DuplicationTest, EndButtonEndsTheModeAndLaterChoicesDoNothing)
{
    start(makeLine("11:00", "Once"));
    // Taken while the mode is active, so that the same window can be tested after the button has
    // closed it.
    const platform::Hwnd panel = duplicationPanel();
    EXPECT_TRUE(duplicationModeActive());
    pt::pressButton(panel, 256);
    EXPECT_FALSE(duplicationModeActive());
    EXPECT_FALSE(platform::isWindow(panel));
    duplicationDayChosen(6, 3, 2027);
    // An ended mode must not even move the page to the chosen date, let alone write there.
    EXPECT_TRUE(shownDates.empty());
    EXPECT_TRUE(descriptionsOn(6).empty());
}

TEST_F(DuplicationTest, ClosingTheOwnerEndsTheMode)
{
    platform::registerClass("OWNER", platform::defaultWindowProc);
    platform::CreateParams params;
    params.className = "OWNER";
    // A window of its own is needed as owner here, because the desktop used by start() cannot be
    // destroyed.
    const platform::Hwnd owner = platform::createWindow(params);
    // The callbacks stay empty, which is fine as long as no day is chosen in this test.
    DuplicationPage page;
    ASSERT_TRUE(startDuplicationMode(owner, store, makeLine("11:00", "Owned"), page));
    platform::destroyWindow(owner);
    s.pump();
    EXPECT_FALSE(duplicationModeActive());
}
