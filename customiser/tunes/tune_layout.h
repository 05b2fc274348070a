// The tune designer's fixed layout in client units (origin bottom left):
// the title and staff panels, the staff lines, clefs, labels, the note
// places, the mouse area and the children.
#pragma once

namespace customiser::tune_layout {

inline constexpr int kClientWidth = 476;
inline constexpr int kClientHeight = 302;

// Title panel: edge box, inner box, text.
inline constexpr int kTitleEdgeLeft = 52, kTitleEdgeBottom = 272, kTitleEdgeRight = 426, kTitleEdgeTop = 296;
inline constexpr int kTitleLeft = 54, kTitleBottom = 276, kTitleRight = 422, kTitleTop = 294;
inline constexpr int kTitleTextX = 58, kTitleTextY = 280;

// Staff panel.
inline constexpr int kStaffEdgeLeft = 52, kStaffEdgeBottom = 80, kStaffEdgeRight = 426, kStaffEdgeTop = 228;
inline constexpr int kStaffLeft = 54, kStaffBottom = 84, kStaffRight = 422, kStaffTop = 226;

// Eleven lines from y 90 up in steps of 10; the middle one (middle C) dotted.
inline constexpr int kLineLeft = 60, kLineRight = 414;
inline constexpr int kFirstLineY = 90, kLineStep = 10, kLines = 11, kMiddleLineY = 140;
// The bar lines at both ends span each stave.
inline constexpr int kBassBottom = 90, kBassTop = 130, kTrebleBottom = 150, kTrebleTop = 190;

// Clefs: top-left corners.
inline constexpr int kClefX = 64, kBassClefTop = 135, kTrebleClefTop = 195;

// Labels.
inline constexpr int kValueLabelX = 6, kValueLabelY = 200;
inline constexpr int kPitchLabelX = 430, kPitchLabelY = 200;
inline constexpr int kNoteLabelX = 222, kNoteLabelY = 47;
inline constexpr int kTempoLabelX = 182, kTempoLabelY = 254;

// Note n's picture has its top-left at (86 + 16 n, 216 - 5 * staff position).
inline constexpr int kNotesX = 86, kNoteStep = 16, kNotesTop = 216, kPositionStep = 5;

// The area a click picks a note in.
inline constexpr int kClickLeft = 86, kClickRight = 405, kClickBottom = 90, kClickTop = 194;

// Children.
inline constexpr int kValueScrollId = 428, kPitchScrollId = 426, kNoteScrollId = 427, kTempoScrollId = 429;
inline constexpr int kSaveButtonId = 430, kQuitButtonId = 431, kPlayButtonId = 432;

}  // namespace customiser::tune_layout
