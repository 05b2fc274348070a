// Where the commands of the diary page's menu that other parts own plug
// in: the Mark menu and the Tidy menu (marks, archive, tidy), the Print
// menu (printing and spooling), Propagate/Delete and Duplicate/Delete
// Lines. Each entry is empty until its part fills it; an empty entry
// sounds the warning beep. Also the services of the open diary page those
// parts use.
#pragma once

#include <functional>

#include "platform/win/types.h"

namespace organiser {

// Command ids of the diary page's menu handled through the hooks.
namespace diary_cmd {
// Mark menu.
inline constexpr int kMarkCompleted = 493;
inline constexpr int kMarkAndArchive = 494;
inline constexpr int kArchiveThenDelete = 495;
inline constexpr int kUnmarkCompleted = 496;
inline constexpr int kArchiveAllCompleted = 547;
inline constexpr int kArchiveAllCompletedThenDelete = 548;
inline constexpr int kMarkAll = 556;
inline constexpr int kMarkAllAndArchive = 557;
inline constexpr int kMarkAllArchiveThenDelete = 558;
inline constexpr int kUnmarkAll = 559;
// Tidy menu.
inline constexpr int kTidyAll = 421;
inline constexpr int kTidyCompleted = 497;
inline constexpr int kTidyArchiveAll = 560;
inline constexpr int kTidyArchiveCompleted = 561;
// Print menu.
inline constexpr int kPrintPage = 427;
inline constexpr int kPrint7Days = 486;
inline constexpr int kPrint28Days = 487;
inline constexpr int kSpoolPage = 537;
inline constexpr int kSpool7Days = 538;
inline constexpr int kSpool28Days = 539;
// Propagation and duplication.
inline constexpr int kDuplicate = 503;
inline constexpr int kPropagate = 555;
}  // namespace diary_cmd

struct DiaryPageHooks {
    // One of the Mark menu's commands (493-496, 547, 548, 556-559).
    std::function<void(int command)> markCommand;
    // One of the Tidy menu's commands (421, 497, 560, 561).
    std::function<void(int command)> tidyCommand;
    // One of the Print menu's commands (427, 486, 487, 537-539).
    std::function<void(int command)> printCommand;
    // "Propagate/Delete Lines" (555) and "Duplicate/Delete Lines" (503).
    std::function<void()> propagate;
    std::function<void()> duplicate;
};

DiaryPageHooks& diaryPageHooks();

// --- The open diary page, for those commands -------------------------------------
// The page's lines are mainDiary().page() (organiser/startup/main_diary.h);
// its date is the page's day, month and year.

bool diaryPageOpen();
// The page's client window (owner of its panels), or kNoWindow.
platform::Hwnd diaryPageClient();
// The current line 0..17.
int diaryPageCurrentLine();
// Makes `line` current (no validation) and redraws.
void setDiaryPageCurrentLine(int line);
// Line `line` changed: marks it modified and redraws it.
void diaryPageLineChanged(int line);
// Redraws every line (after changes that marked their own lines).
void redrawDiaryPage();
// Validates the current line (the message of its faults when it fails).
bool validateDiaryPageLine();
// Asks to save (message 714) before an action that leaves or reloads the
// page: true when the action is to be abandoned (never without a page).
bool diaryPageAskToSave();
// Reloads the date the page shows from the file (after records were
// written behind it, or the page buffer was used for other days:
// propagation, tidy, printing), resetting the editor.
void reloadDiaryPage();
// Shows date d/m/y on the page, loaded from the file (no question asked:
// the caller settled the changes first). Opens the page when it is closed
// and the calendar is open.
void showDiaryPageDate(int day, int month, int year);

}  // namespace organiser
