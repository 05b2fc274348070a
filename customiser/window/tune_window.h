// What the tune designer's window files share: the drawing routines of
// tune_paint.cpp for the procedure in tune_window.cpp. Not for use outside
// this folder.
#pragma once

namespace customiser::window {

enum class NoteColour { Current, Other, Erase };

// The whole client.
void paintDesigner();
// Note n's picture (and accidental) in the cursor colour, the text colour
// or the staff background (which overdraws it).
void drawNote(int n, NoteColour colour);
void drawStaffLines();
void drawTempoLabel();
void drawTuneTitle();

}  // namespace customiser::window
