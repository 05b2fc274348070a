// Inside the layer only: the look shared by the controls, the modal run
// that message boxes share with dialogs, and the calls the test driver uses
// to act on a control as a user would (through its Qt widget). Programs
// never include this header.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "platform/dialog/dialog.h"
#include "platform/win/types.h"

class QWidget;

namespace platform::detail {

// Runs a dialog of a template modal and returns its result, as dialogBox
// does; `applicationModal` disables every other top-level window of the
// program meanwhile (not only the owner).
int runModalDialog(Hwnd owner, const DialogTemplate& dialogTemplate, DialogProc proc, const void* createData,
                   bool applicationModal);

// Gives `hwnd` the focus and settles the Qt side of it at once.
bool moveFocus(Hwnd hwnd);

// The group a control belongs to (the controls from one marked "group"
// to the next share a number; 0 for a window that is not a control), and
// whether it is a tab stop.
int controlGroup(Hwnd control);
bool controlTabStop(Hwnd control);

// Gives a control widget the suite's plain, flat look and the system font.
void applyControlLook(QWidget* widget);

// The picture widget of an icon control: information, question, warning,
// stop, clock or diary (an empty frame for another name).
QWidget* makePicture(std::string_view name);

// Double-clicks item `index` of a list box with the pointer; false when
// the window is not a list box or has no such item.
bool listDoubleClickItem(Hwnd list, int index);

// Clicks item `index` of a list box with the pointer (selects it).
bool listClickItem(Hwnd list, int index);

// Acts on a scroll bar as the user would: a line or page step (the bar
// notifies and stays where it is), or dragging the thumb to `position`
// and releasing it there (SliderTrack, SliderPosition, EndScroll).
bool scrollStep(Hwnd bar, ScrollCommand command);
bool scrollDrag(Hwnd bar, int position);
// The thumb's length and the track's, in pels, as the bar draws them.
std::optional<std::pair<int, int>> scrollThumbPels(Hwnd bar);
// The pel a control's widget shows at (x, y) from its lower-left corner,
// as 0xRRGGBB, or nothing outside it.
std::optional<std::uint32_t> controlPel(Hwnd control, int x, int y);

// Replaces the text of an entry field as if typed: the upper-casing, the
// code page and the text limit apply. False for a window that is not one.
bool entryTypeText(Hwnd entry, std::string_view cp437Text);

}  // namespace platform::detail
