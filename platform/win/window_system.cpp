// Windows: the system values (desktop size, screen resolution, icon size,
// cursor blink and double-click times) and the mouse pointer's shape.
#include "platform/win/window.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include "platform/core/error.h"
#include "platform/win/window_state.h"

namespace platform {

using namespace win;

// --- System values ------------------------------------------------------------------

Size desktopSize()
{
    State& s = state();
    // A size set through overrideDesktop wins over the real screen. With no override and no
    // application or screen to ask, callers still get a usable 640 by 480.
    if (s.desktop)
        return *s.desktop;
    if (QGuiApplication::instance()) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect g = screen->geometry();
            return {g.width(), g.height()};
        }
    }
    return {640, 480};
}

Size screenResolution()
{
    State& s = state();
    if (s.resolution)
        return *s.resolution;
    if (QGuiApplication::instance()) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            // Pels are logical pixels: a scaled screen has fewer of them per metre.
            const double ratio = std::max(1.0, screen->devicePixelRatio());
            // Dots per inch become pels per metre: an inch is 254 tenths of a millimetre and a
            // metre 10000 of them. At 96 dpi and ratio 1 this gives 96 * 10000 / 254 + 0.5 =
            // 3780.03, cut to 3780, the same value as the fallback below.
            const int x = int(screen->physicalDotsPerInchX() / ratio * 10000.0 / 254.0 + 0.5);
            const int y = int(screen->physicalDotsPerInchY() / ratio * 10000.0 / 254.0 + 0.5);
            if (x > 0 && y > 0)
                return {x, y};
        }
    }
    return {3780, 3780};
}

Size iconSize() { return {32, 32}; }

int cursorBlinkMilliseconds()
{
    // Qt's flash time covers one whole cycle, shown and hidden, so half of it is the time between
    // changes: 1000 gives 500. Zero or less, which in Qt means no blinking, is replaced by 1000,
    // and the result is at least 100.
    int flash = QApplication::instance() ? QApplication::cursorFlashTime() : 1000;
    if (flash <= 0)
        flash = 1000;
    return std::max(100, flash / 2);
}

int doubleClickMilliseconds() { return QApplication::instance() ? QApplication::doubleClickInterval() : 400; }

void overrideDesktop(Size desktop, Size resolution)
{
    state().desktop = desktop;
    state().resolution = resolution;
}

Pointer setPointer(Pointer pointer)
{
    State& s = state();
    const Pointer old = s.pointer;
    // The shape is recorded even without an application, so queryPointer and the returned old
    // value work there too.
    s.pointer = pointer;
    if (QGuiApplication::instance()) {
        Qt::CursorShape shape = Qt::ArrowCursor;
        switch (pointer) {
        case Pointer::Arrow: shape = Qt::ArrowCursor; break;
        case Pointer::Wait: shape = Qt::WaitCursor; break;
        case Pointer::Text: shape = Qt::IBeamCursor; break;
        case Pointer::Move: shape = Qt::SizeAllCursor; break;
        }
        // Qt keeps override cursors on a stack. The arrow empties it, and another shape replaces
        // the top entry if there is one, so repeated calls do not pile up entries that would each
        // need a restore.
        if (pointer == Pointer::Arrow) {
            while (QGuiApplication::overrideCursor())
                QGuiApplication::restoreOverrideCursor();
        } else if (QGuiApplication::overrideCursor()) {
            QGuiApplication::changeOverrideCursor(QCursor(shape));
        } else {
            QGuiApplication::setOverrideCursor(QCursor(shape));
        }
    }
    return old;
}

Pointer queryPointer() { return state().pointer; }

}  // namespace platform
