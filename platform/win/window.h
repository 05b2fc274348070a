// Windows: start of the window system, window classes, creating and
// destroying windows, their tree (parent, owner, id), texts, window words,
// visibility, enabling, focus, capture, position and size, painting, and
// the system values (desktop size, resolution, icon size, pointer).
//
// Coordinates: origin at the lower-left corner of the parent's client area
// (of the desktop for top-level windows), y growing upwards, in pels.
// Every call that fails returns false / kNoWindow / nothing and leaves an
// error text (platform/core/error.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

namespace platform {

namespace gfx {
class Surface;
}

// --- Start -------------------------------------------------------------------

// Starts the window system for a program: runs Qt on X11 unless the user
// chose a platform in QT_QPA_PLATFORM, with integer scaling on high-DPI
// screens. Calling it again does nothing. Returns false (with an error
// text) when no display can be opened. From then on SIGTERM, SIGINT and
// SIGHUP end the program in order: SaveApplication to every frame's
// client, then Quit, so getMessage returns false; a second one while
// ending ends the program at once (one the program was started with
// ignored stays ignored).
bool initWindowSystem(int& argc, char** argv);

// Whether the window system is running (initWindowSystem or a test session).
bool windowSystemRunning();

// Destroys every window, timer and queued message (the end of a program or
// of a test). Classes stay registered.
void resetWindows();

// --- Classes -----------------------------------------------------------------

inline constexpr std::uint32_t kClassSizeRedraw = 0x0001;  // a size change invalidates the whole window
inline constexpr std::uint32_t kClassSyncPaint = 0x0002;   // invalidating sends Paint at once
inline constexpr std::uint32_t kClassClipChildren = 0x0004;

// Registers (or re-registers, replacing procedure and styles) a class.
// `windowWords` is the number of program words (std::intptr_t) each window
// of the class carries, reached with setWindowWord / windowWord.
bool registerClass(std::string_view name, WindowProc proc, std::uint32_t classStyles = 0, int windowWords = 0);
bool classRegistered(std::string_view name);

// The procedure of every message a window does not handle itself: Paint
// validates, Close posts Quit, SysCommand performs the frame action, an
// unhandled Char goes to the parent (up to the frame's client), the rest
// returns 0.
MResult defaultWindowProc(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2);

// --- Creating and destroying -------------------------------------------------

// Window styles: the high half is the layer's, the low half belongs to the
// class (controls use it for their own styles).
inline constexpr std::uint32_t kStyleVisible = 0x80000000;
inline constexpr std::uint32_t kStyleDisabled = 0x40000000;
inline constexpr std::uint32_t kStyleClipSiblings = 0x10000000;
inline constexpr std::uint32_t kStyleGroup = 0x00010000;  // first control of a group
inline constexpr std::uint32_t kStyleTabStop = 0x00020000;

struct CreateParams {
    Hwnd parent = kDesktop;
    std::string_view className;
    std::string_view text;  // CP437
    std::uint32_t style = 0;
    WindowPos pos;  // in the parent's coordinates
    Hwnd owner = kNoWindow;
    int id = 0;
    const void* createData = nullptr;  // mp1 of Create
};

// Creates a window of a registered class. Create is sent before the call
// returns; a window whose procedure answers Create with 1 is destroyed and
// kNoWindow returned. A Size message follows Create when the size is not 0.
Hwnd createWindow(const CreateParams& params);

// Sends Destroy to the window, then destroys its children and the windows
// it owns the same way; its timers stop and its queued messages are dropped.
bool destroyWindow(Hwnd hwnd);

bool isWindow(Hwnd hwnd);
std::string className(Hwnd hwnd);

// --- Tree --------------------------------------------------------------------

Hwnd parentWindow(Hwnd hwnd);  // kDesktop for top-level windows
Hwnd ownerWindow(Hwnd hwnd);
bool setOwner(Hwnd hwnd, Hwnd owner);
int windowId(Hwnd hwnd);
bool setWindowId(Hwnd hwnd, int id);
// The child of `parent` with that id; kNoWindow (and an error) when none.
Hwnd windowFromId(Hwnd parent, int id);
// Children from top to bottom of the z-order (desktop: the top-level windows).
std::vector<Hwnd> childWindows(Hwnd parent);
bool isChildOf(Hwnd hwnd, Hwnd ancestor);  // also true for hwnd == ancestor

// --- Texts and words ---------------------------------------------------------

// CP437 texts. A frame's text is its title bar text; a control's text is
// what its widget shows (an entry field's: what it holds, typed or set).
bool setWindowText(Hwnd hwnd, std::string_view text);
std::string windowText(Hwnd hwnd);

// Program words of a window: index 0 .. windowWords-1 of its class, and the
// one user word kWindowUserWord every window has.
inline constexpr int kWindowUserWord = -1;
bool setWindowWord(Hwnd hwnd, int index, std::intptr_t value);
std::intptr_t windowWord(Hwnd hwnd, int index);

// Replaces the window's procedure (subclassing); returns the previous one,
// which the new one calls for what it does not handle.
WindowProc subclassWindow(Hwnd hwnd, WindowProc proc);
WindowProc windowProc(Hwnd hwnd);

// --- Visibility, enabling, focus, capture -----------------------------------

bool showWindow(Hwnd hwnd, bool show);
// Shown itself and every ancestor shown (a minimised frame counts as shown).
bool isWindowVisible(Hwnd hwnd);
bool enableWindow(Hwnd hwnd, bool enable);
bool isWindowEnabled(Hwnd hwnd);

// Keyboard focus: SetFocus (other; 0) to the old window, then SetFocus
// (other; 1) to the new. kNoWindow removes the focus.
bool setFocus(Hwnd hwnd);
Hwnd focusWindow();

// While captured, mouse messages go to that window wherever the pointer is.
bool setCapture(Hwnd hwnd);  // kNoWindow releases
Hwnd captureWindow();

// The active top-level window (a frame or a dialog).
bool setActiveWindow(Hwnd hwnd);
Hwnd activeWindow();

// --- Position and size -------------------------------------------------------

inline constexpr std::uint32_t kSwpSize = 0x0001;
inline constexpr std::uint32_t kSwpMove = 0x0002;
inline constexpr std::uint32_t kSwpZOrder = 0x0004;
inline constexpr std::uint32_t kSwpShow = 0x0008;
inline constexpr std::uint32_t kSwpHide = 0x0010;
inline constexpr std::uint32_t kSwpActivate = 0x0080;
inline constexpr std::uint32_t kSwpMinimise = 0x0400;  // frames only
inline constexpr std::uint32_t kSwpRestore = 0x1000;   // frames only

// z-order places for setWindowPos with kSwpZOrder.
inline constexpr Hwnd kZTop{0xFFFFFFF0};
inline constexpr Hwnd kZBottom{0xFFFFFFF1};

// Moves, sizes, shows, hides, orders, activates, minimises or restores a
// window in one call. Sizes are kept within 0..8192 pels. A minimised frame takes x, y of a kSwpMove as its
// icon position. A Size message goes to the window when its size changes.
bool setWindowPos(Hwnd hwnd, Hwnd behind, int x, int y, int cx, int cy, std::uint32_t flags);

// Position in the parent's coordinates and size. For a minimised frame:
// its icon's place and size; for kDesktop: (0, 0) and the desktop size.
std::optional<WindowPos> windowPos(Hwnd hwnd);
// (0, 0, cx, cy) of the window.
std::optional<Rect> windowRect(Hwnd hwnd);
// Maps points between two windows' coordinates (kDesktop for the desktop).
std::optional<Point> mapPoint(Hwnd from, Hwnd to, Point p);
// The visible window under a desktop point (the deepest child).
Hwnd windowFromPoint(Point desktopPoint);

// --- Painting ----------------------------------------------------------------

// Adds `rect` (all of the window when nothing) to the window's update area;
// a Paint message follows when the queue is empty. `children` invalidates
// the child windows too.
bool invalidateRect(Hwnd hwnd, const std::optional<Rect>& rect = std::nullopt, bool children = false);
bool validateRect(Hwnd hwnd, const std::optional<Rect>& rect = std::nullopt);
// The bounding rectangle of the update area (empty when none).
Rect updateRect(Hwnd hwnd);

// Begins painting: returns the update rectangle and takes it (sending
// EraseBackground first when the area needs erasing); what is invalidated
// while painting is painted next time. Outside a Paint message it returns
// the current update rectangle, maybe empty. endPaint ends painting; false
// (with an error) when the window was not painting.
Rect beginPaint(Hwnd hwnd);
bool endPaint(Hwnd hwnd);

// Sends Paint at once when the window has an update area (as SyncPaint does).
bool updateWindow(Hwnd hwnd);

// The backing image of a plain window (not a frame, menu or hosted widget):
// as big as the window, kept while it lives; presentation spaces draw into
// it at any time and the touched part is shown. nullptr for other windows.
gfx::Surface* windowSurface(Hwnd hwnd);

// --- System values -----------------------------------------------------------

Size desktopSize();
// Horizontal and vertical screen resolution in pels per metre.
Size screenResolution();
// The size of a desktop icon (a minimised frame).
Size iconSize();
// Half the system cursor blink period: the interval of a cursor blink timer.
int cursorBlinkMilliseconds();
// Time between the two clicks of a double click.
int doubleClickMilliseconds();

// Fixes the desktop size and resolution the system values report (the
// test driver does, so layouts computed from them are the same anywhere).
void overrideDesktop(Size desktop, Size resolution);

// The mouse pointer: the system's arrow or wait pointer.
enum class Pointer { Arrow, Wait, Text, Move };
// Shows `pointer` over every window of the program; returns the previous one.
Pointer setPointer(Pointer pointer);
Pointer queryPointer();

}  // namespace platform
