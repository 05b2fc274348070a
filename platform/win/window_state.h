// Inside the window service files only: the state of the window registry
// (classes, window records, focus, capture, the active window, pointer and
// desktop overrides) and the small helpers those files share.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win/win_internal.h"

namespace platform::win {

struct State {
    std::map<std::string, WindowClass, std::less<>> classes;
    std::unordered_map<std::uint32_t, std::unique_ptr<Window>> windows;
    std::uint32_t next = 2;
    std::uint64_t order = 0;
    Hwnd focus;
    Hwnd capture;
    Hwnd active;
    Pointer pointer = Pointer::Arrow;
    std::optional<Size> desktop;
    std::optional<Size> resolution;
    std::vector<Hwnd> desktopChildren;
};

State& state();

// "0x2A" for a handle, for error texts.
std::string describe(Hwnd h);
// Leaves "<call>: <why>" as the error text.
void fail(const char* call, const std::string& why);
// The child list of a window (the desktop's for kDesktop); null when there is no such window.
std::vector<Hwnd>* childList(Hwnd parent);

// No window is bigger than this many pels either way (a backing image of
// a size gone wrong would not fit in memory).
inline constexpr int kMaxWindowSize = 8192;
inline int clampSize(int v) { return std::clamp(v, 0, kMaxWindowSize); }

inline gfx::Rect toGfx(const Rect& r) { return {r.left, r.bottom, r.width(), r.height()}; }
inline Rect fromGfx(const gfx::Rect& r) { return {r.x, r.y, r.x + r.cx, r.y + r.cy}; }

// The window that gets Activate with a top-level window: its client for a frame.
Hwnd activationTarget(Hwnd top);
// Makes `top` the active top-level window: Activate (0) to the old one and
// its client, Activate (1) to the new one and its client.
void activate(Hwnd top);
// The same for a top-level window the desktop has just activated: the
// window manager is not asked to activate it again.
void followDesktopActivation(Hwnd top);
// How often the layer asked the desktop to raise and activate a window
// (counted on the offscreen platform too, for the tests).
int desktopActivationRequests();

}  // namespace platform::win
