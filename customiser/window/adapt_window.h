// The customiser's main window: one fixed frame of class "KSAdaptClass"
// showing the colour sample with its blinking cursor mark, whose menu
// opens the editors (clock heading, clock placement, tune designer, alarm
// count, colours, to-do defaults, dialling texts, printer setup).
#pragma once

#include "customiser/settings/customiser_settings.h"
#include "organiser/clock/tune_table.h"
#include "platform/win/types.h"

namespace customiser {

// Menu and system-menu commands.
enum Command : int {
    kCmdAbout = 412,
    kCmdSaveTunes = 413,
    kCmdSelectTune = 414,
    kCmdRenameTune = 415,
    kCmdColours = 416,
    kCmdAlarmCount = 417,
    kCmdHelp = 419,
    kCmdTuneDesigner = 420,
    kCmdClearTune = 422,
    kCmdSharpen = 423,
    kCmdFlatten = 424,
    kCmdRemoveAccidental = 425,
    kCmdClockHeading = 433,
    kCmdClockPlacement = 434,
    kCmdToDoDefaults = 435,
    kCmdDialDetails = 436,
    kCmdSavePosition = 437,
    kCmdPrinterSetup = 438,
};

inline constexpr int kMainMenuId = 410;
inline constexpr int kTuneMenuId = 421;
inline constexpr int kAboutDialogId = 256;
inline constexpr int kAboutVersionStatic = 257;
inline constexpr int kCursorTimer = 13;
inline constexpr int kCursorMilliseconds = 200;

// Dialog buttons the editors share.
inline constexpr int kButtonSave = 276;  // "Save & Quit" / "Enter"
inline constexpr int kButtonDefaults = 277;
inline constexpr int kButtonCancel = 278;

namespace string_id {
inline constexpr int kClassName = 303;
inline constexpr int kTitle = 304;
inline constexpr int kTuneTitle = 305;
inline constexpr int kTuneClass = 306;
inline constexpr int kTuneFileError = 307;
inline constexpr int kTuneHelp = 308;                // joined with 309
inline constexpr int kClockPlacementQuestion = 350;  // a dialog: Enter and Cancel
}  // namespace string_id

struct AdaptWindow {
    platform::Hwnd frame;
    platform::Hwnd client;
};

// Reads the settings, registers the classes, creates the frame at its
// `CustPos` place, adds the system-menu items and the switch entry and
// loads the tunes. Failures are reported through the error panel; the
// frame is kNoWindow when it could not be created.
AdaptWindow createAdaptWindow();

// The settings the customiser holds (for tests).
CustomiserSettings& adaptSettings();
// The tunes as last loaded or saved.
const organiser::TuneTable& adaptTunes();

}  // namespace customiser
