// The start-up of the main program: the start-up sequence that reads the
// settings and creates the ClockWindow, the openings and program starts
// the command line asks for, the message loop, closing and the end.
#pragma once

#include "organiser/startup/command_line.h"
#include "platform/win/types.h"

namespace organiser {

// The start-up sequence: settings, national formats, system values, hooks
// of the alarms and tunes, string-table texts, the ClockWindow class and
// frame at its saved or default place (minimised with `iconic`), its
// system-menu items, switch entry and timer 1. Returns false when the
// class cannot be registered or the frame cannot be created.
bool initialise(bool iconic);

// The openings and program starts the options ask for, in the fixed
// order: KSADDER, calendar, note-pad, KSCARDS, KSLEDGER, to-do list,
// monthly summary.
void performStartRequests(const StartupOptions& options);

// Closing the clock: the diary page and the to-do list settle their
// changes (a Cancel keeps the program running), an open note-pad is saved
// and Quit is posted. Returns whether the program is ending.
bool closeMainProgram();

// Stops timer 1 and destroys the ClockWindow.
void shutDown();

// The whole program: scan, window system, start-up, requests, message
// loop, end. Returns the program's exit status.
int runKestrel(int argc, char** argv);

// The ClockWindow's procedure.
platform::MResult clockWindowProc(platform::Hwnd hwnd, platform::Msg msg, platform::MParam mp1, platform::MParam mp2);

// The title-bar text the ClockHeading gives at the current time.
std::string clockTitleText();

}  // namespace organiser
