// The basic vocabulary of the window system: window handles, message
// numbers, message parameters and their packing, and the geometry types
// (bottom-left origin, y growing upwards, one unit = one pel).
#pragma once

#include <compare>
#include <cstdint>
#include <functional>

namespace platform {

// A window handle: a small opaque id. The zero handle is "no window".
struct Hwnd {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend auto operator<=>(const Hwnd&, const Hwnd&) = default;
};
inline constexpr Hwnd kNoWindow{0};
// The desktop: parent of every top-level window (frames, icons).
inline constexpr Hwnd kDesktop{1};

// Message parameters and results are pointer-sized unsigned words.
using MParam = std::uintptr_t;
using MResult = std::uintptr_t;

// Every message number of the system. Parameters are given as (mp1; mp2).
enum class Msg : std::uint32_t {
    Null = 0,
    Create,           // (create data pointer; 0). A result of 1 aborts creation.
    Destroy,          // (0; 0). Sent before the children are destroyed.
    Paint,            // (0; 0). Generated when the queue is empty; call beginPaint/endPaint.
    EraseBackground,  // (0; Rect* to erase). Return 1 and the layer fills it with white.
    Size,             // (old cx | old cy << 16; new cx | new cy << 16), client sizes.
    Move,             // (0; 0)
    Show,             // (1 shown / 0 hidden; 0)
    Enable,           // (1 enabled / 0 disabled; 0)
    Timer,            // (timer id; 0)
    Char,             // (flags | repeat << 16 | scan << 24; character | virtual key << 16), see keys.h
    Button1Down,      // (x | y << 16 in client pels, signed shorts; key flags), see keys.h
    Button1Up,
    Button1DoubleClick,
    Button2Down,
    Button2Up,
    Button2DoubleClick,
    MouseMove,
    Command,          // (command id; CommandSource | (1 << 16 when by pointer))
    SysCommand,       // (SysCommand id; CommandSource): the frame's own actions
    Control,          // (control id | notify code << 16; control-specific)
    HScroll,          // (control id; position (signed short) | ScrollCommand << 16)
    VScroll,          // as HScroll
    SetFocus,         // (other window's handle; 1 gaining / 0 losing)
    Activate,         // (1 active / 0 inactive; other window's handle)
    Close,            // (0; 0). The default procedure posts Quit.
    Quit,             // (0; 0). getMessage returns false on it.
    SaveApplication,  // (0; 0). Sent to every frame's client when the session ends.
    MinMax,           // (1 minimised / 0 restored; 0). Sent to the frame's client.
    InitDialog,       // (focus window; create data pointer). Used by the dialogs.
    InitMenu,         // (submenu or item id; menu window). Before a menu opens.
    MenuEnd,          // (menu id; menu window). After a menu closed.
    Help,             // (command id; CommandSource)
    MenuSelect,       // (item id; menu window). The highlight of a menu moved onto that item.
    // Messages of the controls (list boxes, entry fields, scroll bars...),
    // numbered by the dialogs part of the layer inside this range.
    ControlFirst = 0x0400,
    ControlLast = 0x0FFF,
    // Programs number their own messages from User on.
    User = 0x1000,
};

constexpr Msg userMessage(std::uint32_t n) { return static_cast<Msg>(static_cast<std::uint32_t>(Msg::User) + n); }
constexpr Msg controlMessage(std::uint32_t n)
{
    return static_cast<Msg>(static_cast<std::uint32_t>(Msg::ControlFirst) + n);
}

// Where a Command message came from.
enum class CommandSource : std::uint16_t { Other = 0, PushButton = 1, Menu = 2, Accelerator = 3 };

// The frame's own actions, as in the system menu.
enum class SysCommand : std::uint16_t { Restore = 0x8001, Move, Size, Minimise, Close, TaskManager };

// Scroll bar notifications carried in the high half of an HScroll/VScroll mp2.
enum class ScrollCommand : std::uint16_t {
    LineUp = 1,          // also line left
    LineDown = 2,        // also line right
    PageUp = 3,          // also page left
    PageDown = 4,        // also page right
    SliderTrack = 5,     // the thumb is being dragged; position is where it is
    SliderPosition = 6,  // the thumb was released at position
    EndScroll = 7,
};
inline constexpr ScrollCommand kLineLeft = ScrollCommand::LineUp;
inline constexpr ScrollCommand kLineRight = ScrollCommand::LineDown;
inline constexpr ScrollCommand kPageLeft = ScrollCommand::PageUp;
inline constexpr ScrollCommand kPageRight = ScrollCommand::PageDown;

// --- Packing of message parameters -----------------------------------------

constexpr MParam mpFromShorts(std::uint16_t low, std::uint16_t high) { return MParam(low) | (MParam(high) << 16); }
constexpr MParam mpFromSShorts(int low, int high) { return mpFromShorts(std::uint16_t(low), std::uint16_t(high)); }
constexpr MParam mpFromShort(std::uint16_t value) { return MParam(value); }
constexpr MParam mpFromBool(bool value) { return value ? 1 : 0; }
constexpr MParam mpFromLong(std::int32_t value) { return MParam(std::uint32_t(value)); }
inline MParam mpFromPointer(const void* p) { return reinterpret_cast<MParam>(p); }
constexpr MParam mpFromHwnd(Hwnd h) { return MParam(h.value); }
// Bytes: b0 lowest.
constexpr MParam mpFromBytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3)
{
    return MParam(b0) | (MParam(b1) << 8) | (MParam(b2) << 16) | (MParam(b3) << 24);
}

constexpr std::uint16_t shortLow(MParam mp) { return std::uint16_t(mp & 0xFFFF); }
constexpr std::uint16_t shortHigh(MParam mp) { return std::uint16_t((mp >> 16) & 0xFFFF); }
constexpr int sshortLow(MParam mp) { return std::int16_t(mp & 0xFFFF); }
constexpr int sshortHigh(MParam mp) { return std::int16_t((mp >> 16) & 0xFFFF); }
constexpr std::uint8_t byteOf(MParam mp, int index) { return std::uint8_t((mp >> (8 * index)) & 0xFF); }
constexpr std::int32_t longOf(MParam mp) { return std::int32_t(std::uint32_t(mp)); }
constexpr bool boolOf(MParam mp) { return mp != 0; }
constexpr Hwnd hwndOf(MParam mp) { return Hwnd{std::uint32_t(mp)}; }
template <typename T>
T* pointerOf(MParam mp)
{
    return reinterpret_cast<T*>(mp);
}

// --- Geometry (bottom-left origin, y up, pels) -------------------------------

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// A rectangle with inclusive left/bottom and exclusive right/top:
// (0, 0, 10, 5) covers pels x 0..9, y 0..4.
struct Rect {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
    int width() const { return right - left; }
    int height() const { return top - bottom; }
    bool empty() const { return right <= left || top <= bottom; }
    bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= bottom && p.y < top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A window's position (lower-left corner, in its parent's coordinates) and size.
struct WindowPos {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    friend bool operator==(const WindowPos&, const WindowPos&) = default;
};

// A window procedure: one per window class.
using WindowProc = std::function<MResult(Hwnd, Msg, MParam, MParam)>;

}  // namespace platform
