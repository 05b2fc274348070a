// A small program of the window system, not shipped: a sizeable frame with
// a menu bar, accelerators and an appended system-menu item, a client
// painted through a presentation space with a hand that moves every second
// (one small redraw per tick), a dialog and a message box.
//
//   kestrel_sample            start normally
//   kestrel_sample /i         start minimised (the icon keeps ticking)
//   kestrel_sample /q:<secs>  end by itself after that many seconds
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/error.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/message_box.h"
#include "platform/gfx/presentation_space.h"
#include "platform/os/clock.h"
#include "platform/os/sound.h"
#include "platform/win/frame.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

namespace {

using namespace platform;
namespace gc = platform::gfx::colour;

// The program creates a standard frame with a client window and runs the message loop until Quit
// arrives. Everything the client shows comes from the shared state in g: commands and the dialog
// change it, and paint draws from it. The timer path does not repaint the window but draws the old
// hand again with exclusive-or to remove it, advances the second and draws the new one. That works
// because paint leaves the hand on the surface exactly once, at the position held in g.second.
constexpr int kMenuId = 300;
constexpr int kCmdDialog = 302;
constexpr int kCmdMessage = 303;
constexpr int kCmdExit = 304;
constexpr int kCmdTicking = 311;
constexpr int kCmdSavePosition = 572;
constexpr int kDialogId = 320;
constexpr int kTickTimer = 1;
constexpr int kQuitTimer = 2;

// The ticking flag stops the hand but not the timer, and minimised selects the reduced picture for
// the icon.
struct Sample {
    Hwnd frame;
    Hwnd client;
    bool ticking = true;
    bool minimised = false;
    // Stays within 0 to 59 and must match the hand now on the surface, or the next exclusive-or
    // would leave a stray line.
    int second = 0;
    std::string greeting = "Hello from the sample";
};

Sample g;

// One second is 6 degrees. Sine goes to x and cosine to y, with y growing upward, so 0 points up
// and the hand turns clockwise. With centre (50, 50) and radius 40, second 15 gives (90, 50) and
// second 30 gives (50, 10).
gfx::Point handEnd(int second, gfx::Point centre, int radius)
{
    const double a = second * 6.0 * 3.14159265358979 / 180.0;
    return {centre.x + int(std::lround(radius * std::sin(a))), centre.y + int(std::lround(radius * std::cos(a)))};
}

// Draws (or, with exclusive-or, takes away) the seconds hand.
void drawHand(gfx::PresentationSpace& ps, int cx, int cy)
{
    const gfx::Point centre{cx / 2, cy / 2};
    // Half the shorter side less a margin of 6: a client of 100 by 60 gives 24. The lower limit of
    // 4 keeps a hand visible on a very small icon, where the margin would use up the radius.
    const int radius = std::max(4, std::min(cx, cy) / 2 - 6);
    ps.setMix(gfx::Mix::ExclusiveOr);
    ps.setColour(gc::kRed);
    ps.move(centre);
    ps.line(handEnd(g.second, centre, radius));
    // Puts the mix back, so that anything drawn later through the same space is not combined with
    // what lies beneath.
    ps.setMix(gfx::Mix::Overpaint);
}

void paint(Hwnd h)
{
    beginPaint(h);
    gfx::Surface* s = windowSurface(h);
    // Without a surface the drawing is skipped, but beginPaint and endPaint still run as a pair.
    if (s) {
        gfx::PresentationSpace ps(*s);
        const int cx = s->width(), cy = s->height();
        ps.setColour(g.minimised ? gc::kPaleGray : gc::kWhite);
        ps.move({0, 0});
        // The corners are inclusive, so the far one is at cx - 1 and cy - 1.
        ps.box({cx - 1, cy - 1}, gfx::BoxStyle::Fill);
        ps.setColour(gc::kDarkBlue);
        ps.move({2, 2});
        ps.box({cx - 3, cy - 3}, gfx::BoxStyle::Outline);
        if (!g.minimised) {
            ps.setColour(gc::kYellow);
            ps.move({8, 8});
            ps.box({60, 30}, gfx::BoxStyle::OutlineAndFill);
            ps.setColour(gc::kBlack);
            ps.charString({10, cy - 20}, g.greeting);
            ps.charString({10, cy - 36}, "F3 ends, Ctrl+D opens a dialog");
        }
        // The hand goes on last, over a background that has just been filled. Drawn earlier, it
        // would be covered, and the next tick would add a hand instead of removing one.
        drawHand(ps, cx, cy);
    }
    endPaint(h);
}

// While ticking is off, or if there is no surface, the second stays as it is, so the state still
// matches what is drawn.
void tick(Hwnd h)
{
    if (!g.ticking)
        return;
    gfx::Surface* s = windowSurface(h);
    if (!s)
        return;
    gfx::PresentationSpace ps(*s);
    drawHand(ps, s->width(), s->height());  // away with the old hand
    // Has to stand between the two calls: both take the position from g.second, and the first
    // needs the old value.
    g.second = (g.second + 1) % 60;
    drawHand(ps, s->width(), s->height());
}

MResult dialogProc(Hwnd d, Msg m, MParam a, MParam b)
{
    if (m == Msg::InitDialog) {
        setItemText(d, 321, "Kestrel");
        return 0;
    }
    // The fields are read before the message goes on to the default procedure. Kestrel with the
    // box checked gives "Hello, Kestrel!".
    if (m == Msg::Command && a == kDidOk) {
        std::string name = itemText(d, 321).value_or("");
        if (isButtonChecked(d, 322))
            name += "!";
        g.greeting = "Hello, " + name;
    }
    return defaultDialogProc(d, m, a, b);
}

void command(Hwnd h, int id)
{
    switch (id) {
    case kCmdDialog:
        // Only Ok changes the greeting, so the client is not redrawn after any other answer.
        if (dialogBox(h, kDialogId, dialogProc) == kDidOk)
            invalidateRect(h);
        break;
    case kCmdMessage:
        messageBox(h, "The clock keeps ticking\nwhile this box is open.", "SAMPLE",
                   MessageBoxStyle{MessageBoxButtons::Ok, MessageBoxIcon::Information});
        break;
    case kCmdExit: postMessage(h, Msg::Close); break;
    case kCmdTicking:
        g.ticking = !g.ticking;
        // The menu's check mark is set from the flag just after it flips, which keeps the two in
        // step.
        checkMenuItem(frameMenu(g.frame), kCmdTicking, g.ticking);
        break;
    case kCmdSavePosition: alarm(AlarmKind::Note); break;
    default: break;
    }
}

MResult sampleProc(Hwnd h, Msg m, MParam a, MParam b)
{
    switch (m) {
    case Msg::Paint: paint(h); return 0;
    case Msg::Timer:
        // Both timers belong to the client and arrive as the same message, told apart by the id in
        // the first parameter.
        if (a == kTickTimer)
            tick(h);
        if (a == kQuitTimer)
            postMessage(h, Msg::Close);
        return 0;
    case Msg::Command: command(h, int(shortLow(a))); return 0;
    case Msg::MinMax: g.minimised = a != 0; return 0;
    case Msg::EraseBackground: return 1;
    default: return defaultWindowProc(h, m, a, b);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    bool minimised = false;
    int quitAfter = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "/i") == 0)
            minimised = true;
        // Text that is not a number gives 0 from atoi, which later means the same as no option: no
        // quit timer is started.
        if (std::strncmp(argv[i], "/q:", 3) == 0)
            quitAfter = std::atoi(argv[i] + 3);
    }
    if (!initWindowSystem(argc, argv)) {
        std::fprintf(stderr, "kestrel_sample: %s\n", takeLastError().value_or("no window system").c_str());
        return 1;
    }
    registerControlClasses();
    // Registration has to come before the frame is created, because the client is created by this
    // class name. The size-redraw flag matters for the hand, whose centre and radius depend on the
    // client's size.
    registerClass("KSSample", sampleProc, kClassSizeRedraw);
    StdWindowParams p;
    p.frameFlags = 0x101B | kFrameMenu | kFrameAccelTable;
    p.clientClass = "KSSample";
    p.title = "Kestrel Sample";
    p.resourceId = kMenuId;
    const StdWindow w = createStdWindow(p);
    if (!w.frame) {
        std::fprintf(stderr, "kestrel_sample: %s\n", takeLastError().value_or("no frame").c_str());
        return 1;
    }
    g.frame = w.frame;
    g.client = w.client;
    // Works outward from the wanted client area, so that 300 by 200 is left inside the borders,
    // title and menu bar.
    const Rect frame = calcFrameRect(p.frameFlags, Rect{0, 0, 300, 200}, false);
    // A normal start also activates the frame and sets its z-order. The minimised start below
    // leaves both out.
    std::uint32_t flags = kSwpMove | kSwpSize | kSwpShow | kSwpActivate | kSwpZOrder;
    if (minimised)
        flags = kSwpMove | kSwpSize | kSwpMinimise | kSwpShow;
    setWindowPos(w.frame, kZTop, 80, 240, frame.width(), frame.height(), flags);
    MenuItem separator;
    separator.separator = true;
    MenuItem save;
    save.id = kCmdSavePosition;
    save.text = "~Save Position";
    insertMenuItem(systemMenu(w.frame), separator);
    insertMenuItem(systemMenu(w.frame), save);
    addSwitchEntry(w.frame, "Kestrel: Sample");
    startTimer(w.client, kTickTimer, 1000);
    // Posting Close from this timer takes the same way out as the Exit command.
    if (quitAfter > 0)
        startTimer(w.client, kQuitTimer, quitAfter * 1000);

    Message m;
    while (getMessage(m))
        dispatchMessage(m);
    // Runs after Quit has ended the loop, while the client still exists, since destroying the
    // frame comes next.
    stopTimer(w.client, kTickTimer);
    destroyWindow(w.frame);
    return 0;
}
