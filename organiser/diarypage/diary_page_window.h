// Inside the diary page: its layout in client pels and the window object
// that owns the frame, the drawing surface and the line editor. The
// procedure lives in diary_page_window.cpp, the commands in
// diary_page_commands.cpp.
#pragma once

#include <memory>
#include <string>

#include "organiser/diary/diary_store.h"
#include "organiser/diarypage/diary_page.h"
#include "organiser/diarypage/line_check.h"
#include "organiser/lineedit/line_editor.h"
#include "platform/gfx/presentation_space.h"
#include "platform/win/types.h"

namespace organiser {

namespace diary_layout {
inline constexpr int kClientWidth = 435;
inline constexpr int kClientHeight = 352;
struct Frame {
    int x0, y0, x1, y1;
};
inline constexpr Frame kHeaderBox{6, 302, 427, 344};
inline constexpr int kHeadingX = 14;
inline constexpr int kHeading1Y = 326;
inline constexpr int kHeading2Y = 308;
inline constexpr Frame kFrames[3] = {{6, 26, 427, 298}, {8, 30, 423, 296}, {12, 34, 409, 292}};
inline constexpr int kScrollBarId = 620;
inline constexpr int kScrollBarX = 171;
inline constexpr int kScrollBarY = 312;
inline constexpr int kScrollBarWidth = 245;
inline constexpr int kScrollBarHeight = 14;
// Rows: the text base line of row r (0 the top row), 19 fixed and 30
// description characters from x 14, the more-indicator at x 414.
inline constexpr int kRowX = 14;
inline constexpr int kRowCells = 49;
inline constexpr int kIndicatorX = 414;
inline constexpr int rowBaseline(int row) { return 276 - 14 * row; }
// The row of a client y (its cell from 2 pels below the base line), or -1.
inline constexpr int rowAt(int y)
{
    const int fromTop = 287 - y;
    return fromTop < 0 || fromTop >= 14 * 18 ? -1 : fromTop / 14;
}
// The screen column of a client x, or -1 outside the row's text.
inline constexpr int columnAt(int x) { return x < kRowX || x >= kRowX + kRowCells * 8 ? -1 : (x - kRowX) / 8; }
inline constexpr int kButtonY = 7;
inline constexpr int kButtonHeight = 22;
inline constexpr int kButtonCopyToDo = 601;
inline constexpr int kButtonSaveQuit = 602;
inline constexpr int kButtonSave = 603;
inline constexpr int kButtonPrint = 604;
inline constexpr int kButtonExit = 605;
inline constexpr int kBlinkTimer = 13;
}  // namespace diary_layout

// The diary page's own commands of menu 406.
namespace diary_cmd {
inline constexpr int kSaveAndQuit = 479;
inline constexpr int kSave = 478;
inline constexpr int kExit = 426;
inline constexpr int kViewEntry = 543;
inline constexpr int kClearAll = 423;
inline constexpr int kCopyToToDo = 544;
inline constexpr int kSelectTune = 536;
inline constexpr int kMarkOutOfOffice = 401;
inline constexpr int kUnmarkOutOfOffice = 402;
inline constexpr int kMarkPersonalHoliday = 499;
inline constexpr int kMarkNationalHoliday = 550;
inline constexpr int kUnmarkHoliday = 400;
inline constexpr int kHelp = 429;
}  // namespace diary_cmd

class DiaryPageWindow : public LineEditorOwner {
public:
    DiaryPageWindow() : editor(diaryGridParams(diaryTwelveHourEntry()), *this) {}

    bool isOpen() const { return static_cast<bool>(frame); }
    bool create(int day, int month, int year);
    // Loads d/m/y into the page and resets the editor to the first line
    // after the loaded ones.
    void load(int day, int month, int year);
    bool save();
    // True when the calling action is to be abandoned.
    bool askToSave();
    void close();
    void destroy();
    void drawRow(int row);
    void showCompleteEntry(int row);

    // LineEditorOwner
    char* rowText(int row) override;
    bool validateRow(int row) override;
    void redrawRow(int row) override;
    void redrawAllRows() override;
    void markRowModified(int row) override;
    void updateScrollBars() override;
    void viewCompleteEntry(int row) override;

    platform::Hwnd frame;
    platform::Hwnd client;
    platform::Hwnd scrollBar;
    std::unique_ptr<platform::gfx::PresentationSpace> ps;
    LineEditor editor;
    std::string title;  // "Diary Display", the caption of its messages
    bool hasFocus = false;
    bool minimised = false;
    // The date the page shows (the store's page buffer may be lent to a
    // report that loads other days meanwhile).
    int shownDay = 0, shownMonth = 0, shownYear = 0;

private:
    platform::MResult proc(platform::Hwnd hwnd, platform::Msg msg, platform::MParam mp1, platform::MParam mp2);
    platform::MResult onCreate(platform::Hwnd hwnd);
    platform::MResult onDestroy();
    platform::MResult onPaint();
    platform::MResult onChar(platform::MParam mp1, platform::MParam mp2);
    platform::MResult onButton(platform::MParam mp1, int button);
    platform::MResult onHScroll(platform::MParam mp1, platform::MParam mp2);
    platform::MResult onFocus(platform::MParam mp2);
    platform::MResult onTimer(platform::MParam mp1);
    platform::MResult onMinMax(platform::MParam mp1);
    platform::MResult onCommand(platform::MParam mp1, platform::MParam mp2);
    void command(int id);
    void setDayMark(char mark, bool needsDescription);
    void clearAll();
    void copyToToDo();
    void selectTune();
    void settleReload();
    void forget();
    void drawButton(int x, int cx, std::string_view text);
    void pressButton(int id);
    void paintPage();
    void paintIcon();
    void fillBox(int x0, int y0, int x1, int y1, int colour);
    std::string dateTitle() const;
    LineRules lineRules() const;
};

DiaryPageWindow& diaryPageWindow();

}  // namespace organiser
