// Inside the calendar window: its state and the painting of the month at
// the layout's coordinates (calendar_window.cpp holds the procedure).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/settings/colours.h"
#include "organiser/calendar/calendar_layout.h"
#include "platform/gfx/presentation_space.h"
#include "platform/win/types.h"

namespace organiser::calendar {

// The one calendar window.
struct State {
    platform::Hwnd frame;
    platform::Hwnd client;
    std::unique_ptr<platform::gfx::PresentationSpace> ps;
    bool open = false;
    bool minimised = false;
    char digits[2] = {0, 0};  // the typed day number
    int digitCount = 0;
    std::string title;
};

State& state();

int colourOf(foundation::ColourSlot slot);
// The month name of the string table ("January" for 1).
std::string monthName(int month);
int clientHeight();
// Whether the window may draw: it has its surface and is not an icon.
bool canDraw();
void fillBox(const Box& b, int colour);
void drawText(int x, int y, std::string_view text, int colour);
// The whole month: heading, day buttons, navigation and today bars; the
// frame title becomes the diary file's name.
void paintMonth();
// The desktop icon: a small block of buttons under a heading.
void paintIcon();

}  // namespace organiser::calendar
