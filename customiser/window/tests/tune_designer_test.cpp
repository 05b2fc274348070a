// The tune designer window: keys, mouse and bars on the current note,
// drawing it in the cursor colour, playing, saving, help, and quitting
// without saving.
#include "customiser/tunes/tune_layout.h"
#include "organiser/clock/tune_file.h"
#include "platform/testing/work_directory.h"

#include "platform/win/frame.h"
#include "platform/win/window.h"
#include "window_test_support.h"
#include <filesystem>

namespace customiser::testing {
namespace {

using platform::VirtualKey;
using platform::testing::kShift;
namespace L = tune_layout;

// Drives the tune designer through keys, clicks, scroll bars and menu commands, and checks the
// outcome in bar positions, pels, tones and the written tune file. open() sends the menu command
// to the main window and finds the designer by its class; the tests of this fixture then work on
// the client it returns. The bars serve as read-back of the editor: updateBars sets them from the
// current note and tune, so bar() tells which note, pitch, duration and tempo it holds. A second
// fixture puts a directory where the tune file belongs and counts the error messages.
class TuneDesignerTest : public AdaptWindowTest {
protected:
    platform::Hwnd open()
    {
        s.command(w.frame, kCmdTuneDesigner);
        const platform::Hwnd client = s.findWindow("TuneClass");
        EXPECT_TRUE(client);
        return client;
    }
    int bar(platform::Hwnd client, int id) { return controlState(client, id)->position; }
    std::string label(int n) const
    {
        // The notes begin after 31 characters, 8 to a note, of which the first 5 are the duration
        // and the staff position. label(1) therefore starts at 31 + 8 = 39.
        return platform::testing::WorkDirectory::read(s.directory() / organiser::kTuneFile).substr(31 + 8 * n, 5);
    }
};

TEST_F(TuneDesignerTest, KeysEditTheCurrentNoteAndSaveWritesIt)
{
    const platform::Hwnd t = open();
    EXPECT_EQ(s.text(platform::frameOf(t)), "ALARM TUNE DESIGNER");
    s.key(VirtualKey::Right);
    EXPECT_EQ(bar(t, L::kNoteScrollId), 1);
    EXPECT_EQ(bar(t, L::kPitchScrollId), 13);
    s.key(VirtualKey::Up);  // A3 -> B3
    EXPECT_EQ(bar(t, L::kPitchScrollId), 12);
    s.key(VirtualKey::Down, kShift);  // quarter -> dotted eighth
    EXPECT_EQ(bar(t, L::kValueScrollId), 5);
    s.key(VirtualKey::Right, kShift);
    EXPECT_EQ(bar(t, L::kTempoScrollId), 101);
    // The current note's head (centred 21 below its picture's top) in the
    // cursor colour, the one left in the text colour.
    EXPECT_EQ(s.colour(t, L::kNotesX + 16 + 6, 216 - 5 * 12 - 21), 6);
    // Note 0 stands at staff position 20, which puts its head at y 216 - 100 - 21 = 95. Note 1,
    // moved to position 12, has its head at 135.
    EXPECT_EQ(s.colour(t, L::kNotesX + 6, 216 - 5 * 20 - 21), -1);
    s.type("s");
    EXPECT_EQ(label(1), "05 12");
    // The tempo sits in the four digits from offset 24, just ahead of the notes; the seven
    // characters read here end at 31, where label() begins.
    EXPECT_EQ(platform::testing::WorkDirectory::read(s.directory() / organiser::kTuneFile).substr(24, 7), "0101|\r\n");
    EXPECT_EQ(adaptTunes().tunes[0].tempo, 101);
    s.key(VirtualKey::End);
    EXPECT_EQ(bar(t, L::kNoteScrollId), 19);
    s.key(VirtualKey::Up);  // a rest: no pitch change
    EXPECT_EQ(bar(t, L::kPitchScrollId), 6);
}

TEST_F(TuneDesignerTest, MouseAndBarsChooseNotesPitchesAndValues)
{
    const platform::Hwnd t = open();
    // The point is 35 right of kNotesX, and 35 / 16 gives note 2. A head at position 9 is centred
    // at 216 - 45 - 21 = 150, the y clicked.
    s.click(t, L::kNotesX + 2 * 16 + 3, 150);  // note 2, E4
    EXPECT_EQ(bar(t, L::kNoteScrollId), 2);
    EXPECT_EQ(bar(t, L::kPitchScrollId), 9);
    platform::testing::scroll(t, L::kValueScrollId, platform::ScrollCommand::PageDown);  // 6 -> 9
    EXPECT_EQ(bar(t, L::kValueScrollId), 9);
    platform::testing::dragThumb(t, L::kValueScrollId, 12);  // a rest at A4
    // Only the value bar was dragged, yet the pitch bar follows: turning the note into a rest
    // moves its pitch as well.
    EXPECT_EQ(bar(t, L::kPitchScrollId), 6);
    platform::testing::scroll(t, L::kNoteScrollId, platform::ScrollCommand::PageDown);
    EXPECT_EQ(bar(t, L::kNoteScrollId), 6);
    // Tempo: page-left from 1 stays, otherwise steps of 10 not below 1.
    platform::testing::dragThumb(t, L::kTempoScrollId, 5);
    // A page is 10, so 5 would become -5; the step stops at 1 instead.
    platform::testing::scroll(t, L::kTempoScrollId, platform::ScrollCommand::PageUp);
    EXPECT_EQ(bar(t, L::kTempoScrollId), 1);
    platform::testing::scroll(t, L::kTempoScrollId, platform::ScrollCommand::PageUp);
    EXPECT_EQ(bar(t, L::kTempoScrollId), 1);
}

TEST_F(TuneDesignerTest, PlayHelpAndAccidentalsOnARest)
{
    const platform::Hwnd t = open();
    s.clearSounds();
    s.type("p");
    const std::vector<platform::testing::SoundEvent> expected = {
        {true, {}, 110, 256}, {true, {}, 220, 256}, {true, {}, 110, 128}, {true, {}, 220, 128}, {true, {}, 440, 256}};
    EXPECT_EQ(s.tones(), expected);

    // Clearing changes the designer's own copy, which is what Play reads, so the cleared tune is
    // heard without a save.
    s.command(platform::frameOf(t), kCmdClearTune);
    s.clearSounds();
    s.type("P");
    EXPECT_EQ(s.tones(), (std::vector<platform::testing::SoundEvent>{{true, {}, 32767, 1024}}));

    s.clearSounds();
    // The cleared tune's current note is a rest, which takes no accidental: setAccidental sounds
    // the error alarm and leaves the note alone.
    s.command(platform::frameOf(t), kCmdSharpen);
    EXPECT_EQ(s.alarms(platform::AlarmKind::Error), 1);

    // The answer has to be queued before F1, because the key does not return until the message box
    // is closed.
    dialogs.answerMessage("Shift+Left", platform::MessageBoxResult::Enter);
    s.key(VirtualKey::F1);
    ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
    EXPECT_EQ(dialogs.messageBoxes()[0].title, "ALARM TUNE DESIGNER");
    EXPECT_NE(dialogs.messageBoxes()[0].text.find("Value scroll bar"), std::string::npos);
}

TEST_F(TuneDesignerTest, QuitLosesWhatWasNotSavedAndSelectAndRenameWork)
{
    platform::Hwnd t = open();
    s.key(VirtualKey::Right, kShift);
    s.type("q");
    EXPECT_FALSE(s.findWindow("TuneClass"));
    t = open();
    // Reopening loads the tunes afresh, so the tempo is 100 again and not the 101 set before
    // quitting.
    EXPECT_EQ(bar(t, L::kTempoScrollId), 100);

    dialogs.answerDialog(282, DialogAnswer::select(283, 4, kButtonSave));
    s.command(platform::frameOf(t), kCmdSelectTune);
    dialogs.answerDialog(284, DialogAnswer::run([&](platform::Hwnd dlg) {
                             EXPECT_EQ(controlState(dlg, 285)->text, "Not_Named");
                             platform::testing::typeInto(dlg, 285, "Cuckoo");
                         }));
    // The rename dialog gets two answers: the first checks and types the name, the second presses
    // Save once the dialog has taken the text.
    dialogs.answerDialog(284, DialogAnswer::press(kButtonSave));
    s.command(platform::frameOf(t), kCmdRenameTune);
    s.type("S");
    // The main window's table has the new name only because "S" saved it; the rename alone stays
    // in the designer.
    EXPECT_EQ(adaptTunes().names()[4], "4: Cuckoo");
    // A second request while it is open makes no second designer.
    s.command(w.frame, kCmdTuneDesigner);
    EXPECT_EQ(s.findWindow("TuneClass"), t);
}

}  // namespace
}  // namespace customiser::testing

namespace customiser::testing {
namespace {

// A tune file that cannot be read: the message at start-up, when the
// designer opens and when it saves; the built-in tunes stay.
class UnreadableTuneFileTest : public AdaptWindowTest {
    void beforeStart() override
    {
        // A directory of the file's name makes every attempt to open it as a file fail. It must
        // exist before the main window is created, since start-up already reads the tunes.
        std::filesystem::create_directory(s.directory() / organiser::kTuneFile);
        for (int i = 0; i < 3; ++i)
            dialogs.answerMessage("ERROR Opening Tune File", platform::MessageBoxResult::Enter);
    }
};

TEST_F(UnreadableTuneFileTest, EachOpeningAndSaveSaysSoAndKeepsTheBuiltInTunes)
{
    ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
    EXPECT_EQ(dialogs.messageBoxes()[0].title, "ALARM TUNE DESIGNER");
    s.command(w.frame, kCmdTuneDesigner);
    ASSERT_TRUE(s.findWindow("TuneClass"));
    EXPECT_EQ(adaptTunes().names()[0], "0: Default Tune");
    s.type("s");
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(dialogs.messageBoxes().size(), 3u);
}

}  // namespace
}  // namespace customiser::testing
