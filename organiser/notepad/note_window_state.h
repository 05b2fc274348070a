// Inside the note-pad window only: its state, shared by the procedure
// (note_window.cpp) and the commands (note_commands.cpp).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "organiser/notepad/note_pad.h"
#include "platform/gfx/presentation_space.h"
#include "platform/win/types.h"

namespace organiser::note {

inline constexpr int kHScrollId = 614;
inline constexpr int kButtonNext = 615;
inline constexpr int kBlinkTimer = 13;
inline constexpr int kMenuId = 402;
inline constexpr int kClientWidth = 416;
inline constexpr int kClientHeight = 300;

struct State {
    NotePad pad;
    NoteEditor editor{pad};
    bool initialised = false;
    std::string fileName;
    platform::Hwnd frame;
    platform::Hwnd client;
    platform::Hwnd hScroll;
    std::unique_ptr<platform::gfx::PresentationSpace> ps;
    bool minimised = false;
    bool focused = false;
    bool cursorShown = true;
    bool dragging = false;
};

State& state();
// Forgets the pages and their file, as at the start of the program (the
// window must be closed).
void forget();

std::string caption();
void updateTitle();
void drawFrame();  // the window's background and the cards
void drawPage();   // the front page's rows, the mark and the cursor
void drawTabs();   // the rear pages' tabs
void updateScrollBar();
// The front-page cell under client point p (kept inside the text area
// when `clamp`), or nothing.
std::optional<NoteCell> cellAt(platform::Point p, bool clamp);
// The rear page (1..4) whose tab holds client point p, or 0.
int tabAt(platform::Point p);
// How far a drag beyond the left or right edge of the text scrolls.
int dragScrollAt(platform::Point p);
// Saves when changed; false after message 708.
bool autoSave();
// Loads a file (the pad stays as it is when the file is missing).
void loadFile(const std::string& name);
void viewCompleteLine();
void command(int id);

}  // namespace organiser::note
