// Standard frames: a top-level window with the suite's own drawn frame
// (system-menu button, title, minimise button, menu bar, sizing or dialog
// border) around a client window of the program's class; the frame <->
// client rectangle calculation; minimising to a live desktop icon and
// restoring; the switch-list (task bar) entry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace platform {

// Frame flags (combinable; 0x101B is title bar, system menu, sizing
// border, minimise button and no byte alignment).
inline constexpr std::uint32_t kFrameTitleBar = 0x0001;
inline constexpr std::uint32_t kFrameSysMenu = 0x0002;
inline constexpr std::uint32_t kFrameMenu = 0x0004;  // menu bar from the menu resource
inline constexpr std::uint32_t kFrameSizeBorder = 0x0008;
inline constexpr std::uint32_t kFrameMinButton = 0x0010;
inline constexpr std::uint32_t kFrameMaxButton = 0x0020;   // accepted, not drawn
inline constexpr std::uint32_t kFrameVertScroll = 0x0040;  // a vertical scroll bar right of the client
inline constexpr std::uint32_t kFrameHorzScroll = 0x0080;  // a horizontal scroll bar below the client
inline constexpr std::uint32_t kFrameDlgBorder = 0x0100;
inline constexpr std::uint32_t kFrameBorder = 0x0200;       // thin fixed border
inline constexpr std::uint32_t kFrameTaskList = 0x0800;     // add a switch-list entry with the title
inline constexpr std::uint32_t kFrameNoByteAlign = 0x1000;  // accepted: frames are never aligned
inline constexpr std::uint32_t kFrameIcon = 0x4000;
inline constexpr std::uint32_t kFrameAccelTable = 0x8000;  // accelerators from the resource

// Ids of the frame's parts reachable with windowFromId(frame, id).
inline constexpr int kFrameClientId = 0x8008;
inline constexpr int kFrameMenuId = 0x8005;     // the menu bar (a menu window)
inline constexpr int kFrameSysMenuId = 0x8002;  // the system menu (a menu window)
// The frame's scroll bars: their VScroll / HScroll go to the client with
// these ids in mp1.
inline constexpr int kFrameVertScrollId = 0x8006;
inline constexpr int kFrameHorzScrollId = 0x8007;

struct StdWindow {
    Hwnd frame;
    Hwnd client;
};

struct StdWindowParams {
    std::uint32_t frameFlags = kFrameTitleBar | kFrameSysMenu | kFrameSizeBorder | kFrameMinButton;
    std::uint32_t frameStyle = 0;  // kStyleVisible shows it at once
    std::string_view clientClass;  // empty: a frame without a client
    std::uint32_t clientStyle = 0;
    std::string_view title;  // CP437 title bar text
    int resourceId = 0;      // menu (kFrameMenu) and accelerators (kFrameAccelTable)
    Hwnd owner = kNoWindow;
    const void* createData = nullptr;  // mp1 of the client's Create
};

// Creates the frame (hidden, size 0 unless kStyleVisible) and its client.
// Fails (kNoWindow in both, error text) when the client class is not
// registered, the menu or accelerator table is missing, or the client's
// Create refuses. The frame is sized later with setWindowPos.
StdWindow createStdWindow(const StdWindowParams& params);

// Whether `hwnd` is a standard frame; its client (kNoWindow when none).
bool isFrame(Hwnd hwnd);
Hwnd frameClient(Hwnd frame);
// The frame a window belongs to (itself when it is one), or kNoWindow.
Hwnd frameOf(Hwnd hwnd);
std::uint32_t frameFlags(Hwnd frame);

// Converts between a frame rectangle and its client rectangle, both in the
// frame's parent's coordinates: `toClient` true gives the client rectangle
// of a frame rectangle, false the frame rectangle around a client rectangle.
std::optional<Rect> calcFrameRect(Hwnd frame, const Rect& rect, bool toClient);
// The same for frame flags, without a frame.
Rect calcFrameRect(std::uint32_t frameFlags, const Rect& rect, bool toClient);

// Minimising and restoring. While minimised, the frame is a desktop icon:
// a small window at the icon position (the next free place along the
// bottom of the desktop when it is -1), showing the client painted at
// icon size; a double click on it restores. The client receives MinMax
// (1 / 0) and a Size message to the icon size and back.
bool minimiseWindow(Hwnd frame);
bool restoreWindow(Hwnd frame);
bool isMinimised(Hwnd frame);

// The icon position of the frame (desktop pels, lower-left corner of the
// icon); (-1, -1) until it has been minimised or set.
Point iconPosition(Hwnd frame);
bool setIconPosition(Hwnd frame, Point position);

// The frame's place and size when restored (its current ones when not
// minimised).
std::optional<WindowPos> restorePosition(Hwnd frame);
bool setRestorePosition(Hwnd frame, const WindowPos& pos);

// Moving and sizing through the window manager, as the frame's title bar
// and border do (used by the system menu's Move).
bool startFrameMove(Hwnd frame);

// The name shown under the frame's desktop icon: the program's own part of
// the switch-list title (or of the title), "Kestrel: Calculator" giving
// "Calculator", cut to the width of an icon place.
std::string iconTitle(Hwnd frame);

// The switch-list entry: the task bar shows `title` for the frame.
bool addSwitchEntry(Hwnd frame, std::string_view title);
std::string switchEntryTitle(Hwnd frame);

// Every frame's client gets SaveApplication (the desktop session ends, or
// an end signal arrived).
void sendSaveApplication();

}  // namespace platform
