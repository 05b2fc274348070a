// The clock heading editor, the temporary clock and the four defaults
// panels: what each stores, what Cancel keeps, and the refusals.
#include "platform/win/frame.h"
#include "platform/win/window.h"
#include "window_test_support.h"

namespace customiser::testing {
namespace {

using platform::ScrollCommand;
using platform::testing::clickButton;
using platform::testing::dragThumb;
using platform::testing::pressButton;
using platform::testing::scroll;
using platform::testing::typeInto;
namespace keys = foundation::keys;

// Drives the customiser's dialogs through their control ids, then compares the profile with the
// exact text a Save leaves, or with nullopt where nothing may have been written. openWith takes a
// command, a dialog id and a list of steps. Each step receives the dialog's handle, and the last
// one presses a button that closes the dialog, so the checks after openWith see the finished
// result. Where a step sends input, its effect is checked in a later step. Fixtures that need
// profile entries write them in beforeStart, ahead of the customiser's start.
class EditorsTest : public AdaptWindowTest {};

// The temporary clock's question comes this long after the clock.
constexpr int kQuestionDelay = 300;

// --- Clock heading ------------------------------------------------------------

TEST_F(EditorsTest, HeadingPreviewAndOutlineHands)
{
    openWith(kCmdClockHeading, 286,
             {[&](platform::Hwnd dlg) {
                  // A blank follows each field's text. The time fills 7 columns and its blank, the
                  // day 9 and its blank, the date 8 and its blank; the two None fields add only
                  // their blanks, which makes three at the end.
                  EXPECT_EQ(staticText(dlg, 288), "88:88   Wednesday 88-88-88   ");
                  EXPECT_TRUE(controlState(dlg, 289 + 5 + 2)->checked);  // Field1 Time
                  EXPECT_EQ(staticText(dlg, 292), "7");
                  EXPECT_TRUE(controlState(dlg, 344)->checked);
                  clickButton(dlg, 345);
              },
              [&](platform::Hwnd dlg) { scroll(dlg, 289, ScrollCommand::LineUp); },  // time 6
              [&](platform::Hwnd dlg) {
                  EXPECT_EQ(staticText(dlg, 292), "6");
                  EXPECT_EQ(staticText(dlg, 288), "88:88  Wednesday 88-88-88   ");
                  // The day is already at its greatest width, so the editor refuses the step and
                  // the text must not change.
                  scroll(dlg, 290, ScrollCommand::LineDown);  // day stays 9
              },
              [&](platform::Hwnd dlg) { scroll(dlg, 291, ScrollCommand::PageUp); },  // ignored
              [&](platform::Hwnd dlg) {
                  EXPECT_EQ(staticText(dlg, 293), "9");
                  EXPECT_EQ(staticText(dlg, 294), "8");
                  pressButton(dlg, kButtonSave);
              }});
    // Read in pairs, a field's code and then its width: time 6, day 9, date 8, and two None fields
    // (code 5) that still carry width 8. The first character stands for the time code together
    // with the outline hands.
    EXPECT_EQ(stored(keys::ClockHed), "r639485858");
}

TEST_F(EditorsTest, HeadingOfFreeTextAloneAndCancel)
{
    // Row 1 of field 1 is 295; row 5 of fields 2 to 5 is 304, 309, 314 and 319.
    const std::vector<int> textThenNone{295, 304, 309, 314, 319};  // Field1 Text, the others None
    std::vector<Step> steps{[&](platform::Hwnd dlg) { typeInto(dlg, 287, "Hello"); }};
    steps.push_back([&](platform::Hwnd dlg) {
        EXPECT_EQ(staticText(dlg, 288), "88:88   Wednesday 88-88-88   ");  // typing alone does not rebuild
        clickButton(dlg, textThenNone[0]);
    });
    // The index is captured by value because the steps run inside openWith, after this loop and
    // its variable have ended. The id list is captured by reference and has to outlive the steps.
    for (std::size_t i = 1; i < textThenNone.size(); ++i)
        steps.push_back([&, i](platform::Hwnd dlg) { clickButton(dlg, textThenNone[i]); });
    steps.push_back([&](platform::Hwnd dlg) {
        // Five blanks follow the word: one closes the text field and each of the four None fields
        // adds one.
        EXPECT_EQ(staticText(dlg, 288), "Hello     ");
        pressButton(dlg, kButtonCancel);
    });
    openWith(kCmdClockHeading, 286, steps);
    // Cancel must not even write the old heading back: the key is still absent. The second run
    // therefore starts from the same default widths.
    EXPECT_EQ(stored(keys::ClockHed), std::nullopt);

    steps.assign(1, [&](platform::Hwnd dlg) { typeInto(dlg, 287, std::string(30, 'z')); });
    for (int id : textThenNone)
        steps.push_back([&, id](platform::Hwnd dlg) { clickButton(dlg, id); });
    steps.push_back([&](platform::Hwnd dlg) { pressButton(dlg, kButtonSave); });
    openWith(kCmdClockHeading, 286, steps);
    // Field 1 has code 1 with the time's old width 7, and field 2 has code 5 with the day's 9. Of
    // the 30 letters typed, 29 are stored.
    EXPECT_EQ(stored(keys::ClockHed), "1759585858" + std::string(29, 'z'));  // widths of nothing fields kept
}

// --- Temporary clock ------------------------------------------------------------

TEST_F(EditorsTest, TemporaryClockAtTheDefaultPlaceStoresItOnEnter)
{
    // Declared outside the step because the expected profile text is built from it after the
    // dialog has gone.
    platform::WindowPos shown;
    openWith(kCmdClockPlacement, 350, {[&](platform::Hwnd dlg) {
                 const platform::Hwnd temp = s.findWindow("TempClok");
                 // A failed ASSERT leaves only this step, which is enough to keep the lines below
                 // from using a window that was not found.
                 ASSERT_TRUE(temp);
                 const platform::Hwnd frame = platform::frameOf(temp);
                 EXPECT_TRUE(s.visible(frame));
                 // The title ends in one blank where the heading dialog's preview has three, so
                 // the trailing None fields add nothing here.
                 EXPECT_EQ(s.text(frame), "88:88   Wednesday 88-88-88 ");
                 shown = *s.position(frame);
                 // The top-right corner, 3 pels in.
                 const platform::Size desk = platform::desktopSize();
                 EXPECT_EQ(shown.x + shown.cx, desk.cx - 3);
                 EXPECT_EQ(shown.y + shown.cy, desk.cy - 3);
                 platform::setWindowPos(frame, platform::kZTop, 40, 50, shown.cx + 10, shown.cy,
                                        platform::kSwpMove | platform::kSwpSize);
                 // Button 1 is Enter and button 2 Cancel. The place is read from the frame only
                 // after this answer, so the move above is what gets stored.
                 pressButton(dlg, 1);
             }},
             kQuestionDelay);
    EXPECT_FALSE(s.findWindow("TempClok"));
    // The first four numbers are the frame's new place and size. Storing the place leaves the last
    // two alone, and they are -1 here because no icon position was in the profile.
    EXPECT_EQ(stored(keys::ClockPos),
              "40 50 " + std::to_string(shown.cx + 10) + " " + std::to_string(shown.cy) + " -1 -1");
    // Known from now on: the next time starts there.
    openWith(kCmdClockPlacement, 350, {[&](platform::Hwnd dlg) {
                 EXPECT_EQ(s.position(platform::frameOf(s.findWindow("TempClok")))->x, 40);
                 pressButton(dlg, 2);
             }},
             kQuestionDelay);
}

TEST_F(EditorsTest, TemporaryClockCancelLeavesClockPosAndCloseIsIgnored)
{
    // Shared by both steps: the first finds the frame, the second checks that the same window is
    // still there.
    platform::Hwnd frame;
    openWith(kCmdClockPlacement, 350,
             {[&](platform::Hwnd) {
                  frame = platform::frameOf(s.findWindow("TempClok"));
                  // Close is posted, not sent, so whether the clock survived it can only be judged
                  // in the next step.
                  platform::postMessage(frame, platform::Msg::Close, 0, 0);
              },
              [&](platform::Hwnd dlg) {
                  EXPECT_TRUE(platform::isWindow(frame));
                  // A second request while it is up makes no second clock.
                  s.command(w.frame, kCmdClockPlacement);
                  pressButton(dlg, 2);
              }},
             kQuestionDelay);
    // Also covers the repeated request: Cancel destroys just the one remembered frame, so a second
    // clock would still be found here.
    EXPECT_FALSE(s.findWindow("TempClok"));
    EXPECT_EQ(stored(keys::ClockPos), std::nullopt);
}

class StoredClockPosTest : public AdaptWindowTest {
    // Has to be in the profile before the customiser reads its settings; written later, it would
    // leave the clock at the default place.
    void beforeStart() override { platform::profile::writeString("Kestrel", "ClockPos", "300 310 180 190 40 8"); }
};

TEST_F(StoredClockPosTest, EnterKeepsTheStoredIconPosition)
{
    openWith(kCmdClockPlacement, 350, {[&](platform::Hwnd dlg) {
                 // Both sizes are above zero, so the stored place is used as it is. With a zero
                 // width or height the default would be taken instead.
                 EXPECT_EQ(*s.position(platform::frameOf(s.findWindow("TempClok"))),
                           (platform::WindowPos{300, 310, 180, 190}));
                 pressButton(dlg, 1);
             }},
             kQuestionDelay);
    // Enter rewrites the first four numbers from the unmoved frame, while 40 and 8 come through
    // from the settings untouched.
    EXPECT_EQ(stored(keys::ClockPos), "300 310 180 190 40 8");
}

// --- Alarm sound limit --------------------------------------------------------------

TEST_F(EditorsTest, AlarmCountIsStoredAsThreeTimesInTheColours)
{
    struct Case {
        const char* name;
        ScrollCommand step;
        int times;
        int field36;
    } const cases[] = {
        {"down to 0 by pages", ScrollCommand::PageUp, 3, 0},
        {"7 by lines", ScrollCommand::LineUp, 3, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case saves its count, so without this reset the second would start from the first
        // one's 0.
        adaptSettings().alarmCount = 10;
        std::vector<Step> steps{[&](platform::Hwnd dlg) { EXPECT_EQ(staticText(dlg, 281), "10"); }};
        for (int i = 0; i < c.times; ++i)
            steps.push_back([&](platform::Hwnd dlg) { scroll(dlg, 280, c.step); });
        steps.push_back([&](platform::Hwnd dlg) { pressButton(dlg, kButtonSave); });
        openWith(kCmdAlarmCount, 279, steps);
        // Field 36 holds three times the count: three line steps take 10 to 7, stored as 21, and
        // the pages end at 0, stored as 0.
        EXPECT_EQ(storedColour(36), c.field36);
    }
    openWith(kCmdAlarmCount, 279,
             {[&](platform::Hwnd dlg) { dragThumb(dlg, 280, 30); },
              [&](platform::Hwnd dlg) {
                  EXPECT_EQ(staticText(dlg, 281), "30");
                  pressButton(dlg, kButtonCancel);
              }});
    // The last case left 7. The drag did reach 30 on screen, so this shows that Cancel dropped it.
    EXPECT_EQ(adaptSettings().alarmCount, 7);
}

// --- To-do -> diary defaults ----------------------------------------------------------

class TwelveHourTest : public AdaptWindowTest {
    // Selects the 12-hour clock, which the "12am" and "12pm" texts below depend on.
    void beforeStart() override { platform::profile::writeString("PM_National", "iTime", "0"); }
};

TEST_F(TwelveHourTest, ToDoDefaultsShowTwelveHourTextsAndStoreTheirCharacters)
{
    openWith(kCmdToDoDefaults, 320,
             {[&](platform::Hwnd dlg) {
                  EXPECT_EQ(staticText(dlg, 322), "Blank");
                  // Position 0 is Blank and position p stands for hour p - 1, so 13 is noon, 1 is
                  // midnight and 10 is 9am.
                  dragThumb(dlg, 321, 13);
              },
              [&](platform::Hwnd dlg) {
                  EXPECT_EQ(staticText(dlg, 322), "12pm");
                  dragThumb(dlg, 321, 1);
              },
              [&](platform::Hwnd dlg) {
                  EXPECT_EQ(staticText(dlg, 322), "12am");
                  dragThumb(dlg, 321, 10);
              },
              [&](platform::Hwnd dlg) {
                  EXPECT_EQ(staticText(dlg, 322), "9am");
                  scroll(dlg, 325, ScrollCommand::PageDown);  // tune 3
              },
              [&](platform::Hwnd dlg) {
                  EXPECT_EQ(staticText(dlg, 327), "3");
                  EXPECT_EQ(staticText(dlg, 326), "3: Not_Named");
                  EXPECT_EQ(staticText(dlg, 324), "Blank");
                  pressButton(dlg, kButtonSave);
              }});
    // Each character is '!' plus a value: '*' is 9 above it for 9am, '!' itself is 0 for the
    // middle bar, and '$' is 3 above it for tune 3.
    EXPECT_EQ(stored(keys::ToDoDft), "*!$");
    // A Blank hour stores three blanks, whatever the other bars show.
    openWith(kCmdToDoDefaults, 320,
             {[&](platform::Hwnd dlg) {
                  EXPECT_EQ(staticText(dlg, 322), "9am");
                  // The middle bar read Blank when it was saved, but with an hour set it is stored
                  // as 0 and comes back as a number.
                  EXPECT_EQ(staticText(dlg, 324), " 0");
                  dragThumb(dlg, 321, 0);
              },
              [&](platform::Hwnd dlg) { pressButton(dlg, kButtonSave); }});
    EXPECT_EQ(stored(keys::ToDoDft), "   ");
}

// --- Dial parameters -------------------------------------------------------------------

TEST_F(EditorsTest, DialPortAndTexts)
{
    openWith(kCmdDialDetails, 328,
             {[&](platform::Hwnd dlg) {
                  EXPECT_TRUE(controlState(dlg, 329)->checked);
                  EXPECT_EQ(controlState(dlg, 333)->text, "Dummy");
                  clickButton(dlg, 331);
              },
              [&](platform::Hwnd dlg) { pressButton(dlg, kButtonCancel); }});
    EXPECT_EQ(stored(keys::DialParm), std::nullopt);
    openWith(kCmdDialDetails, 328,
             {[&](platform::Hwnd dlg) {
                  EXPECT_TRUE(controlState(dlg, 329)->checked);  // the stored port kept
                  clickButton(dlg, 331);
              },
              [&](platform::Hwnd dlg) { typeInto(dlg, 333, "ATDT"); },
              [&](platform::Hwnd dlg) { typeInto(dlg, 334, "ATH0"); },
              [&](platform::Hwnd dlg) { pressButton(dlg, kButtonSave); }});
    // The port digit comes first, button 331 being port 3, and the dial text follows directly. The
    // typed text replaced "Dummy" and was not added to it. The hang-up text is stored without a
    // digit.
    EXPECT_EQ(stored(keys::DialParm), "3ATDT");
    EXPECT_EQ(stored(keys::HangParm), "ATH0");
}

// --- Printer setup -----------------------------------------------------------------------

TEST_F(EditorsTest, PrinterStringsRefusedKeepTheDialogOpen)
{
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    } const cases[] = {
        {"above 255", "27 69 300", "greater than 255"},
        {"comma", "27,69", "Invalid Character"},
        {"31 numbers", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31",
         "length greater than 30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer is set up before the dialog opens because the message box appears while the
        // Save step is running.
        dialogs.answerMessage(c.message, platform::MessageBoxResult::Enter);
        openWith(kCmdPrinterSetup, 335,
                 {[&](platform::Hwnd dlg) { typeInto(dlg, 338, c.text); },
                  [&](platform::Hwnd dlg) { pressButton(dlg, kButtonSave); },
                  [&](platform::Hwnd dlg) {
                      EXPECT_EQ(platform::testing::topDialog(), dlg);  // still open
                      EXPECT_EQ(controlState(dlg, 338)->text, c.text);
                      pressButton(dlg, kButtonCancel);
                  }});
        // Must be an ASSERT: back() on an empty list is undefined, so the test has to stop here if
        // no message came.
        ASSERT_FALSE(dialogs.messageBoxes().empty());
        EXPECT_EQ(dialogs.messageBoxes().back().title, "Printer Setup");
        EXPECT_EQ(stored(keys::PrintStr3), std::nullopt);
        // One refused string holds back the whole save, page lengths included, and the Cancel that
        // follows writes nothing either.
        EXPECT_EQ(stored(keys::PrtLines), std::nullopt);
    }
}

TEST_F(EditorsTest, PrinterSetupStoresPageLengthsWithinTwentyAndOneHundredTwenty)
{
    std::vector<Step> steps{[&](platform::Hwnd dlg) {
        EXPECT_EQ(staticText(dlg, 340), "60");
        EXPECT_EQ(controlState(dlg, 338)->text, "15 13 10");
    }};
    for (int i = 0; i < 6; ++i) {
        // In this dialog the number's id is one below its bar's: 341 moves the text in 340, and
        // 343 the text in 342. Six pages are enough to reach both ends of the range.
        steps.push_back([&](platform::Hwnd dlg) { scroll(dlg, 341, ScrollCommand::PageUp); });
        steps.push_back([&](platform::Hwnd dlg) { scroll(dlg, 343, ScrollCommand::PageDown); });
    }
    steps.push_back([&](platform::Hwnd dlg) {
        EXPECT_EQ(staticText(dlg, 340), "20");
        EXPECT_EQ(staticText(dlg, 342), "120");
        typeInto(dlg, 336, "  27 69  ");
    });
    steps.push_back([&](platform::Hwnd dlg) { pressButton(dlg, kButtonSave); });
    openWith(kCmdPrinterSetup, 335, steps);
    EXPECT_EQ(stored(keys::PrtLines), "20");
    EXPECT_EQ(stored(keys::PrtLines2), "120");
    // The blanks around the numbers pass the check and are stored exactly as typed.
    EXPECT_EQ(stored(keys::PrintStr1), "  27 69  ");
    // This string was never edited, so Save writes the untouched entries as well.
    EXPECT_EQ(stored(keys::PrintStr4), "18 13 10");
}

}  // namespace
}  // namespace customiser::testing
