// What the sheet window's files share: the one window's state (sheet,
// input line, view, settings, handles, drawing space) and the routines
// each part offers the others. Not for use outside this folder.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "foundation/settings/colours.h"
#include "foundation/settings/settings.h"
#include "minispread/sheet/sheet.h"
#include "minispread/window/input_line.h"
#include "minispread/window/sheet_view.h"
#include "platform/gfx/presentation_space.h"
#include "platform/win/types.h"

namespace minispread::window {

// Shows the sheet's messages in message boxes and its title in the frame.
struct WindowReporter : SheetReporter {
    void message(const SheetMessage& message) override;
    void titleChanged(std::string_view title) override;
};

struct State {
    WindowReporter reporter;
    Sheet sheet{reporter};
    InputLine input;
    SheetView view;
    foundation::ColourTable colours;
    foundation::PrintSettings print;
    std::array<std::string, 12> monthNames{};
    std::string title;  // "Mini-Spread", the caption of the program's messages
    platform::Hwnd frame;
    platform::Hwnd client;
    platform::Hwnd vertBar;
    platform::Hwnd horzBar;
    platform::WindowProc vertBarProc;
    platform::WindowProc horzBarProc;
    std::unique_ptr<platform::gfx::PresentationSpace> ps;
    bool minimised = false;
    bool active = false;
    bool cursorShown = false;  // the blinking cursor's glyph is on the line
};

State& state();

// --- Drawing (sheet_paint.cpp) -------------------------------------------------

// The whole client: backgrounds, panels, labels, the grid and the top panel.
void paintAll();
// The desktop icon of the minimised window.
void paintIcon(platform::Hwnd client);
// The top panel's three fields from the current cell, then the active line.
void drawTopPanel();
// The active input line alone (which takes the cursor glyph off it).
void drawActiveLine();
// Column letters, row numbers and the 60 cells of the view.
void drawGrid();
// One cell of the sheet, when the view shows it (highlighted when current).
void drawSheetCell(int column, int row);
// The next phase of the blinking cursor: its glyph or the character under it.
void blinkCursor();

// --- Selection (sheet_window.cpp) ----------------------------------------------

// The view's current cell becomes the sheet's and is selected: the input
// line is filled from it (Formula line when it has a formula) and the
// screen brought up to date: the grid when `viewMoved`, otherwise only the
// cell left (`fromColumn`, `fromRow`) and the new one; then the top panel.
void selectCell(bool viewMoved, int fromColumn, int fromRow);
// After a clear or a load: A1 in the top left corner, overtype, both
// scroll bars at 0, everything redrawn.
void resetView();
// The two scroll bars' positions from the view.
void updateScrollBars();

// --- Commands (sheet_commands.cpp) ---------------------------------------------

void onCommand(int id);
// The save question of a modified sheet; false when the command that
// asked must stop (Cancel, or a save that did not happen).
bool settleChanges();
void savePlacement();

// --- Panels (sheet_panels.cpp) -------------------------------------------------

// The open panel: the name picked (as the directory lists it), or nothing.
std::optional<std::string> openPanel();
// The name panel: the typed name in upper case with ".$$S", or nothing.
std::optional<std::string> namePanel();

}  // namespace minispread::window
