// Inside the layer only: the orderly end of a program on SIGTERM, SIGINT
// and SIGHUP (a desktop session ending, Ctrl+C in a terminal, the terminal
// going away). The signal is noted through a pipe that Qt's event loop
// watches; when the queue next looks at it, every frame's client gets
// SaveApplication and Quit is posted, so the program's getMessage loop ends
// and its own shutdown runs. A second of these signals while the program is
// ending ends it at once, as the signal would have without this. A signal
// the program was started with ignored (nohup, a background job) stays
// ignored.
#pragma once

namespace platform::win {

// Starts watching the signals (initWindowSystem and the test driver call
// it; a second call does nothing). Needs the Qt application. False with an
// error text when the pipe or the handlers cannot be set up.
bool watchEndSignals();

// Puts the previous handling of the signals back and closes the pipe
// (the end of a test session).
void unwatchEndSignals();

// Whether one of the signals has arrived since watching began.
bool endSignalSeen();

}  // namespace platform::win
