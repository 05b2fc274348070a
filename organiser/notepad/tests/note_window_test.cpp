// The note-pad window through the test driver: typing, the automatic save
// on closing, minimising and the end of the session, the rear tabs, the
// mouse mark and its clipboard text, the questions before clearing, and
// the pels of the marked area.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "foundation/settings/program_settings.h"
#include "organiser/notepad/note_window.h"
#include "organiser/notepad/note_window_state.h"
#include "platform/gfx/clipboard.h"
#include "platform/testing/dialog_script.h"
#include "platform/testing/session.h"
#include "platform/win/frame.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace organiser {
namespace {

using platform::MessageBoxResult;
using platform::VirtualKey;
using platform::testing::DialogAnswer;
using platform::testing::DialogScript;
using platform::testing::Session;

// Binary mode keeps CR LF as two bytes, without which offsets such as 183 for the second line
// would be wrong. A file that does not exist reads as an empty string.
std::string readFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string trimmed(std::string_view s)
{
    const std::size_t end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

// The note-pad's state is shared by the whole program and outlives a test, so each test begins by
// forgetting the pages and file of the one before, then opens the window on the default file.
class NoteWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        note::forget();
        openNoteWindow('N');
        // The handle is taken from the state after the queued messages have been handled; the
        // tests send their keys and clicks to it.
        s.pump();
        client = note::state().client;
        ASSERT_TRUE(client);
    }
    void TearDown() override { note::forget(); }
    NotePad& pad() { return note::state().pad; }
    Session s;
    DialogScript dialogs;
    platform::Hwnd client;
};

TEST_F(NoteWindowTest, TypingIsSavedOnClosingAndShownAfterReopening)
{
    s.type("Page one: shopping", {}, client);
    s.key(VirtualKey::Enter);
    s.type("line two");
    // Typing changes only the pages in memory; nothing reaches the disk until the window closes.
    EXPECT_FALSE(std::filesystem::exists("KESTREL.$N$"));
    // A posted message only waits in the queue, so the window is still open until the pump has
    // run.
    platform::postMessage(client, platform::Msg::Close);
    s.pump();
    EXPECT_FALSE(noteWindowOpen());
    const std::string bytes = readFile("KESTREL.$N$");
    ASSERT_EQ(bytes.size(), 10980u);
    EXPECT_EQ(bytes.substr(0, 18), "Page one: shopping");
    EXPECT_EQ(bytes.substr(183, 8), "line two");

    pad().clear();  // what the program would hold at a new start
    // Makes the next opening count as the first after a start, so it loads the file again;
    // otherwise the text could come from memory and prove nothing about the save.
    note::forget();
    openNoteWindow('N');
    s.pump();
    EXPECT_EQ(trimmed(pad().line(1)), "line two");
    EXPECT_EQ(s.text(note::state().frame), "Note-Pad - KESTREL.$N$");
}

TEST_F(NoteWindowTest, EndOfSessionAndMinimisingSave)
{
    s.type("before the end", {}, client);
    // The message is sent, not posted, so the file can be read at once without a pump, unlike
    // after minimising below.
    platform::sendSaveApplication();
    EXPECT_EQ(readFile("KESTREL.$N$").substr(0, 14), "before the end");
    s.type(" more");
    platform::minimiseWindow(note::state().frame);
    s.pump();
    EXPECT_EQ(readFile("KESTREL.$N$").substr(0, 19), "before the end more");
    EXPECT_FALSE(note::state().editor.changed());
}

TEST_F(NoteWindowTest, ClickOnARearTabBringsThatPageToTheFront)
{
    pad().lines[48].fill(' ');
    pad().lines[48][0] = 'B';
    s.click(client, 60, 283);  // the back page's tab strip
    EXPECT_EQ(pad().line(0)[0], 'B');
    EXPECT_EQ(pad().line(48)[0], ' ');
    s.click(client, 30, 215);  // the second page's tab
    EXPECT_EQ(pad().line(12)[0], 'B');
}

TEST_F(NoteWindowTest, DragMarksAndCopiesTheRectangle)
{
    pad().lines[0].fill(' ');
    std::copy_n("abcdef", 6, pad().lines[0].begin());
    std::copy_n("ghijkl", 6, pad().lines[1].begin());
    // Cells: x = 18 + 8 column, row r from y 190 - 14 r upwards.
    s.press(client, 18 + 8 + 2, 195);
    // y grows upwards, so the lower row has the smaller y. The press at x 28 is column 1 of row 0;
    // x 44 lies 26 pels into the text, column 3, and y 181 is in row 1, which spans 176 to 189.
    s.moveMouse(client, 18 + 24 + 2, 181);
    s.release(client, 18 + 24 + 2, 181);
    ASSERT_EQ(note::state().editor.markState(), MarkState::Complete);
    const int marked = foundation::programSettings().colours[foundation::ColourSlot::NotePadMarkedArea];
    const int back = foundation::programSettings().colours[foundation::ColourSlot::InputAreaBackground];
    // Both points are on row 0, at the last pel of an 8-pel cell: column 2 lies inside the marked
    // columns 1 to 3, column 5 outside.
    EXPECT_EQ(s.colour(client, 18 + 8 * 2 + 7, 190), marked);
    EXPECT_EQ(s.colour(client, 18 + 8 * 5 + 7, 190), back);
    s.command(client, 490);
    EXPECT_EQ(platform::clipboard::text().value_or(""), "KestrelNbcd\r\nhij\r\n");
    s.doubleClick(client, 100, 100);
    EXPECT_FALSE(note::state().editor.hasMark());
}

TEST_F(NoteWindowTest, NewFileSavesTheOldOneFirstAndNextFileGoesBack)
{
    s.type("old file", {}, client);
    // The answer must be in place before the command, because the dialog runs while the command is
    // being handled. The typed "ideas" becomes the file name IDEAS.$N$.
    dialogs.answerDialog(285, DialogAnswer::type(286, "ideas", 256));
    s.command(client, 489);
    EXPECT_EQ(readFile("KESTREL.$N$").substr(0, 8), "old file");
    // The new file is on disk at once, with all its 60 lines blank, before anything has been typed
    // into it.
    const std::string ideas = readFile("IDEAS.$N$");
    ASSERT_EQ(ideas.size(), 10980u);
    EXPECT_EQ(ideas.substr(0, 183), std::string(180, ' ') + "|\r\n");
    EXPECT_EQ(trimmed(pad().line(0)), "");
    EXPECT_EQ(s.text(note::state().frame), "Note-Pad - IDEAS.$N$");
    s.command(client, 615);  // Next: the other file of the two
    EXPECT_EQ(note::state().fileName, "KESTREL.$N$");
    EXPECT_EQ(trimmed(pad().line(0)), "old file");
}

TEST_F(NoteWindowTest, ClearPageAsksFirst)
{
    pad().lines[0][0] = 'x';
    dialogs.answerMessage("About to clear current Note-Pad page", MessageBoxResult::No);
    s.command(client, 423);
    EXPECT_EQ(pad().line(0)[0], 'x');
    dialogs.answerMessage("About to clear current Note-Pad page", MessageBoxResult::Yes);
    s.command(client, 423);
    EXPECT_EQ(pad().line(0)[0], ' ');
    // Shows that the question came up both times; a clear that did not ask would leave an answer
    // over.
    EXPECT_TRUE(dialogs.allAnswered());
}

}  // namespace
}  // namespace organiser
