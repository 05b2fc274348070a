// Inside the window system only: the window records, the registry that
// maps handles to them, the frame and menu data they carry, and the calls
// the window, queue, frame, menu and widget files make of each other.
#pragma once

#include <climits>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx/surface.h"
#include "platform/win/frame.h"
#include "platform/win/keys.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/types.h"
#include "platform/win/window.h"

class QWidget;
class QPainter;
class QColor;

namespace platform::win {


struct WindowClass {
    std::string name;
    WindowProc proc;
    std::uint32_t styles = 0;
    int words = 0;
};

struct FrameData {
    std::uint32_t flags = 0;
    Hwnd client;
    Hwnd menu;        // menu bar window, if any
    Hwnd sysMenu;     // system menu window, if any
    Hwnd vertScroll;  // the frame's scroll bars, if any
    Hwnd horzScroll;
    std::vector<Accelerator> accelerators;
    bool minimised = false;
    WindowPos restorePos;  // place and size while not minimised
    Point iconPos{-1, -1};
    bool iconPlacedByLayer = false;  // iconPos is a free place the layer took, not a chosen one
    std::string switchTitle;         // CP437
    Hwnd lastFocus;                  // focus inside the frame when it was deactivated
    QWidget* icon = nullptr;         // the desktop icon while minimised
};

struct MenuData {
    Hwnd frame;  // the frame the menu belongs to
    bool system = false;
    std::vector<MenuItem> items;
};

struct Window {
    Hwnd handle;
    Hwnd parent;
    Hwnd owner;
    std::string className;
    WindowProc proc;
    std::uint32_t classStyles = 0;
    std::uint32_t style = 0;
    std::string text;  // CP437
    int id = 0;
    WindowPos pos;  // in the parent's coordinates
    bool visible = false;
    bool enabled = true;
    std::vector<std::intptr_t> words;
    std::intptr_t userWord = 0;
    std::vector<Hwnd> children;  // z-order, top first

    // Painting.
    std::optional<gfx::Rect> invalid;  // bounding rectangle of the update area
    bool needErase = false;
    bool painting = false;
    bool paintedThisDispatch = false;
    std::unique_ptr<gfx::Surface> surface;

    // Screen part.
    QWidget* widget = nullptr;  // WindowWidget, FrameWidget or the hosted widget
    bool hosted = false;
    bool showingText = false;  // the hosted-text hook runs for this window
    std::unique_ptr<FrameData> frame;
    std::unique_ptr<MenuData> menu;
    bool destroying = false;
    std::uint64_t order = 0;  // creation order, for paint generation
};

// --- Registry -----------------------------------------------------------------

Window* find(Hwnd hwnd);
// As find, and leaves "<call>: no such window" when missing.
Window* findOrError(Hwnd hwnd, const char* call);
std::vector<Window*> allWindows();  // in creation order
bool windowSystemUp();
Hwnd topLevelOf(Hwnd hwnd);
QWidget* parentWidgetFor(Hwnd parent);
Hwnd createWindowWith(const CreateParams& params, const std::function<void(Window&)>& setup);
void registerInternalClass(std::string_view name, WindowProc proc);

// Sends a message without the existence check (the window is alive).
MResult callProc(Window& w, Msg msg, MParam mp1, MParam mp2);

// --- Geometry ------------------------------------------------------------------

int desktopHeight();
// Places the window's widget from its pos (after a change of pos or of
// the parent's height).
void placeWidget(Window& w);
void placeChildren(Window& w);
// Changes the window's size, sends Size, resizes its surface and
// invalidates per class style; does not touch the widget when `fromQt`.
void applyPos(Window& w, const WindowPos& pos, bool fromQt);
void setInvalid(Window& w, const gfx::Rect& r, bool erase);
// Whether the window sits inside a minimised frame's client: its widget
// stays hidden, since the icon shows the client alone.
bool insideIcon(const Window& w);
// Whether mouse and key input may reach the window (it and its ancestors enabled).
bool inputEnabled(Hwnd hwnd);

// --- Queue -----------------------------------------------------------------------

void postInput(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2);
void postTask(std::function<void()> task);
void dropMessagesFor(Hwnd hwnd);
// Timers: the due timer that passes the filter, rescheduling it when `take`.
bool takeDueTimer(const MessageFilter& filter, bool take, Message& out);
// When the next timer that passes the filter falls due, if any runs: a
// filtered wait never wakes for a timer it would not take.
std::optional<std::int64_t> nextTimerDue(const MessageFilter& filter);
void dropTimersFor(Hwnd hwnd);
void resetTimers();
void resetQueue();

// --- Frames, menus, input --------------------------------------------------------

MResult frameProc(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2);
MResult menuProc(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2);
void ensureInternalClasses();
void destroyFrameParts(Window& w);
// Frame metrics of a flags word: border width, title bar, menu bar heights.
struct FrameMetrics {
    int border = 0;
    int title = 0;
    int menuBar = 0;
    int vertScroll = 0;  // width of the vertical scroll bar
    int horzScroll = 0;  // height of the horizontal scroll bar
};
FrameMetrics frameMetrics(std::uint32_t flags);
void layoutFrame(Window& frame);
// A Char message from Qt for `target` (the focus window): accelerators of
// its frame first, the menu mnemonics, then the message itself.
void deliverKey(Hwnd target, MParam mp1, MParam mp2);
// The same without looking at the menus being worked: accelerators, the
// keys that open the menus, then the Char message.
void deliverKeyAtOnce(Hwnd target, MParam mp1, MParam mp2);
// Opens a drop-down with the mouse (submenuIndex: the bar item; ignored
// for the system menu); a second click on the open one closes it.
void openMenuPopup(Hwnd frame, Hwnd menu, int submenuIndex, int x, int y);
// The name under a desktop icon: a line of the system font below the
// icon, at most kIconLabelChars characters, centred on it.
inline constexpr int kIconLabelChars = 12;
inline constexpr int kIconLabelHeight = 16;
struct IconLayout {
    int width = 0;     // of the icon window: the icon or its name, the wider
    int iconLeft = 0;  // where the icon starts in it
    int labelWidth = 0;
};
std::string iconTitle(const Window& frame);
IconLayout iconLayout(const Window& frame);
// Shapes the icon window to the icon and its name (widgets.cpp).
void updateIconShape(Window& frame);
// Puts a minimised frame's icon widget (with its name) at its place.
void placeIcon(Window& frame);
// Menu work (menu_tracking.cpp): takes a key while the frame's menus are
// worked or being opened, and a lone Alt; true when it was taken.
bool takeMenuKey(Hwnd frame, Hwnd target, MParam mp1, MParam mp2);
// F10, Alt and a bar mnemonic, Alt+Space: true when the key opened a menu.
bool openMenuByKey(Hwnd frame, const KeyInfo& key);
// Selects the first bar item (the system menu without a bar): now, or
// after the input already queued.
void selectMenuBar(Hwnd frame);
void selectMenuBarLater(Hwnd frame);
// A click elsewhere leaves the menus of the frame.
void cancelMenuTracking(Hwnd frame);
// Something came between the press and the release of Alt that the keys
// do not show (the focus moved, the window manager moved the window): the
// release is no lone Alt.
void interruptLoneAlt();
// Forgets the menu work of a frame being destroyed (every frame's when
// kNoWindow, as the queue is reset), telling no one.
void forgetMenuTracking(Hwnd frame);
// What the frame draws highlighted: the bar index (-1 none) and whether
// the system menu button.
int menuBarHighlight(Hwnd frame);
bool systemMenuHighlight(Hwnd frame);
// Posts the Command (or SysCommand for the system menu's own items) of a
// chosen item to the frame's client.
bool postMenuChoice(Hwnd menu, int id);
// Frame and menu texts in the system font, pel by pel; `top` is the
// cell's top row in Qt coordinates.
void drawSystemText(QPainter& p, int x, int top, std::string_view text, QColor colour, int right = INT_MAX);
int systemTextWidth(std::string_view text);
void activateSuccessor(Hwnd leaving, Hwnd owner);
void deliverSysCommand(Hwnd frame, SysCommand command);

// The widget of a plain window that shows its surface.
QWidget* createWindowWidget(Window& w, QWidget* parent);
QWidget* createFrameWidget(Window& w);
QWidget* createIconWidget(Hwnd frame);
void repaintFrame(Window& frame);
// Repaints the frame's title bar alone (the whole frame when it has none).
void repaintFrameTitle(Window& frame);
QWidget* topLevelWidgetOf(Hwnd hwnd);

// Menu and accelerator tables of the program's "menus.txt" resources.
const std::vector<MenuItem>* menuResource(int id);
const std::vector<Accelerator>* acceleratorResource(int id);
// The top-level items of a frame's menu bar as drawn: their x range.
struct MenuBarSlot {
    int left = 0;
    int right = 0;
};
std::vector<MenuBarSlot> menuBarSlots(Window& frame);

}  // namespace platform::win
