// Dialogs built from templates: modal (dialogBox, a nested loop in which
// timers keep ticking), modeless (loadDialog / processDialog /
// dismissDialog), the dialog procedure and the default dialog procedure.
//
// A dialog is a standard frame with a dialog border around a client window,
// the dialog window, whose children are the controls; the dialog procedure
// receives the dialog window's messages: InitDialog (focus window; create
// data) after the controls exist and before the dialog is shown (return 1
// when it set the focus itself), then Command, Control, HScroll/VScroll,
// Char and the rest. What it does not handle goes to defaultDialogProc.
#pragma once

#include <optional>
#include <string>

#include "platform/dialog/template.h"
#include "platform/win/types.h"

namespace platform {

// Results of a dialog that was not ended by one of its buttons.
inline constexpr int kDidOk = 1;      // also the id a dialog's OK/Enter button may use
inline constexpr int kDidCancel = 2;  // Esc and Close
inline constexpr int kDidError = -1;  // the dialog could not be shown, or Quit ended it

using DialogProc = WindowProc;

// The default handling of a dialog's messages:
// - Command (any source): dismisses the dialog with the command id;
// - Char Enter / keypad Enter (key down, without Alt): presses the focused
//   push button, else the default push button; without either, nothing;
// - Char Esc: Command kDidCancel; Close: Command kDidCancel;
// - Char Tab / Backtab: the focus to the next / previous tab stop (a group
//   of radio buttons is entered at its checked one); the arrow keys on a
//   button: to the next / previous control of its group, choosing a radio
//   button reached so;
// - InitDialog: 0 (the layer then gives the focus to the first control
//   that takes it);
// - the rest: defaultWindowProc.
MResult defaultDialogProc(Hwnd dialog, Msg msg, MParam mp1, MParam mp2);

// Loads dialog `templateId` from the resources, runs it modal to `owner`
// (disabled meanwhile; kDesktop or kNoWindow for none) until it is
// dismissed, destroys it and returns the dismiss result. kDidError with an
// error text when the template is missing or the dialog cannot be created,
// and when Quit ended the loop (Quit stays queued for the program's loop).
int dialogBox(Hwnd owner, int templateId, DialogProc proc, const void* createData = nullptr);
// The same with a template in hand (message boxes, tests).
int dialogBox(Hwnd owner, const DialogTemplate& dialogTemplate, DialogProc proc, const void* createData = nullptr);

// Creates dialog `templateId` (InitDialog sent) and shows it, modeless;
// returns the dialog window or kNoWindow with an error text.
Hwnd loadDialog(Hwnd owner, int templateId, DialogProc proc, const void* createData = nullptr);
// Creates the dialog of a template, hidden unless `show`.
Hwnd createDialog(Hwnd owner, const DialogTemplate& dialogTemplate, DialogProc proc, const void* createData = nullptr,
                  bool show = true);

// Runs a loaded dialog modal until it is dismissed; returns the result
// (kDidError for a window that is not a dialog or Quit). The dialog stays
// (hidden) for the caller to destroy.
int processDialog(Hwnd dialog);

// Ends a dialog with `result`: hides it and ends its modal loop. False for
// a window that is not a dialog.
bool dismissDialog(Hwnd dialog, int result);

bool isDialog(Hwnd hwnd);
// The frame around a dialog window.
Hwnd dialogFrame(Hwnd dialog);
// The template id the dialog was made from (0 for a built dialog).
int dialogTemplateId(Hwnd dialog);
// The dialog's title (its frame's text).
std::string dialogTitle(Hwnd dialog);
// Whether the dialog was dismissed, and with which result.
std::optional<int> dialogResult(Hwnd dialog);
// The open dialog windows, the innermost (most recently shown) last.
std::vector<Hwnd> openDialogs();

}  // namespace platform
