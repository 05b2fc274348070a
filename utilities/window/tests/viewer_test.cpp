// The archive viewers through the test driver: the default file loaded
// silently, the title, heading and rows drawn, the menus of an empty
// viewer, a missing or too big file, the keys, a click, the scroll bars,
// the search with its highlight and Find next, copying a line, the Edit
// options, sorting, saving and spooling, and opening a viewer twice.
#include <algorithm>

#include "foundation/settings/profile_keys.h"
#include "platform/dialog/controls.h"
#include "platform/gfx/clipboard.h"
#include "platform/os/file.h"
#include "platform/os/profile.h"
#include "platform/win/frame.h"
#include "platform/win/window.h"
#include "utilities/window/tests/utils_test_support.h"

namespace utilities::testing {
namespace {

using platform::MessageBoxResult;
using platform::VirtualKey;
using platform::testing::DialogAnswer;
using platform::testing::kCtrl;

// Items 441 to 444 are greyed while a viewer has no lines. Item 440 stays enabled, so it is the
// one to compare with.
constexpr int kEditMenu = 441;
constexpr int kPrintMenu = 444;
constexpr int kSearchDialog = 273;
constexpr int kSearchEntry = 274;
// Control ids count only within their own dialog: 287 is the file list here, but one of the level
// buttons in the sort dialog 279.
constexpr int kOpenDiaryDialog = 278;

// 60 diary lines, the 51st (line 50) holding "needle" at column 100.
std::string sixtyLines()
{
    std::string data;
    // Days 1 + i % 28 run from 1 to 28 and start again, so each one exists in whatever month the
    // line carries.
    for (int i = 0; i < 60; ++i) {
        // A description starts at column 40 of a diary line, so 60 dots put "needle" at 40 + 60 =
        // 100, well beyond the columns visible without scrolling.
        const std::string text = i == 50 ? std::string(60, '.') + "needle" : "entry " + std::to_string(i);
        data += diaryLine({.day = 1 + i % 28, .description = text}) + "\r\n";
    }
    return data;
}

// A diary archive line without a date: its columns 0-14 are blank.
std::string continuation(std::string_view text) { return diaryLine({.description = text}).replace(0, 15, 15, ' '); }

// Checks a viewer from two sides: row() reads the line table behind the window, so it ignores
// horizontal scrolling and colours, while cellColour() reads drawn pels and so depends on both.
class ViewerTest : public UtilsTest {
protected:
    // The text of row r of the viewer, as the line it shows (70 columns).
    std::string row(ArchiveKind kind, int r)
    {
        const ViewerProbe v = viewer(kind);
        const int at = v.view->topLine() + r;
        return at < v.table->count() ? std::string(v.table->line(at)) : std::string();
    }
    // The colour of a pel in the cell of row r, column c of the window.
    std::optional<int> cellColour(const ViewerProbe& v, int r, int c, int dy = 0)
    {
        // Cells are 8 pels wide and 14 high, and y grows upwards, so lower rows have a smaller y.
        // Row 8, column 20 with dy -3 is x 26 + 160 + 1 = 187, y 258 - 112 - 3 = 143. The column
        // is the one on the screen, not the one in the line.
        return s.colour(v.client, 26 + 8 * c + 1, 258 - 14 * r + dy);
    }
    // The item is dereferenced without a check, so the id has to exist in the viewer's menu.
    bool menuEnabled(const ViewerProbe& v, int id) { return s.menuItem(v.frame, id)->enabled; }
};

TEST_F(ViewerTest, DefaultFileLoadsSilentlyWithTitleHeadingAndRows)
{
    // The name matters: a viewer loads KESTREL with the extension of its kind when it opens, $DA
    // for the diary and $TA for the to-do list.
    writeFile(file("KESTREL.$DA"),
              lines({diaryLine({.day = 5, .description = "Dentist"}), diaryLine({.day = 6, .mark = "NHol"})}));
    const ViewerProbe v = open(ArchiveKind::Diary);
    ASSERT_TRUE(v.open);
    // The title drops the extension, while fileName below keeps it. The switch list entry names no
    // file at all.
    EXPECT_EQ(s.text(v.frame), "View Diary Archive - KESTREL");
    EXPECT_EQ(v.table->count(), 2);
    EXPECT_EQ(v.fileName, "KESTREL.$DA");
    EXPECT_TRUE(menuEnabled(v, kEditMenu));
    EXPECT_EQ(platform::switchEntryTitle(v.frame), "Kestrel: View Diary Archive");
    // Panel faces around the rows, the rows on the input area colour, the
    // marker in row 0.
    EXPECT_EQ(s.colour(v.client, 7, 7), -1);     // ColourSlot 2 "Panel Edges"
    EXPECT_EQ(s.colour(v.client, 300, 280), 8);  // ColourSlot 3 "Panel Faces"
    EXPECT_EQ(cellColour(v, 5, 60), 15);         // an empty row: slot 4
    // Loading the default file must need no answer: neither a message box nor a dialog may have
    // appeared.
    EXPECT_TRUE(dialogs.messageBoxes().empty());
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ViewerTest, MissingDefaultFileGivesAnEmptyViewerWithoutAMessage)
{
    // No $TA file has been written, so the load finds nothing. The viewer still opens, with the
    // bare title and no file name after it.
    const ViewerProbe v = open(ArchiveKind::ToDo);
    ASSERT_TRUE(v.open);
    EXPECT_EQ(s.text(v.frame), "View ToDo-List Archive");
    EXPECT_TRUE(v.table->empty());
    for (int id : {441, 442, 443, kPrintMenu})
        EXPECT_FALSE(menuEnabled(v, id)) << id;
    EXPECT_TRUE(menuEnabled(v, 440));
    // With no lines there is nothing to scroll, so the vertical bar is disabled as well.
    EXPECT_FALSE(platform::isWindowEnabled(platform::windowFromId(v.frame, platform::kFrameVertScrollId)));
    EXPECT_TRUE(dialogs.messageBoxes().empty());
    // The commands of a loaded file do nothing, even from their keys.
    s.type("n", kCtrl, v.client);
    // Ctrl+R sorts a loaded file, as the sort tests below show; here the only visible sign of
    // trouble would be a dialog.
    s.type("r", kCtrl, v.client);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ViewerTest, OpenNeedsASelectionAndLoadsTheChosenFile)
{
    writeFile(file("OTHER.$DA"), lines({diaryLine({.description = "other"})}));
    const ViewerProbe v = open(ArchiveKind::Diary);
    // Both answers go to the same dialog, which a single Ctrl+O opens: the first press only beeps
    // and leaves it up, then the double click picks entry 0 and closes it. Answers are queued
    // before the key that opens the dialog.
    dialogs.answerDialog(kOpenDiaryDialog, DialogAnswer::press(256));  // nothing selected: beeps, stays
    dialogs.answerDialog(kOpenDiaryDialog, DialogAnswer::doubleClick(287, 0));
    s.type("o", kCtrl, v.client);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(s.alarms(platform::AlarmKind::Warning), 1);
    EXPECT_EQ(s.text(v.frame), "View Diary Archive - OTHER");
    // A fresh probe is taken because the count must come from the file chosen in the dialog, not
    // from the empty viewer opened above.
    EXPECT_EQ(viewer(ArchiveKind::Diary).table->count(), 1);
}

TEST_F(ViewerTest, AFileGoneSinceItWasListedIsReported)
{
    writeFile(file("GONE.$DA"), lines({diaryLine({})}));
    const ViewerProbe v = open(ArchiveKind::Diary);
    // The file is removed from inside the dialog, after its list has been filled. Removing it
    // before Ctrl+O would leave no entry to select, and the load itself would never be tried.
    dialogs.answerDialog(kOpenDiaryDialog, DialogAnswer::run([this](platform::Hwnd dlg) {
                             std::filesystem::remove(file("GONE.$DA"));
                             platform::testing::selectItem(dlg, 287, 0);
                             platform::testing::pressButton(dlg, 256);
                         }));
    dialogs.answerMessage("Requested Diary Archive File not found!", MessageBoxResult::Enter);
    s.type("o", kCtrl, v.client);
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(ViewerTest, AFileAnotherProgramHoldsIsNeitherReadNorWritten)
{
    // Day 9 stands before day 2 on purpose: sorting later changes the order in memory, so a save
    // that got through would show up as a changed file.
    const std::string data = lines({diaryLine({.day = 9}), diaryLine({.day = 2})});
    writeFile(file("KESTREL.$DA"), data);
    platform::File held;
    // The handle stays open until close(), and while it does the viewer's own open fails with the
    // DosOpen message and leaves the table empty.
    ASSERT_EQ(held.open("KESTREL.$DA", platform::OpenMode::Existing, platform::Access::Read), platform::FileStatus::Ok);
    dialogs.answerMessage("DosOpen - Diary Archive", MessageBoxResult::Ok);
    ViewerProbe v = open(ArchiveKind::Diary);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_TRUE(v.table->empty());
    held.close();
    // Loaded once it is free; a save while it is held again is refused.
    platform::postMessage(v.client, platform::Msg::Close);
    // The close is only posted, so the queue must be pumped before the viewer is opened again;
    // otherwise open() would meet the old viewer, which does not reload.
    s.pump();
    v = open(ArchiveKind::Diary);
    ASSERT_EQ(v.table->count(), 2);
    // Sorts the lines to day 2, day 9, which now differs from the file. The refused save must
    // leave the file in its old order.
    s.type("r", kCtrl, v.client);
    ASSERT_EQ(held.open("KESTREL.$DA", platform::OpenMode::Existing, platform::Access::Read), platform::FileStatus::Ok);
    dialogs.answerMessage("DosOpen - Diary Archive", MessageBoxResult::Ok);
    s.type("s", kCtrl, v.client);
    EXPECT_TRUE(dialogs.allAnswered());
    held.close();
    // Compared with the unsorted text: the failed save has neither emptied nor rewritten the file.
    EXPECT_EQ(readFile(file("KESTREL.$DA")), data);
}

TEST_F(ViewerTest, FileOverTheLimitIsRefusedAndNothingIsLost)
{
    writeFile(file("KESTREL.$DA"), lines({diaryLine({.description = "small"})}));
    std::string big;
    // Stops at the first size above 65535, so the file is over the limit by no more than one line
    // and tests close to the boundary.
    while (big.size() <= 65535)
        big += diaryLine({.description = "big"}) + "\r\n";
    writeFile(file("BIG.$DA"), big);
    const ViewerProbe v = open(ArchiveKind::Diary);
    ASSERT_EQ(v.table->count(), 1);
    // Entry 0 is BIG because it comes before KESTREL in the list. The small file must not be
    // picked here, as it would load without a message.
    dialogs.answerDialog(kOpenDiaryDialog, DialogAnswer::select(287, 0, 256));  // BIG is listed first
    dialogs.answerMessage("Archive File too big (ie: greater than 65535 bytes long)!", MessageBoxResult::Enter);
    s.type("o", kCtrl, v.client);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(dialogs.messageBoxes().at(0).title, "View Diary Archive");
    // The viewer is empty now, and Save has nothing to write anywhere.
    EXPECT_TRUE(viewer(ArchiveKind::Diary).table->empty());
    // The refused load has also dropped the lines of KESTREL that were shown before, so the menus
    // and the title go back to those of an empty viewer.
    EXPECT_FALSE(menuEnabled(v, kEditMenu));
    EXPECT_EQ(s.text(v.frame), "View Diary Archive");
    s.type("s", kCtrl, v.client);
    // Both files are checked because a save could go wrong either way: writing the empty table
    // over the file that was refused, or over the one loaded earlier.
    EXPECT_EQ(readFile(file("BIG.$DA")), big);
    EXPECT_EQ(readFile(file("KESTREL.$DA")), lines({diaryLine({.description = "small"})}));
}

TEST_F(ViewerTest, KeysClicksAndScrollBarsMoveTheView)
{
    writeFile(file("KESTREL.$DA"), sixtyLines());
    const ViewerProbe v = open(ArchiveKind::Diary);
    const platform::Hwnd vbar = platform::windowFromId(v.frame, platform::kFrameVertScrollId);
    const platform::Hwnd hbar = platform::windowFromId(v.frame, platform::kFrameHorzScrollId);
    EXPECT_EQ(platform::scrollRange(vbar), std::make_pair(0, 42));
    EXPECT_EQ(platform::scrollThumb(vbar), std::make_pair(18, 60));
    EXPECT_EQ(platform::scrollRange(hbar), std::make_pair(0, 171));
    s.key(VirtualKey::PageDown);
    // A page is 17 lines, one fewer than the 18 visible, so the last row of the old page stays in
    // sight as the first of the new one.
    EXPECT_EQ(v.view->topLine(), 17);
    EXPECT_EQ(platform::scrollPos(vbar), 17);
    s.key(VirtualKey::Enter);
    // Paging leaves the cursor in row 0 of the window; Enter then moves it down one row without
    // scrolling.
    EXPECT_EQ(v.view->cursorRow(), 1);
    s.key(VirtualKey::End);
    // End goes to the highest value of the horizontal range, 171, and Left steps back by one
    // column.
    EXPECT_EQ(v.view->scrollColumn(), 171);
    s.key(VirtualKey::Left);
    EXPECT_EQ(v.view->scrollColumn(), 170);
    s.key(VirtualKey::Home);
    EXPECT_EQ(v.view->scrollColumn(), 0);
    // Row 5 is y 258 - 70; a click beside the rows does nothing.
    s.click(v.client, 100, 190);
    // Row 5 takes the pels from y 254 - 70 = 184 up to 197, and 190 lies within them.
    EXPECT_EQ(v.view->cursorRow(), 5);
    // At y 100 the click is level with row 11 (100 to 113), so only its x makes it miss: 70
    // columns from x 26 end at 26 + 560 = 586, and 600 is past that.
    s.click(v.client, 600, 100);
    EXPECT_EQ(v.view->cursorRow(), 5);
    // The marker moved with the cursor: a marker pel in row 5, none in row 1.
    const auto markerPels = [&](int r) {
        int count = 0;
        // The marker has its own strip left of the text, x 10 to 17, as high as the row: for row 5
        // y 184 to 197. Counting pels of colour 15 avoids tying the test to the marker's exact
        // shape.
        for (int x = 10; x < 18; ++x)
            for (int y = 254 - 14 * r; y < 268 - 14 * r; ++y)
                count += s.colour(v.client, x, y) == 15;
        return count;
    };
    EXPECT_GT(markerPels(5), 0);
    EXPECT_EQ(markerPels(1), 0);
    ASSERT_TRUE(platform::testing::scroll(v.frame, platform::kFrameVertScrollId, platform::ScrollCommand::PageDown));
    // The bar pages by the same 17 lines as the key: 17 + 17 = 34.
    EXPECT_EQ(v.view->topLine(), 34);
    ASSERT_TRUE(platform::testing::dragThumb(v.frame, platform::kFrameHorzScrollId, 30));
    // The position given to the thumb becomes the scroll column directly, without scaling.
    EXPECT_EQ(v.view->scrollColumn(), 30);
    EXPECT_EQ(row(ArchiveKind::Diary, 0).substr(40, 8), "entry 34");
}

TEST_F(ViewerTest, SearchShowsTheMatchHighlightedAndFindNextWraps)
{
    writeFile(file("KESTREL.$DA"), sixtyLines());
    const ViewerProbe v = open(ArchiveKind::Diary);
    s.type("n", kCtrl, v.client);  // no search string yet
    // With nothing searched for yet, Find next only beeps. It opens no dialog, and none has been
    // queued for it.
    EXPECT_EQ(s.alarms(platform::AlarmKind::Warning), 1);
    // Typed in capitals while the file holds "needle": the search ignores case.
    dialogs.answerDialog(kSearchDialog, DialogAnswer::type(kSearchEntry, "NEEDLE", 257));
    s.type("f", kCtrl, v.client);
    EXPECT_EQ(v.view->topLine(), 42);
    // The view scrolls sideways so that column 100 lands at screen column 100 - 80 = 20.
    EXPECT_EQ(v.view->scrollColumn(), 80);
    EXPECT_EQ(v.view->cursorRow(), 0);
    // Row 8 (line 50), columns 20-25 on the screen, in exclusive-or of
    // the background (pale grey) with itself: black.
    EXPECT_EQ(cellColour(v, 8, 20, -3), -1);
    // The cell just behind the six letters keeps the row's background, so the highlight ends with
    // the match.
    EXPECT_EQ(cellColour(v, 8, 26, -3), 15);
    // Find next passes the end, starts at the top once and finds it again.
    s.type("n", kCtrl, v.client);
    // The file has a single match, so reaching the same view again shows that the search went
    // round the end and did not stop there.
    EXPECT_EQ(v.view->topLine(), 42);
    EXPECT_EQ(cellColour(v, 8, 20, -3), -1);
    // A move takes the highlight away.
    s.key(VirtualKey::Right);
    // Scrolling one column right moves the start of the match from screen column 20 to 19. The
    // test looks there, so a highlight that had merely moved with the text would be noticed.
    EXPECT_EQ(cellColour(v, 8, 19, -3), 15);
    // The dialog comes up with the last search string in its entry field, and the field takes at
    // most 30 characters.
    dialogs.answerDialog(kSearchDialog, DialogAnswer::run([](platform::Hwnd dlg) {
                             EXPECT_EQ(platform::testing::controlState(dlg, kSearchEntry)->text, "NEEDLE");
                             EXPECT_EQ(platform::testing::controlState(dlg, kSearchEntry)->textLimit, 30);
                             platform::testing::typeInto(dlg, kSearchEntry, "haystack");
                             platform::testing::pressButton(dlg, 257);
                         }));
    dialogs.answerMessage("String not found!", MessageBoxResult::Enter);
    s.type("f", kCtrl, v.client);
    EXPECT_TRUE(dialogs.allAnswered());
    // A failed search leaves the view where it was instead of going to the top or the end.
    EXPECT_EQ(v.view->topLine(), 42);
}

TEST_F(ViewerTest, SearchInTheToDoViewerWithTheStampFirst)
{
    writeFile(file("KESTREL.$TA"), lines({toDoLine("1", "", "alpha"), toDoLine("2", "", "beta")}));
    const ViewerProbe v = open(ArchiveKind::ToDo);
    // Command 427 switches the place of the stamp. The item's text names what the next use will
    // do, so it reads "Last" while the stamp is shown first.
    s.command(v.client, 427);
    EXPECT_EQ(s.menuItem(v.frame, 427)->text, "Show Archive Date as Last Field");
    EXPECT_TRUE(viewer(ArchiveKind::ToDo).option);
    dialogs.answerDialog(kSearchDialog, DialogAnswer::type(kSearchEntry, "beta", 257));
    s.type("f", kCtrl, v.client);
    // Column 20 is shown at 41 behind the 21 characters of the stamp.
    EXPECT_EQ(cellColour(v, 1, 41, -3), -1);
    // Screen column 40 is the last one of the stamp's 21 (20 to 40), just before the match, and
    // stays unhighlighted.
    EXPECT_EQ(cellColour(v, 1, 40, -3), 15);
    s.command(v.client, 427);
    EXPECT_EQ(s.menuItem(v.frame, 427)->text, "Show Archive Date as First Field");
}

TEST_F(ViewerTest, CopyCurrentLineInTheDiaryPagesForm)
{
    writeFile(file("KESTREL.$DA"), lines({diaryLine({.description = "first"}),
                                          diaryLine({.mark = "Out ", .start = "09:00", .description = "Train"})}));
    const ViewerProbe v = open(ArchiveKind::Diary);
    // Moves to the second line, so that the copy is seen to follow the cursor and not simply take
    // the first line.
    s.key(VirtualKey::Down);
    s.command(v.client, 423);
    const auto clip = platform::clipboard::text();
    ASSERT_TRUE(clip);
    // The text copied is a record of fixed length with its fields at fixed places, not the line as
    // shown: "KestrelD" fills 0 to 7, the start time 8 to 12, and the description begins at 27.
    ASSERT_EQ(clip->size(), 240u);
    EXPECT_EQ(clip->substr(0, 13), "KestrelD09:00");
    EXPECT_EQ(clip->substr(27, 5), "Train");
    EXPECT_EQ((*clip)[208], 'T');
    EXPECT_EQ(s.alarms(platform::AlarmKind::Note), 1);
}

TEST_F(ViewerTest, ColourLinesByDayMarkAndWeekend)
{
    // The dates agree with the calendar: 3 January 2026 is a Saturday and 5 January a Monday.
    writeFile(
        file("KESTREL.$DA"),
        lines({diaryLine({.day = 1, .mark = "NHol", .description = "holiday"}),
               diaryLine({.day = 3, .month = "Jan", .year = 2026, .weekday = "Sat", .description = "weekend"}),
               // A continuation line without a date takes the row above's colour.
               continuation("more"), diaryLine({.day = 5, .month = "Jan", .year = 2026, .description = "monday"})}));
    const ViewerProbe v = open(ArchiveKind::Diary);
    // Column 60 lies behind these short descriptions, which start at 40, so the pel shows the
    // row's background and not a letter.
    EXPECT_EQ(cellColour(v, 0, 60), 15);
    s.command(v.client, 422);
    // The item now offers the opposite, "Off", as the colouring is on.
    EXPECT_EQ(s.menuItem(v.frame, 422)->text, "Colour Lines - Off");
    EXPECT_EQ(cellColour(v, 0, 60), 3);   // slot 16 "Calendar National Holiday"
    EXPECT_EQ(cellColour(v, 1, 60), 11);  // slot 14 "Calendar Sat/Sun Buttons"
    EXPECT_EQ(cellColour(v, 2, 60), 11);  // the continuation of the Saturday
    EXPECT_EQ(cellColour(v, 3, 60), 15);  // a Monday
}

TEST_F(ViewerTest, SortSaveAndLoadKeepTheOrder)
{
    const std::string later = diaryLine({.day = 9, .month = "Mar", .description = "later"});
    const std::string earlier = diaryLine({.day = 2, .month = "Feb", .description = "earlier"});
    writeFile(file("KESTREL.$DA"), lines({later, earlier}));
    ViewerProbe v = open(ArchiveKind::Diary);
    // One digit for each of the three sort levels, where 3 stands for None: "033" sorts by the
    // first level alone.
    EXPECT_EQ(v.sortOrder, "033");
    s.type("r", kCtrl, v.client);
    // Ctrl+R sorts only the table; the file keeps its old order until Ctrl+S.
    EXPECT_EQ(row(ArchiveKind::Diary, 0), earlier);
    s.type("s", kCtrl, v.client);
    EXPECT_EQ(readFile(file("KESTREL.$DA")), lines({earlier, later}));
    // Loaded again, the file shows the order it was saved in.
    platform::postMessage(v.client, platform::Msg::Close);
    s.pump();
    // Makes sure the viewer has really gone, since opening one that is still open would show the
    // sorted table from memory and prove nothing about the file.
    EXPECT_FALSE(viewer(ArchiveKind::Diary).open);
    v = open(ArchiveKind::Diary);
    EXPECT_EQ(row(ArchiveKind::Diary, 0), earlier);
    EXPECT_EQ(row(ArchiveKind::Diary, 1), later);
}

TEST_F(ViewerTest, SavingKeepsLinesTheMainProgramAppendedMeanwhile)
{
    const std::string b = diaryLine({.day = 9, .description = "b"});
    const std::string a = diaryLine({.day = 2, .description = "a"});
    writeFile(file("KESTREL.$DA"), lines({b, a}));
    const ViewerProbe v = open(ArchiveKind::Diary);
    s.type("r", kCtrl, v.client);
    const std::string appended = diaryLine({.day = 1, .description = "appended"});
    // The file grows behind the viewer's back while its first two lines stay as they were loaded.
    writeFile(file("KESTREL.$DA"), lines({b, a, appended}));
    s.type("s", kCtrl, v.client);
    // The loaded lines are written in their sorted order and the new one follows untouched. Day 1
    // would come first if the save sorted everything together.
    EXPECT_EQ(readFile(file("KESTREL.$DA")), lines({a, b, appended}));
}

TEST_F(ViewerTest, OpeningAnOpenViewerAgainDoesNotReload)
{
    writeFile(file("KESTREL.$TA"), lines({toDoLine("1", "", "one")}));
    const ViewerProbe v = open(ArchiveKind::ToDo);
    writeFile(file("KESTREL.$TA"), lines({toDoLine("1", "", "one"), toDoLine("2", "", "two")}));
    // Minimised first, so the second open also has to restore the window, not only find it.
    platform::minimiseWindow(v.frame);
    s.pump();
    const ViewerProbe again = open(ArchiveKind::ToDo);
    EXPECT_EQ(again.frame, v.frame);
    EXPECT_FALSE(s.minimised(v.frame));
    // The file has two lines by now, but the open viewer still shows the one it loaded.
    EXPECT_EQ(again.table->count(), 1);
}

TEST_F(ViewerTest, SortDialogJoinsTheLevelsAndCancelKeepsTheOrder)
{
    writeFile(file("KESTREL.$DA"), lines({diaryLine({.description = "b"}), diaryLine({.description = "a"})}));
    const ViewerProbe v = open(ArchiveKind::Diary);
    using platform::testing::clickButton;
    using platform::testing::controlState;
    // Each step runs once the dialog has handled the one before.
    dialogs.answerDialog(279, DialogAnswer::run([](platform::Hwnd dlg) {
                             EXPECT_TRUE(controlState(dlg, 280)->checked);
                             EXPECT_TRUE(controlState(dlg, 286)->checked);
                             EXPECT_FALSE(controlState(dlg, 287)->enabled);  // after None: disabled
                             EXPECT_FALSE(controlState(dlg, 290)->checked);
                             clickButton(dlg, 281);  // first: Description
                             clickButton(dlg, 284);  // second: Description
                         }));
    dialogs.answerDialog(279, DialogAnswer::run([](platform::Hwnd dlg) {
                             EXPECT_TRUE(controlState(dlg, 287)->enabled);
                             EXPECT_TRUE(controlState(dlg, 290)->checked);  // third: None
                             clickButton(dlg, 288);
                         }));
    // Setting the second level back to None must also clear the third, where 288 was chosen a step
    // before; the next answer checks that.
    dialogs.answerDialog(279, DialogAnswer::run([](platform::Hwnd dlg) { clickButton(dlg, 286); }));
    dialogs.answerDialog(279, DialogAnswer::run([](platform::Hwnd dlg) {
                             EXPECT_FALSE(controlState(dlg, 288)->enabled);
                             EXPECT_FALSE(controlState(dlg, 288)->checked);
                             platform::testing::pressButton(dlg, 258);
                         }));
    s.command(v.client, 428);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(viewer(ArchiveKind::Diary).sortOrder, "033");
    EXPECT_EQ(row(ArchiveKind::Diary, 0).substr(40, 1), "b");  // not sorted

    // Save stores the order without sorting; Sort sorts by it.
    dialogs.answerDialog(279, DialogAnswer::run([](platform::Hwnd dlg) { clickButton(dlg, 281); }));
    // Button 311 stores the order and leaves the dialog open, which is why a third answer follows
    // for the same dialog.
    dialogs.answerDialog(279, DialogAnswer::press(311));
    dialogs.answerDialog(279, DialogAnswer::run([&](platform::Hwnd dlg) {
                             EXPECT_EQ(row(ArchiveKind::Diary, 0).substr(40, 1), "b");
                             platform::testing::pressButton(dlg, 257);
                         }));
    s.command(v.client, 428);
    EXPECT_TRUE(dialogs.allAnswered());
    // Only the first level was changed, from 0 to 1, so "033" becomes "133".
    EXPECT_EQ(platform::profile::queryString("Kestrel", "DiaryASort"), "133");
    EXPECT_EQ(row(ArchiveKind::Diary, 0).substr(40, 1), "a");
}

TEST_F(ViewerTest, ToDoSortDialogJoinsFourLevels)
{
    writeFile(file("KESTREL.$TA"), lines({toDoLine("2", "", "x"), toDoLine("1", "", "y")}));
    const ViewerProbe v = open(ArchiveKind::ToDo);
    using platform::testing::clickButton;
    using platform::testing::controlState;
    // Four levels here, starting at 292, 296, 301 and 306, with 4 for None: "1444" checks 292 + 1
    // = 293 and 296 + 4 = 300. A level can be used only when the one before it is not None, so the
    // third and fourth start disabled.
    dialogs.answerDialog(291, DialogAnswer::run([](platform::Hwnd dlg) {
                             EXPECT_TRUE(controlState(dlg, 293)->checked);  // "1444"
                             EXPECT_TRUE(controlState(dlg, 293)->focused);
                             EXPECT_FALSE(controlState(dlg, 301)->enabled);
                             EXPECT_FALSE(controlState(dlg, 306)->enabled);
                             clickButton(dlg, 292);  // first: Priority
                             clickButton(dlg, 298);  // second: Description
                         }));
    dialogs.answerDialog(291, DialogAnswer::run([](platform::Hwnd dlg) {
                             EXPECT_TRUE(controlState(dlg, 305)->checked);   // third: None
                             EXPECT_FALSE(controlState(dlg, 306)->enabled);  // fourth stays off
                             clickButton(dlg, 304);                          // third: Archive Date
                         }));
    dialogs.answerDialog(291, DialogAnswer::run([](platform::Hwnd dlg) {
                             EXPECT_TRUE(controlState(dlg, 310)->checked);
                             // None in the second level has to switch off both levels below it,
                             // including the Archive Date chosen in the third.
                             clickButton(dlg, 300);  // second: None
                         }));
    dialogs.answerDialog(291, DialogAnswer::run([](platform::Hwnd dlg) {
                             EXPECT_FALSE(controlState(dlg, 301)->enabled);
                             EXPECT_FALSE(controlState(dlg, 304)->checked);
                             EXPECT_FALSE(controlState(dlg, 306)->enabled);
                             platform::testing::pressButton(dlg, 257);
                         }));
    s.command(v.client, 428);
    EXPECT_TRUE(dialogs.allAnswered());
    // The first level is Priority (292 + 0) and the rest are None, giving "0444". Priority 1 then
    // puts "y" before "x".
    EXPECT_EQ(viewer(ArchiveKind::ToDo).sortOrder, "0444");
    EXPECT_EQ(row(ArchiveKind::ToDo, 0).substr(20, 1), "y");
}

TEST_F(ViewerTest, AnInvalidStoredOrderFallsBackToTheDefault)
{
    // "1400" has None in the second level but a choice in the levels after it, which the dialog
    // cannot produce. It is written before the viewer opens, as the order is already settled in
    // the probe taken then.
    platform::profile::writeString("Kestrel", "ToDoASort", std::string_view("1400"));
    writeFile(file("KESTREL.$TA"), lines({toDoLine("1", "26-01-01", "b"), toDoLine("2", "99-01-01", "a")}));
    const ViewerProbe v = open(ArchiveKind::ToDo);
    EXPECT_EQ(v.sortOrder, "1444");
    s.type("r", kCtrl, v.client);
    // By date: 1999 before 2026.
    EXPECT_EQ(row(ArchiveKind::ToDo, 0).substr(20, 1), "a");
}

TEST_F(ViewerTest, SpoolAppendsTheReport)
{
    writeFile(file("KESTREL.$TA"), lines({toDoLine("1", "26-01-01", "Buy milk")}));
    const ViewerProbe v = open(ArchiveKind::ToDo);
    // The clock is fixed so that the time in the report's title can be compared as text.
    s.setDateTime({2026, 12, 24, 21, 0, 5});
    s.command(v.client, 420);
    s.command(v.client, 420);
    const std::string spool = readFile(file("KSTSPOOL.$$$"));
    const std::string title = "ToDo-List Archive File: KESTREL - Printed at 21:00:05 on 24 December 2026";
    const std::size_t first = spool.find(title);
    ASSERT_NE(first, std::string::npos);
    // A second title behind the first proves that the second report was added to the file and did
    // not replace it.
    EXPECT_NE(spool.find(title, first + 1), std::string::npos);
    EXPECT_NE(spool.find("Priority  Date      Description"), std::string::npos);
    EXPECT_NE(spool.find("Buy milk"), std::string::npos);
    EXPECT_EQ(spool.substr(0, 3), "\x0F\r\n");  // the wide prologue "15 13 10"
}

TEST_F(ViewerTest, PrintFailureIsReportedAndNothingChanges)
{
    writeFile(file("KESTREL.$TA"), lines({toDoLine("1", "", "x")}));
    // The printer mapped to a file in a folder that does not exist.
    platform::profile::writeString("KestrelDevices", "LPT1", std::string_view("/nonexistent/dir/printer"));
    const ViewerProbe v = open(ArchiveKind::ToDo);
    // The failure shows in one message box and the viewer keeps its line; nothing else has to be
    // answered.
    dialogs.answerMessage("Error Opening Print/Spool File!", MessageBoxResult::Enter);
    s.type("p", kCtrl, v.client);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(dialogs.messageBoxes().at(0).title, "Kestrel Utilities");
    EXPECT_EQ(viewer(ArchiveKind::ToDo).table->count(), 1);
}

}  // namespace
}  // namespace utilities::testing
