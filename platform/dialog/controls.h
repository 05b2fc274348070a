// The controls: push buttons, radio buttons, check boxes, group boxes,
// static texts, entry fields, list boxes and scroll bars, as child windows
// of a dialog or of any client window; their messages, their notifications
// to the owner, and the helpers that reach a dialog's control by id.
//
// Notifications reach the control's owner (its parent when it has none):
// - a push button pressed: Command (button id; CommandSource::PushButton |
//   1 << 16 when pressed with the pointer), posted;
// - radio buttons, check boxes, entry fields and list boxes: Control
//   (control id | notify code << 16; control handle), sent;
// - scroll bars: HScroll / VScroll (bar id; position | ScrollCommand << 16),
//   sent.
// Texts are code page 437 throughout.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog/template.h"
#include "platform/win/types.h"

namespace platform {

// --- Classes -------------------------------------------------------------------

// The class names of the controls ("@": the layer's own, registered by registerControlClasses,
// which createControl and the dialogs call themselves).
inline constexpr std::string_view kButtonClass = "@Button";
inline constexpr std::string_view kStaticClass = "@Static";
inline constexpr std::string_view kEntryClass = "@Entry";
inline constexpr std::string_view kListBoxClass = "@ListBox";
inline constexpr std::string_view kScrollBarClass = "@ScrollBar";
bool registerControlClasses();

// Class styles of the controls (low half of the window style).
inline constexpr std::uint32_t kBtnPush = 0x0000;
inline constexpr std::uint32_t kBtnRadio = 0x0001;
inline constexpr std::uint32_t kBtnCheck = 0x0002;
inline constexpr std::uint32_t kBtnGroupBox = 0x0003;
inline constexpr std::uint32_t kBtnKindMask = 0x000F;
inline constexpr std::uint32_t kBtnDefault = 0x0010;
inline constexpr std::uint32_t kBtnManual = 0x0020;  // radio / check: clicking only notifies
inline constexpr std::uint32_t kStaticCentre = 0x0001;
inline constexpr std::uint32_t kStaticRight = 0x0002;
inline constexpr std::uint32_t kStaticWrap = 0x0004;
inline constexpr std::uint32_t kStaticIcon = 0x0008;
inline constexpr std::uint32_t kEntryUpper = 0x0001;
inline constexpr std::uint32_t kEntryReadOnly = 0x0002;
inline constexpr std::uint32_t kListSorted = 0x0001;
inline constexpr std::uint32_t kScrollVertical = 0x0001;  // else horizontal

// Creates the control of a template as a child of `parent` (owned by
// `owner`, the parent when kNoWindow). Returns kNoWindow with an error text
// when it cannot be created.
Hwnd createControl(Hwnd parent, const ControlTemplate& control, Hwnd owner = kNoWindow);

// Creates a scroll bar child of an ordinary client window (the window is
// its owner): id, place and size in the parent's pels, vertical or not.
Hwnd createScrollBar(Hwnd parent, int id, const WindowPos& pos, bool vertical, bool visible = true);

// --- Control messages ------------------------------------------------------------
// mp1 and mp2 as noted; texts travel as pointers (std::string_view* in,
// std::string* out). The helpers further down send these messages.

// Buttons.
inline constexpr Msg kMsgButtonClick = controlMessage(0x01);       // (0; 0) presses it as the user would
inline constexpr Msg kMsgButtonSetCheck = controlMessage(0x02);    // (1 checked / 0; 0)
inline constexpr Msg kMsgButtonQueryCheck = controlMessage(0x03);  // -> 1 / 0
inline constexpr Msg kMsgButtonSetDefault = controlMessage(0x04);  // (1 / 0; 0)
inline constexpr Msg kMsgButtonIsDefault = controlMessage(0x05);   // -> 1 / 0
// Entry fields.
inline constexpr Msg kMsgEntrySetLimit = controlMessage(0x10);        // (limit; 0)
inline constexpr Msg kMsgEntryQueryLimit = controlMessage(0x11);      // -> limit
inline constexpr Msg kMsgEntrySetSelection = controlMessage(0x12);    // (first | last << 16; 0), last exclusive
inline constexpr Msg kMsgEntryQuerySelection = controlMessage(0x13);  // -> first | last << 16
inline constexpr Msg kMsgEntryQueryChanged = controlMessage(0x14);    // -> 1 when changed since last asked
inline constexpr Msg kMsgEntrySetReadOnly = controlMessage(0x15);     // (1 / 0; 0)
// List boxes. An insert index is a position or one of kListEnd /
// kListSortAscending; index results of kListNone mean none.
inline constexpr Msg kMsgListInsertItem = controlMessage(0x20);      // (index; std::string_view*) -> index or kListNone
inline constexpr Msg kMsgListDeleteItem = controlMessage(0x21);      // (index; 0) -> items left
inline constexpr Msg kMsgListDeleteAll = controlMessage(0x22);       // (0; 0)
inline constexpr Msg kMsgListSelectItem = controlMessage(0x23);      // (index or kListNone; 1 select / 0 deselect)
inline constexpr Msg kMsgListQuerySelection = controlMessage(0x24);  // (0; 0) -> index or kListNone
inline constexpr Msg kMsgListQueryCount = controlMessage(0x25);      // -> count
inline constexpr Msg kMsgListQueryItemText = controlMessage(0x26);   // (index; std::string*) -> 1 / 0
inline constexpr Msg kMsgListSetItemText = controlMessage(0x27);     // (index; std::string_view*) -> 1 / 0
inline constexpr Msg kMsgListSetTopIndex = controlMessage(0x28);     // (index; 0)
inline constexpr Msg kMsgListQueryTopIndex = controlMessage(0x29);   // -> index
inline constexpr Msg kMsgListSearch =
    controlMessage(0x2A);  // (0; std::string_view*) -> index of the first item starting with it, or kListNone
// Scroll bars.
inline constexpr Msg kMsgScrollSetBar = controlMessage(0x30);      // (position; first | last << 16), signed shorts
inline constexpr Msg kMsgScrollSetPos = controlMessage(0x31);      // (position; 0)
inline constexpr Msg kMsgScrollQueryPos = controlMessage(0x32);    // -> position
inline constexpr Msg kMsgScrollQueryRange = controlMessage(0x33);  // -> first | last << 16
inline constexpr Msg kMsgScrollSetThumb = controlMessage(0x34);    // (visible | total << 16; 0)
inline constexpr Msg kMsgScrollQueryThumb = controlMessage(0x35);  // -> visible | total << 16

inline constexpr int kListEnd = -1;
inline constexpr int kListSortAscending = -2;
inline constexpr int kListNone = -1;

// Notify codes in the high half of a Control message's mp1.
enum class Notify : std::uint16_t {
    Clicked = 1,        // radio button or check box clicked (state already changed)
    DoubleClicked = 2,  // radio button or check box double-clicked
    EntryChanged = 10,  // entry field text changed
    EntrySetFocus = 11,
    EntryKillFocus = 12,
    EntryOverflow = 13,  // typing beyond the text limit was refused
    ListSelect = 20,     // list box selection changed
    ListEnter = 21,      // Enter in the list box (mp2 low 0) or double click (mp2 low 1)
    ListSetFocus = 22,
    ListKillFocus = 23,
};

// --- Reaching a control ----------------------------------------------------------

// The control `id` of dialog (or window) `dialog`; kNoWindow and an error
// text naming the id and the window when there is none.
Hwnd dialogItem(Hwnd dialog, int id);

// Sends `msg` to control `id` of `dialog`; 0 when there is no such control.
MResult sendItemMessage(Hwnd dialog, int id, Msg msg, MParam mp1 = 0, MParam mp2 = 0);

// --- Helpers by dialog and id (all return false / nothing for a missing control)

bool setItemText(Hwnd dialog, int id, std::string_view text);
std::optional<std::string> itemText(Hwnd dialog, int id);
bool enableItem(Hwnd dialog, int id, bool enable);
bool showItem(Hwnd dialog, int id, bool show);
bool setItemFocus(Hwnd dialog, int id);

bool setButtonCheck(Hwnd dialog, int id, bool checked);
bool isButtonChecked(Hwnd dialog, int id);
// The id of the checked radio button in the group that holds `anyId`, or
// nothing when none of the group is checked.
std::optional<int> checkedRadio(Hwnd dialog, int anyId);

bool setEntryLimit(Hwnd dialog, int id, int limit);

// --- Helpers by control handle ----------------------------------------------------

// Sets a control's text and what its widget shows (a push button's label,
// an entry field's contents...), as setWindowText on the control does.
bool setControlText(Hwnd control, std::string_view text);
// The text a control holds (an entry field: what was typed).
std::string controlText(Hwnd control);

int listInsertItem(Hwnd list, int index, std::string_view text);
int listDeleteItem(Hwnd list, int index);
bool listDeleteAll(Hwnd list);
bool listSelectItem(Hwnd list, int index, bool select = true);
int listSelection(Hwnd list);
int listItemCount(Hwnd list);
std::optional<std::string> listItemText(Hwnd list, int index);
std::vector<std::string> listItems(Hwnd list);

bool scrollSetBar(Hwnd bar, int position, int first, int last);
bool scrollSetPos(Hwnd bar, int position);
int scrollPos(Hwnd bar);
// (first, last) of the range.
std::pair<int, int> scrollRange(Hwnd bar);
bool scrollSetThumb(Hwnd bar, int visible, int total);
// (visible, total) of the thumb.
std::pair<int, int> scrollThumb(Hwnd bar);

// The kind of a control window, or nothing for a window that is not one.
std::optional<ControlKind> controlKind(Hwnd hwnd);

}  // namespace platform
