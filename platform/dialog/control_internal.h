// Inside the control files only: the state each control keeps, the text
// conversions for its widget, the notifications to its owner, and what
// each control kind's file offers the control classes (building its
// widget, its messages, showing a text).
#pragma once

#include <QPointer>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/dialog/controls.h"
#include "platform/win/message.h"

class QKeyEvent;
class QScrollBar;
class QStyle;
class QWidget;

namespace platform::controls {

// What createControl hands to a control's Create.
struct ControlCreateData {
    ControlKind kind = ControlKind::StaticText;
    std::uint32_t style = 0;  // class style bits (kBtn*, kStatic*, kEntry*, ...)
    int textLimit = kDefaultTextLimit;
    bool tabStop = false;
};

struct ControlState {
    ControlKind kind = ControlKind::StaticText;
    std::uint32_t style = 0;
    Hwnd parent;
    int group = 0;         // the controls of one group share it
    bool tabStop = false;  // Tab stops here
    bool isDefault = false;
    bool changed = false;    // entry field text changed since last asked
    bool byPointer = false;  // the button being clicked was clicked with the pointer
    int thumbVisible = 0;    // scroll bar thumb
    int thumbTotal = 0;
    QPointer<QWidget> widget;
};

// A message's number: the control messages lie outside the names of Msg,
// so a control's switch goes by number.
constexpr std::uint32_t code(Msg msg) { return static_cast<std::uint32_t>(msg); }

// --- State (control_common.cpp) ------------------------------------------------

std::unordered_map<std::uint32_t, ControlState>& states();
// Per parent window, the group the next control joins.
std::unordered_map<std::uint32_t, int>& groupCounters();
ControlState* stateOf(Hwnd hwnd);

// The control's widget when it is of that kind, else null.
template <typename W>
W* widgetOf(Hwnd hwnd, ControlKind kind)
{
    ControlState* st = stateOf(hwnd);
    if (!st || st->kind != kind || !st->widget)
        return nullptr;
    return qobject_cast<W*>(st->widget.data());
}

QString toQt(std::string_view cp437Text);
std::string fromQt(const QString& s);
// Button texts use "~" before the mnemonic letter; Qt uses "&".
QString buttonText(std::string_view cp437Text);
// Static texts break lines at "\r", "\n" or "\r\n".
QString staticText(std::string_view cp437Text);

// The owner of a control, or its parent when it has none.
Hwnd notifyTarget(Hwnd hwnd);
// Notifications leave Qt's event handling first (runInProgram): the owner
// may destroy the very control whose signal is being handled. They keep
// their order, and a control gone meanwhile notifies nobody.
// mp2 is the control's handle unless the notification carries a value.
void notify(Hwnd hwnd, Notify code, std::optional<MParam> value = std::nullopt);
void notifyScroll(Hwnd hwnd, ScrollCommand command, int position);

// --- Input (control_input.cpp) --------------------------------------------------

// Watches a control's widget for what its signals do not tell: the pointer
// behind a click, focus changes, Enter and Esc, refused typing, the end of
// a scroll.
void watchControlInput(Hwnd hwnd, QWidget* widget);

// --- Kinds ------------------------------------------------------------------------

// Push buttons, radio buttons, check boxes and group boxes (control_button.cpp).
QWidget* buildButton(Hwnd hwnd, const ControlCreateData& data, const std::string& text, ControlState& st);
MResult buttonMessage(ControlState& st, Msg msg, MParam mp1);
void showButtonText(ControlState& st, std::string_view text);

// Static texts and icons (control_static.cpp).
QWidget* buildStatic(const ControlCreateData& data, const std::string& text);
void showStaticText(ControlState& st, std::string_view text);

// Entry fields (control_entry.cpp).
QWidget* buildEntry(Hwnd hwnd, const ControlCreateData& data, const std::string& text);
MResult entryMessage(ControlState& st, Msg msg, MParam mp1);
void showEntryText(Hwnd hwnd, ControlState& st, std::string_view text);

// List boxes (control_list.cpp).
QWidget* buildList(Hwnd hwnd);
MResult listMessage(ControlState& st, Msg msg, MParam mp1, MParam mp2);
// A Char message: Enter notifies ListEnter.
MResult listChar(Hwnd hwnd, MParam mp1, MParam mp2);

// Scroll bars (control_scroll_bar.cpp).
QWidget* buildScrollBar(Hwnd hwnd, const ControlCreateData& data);
MResult scrollMessage(ControlState& st, Msg msg, MParam mp1, MParam mp2);
// The control's Qt scroll bar when it is a scroll bar, else null.
QScrollBar* barOf(Hwnd hwnd);
// The style of every scroll bar of the layer: thumbs in proportion to
// what is visible, down to a size the pointer can still take.
QStyle* scrollBarStyle();

}  // namespace platform::controls
