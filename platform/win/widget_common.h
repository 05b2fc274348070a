// Inside the window system's Qt widgets only: the tag that ties a widget
// to its window, code-page texts for Qt, the turning of Qt key and mouse
// modifiers into the layer's messages, and the face colour shared by the
// frame and the desktop icon.
#pragma once

#include <QRgb>
#include <QString>

#include <cstdint>
#include <string_view>

#include "platform/win/types.h"

class QEvent;
class QKeyEvent;
class QWidget;

namespace platform::win {

inline constexpr const char* kHwndProperty = "kestrelHwnd";
inline constexpr QRgb kFrameFace = 0xC0C0C0;

void tagWidget(QWidget* widget, Hwnd h);
QString toQt(std::string_view cp437text);

// Builds the Char message of a Qt key event; false when it carries nothing.
bool charMessage(const QKeyEvent* e, bool up, MParam& mp1, MParam& mp2);
// Sends a key of `self` to the focus window (or to the window of `self`
// when the focus is in another top-level window).
void routeKey(QWidget* self, QKeyEvent* e, bool up);
std::uint16_t mouseFlags(Qt::KeyboardModifiers mods);
// Keys Qt would use to move its own focus reach the window instead.
bool takeTabKeys(QWidget* self, QEvent* e);

}  // namespace platform::win
