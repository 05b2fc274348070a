// The main window: the colour sample with every slot in it, its pels
// after a change in the COLOUR CUSTOMISER, Defaults and Cancel, and the
// blinking cursor mark.
#include "customiser/colours/colour_items.h"
#include "customiser/window/sample_layout.h"
#include "platform/win/frame.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "window_test_support.h"

namespace customiser::testing {
namespace {

using foundation::ColourSlot;
using platform::testing::clickButton;
using platform::testing::pressButton;
using platform::testing::selectItem;

class SampleTest : public AdaptWindowTest {
protected:
    void repaint()
    {
        platform::invalidateRect(w.client);
        s.pump();
    }
    bool anyPel(int colour) const
    {
        for (int y = 0; y < sample::kClientHeight; ++y)
            for (int x = 0; x < sample::kClientWidth; ++x)
                if (s.colour(w.client, x, y) == colour)
                    return true;
        return false;
    }
};

// 7 (neutral) is no default colour, so each slot set to it shows where it is.
TEST_F(SampleTest, EveryItemOfTheListIsShownInTheSample)
{
    ASSERT_FALSE(anyPel(7));
    for (int i = 0; i < kColourItems; ++i) {
        const int field = static_cast<int>(colourItemSlot(i));
        const int before = adaptSettings().colours.field(field);
        adaptSettings().colours.setField(field, 7);
        repaint();
        bool shown = anyPel(7);
        if (!shown) {  // the cursor mark shows its colour every other tick
            s.advance(kCursorMilliseconds);
            shown = anyPel(7);
        }
        EXPECT_TRUE(shown) << colourItemName(i);
        adaptSettings().colours.setField(field, before);
    }
}

TEST_F(SampleTest, ColourButtonShowsAtOnceAndSaveStoresIt)
{
    openWith(kCmdColours, 258,
             {[&](platform::Hwnd dlg) {
                  EXPECT_EQ(controlState(dlg, 259)->items.size(), 53u);
                  EXPECT_EQ(controlState(dlg, 259)->selection, 0);
                  selectItem(dlg, 259, 21);  // "Calendar Personal Holiday", field 39 = 2
              },
              [&](platform::Hwnd dlg) {
                  EXPECT_TRUE(controlState(dlg, 270)->checked);  // "Red"
                  EXPECT_FALSE(controlState(dlg, 274)->checked);
                  clickButton(dlg, 274);  // "Yellow"
              },
              [&](platform::Hwnd dlg) {
                  // The personal holiday day button of the calendar miniature.
                  EXPECT_EQ(s.colour(w.client, 143, 218), 6);
                  EXPECT_EQ(storedColour(39), std::nullopt);  // nothing written yet
                  pressButton(dlg, kButtonSave);
              }});
    EXPECT_EQ(storedColour(39), 6);
    EXPECT_EQ(storedColour(36), 30);  // the count 10, written with the colours
}

TEST_F(SampleTest, DefaultsThenCancelRestoresTheOpeningColours)
{
    adaptSettings().colours.setField(1, 3);
    repaint();
    openWith(kCmdColours, 258,
             {[&](platform::Hwnd dlg) {
                  EXPECT_EQ(s.colour(w.client, 0, 0), 3);
                  pressButton(dlg, kButtonDefaults);
              },
              [&](platform::Hwnd dlg) {
                  EXPECT_EQ(adaptSettings().colours.field(1), 10);
                  EXPECT_EQ(s.colour(w.client, 0, 0), 10);
                  EXPECT_TRUE(controlState(dlg, 262)->checked);  // item 0 now "Dark-Red" (10)
                  pressButton(dlg, kButtonCancel);
              }});
    EXPECT_EQ(adaptSettings().colours.field(1), 3);
    EXPECT_EQ(s.colour(w.client, 0, 0), 3);
    EXPECT_EQ(stored(foundation::keys::Colours), std::nullopt);
}

TEST_F(SampleTest, ColourWithoutAButtonChecksNoneAndIsWrittenBackUnchanged)
{
    adaptSettings().colours.setField(5, 0);
    openWith(kCmdColours, 258,
             {[&](platform::Hwnd dlg) { selectItem(dlg, 259, 4); },  // "Input Area Text"
              [&](platform::Hwnd dlg) {
                  for (int id = 260; id <= 275; ++id)
                      EXPECT_FALSE(controlState(dlg, id)->checked) << id;
                  pressButton(dlg, kButtonSave);
              }});
    EXPECT_EQ(storedColour(5), 0);
}

TEST_F(SampleTest, CursorMarkBlinksInCursorAndTextColours)
{
    // The "_" glyph's bottom rows lie just below its baseline.
    auto markShows = [&](int colour) {
        for (int y = sample::kCursorY - 2; y <= sample::kCursorY + 11; ++y)
            for (int x = sample::kCursorX; x < sample::kCursorX + 8; ++x)
                if (s.colour(w.client, x, y) == colour)
                    return true;
        return false;
    };
    adaptSettings().colours.setField(6, 2);  // Cursor red
    adaptSettings().colours.setField(5, 1);  // Input Area Text blue
    repaint();
    s.advance(200);
    const bool redFirst = markShows(2);
    EXPECT_NE(redFirst, markShows(1));
    s.advance(200);
    EXPECT_NE(markShows(2), redFirst);
    // Minimised, the mark stays as it is.
    platform::minimiseWindow(w.frame);
    s.pump();
    EXPECT_FALSE(platform::timerRunning(w.client, kCursorTimer));
    platform::restoreWindow(w.frame);
    s.pump();
    EXPECT_TRUE(platform::timerRunning(w.client, kCursorTimer));
}

TEST_F(SampleTest, SavePositionStoresCustPos)
{
    ASSERT_TRUE(s.chooseMenu(w.frame, kCmdSavePosition));
    const auto pos = s.position(w.frame);
    ASSERT_TRUE(pos);
    EXPECT_EQ(stored(foundation::keys::CustPos), std::to_string(pos->x) + " " + std::to_string(pos->y) + " " +
                                                     std::to_string(pos->cx) + " " + std::to_string(pos->cy) +
                                                     " -1 -1");
}

}  // namespace
}  // namespace customiser::testing
