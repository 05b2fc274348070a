// The mini-base window's statistics window and its printouts: the LIST
// FORMAT PANEL's layout kept, restored and saved, and what reaches the
// spool file.
#include "minibase/window/card_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/testing/dialog_script.h"
#include "platform/testing/session.h"
#include "platform/win/frame.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace minibase {
namespace {

using platform::testing::DialogAnswer;

// Binary mode keeps each carriage return, which the expected texts contain. A file that does not
// exist reads as an empty string.
std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test starts with a window on a two-card file whose cards are stored as Smith, Adams but
// shown in sorted order, Adams first.
class CardPrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two 8-character headings and blanks up to 180, so the layout area at offset 64 starts
        // out blank.
        std::string header(180, ' ');
        header.replace(0, 16, "Name    Phone   ");
        std::ofstream(s.directory() / "P.$$F", std::ios::binary) << header << "|\r\n"
                                                                 << "Smith|0123|London|||||\r\n"
                                                                 << "Adams|0171|Bath|||||\r\n";
        // The file has to be on disk before this, because creating the window reads it.
        StartOptions options;
        options.fileName = "P.$$F";
        w = createCardWindow(options);
        ASSERT_TRUE(w.frame);
        s.pump();
    }
    std::string spool() const { return readFile(s.directory() / "KSTSPOOL.$$$"); }
    // The layout follows the eight headings of 8 characters each, at 8 * 8 = 64, and takes 14
    // characters.
    std::string storedLayout() const { return readFile(s.directory() / "P.$$F").substr(64, 14); }

    // The panel with the first bar moved one line right, then `button`.
    DialogAnswer moveFirstColumnThen(int button)
    {
        // The script runs after this function has returned, so `button` is captured by value.
        return DialogAnswer::run([button](platform::Hwnd dlg) {
            platform::testing::scroll(dlg, 265, platform::ScrollCommand::LineDown);
            platform::testing::pressButton(dlg, button);
        });
    }

    // Declared first, so the session is destroyed last, after the dialog script.
    platform::testing::Session s;
    platform::testing::DialogScript dialogs;
    CardWindow w;
};

TEST_F(CardPrintingTest, ListFormatPanelKeepsRestoresAndSavesTheLayout)
{
    dialogs.answerDialog(kListFormatPanelId, moveFirstColumnThen(kPanelCancel));
    ASSERT_TRUE(s.chooseMenu(w.frame, kCmdSpoolFileList));
    // The file's layout is blank, so this is the default held in memory, and Cancel has undone the
    // move of the first bar.
    EXPECT_EQ(windowListLayout(), "1234999999992 ");
    EXPECT_EQ(storedLayout(), std::string(14, ' '));
    EXPECT_FALSE(std::filesystem::exists(s.directory() / "KSTSPOOL.$$$"));

    // Enter prints with the changed layout and keeps it only in memory.
    dialogs.answerDialog(kListFormatPanelId, moveFirstColumnThen(kPanelEnter));
    ASSERT_TRUE(s.chooseMenu(w.frame, kCmdSpoolFileList));
    EXPECT_EQ(windowListLayout(), "2234999999992 ");
    EXPECT_EQ(storedLayout(), std::string(14, ' '));
    const std::string printed = spool();
    // Adams' number appears twice, the second starting 4 + 28 = 32 characters after the first. The
    // heading row keeps the same distance with 5 + 27.
    EXPECT_NE(printed.find("\r\n0171" + std::string(28, ' ') + "0171"), std::string::npos);
    EXPECT_NE(printed.find("\r\nPhone" + std::string(27, ' ') + "Phone"), std::string::npos);

    // Save Layout writes it; a Cancel after it keeps what was saved.
    dialogs.answerDialog(kListFormatPanelId, DialogAnswer::run([](platform::Hwnd dlg) {
                             // The panel opens with the '2' that Enter kept: 1 + 3 = 4 makes it
                             // '5', and button 293 sets the separator to '0'.
                             platform::testing::scroll(dlg, 265, platform::ScrollCommand::PageDown);
                             platform::testing::clickButton(dlg, 293);
                             platform::testing::pressButton(dlg, 296);
                             platform::testing::pressButton(dlg, kPanelCancel);
                         }));
    ASSERT_TRUE(s.chooseMenu(w.frame, kCmdPrintFileList));
    EXPECT_EQ(storedLayout(), "5234999999990 ");
    EXPECT_EQ(windowListLayout(), "5234999999990 ");
    dialogs.answerDialog(kListFormatPanelId, DialogAnswer::run([](platform::Hwnd dlg) {
                             platform::testing::scroll(dlg, 266, platform::ScrollCommand::PageDown);
                             platform::testing::pressButton(dlg, kPanelCancel);
                         }));
    ASSERT_TRUE(s.chooseMenu(w.frame, kCmdPrintFileList));
    // The second bar had moved from '2' to '5'. Cancel brings back the layout this panel opened
    // with, which is the saved one.
    EXPECT_EQ(windowListLayout(), "5234999999990 ");
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(CardPrintingTest, BoxFormatSpoolsTheCurrentCardOrTheFile)
{
    ASSERT_TRUE(s.chooseMenu(w.frame, kCmdSpoolCurrentBox));
    // The current card is Adams, first in the sort order although second in the file.
    const std::string one = spool();
    EXPECT_NE(one.find("Adams"), std::string::npos);
    EXPECT_EQ(one.find("Smith"), std::string::npos);
    ASSERT_TRUE(s.chooseMenu(w.frame, kCmdSpoolFileBox));
    // The second job is appended to the spool file, so the length of the first is cut off before
    // looking at it. The cards come in sorted order, not in file order.
    const std::string both = spool().substr(one.size());
    EXPECT_LT(both.find("Adams"), both.find("Smith"));
}

TEST_F(CardPrintingTest, StatisticsWindowIsOneAtATime)
{
    ASSERT_TRUE(s.chooseMenu(w.frame, kCmdShowStatistics));
    const platform::Hwnd stats = statisticsWindow();
    ASSERT_TRUE(stats);
    EXPECT_EQ(platform::className(stats), "MBaseStat");
    EXPECT_EQ(s.text(platform::frameOf(stats)), "Mini-Base Statistics for File: P.$$F");
    // While it is open the statistics commands do nothing.
    ASSERT_TRUE(s.chooseMenu(w.frame, kCmdSpoolStatistics));
    EXPECT_FALSE(std::filesystem::exists(s.directory() / "KSTSPOOL.$$$"));
    ASSERT_TRUE(s.chooseMenu(w.frame, kCmdShowStatistics));
    // The same handle shows that the second command did not replace the window.
    EXPECT_EQ(statisticsWindow(), stats);
    // A posted message waits in the queue, so the window is gone only after the pump.
    platform::postMessage(stats, platform::Msg::Close, 0, 0);
    s.pump();
    EXPECT_FALSE(statisticsWindow());
    // The command that was ignored above now works, because closing the window cleared its handle.
    ASSERT_TRUE(s.chooseMenu(w.frame, kCmdSpoolStatistics));
    EXPECT_NE(spool().find(" Phone             2          2         294 "), std::string::npos);
}

}  // namespace
}  // namespace minibase
