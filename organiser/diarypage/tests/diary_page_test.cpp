// The diary page through the test driver: typing and saving an entry,
// validation on leaving a line, the day marks, Clear ALL, the clipboard
// between lines, the buttons, the tune panel, View Complete Entry, Copy to
// ToDo, closing with question 714 and the day change.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "organiser/calendar/calendar.h"
#include "organiser/diarypage/diary_page.h"
#include "organiser/diarypage/diary_page_window.h"
#include "organiser/diarypage/diary_parts.h"
#include "organiser/startup/main_diary.h"
#include "organiser/startup/main_state.h"
#include "organiser/startup/startup_hooks.h"
#include "platform/testing/dialog_script.h"
#include "platform/testing/session.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

namespace organiser {
namespace {

using platform::MessageBoxResult;
using platform::VirtualKey;
using platform::testing::DialogAnswer;
using platform::testing::DialogScript;
using platform::testing::kCtrl;
using platform::testing::kShift;
using platform::testing::Session;

std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class DiaryPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mainHooks() = MainHooks{};
        calendarHooks() = CalendarHooks{};
        mainDiary().setFileName(kDefaultDiaryFile);
        s.setDateTime({2026, 12, 24, 19, 0, 0});
    }
    void open()
    {
        openCalendar('E');
        s.pump();
        ASSERT_TRUE(diaryPageOpen());
    }
    std::string file() { return readFile(s.directory() / "KESTREL.$D$"); }
    DiaryLine& line(int i) { return mainDiary().page().lines[i]; }
    std::string fields(int i) { return std::string(line(i).text, 19); }
    platform::Hwnd page() { return diaryPageWindow().client; }
    void typeEntry()
    {
        s.type("0900");
        s.key(VirtualKey::Tab);
        s.key(VirtualKey::Tab);
        s.type("10");
        s.key(VirtualKey::Tab);
        s.type("Dentist");
    }

    Session s;
};

TEST_F(DiaryPageTest, TypedEntryIsSavedAndReloaded)
{
    int rebuilt = 0;
    mainHooks().rebuildDiaryAlarms = [&] { ++rebuilt; };
    open();
    EXPECT_EQ(s.text(diaryPageFrame()), "Thursday 24 December 2026");
    EXPECT_EQ(rebuilt, 1);  // opening refreshed today
    typeEntry();
    EXPECT_EQ(fields(0), "09 00         10   ");
    s.type("s", kCtrl);
    const std::string f = file();
    ASSERT_EQ(f.size(), 213u);
    EXPECT_EQ(f.substr(0, 35), "26/12/24 09:00         10   Dentist");
    EXPECT_EQ(f.substr(210), "|\r\n");
    EXPECT_EQ(rebuilt, 2);  // and so did saving today's page of the default diary
    // Read back: the current line is the first after the loaded one.
    EXPECT_EQ(mainDiary().page().loadedCount, 1);
    EXPECT_EQ(diaryPageCurrentLine(), 1);
    EXPECT_FALSE(mainDiary().page().anyModified());
    // The day's surround on the calendar: incomplete.
    const int cell = mainToday().grid.cellOfDay(24);
    const int k = (cell - 1) % 7, r = (cell - 1) / 7;
    EXPECT_EQ(s.colour(calendarWindow(), 7 + 24 * k, 234 - 67 - 22 * r), 6);
}

TEST_F(DiaryPageTest, ALineThatFailsItsCheckKeepsTheCursor)
{
    open();
    s.type("257");  // start minute "7 " becomes "07"
    DialogScript dialogs;
    dialogs.answerMessage("Please correct invalid Diary Field(s) - <Start-Hour> <No-Description>",
                          MessageBoxResult::Ok);
    s.key(VirtualKey::Enter);
    EXPECT_EQ(diaryPageCurrentLine(), 0);
    EXPECT_EQ(fields(0).substr(0, 5), "25:07");
    ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
    EXPECT_EQ(dialogs.messageBoxes()[0].title, "Diary Display");
    // Saving checks the line too and writes nothing.
    dialogs.answerMessage("<Start-Hour>", MessageBoxResult::Ok);
    s.type("s", kCtrl);
    EXPECT_FALSE(std::filesystem::exists(s.directory() / "KESTREL.$D$"));
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(DiaryPageTest, DayMarks)
{
    open();
    s.clearSounds();
    s.command(diaryPageFrame(), diary_cmd::kMarkOutOfOffice);  // no description
    EXPECT_EQ(s.alarms(platform::AlarmKind::Warning), 1);
    EXPECT_EQ(line(0).dayMark(), ' ');
    s.command(diaryPageFrame(), diary_cmd::kMarkPersonalHoliday);  // an empty line may be a holiday
    EXPECT_EQ(line(0).dayMark(), 'H');
    // The row takes the personal holiday colour.
    EXPECT_EQ(s.colour(page(), 14 + 8 * 40, diary_layout::rowBaseline(0) + 5), 2);
    s.type("s", kCtrl);
    const std::string f = file();
    ASSERT_EQ(f.size(), 213u);
    EXPECT_EQ(f[9 + 200], 'H');
    EXPECT_EQ(f.substr(9 + 19, 180), std::string(180, ' '));
    // After the save the cursor is on the next line: unmarking works there.
    EXPECT_EQ(diaryPageCurrentLine(), 1);
    s.command(diaryPageFrame(), diary_cmd::kUnmarkHoliday);
    EXPECT_EQ(line(0).dayMark(), 'H');
    s.key(VirtualKey::Up);
    s.command(diaryPageFrame(), diary_cmd::kUnmarkHoliday);
    EXPECT_EQ(line(0).dayMark(), ' ');
    EXPECT_TRUE(mainDiary().page().isModified(0));
}

TEST_F(DiaryPageTest, ClearAllFreesTheLoadedRecordsOnSave)
{
    open();
    typeEntry();
    s.key(VirtualKey::Enter);
    s.type("1100");
    s.key(VirtualKey::End);
    s.type("Lunch");
    s.type("s", kCtrl);
    ASSERT_EQ(file().size(), 2u * 213u);
    s.type("c", kCtrl);
    EXPECT_EQ(diaryPageCurrentLine(), 0);
    s.type("s", kCtrl);
    const std::string f = file();
    ASSERT_EQ(f.size(), 2u * 213u);  // records stay, blank and free
    EXPECT_EQ(f.substr(0, 9), "26/12/24 ");
    EXPECT_EQ(f.substr(9, 201), std::string(201, ' '));
    EXPECT_EQ(f.substr(213 + 9, 201), std::string(201, ' '));
    EXPECT_EQ(mainDiary().page().loadedCount, 0);
    // A new entry reuses a free record: the file does not grow.
    s.key(VirtualKey::End);
    s.type("Again");
    s.type("s", kCtrl);
    EXPECT_EQ(file().size(), 2u * 213u);
}

TEST_F(DiaryPageTest, CopyAndPasteBetweenLines)
{
    open();
    typeEntry();
    s.key(VirtualKey::Insert, kCtrl);  // copy
    s.key(VirtualKey::Down);
    s.key(VirtualKey::Insert, kShift);            // paste
    EXPECT_EQ(fields(1), "09 00         10   ");  // copied before the check
    EXPECT_EQ(line(1).description().substr(0, 7), "Dentist");
    s.key(VirtualKey::Delete, kShift);  // cut: line 2 is blank again
    EXPECT_TRUE(line(1).isEmpty());
    EXPECT_EQ(fields(1), std::string(19, ' '));
}

TEST_F(DiaryPageTest, ButtonsActAsTheirCommands)
{
    open();
    typeEntry();
    s.click(page(), 133 + 25, 7 + 11);  // "Save"
    EXPECT_EQ(file().size(), 213u);
    s.key(VirtualKey::End);
    s.type("More");
    DialogScript dialogs;
    s.click(page(), 25 + 50, 7 + 11);  // "Save & Quit"
    EXPECT_FALSE(diaryPageOpen());
    EXPECT_EQ(file().size(), 2u * 213u);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(DiaryPageTest, ExitAsksAndCancelKeepsThePage)
{
    open();
    s.type("Dentist");  // refused at the hour: nothing changes
    s.key(VirtualKey::End);
    s.type("Dentist");
    DialogScript dialogs;
    dialogs.answerMessage("Diary has changed", MessageBoxResult::Cancel);
    s.key(VirtualKey::F3);
    EXPECT_TRUE(diaryPageOpen());
    dialogs.answerMessage("Diary has changed", MessageBoxResult::Yes);
    s.click(page(), 366 + 25, 7 + 11);  // "Exit"
    EXPECT_FALSE(diaryPageOpen());
    EXPECT_EQ(file().substr(9 + 19, 7), "Dentist");
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(DiaryPageTest, SelectTuneViewEntryAndCopyToToDo)
{
    open();
    typeEntry();
    DialogScript dialogs;
    dialogs.answerDialog(299, DialogAnswer::select(294, 3, 256));
    s.command(diaryPageFrame(), diary_cmd::kSelectTune);
    EXPECT_EQ(line(0).text[17], '3');
    dialogs.answerMessage("Description:", MessageBoxResult::Enter);
    s.click(page(), 14 + 8 * 20, diary_layout::rowBaseline(0) + 4, 2);  // button 2 on the line
    ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
    EXPECT_EQ(dialogs.messageBoxes()[0].text.substr(0, 13), "Start: 09 00 ");
    // No to-do window: Copy to ToDo beeps.
    s.clearSounds();
    s.command(diaryPageFrame(), diary_cmd::kCopyToToDo);
    EXPECT_EQ(s.alarms(platform::AlarmKind::Warning), 1);
    std::string copied;
    mainHooks().copyDiaryLineToToDo = [&](const std::string& clip) {
        copied = clip;
        return true;
    };
    s.clearSounds();
    s.type("t", kCtrl);
    EXPECT_EQ(copied.substr(0, 8 + 26), "KestrelD09 00         10 3 Dentist");
    EXPECT_EQ(s.alarms(platform::AlarmKind::Warning), 0);
    // Commands other parts own beep until they are there.
    s.clearSounds();
    s.command(diaryPageFrame(), diary_cmd::kPropagate);
    s.command(diaryPageFrame(), diary_cmd::kTidyAll);
    EXPECT_EQ(s.alarms(platform::AlarmKind::Warning), 2);
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(DiaryPageTest, TheScrollBarMovesTheDescription)
{
    open();
    s.key(VirtualKey::End);
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += static_cast<char>('a' + i % 26);
    s.type(text);
    // Typing past the visible 30 characters scrolled by one each time.
    EXPECT_EQ(diaryPageWindow().editor.scroll(), 11);
    const auto bar = platform::testing::controlState(page(), diary_layout::kScrollBarId);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->position, 11);
    EXPECT_EQ(bar->last, 150);
    platform::testing::scroll(page(), diary_layout::kScrollBarId, platform::ScrollCommand::PageUp);
    EXPECT_EQ(diaryPageWindow().editor.scroll(), 0);
    // The more-indicator shows text beyond the visible part.
    EXPECT_EQ(s.colour(page(), diary_layout::kIndicatorX + 3, diary_layout::rowBaseline(0) + 4), -1);
    // It looks up to position 197 only.
    const int x = diary_layout::kIndicatorX + 3, y = diary_layout::rowBaseline(1) + 4;
    line(1).text[198] = 'x';
    diaryPageLineChanged(1);
    EXPECT_EQ(s.colour(page(), x, y), 15);
    line(1).text[197] = 'y';
    diaryPageLineChanged(1);
    EXPECT_EQ(s.colour(page(), x, y), -1);
}

TEST_F(DiaryPageTest, TheCursorBlinksOnItsTimer)
{
    open();
    EXPECT_TRUE(platform::timerRunning(page(), diary_layout::kBlinkTimer));
    const int x = diary_layout::kRowX + 3;
    const int top = diary_layout::rowBaseline(0) + 10;    // the cell's upper part
    const int bottom = diary_layout::rowBaseline(0) - 1;  // the insert bar's rows
    EXPECT_EQ(s.colour(page(), x, top), 6);               // the whole cell: overwrite
    s.advance(platform::cursorBlinkMilliseconds());
    EXPECT_EQ(s.colour(page(), x, top), 15);  // the character under it
    s.key(VirtualKey::Insert);
    EXPECT_EQ(s.colour(page(), x, top), 15);  // insert: a bar only
    EXPECT_EQ(s.colour(page(), x, bottom), 6);
    // Losing the focus stops the timer and leaves the cell without cursor.
    platform::setFocus(calendarWindow());
    s.pump();
    EXPECT_FALSE(platform::timerRunning(page(), diary_layout::kBlinkTimer));
    EXPECT_EQ(s.colour(page(), x, bottom), 15);
}

TEST_F(DiaryPageTest, ReloadShowsThePageDateAfterTheBufferWasLent)
{
    open();
    typeEntry();
    s.type("s", kCtrl);
    mainDiary().loadDay(1, 12, 2026);  // a report reading other days
    reloadDiaryPage();
    EXPECT_EQ(mainDiary().page().day, 24);
    EXPECT_EQ(line(0).description().substr(0, 7), "Dentist");
    EXPECT_EQ(diaryPageCurrentLine(), 1);
    setDiaryPageCurrentLine(0);
    EXPECT_EQ(diaryPageCurrentLine(), 0);
    line(0).text[line_pos::kCompletion] = 'C';
    diaryPageLineChanged(0);
    EXPECT_TRUE(mainDiary().page().isModified(0));
    // A completed line is drawn in its own colour.
    EXPECT_EQ(s.colour(page(), diary_layout::kRowX + 8 * 19 + 1, diary_layout::rowBaseline(0) + 6), 9);
}

TEST_F(DiaryPageTest, TheMainProgramsHooks)
{
    MainHooks& h = mainHooks();
    plugInDiaryWindows(h);
    EXPECT_TRUE(h.settleDiaryPage());  // nothing to settle
    h.openDiaryPage(5, 6, 2026);       // opens the calendar on the way
    s.pump();
    ASSERT_TRUE(calendarOpen());
    ASSERT_TRUE(diaryPageOpen());
    EXPECT_EQ(mainToday().displayedMonth, 6);
    EXPECT_EQ(mainDiary().page().day, 5);
    s.key(VirtualKey::End);
    s.type("Plan");
    DialogScript dialogs;
    dialogs.answerMessage("Diary has changed", MessageBoxResult::Cancel);
    EXPECT_FALSE(h.settleDiaryPage());  // the program does not end
    dialogs.answerMessage("Diary has changed", MessageBoxResult::Yes);
    EXPECT_TRUE(h.settleDiaryPage());
    EXPECT_EQ(file().substr(0, 9), "26/06/05 ");
    h.openCalendar('D');  // already open: brought forward
    EXPECT_TRUE(calendarOpen());
}

TEST_F(DiaryPageTest, DayChangeKeepsUnsavedLines)
{
    open();
    typeEntry();
    s.setDateTime({2026, 12, 25, 0, 0, 1});
    diaryDayChanged();
    EXPECT_EQ(mainToday().day, 25);
    EXPECT_EQ(mainDiary().page().day, 24);
    EXPECT_EQ(line(0).description().substr(0, 7), "Dentist");
    EXPECT_TRUE(mainDiary().page().anyModified());
}

}  // namespace
}  // namespace organiser
