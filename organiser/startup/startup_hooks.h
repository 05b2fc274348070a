// Where the other parts of the main program plug into the start-up, the
// clock and closing: one entry per service, each empty until its part
// fills it in plugInParts() (startup_hooks.cpp). An empty entry does
// nothing (or, for the closing questions, has nothing to settle).
#pragma once

#include <functional>
#include <string>

#include "platform/win/types.h"

namespace organiser {

struct MainHooks {
    // Start-up, in the order of the start-up sequence.
    std::function<void(bool twelveHour)> setTwelveHourEntry;  // the diary's time template
    std::function<void()> loadAlarmTable;                     // the ten alarms and the snooze
    std::function<void()> loadTuneTable;                      // the ten tunes

    // Openings the command line asks for (the letter as typed).
    std::function<void(char letter)> openCalendar;
    std::function<void(char letter, const std::string& fileName)> openNotePad;
    std::function<void(char letter, const std::string& fileName)> openToDoList;
    std::function<void(char letter)> openMonthlySummary;

    // The clock window.
    std::function<void(platform::Hwnd client)> paintClock;  // empty: the client is filled with ColourSlot 1
    std::function<void(platform::Hwnd client)> clockTick;   // each tick of timer 1
    std::function<void(platform::Hwnd client)> openOptionsPanel;

    // Between the windows of the main program; each is filled by the part
    // that owns the service and empty while that part is not built.
    std::function<void()>
        rebuildDiaryAlarms;  // clock: today's diary alarms (after a save of today's page of the default diary)
    std::function<void()> dayChanged;             // diary: Refresh today, then the calendar and the diary page
    std::function<void()> refreshMonthlySummary;  // summary: repaint after a diary change or the day change
    std::function<void(int day, int month, int year)> openDiaryPage;  // diary: the page of a date
    // to-do list: a diary line (its clipboard form "KestrelD...") into the
    // to-do window; false (the caller beeps) while no to-do window exists.
    std::function<bool(const std::string& diaryClipText)> copyDiaryLineToToDo;

    // Closing: false when the user cancelled (or the save failed).
    std::function<bool()> settleDiaryPage;
    std::function<bool()> settleToDoList;
    std::function<void()> saveNotePad;
};

MainHooks& mainHooks();

// The tune table the main program plays its alarms from, loaded at start-up.
struct TuneTable;
TuneTable& mainTuneTable();

// Fills the hooks of the parts that exist; called once before start-up.
void plugInParts();

}  // namespace organiser
