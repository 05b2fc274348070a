// What the customiser's window files share: the settings, the tunes, the
// main window's handles and drawing space, the tune designer's state, and
// the routines each part offers the others. Not for use outside this
// folder.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "customiser/heading/clock_heading.h"
#include "customiser/settings/customiser_settings.h"
#include "customiser/tunes/tune_editor.h"
#include "customiser/window/adapt_window.h"
#include "organiser/clock/tune_table.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/gfx/presentation_space.h"
#include "platform/win/types.h"

namespace customiser::window {

struct State {
    CustomiserSettings settings;
    organiser::TuneTable tunes;
    HeadingEditor heading;  // keeps the field widths between openings
    std::string title;      // "Kestrel Customiser"
    std::string className;  // "KSAdaptClass"
    platform::Hwnd frame;
    platform::Hwnd client;
    std::unique_ptr<platform::gfx::PresentationSpace> ps;
    bool minimised = false;
    bool cursorShown = false;
    platform::Hwnd tempClock;  // the temporary clock while it is up

    // The tune designer, while it is open.
    TuneEditor designer;
    platform::Hwnd designerFrame;
    platform::Hwnd designerClient;
    std::unique_ptr<platform::gfx::PresentationSpace> designerPs;
};

State& state();

inline constexpr std::string_view kWriteFailure = "WinWriteProfileString - KSAdapt";

// A failed profile write shows the error panel; returns `written`.
bool reportWrite(bool written);

// A step of a dialog's scroll bar: line -1/+1, page -/+ `page`, the
// thumb's position; held within first..last. Nothing for other actions.
std::optional<int> scrollStep(platform::MParam mp2, int value, int page, int first, int last);
// The id of a scroll bar notification's bar, and whether the button is
// Cancel (its own or Esc).
bool isCancel(platform::MParam mp1);

// --- The sample (sample_paint.cpp) ----------------------------------------------
void paintSample();
// The cursor mark in its next phase (Cursor, then Input Area Text).
void blinkCursor();
void redrawSample();

// --- The editors ------------------------------------------------------------------
void colourCustomiser();        // colour_dialog.cpp
void clockHeadingCustomiser();  // heading_dialog.cpp
void clockPlacement();          // temp_clock.cpp: shows the clock, then
void askClockPlacement();       // on timer 14 asks for Enter or Cancel
bool registerTempClock();
inline constexpr int kPlacementTimer = 14;
inline constexpr int kPlacementDelay = 300;
void alarmSoundLimit();  // defaults_dialogs.cpp
void toDoDefaults();
void dialDetails();
void printerSetup();
void openTuneDesigner();  // tune_window.cpp
bool registerTuneClass();

}  // namespace customiser::window
