// Inside the note-pad window only: its state, shared by the procedure
// (note_window.cpp) and the commands (note_commands.cpp).
#pragma once

#include <memory>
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
void drawPage();      // the front page's rows, the mark and the cursor
void drawTabs();      // the rear pages' tabs
void updateScrollBar();
// Saves when changed; false after message 708.
bool autoSave();
// Loads a file (the pad stays as it is when the file is missing).
void loadFile(const std::string& name);
void viewCompleteLine();
void command(int id);

}  // namespace organiser::note
