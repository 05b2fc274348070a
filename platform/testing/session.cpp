// The test driver's session: offscreen Qt, temporary directory and
// profile, fake clock, sound recorder, input through Qt events, pumping,
// read-back, modal-loop handling, and the message log.
#include "platform/testing/session.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <mutex>

#include "platform/core/cp437.h"
#include "platform/core/error.h"
#include "platform/dialog/controls.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/surface_qt.h"
#include "platform/os/profile.h"
#include "platform/win/end_signals.h"
#include "platform/win/frame.h"
#include "platform/win/timer.h"
#include "platform/win/widget_host.h"
#include "platform/win/window.h"

namespace platform::testing {
namespace {

// Set at the end of the constructor and cleared by the destructor of the same Session, so helpers
// that reach it through currentSession get a fully set up driver or nullptr.
Session* g_current = nullptr;

using Millis = std::chrono::sys_time<std::chrono::milliseconds>;

// The weekday of the input is not read, so a caller may leave it wrong; fromMillis works it out
// again from the date.
Millis toMillis(const DateTime& d)
{
    using namespace std::chrono;
    // The local variable is itself named day and hides the chrono type from its own declaration
    // on, so the type has to be written with its full qualification here.
    const sys_days day = year{d.year} / month{unsigned(d.month)} / ::std::chrono::day{unsigned(d.day)};
    return Millis(day) + hours{d.hour} + minutes{d.minute} + seconds{d.second} + milliseconds{d.hundredths * 10};
}

// Splits the time by taking off the largest unit first: each step removes what it has stored, so
// the next cast sees only the remainder.
DateTime fromMillis(Millis t)
{
    using namespace std::chrono;
    // floor rather than a truncating cast keeps the rest non-negative before 1970: one millisecond
    // before the epoch becomes 31 December 1969 with 86399999 ms left, that is 23:59:59.99.
    const sys_days day = floor<days>(t);
    const year_month_day ymd{day};
    auto rest = t - day;
    DateTime d;
    d.year = int(ymd.year());
    d.month = int(unsigned(ymd.month()));
    d.day = int(unsigned(ymd.day()));
    d.hour = int(duration_cast<hours>(rest).count());
    rest -= hours{d.hour};
    d.minute = int(duration_cast<minutes>(rest).count());
    rest -= minutes{d.minute};
    d.second = int(duration_cast<seconds>(rest).count());
    rest -= seconds{d.second};
    // Milliseconds below ten are dropped: 1234 ms after midnight gives second 1, then 234 / 10 =
    // 23 hundredths. A time read back and set again can therefore lose up to 9 ms.
    d.hundredths = int(rest.count() / 10);
    // c_encoding counts from Sunday as 0, so Saturday is 6.
    d.weekday = int(weekday{day}.c_encoding());
    return d;
}

// Keeps two times that step together: a millisecond count that starts at 0 and a calendar time.
// Neither moves by itself; both stand still until step is called.
class FakeClock final : public ClockSource {
public:
    DateTime now() override { return fromMillis(m_wall); }
    std::int64_t milliseconds() override { return m_ms; }

    // Changes the calendar time only. The millisecond count, against which the session compares
    // timer due times, stays, so setting the date neither fires nor delays a timer.
    void set(const DateTime& d) { m_wall = toMillis(d); }
    void step(std::int64_t ms)
    {
        m_ms += ms;
        m_wall += std::chrono::milliseconds(ms);
    }
    std::int64_t ms() const { return m_ms; }

private:
    std::int64_t m_ms = 0;
    // 1 January 2000 was a Saturday, hence the final 6, though toMillis does not use it.
    Millis m_wall = toMillis(DateTime{2000, 1, 1, 0, 0, 0, 0, 6});
};

// Creates the QApplication on the first call and leaves it alive for later sessions, as Qt allows
// only one at a time; the windows are reset for each Session instead.
void ensureApplication()
{
    if (QApplication::instance())
        return;
    // A platform already chosen in the environment is kept, so a test can also be run on a real
    // screen. The variable must be set before the application is constructed, since Qt reads it
    // then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt requires this policy to be set before the application object exists.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    // QApplication keeps references to argc and argv for its whole life, so they must be static
    // and not locals of this call.
    static int argc = 1;
    static char name[] = "kestrel-test";
    static char* argv[] = {name, nullptr};
    auto* app = new QApplication(argc, argv);
    // Otherwise Qt would ask the application to quit whenever a test closed its last visible
    // window.
    app->setQuitOnLastWindowClosed(false);
}

struct QtKey {
    VirtualKey key;
    int qt;
    const char* text;
};

// Maps each virtual key to the Qt key and the text its key event carries; keys that produce no
// character have an empty text. Session::key searches it in order and fails the test for a key
// that is not here, so a new virtual key needs a row before tests can press it.
constexpr std::array kQtKeys{
    QtKey{VirtualKey::Backspace, Qt::Key_Backspace, "\b"},
    QtKey{VirtualKey::Tab, Qt::Key_Tab, "\t"},
    QtKey{VirtualKey::Backtab, Qt::Key_Backtab, ""},
    QtKey{VirtualKey::Enter, Qt::Key_Return, "\r"},
    QtKey{VirtualKey::Newline, Qt::Key_Enter, "\r"},
    QtKey{VirtualKey::Esc, Qt::Key_Escape, "\x1b"},
    QtKey{VirtualKey::Space, Qt::Key_Space, " "},
    QtKey{VirtualKey::PageUp, Qt::Key_PageUp, ""},
    QtKey{VirtualKey::PageDown, Qt::Key_PageDown, ""},
    QtKey{VirtualKey::End, Qt::Key_End, ""},
    QtKey{VirtualKey::Home, Qt::Key_Home, ""},
    QtKey{VirtualKey::Left, Qt::Key_Left, ""},
    QtKey{VirtualKey::Up, Qt::Key_Up, ""},
    QtKey{VirtualKey::Right, Qt::Key_Right, ""},
    QtKey{VirtualKey::Down, Qt::Key_Down, ""},
    QtKey{VirtualKey::Insert, Qt::Key_Insert, ""},
    QtKey{VirtualKey::Delete, Qt::Key_Delete, ""},
    QtKey{VirtualKey::Shift, Qt::Key_Shift, ""},
    QtKey{VirtualKey::Ctrl, Qt::Key_Control, ""},
    QtKey{VirtualKey::Alt, Qt::Key_Alt, ""},
    QtKey{VirtualKey::CapsLock, Qt::Key_CapsLock, ""},
    QtKey{VirtualKey::NumLock, Qt::Key_NumLock, ""},
    QtKey{VirtualKey::F1, Qt::Key_F1, ""},
    QtKey{VirtualKey::F2, Qt::Key_F2, ""},
    QtKey{VirtualKey::F3, Qt::Key_F3, ""},
    QtKey{VirtualKey::F4, Qt::Key_F4, ""},
    QtKey{VirtualKey::F5, Qt::Key_F5, ""},
    QtKey{VirtualKey::F6, Qt::Key_F6, ""},
    QtKey{VirtualKey::F7, Qt::Key_F7, ""},
    QtKey{VirtualKey::F8, Qt::Key_F8, ""},
    QtKey{VirtualKey::F9, Qt::Key_F9, ""},
    QtKey{VirtualKey::F10, Qt::Key_F10, ""},
    QtKey{VirtualKey::F11, Qt::Key_F11, ""},
    QtKey{VirtualKey::F12, Qt::Key_F12, ""},
};

Qt::KeyboardModifiers qtMods(Modifiers m)
{
    Qt::KeyboardModifiers q;
    if (m.shift)
        q |= Qt::ShiftModifier;
    if (m.ctrl)
        q |= Qt::ControlModifier;
    if (m.alt)
        q |= Qt::AltModifier;
    return q;
}

// Climbs the parents until the next one would be the desktop or none; a window already at the top
// is returned unchanged.
Hwnd topLevel(Hwnd h)
{
    Hwnd top = h;
    for (Hwnd p = parentWindow(h); p && p != kDesktop; p = parentWindow(p))
        top = p;
    return top;
}

// Words a window for failure messages. A frame is described by the class of its client when it has
// one, and the title comes from the frame, so a client and its frame read alike. Texts are CP437
// and are turned into UTF-8 for the test output.
std::string describeWindow(Hwnd h)
{
    if (!isWindow(h))
        return "(no window)";
    Hwnd client = isFrame(h) ? frameClient(h) : h;
    Hwnd frame = frameOf(h);
    std::string out = "class \"" + (client ? className(client) : className(h)) + "\"";
    const std::string title = frame ? windowText(frame) : windowText(h);
    if (!title.empty())
        out += " titled \"" + cp437::toUtf8(title) + "\"";
    return out;
}

}  // namespace

// Lives on the heap because the sound, modal and idle callbacks hold a pointer to it; it must
// outlive their installation. The previous fields hold what the constructor replaced, for the
// destructor to put back.
struct Session::State {
    std::filesystem::path directory;
    std::filesystem::path previousDirectory;
    std::string previousProfile;
    std::shared_ptr<FakeClock> clock;
    std::shared_ptr<ClockSource> previousClock;
    SoundSink previousSink;
    std::vector<SoundEvent> sounds;
    bool quitSeen = false;
    ModalHandler modal;
    ModalHandler modalIdle;
    // Idle calls since a modal loop last started; the observer sets it back to 0.
    int idleRounds = 0;
    // An absolute value on the clock's millisecond count, not a duration; empty when no end is
    // set.
    std::optional<std::int64_t> quitAt;
    IdleHook previousIdle;
    ModalObserver previousObserver;
};

Session::Session() : m_state(new State)
{
    State& s = *m_state;
    ensureApplication();
    resetWindows();
    // As initWindowSystem does: dialogs and the scroll bars of frames are controls.
    if (!registerControlClasses())
        ADD_FAILURE() << takeLastError().value_or("cannot register the control classes");
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-test-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in the string itself, which is why the directory
    // is read from pattern afterwards.
    if (!::mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a temporary directory";
    }
    s.directory = pattern;
    s.previousDirectory = std::filesystem::current_path();
    // Relative paths used by the program under test now resolve inside the temporary directory.
    // The old directory has to be saved before this.
    std::filesystem::current_path(s.directory);
    s.previousProfile = profile::path();
    profile::setPath((s.directory / "profile.ini").string());
    s.clock = std::make_shared<FakeClock>();
    s.previousClock = setClockSource(s.clock);
    State* st = &s;
    s.previousSink = setSoundSink(SoundSink{
        [st](AlarmKind k) {
            st->sounds.push_back(SoundEvent{false, k, 0, 0});
        },
        [st](int f, int ms) {
            // The alarm kind is only a filler for a tone; readers must look at isTone first, as
            // alarms and tones do.
            st->sounds.push_back(SoundEvent{true, AlarmKind::Warning, f, ms});
        },
    });
    // Fixed values keep layouts that depend on the desktop from varying with the machine the test
    // runs on.
    overrideDesktop({1024, 768}, {3780, 3780});
    // A SIGTERM, SIGINT or SIGHUP ends the program under test as it would a real one.
    if (!win::watchEndSignals())
        ADD_FAILURE() << takeLastError().value_or("cannot watch the end signals");
    s.previousObserver = setModalObserver(ModalObserver{
        [st](Hwnd w) {
            // Each modal loop gets a full allowance of idle calls. This comes before the handler,
            // which may itself cause further loops to start.
            st->idleRounds = 0;
            if (st->modal)
                st->modal(w);
        },
        nullptr,
    });
    // Decides what happens when a loop has nothing to do, since no real time passes and no user
    // will act. Every path returns true after moving the clock, posting Quit or calling the test's
    // handler.
    s.previousIdle = setIdleHook([st]() -> bool {
        if (modalDepth() == 0) {
            // A loop of the program itself waits: time passes up to the next
            // timer (or the end the test set); with none, nothing can ever happen.
            const auto due = nextTimerDue();
            // The comparison is strict, so a timer due exactly at the end still runs: with quitAt
            // 1000, one due at 1000 is served first, while one due at 1250 is not, and the clock
            // stops at 1000 with Quit posted.
            if (st->quitAt && (!due || *due > *st->quitAt)) {
                // The clock may already be past this point, for instance after stepClock; the step
                // is then 0, so time never goes backwards.
                st->clock->step(std::max<std::int64_t>(0, *st->quitAt - st->clock->ms()));
                // Used up here, so that a message loop run later in the same session is not ended
                // by the same request.
                st->quitAt.reset();
                postQuitMessage();
                return true;
            }
            if (due) {
                // An overdue timer gives a step of 0: it is served at the present time.
                st->clock->step(std::max<std::int64_t>(0, *due - st->clock->ms()));
                return true;
            }
            ADD_FAILURE() << "a message loop waits with no timer running and no input to come";
            // Quit follows the failure so that the loop ends and the test can report, rather than
            // hang.
            postQuitMessage();
            return true;
        }
        const Hwnd w = modalWindow();
        // A handler may need several calls to end its loop, but one that never does is stopped at
        // the 10001st. The count is not reset here, so further idle calls post Quit again until
        // another modal loop starts.
        if (++st->idleRounds > 10000) {
            ADD_FAILURE() << "the modal loop of " << describeWindow(w) << " is never ended";
            postQuitMessage();
            return true;
        }
        if (st->modalIdle) {
            st->modalIdle(w);
        } else {
            ADD_FAILURE() << "a modal loop of " << describeWindow(w) << " waits for an answer the test does not give";
            postQuitMessage();
        }
        return true;
    });
    g_current = this;
}

Session::~Session()
{
    State& s = *m_state;
    // Comes first, while the fake clock, sound recorder and hooks are still in place: window
    // procedures run for Destroy and may use them, and the callbacks still need the State.
    resetWindows();
    win::unwatchEndSignals();
    setIdleHook(std::move(s.previousIdle));
    setModalObserver(std::move(s.previousObserver));
    setSoundSink(std::move(s.previousSink));
    setClockSource(s.previousClock);
    profile::setPath(s.previousProfile);
    std::error_code ec;
    // The error_code forms are used because an exception leaving a destructor would end the whole
    // test program.
    std::filesystem::current_path(s.previousDirectory, ec);
    std::filesystem::remove_all(s.directory, ec);
    if (g_current == this)
        g_current = nullptr;
    // Must stay last: the callbacks that point into the State were replaced above, and the saved
    // values were read from it.
    delete m_state;
}

std::filesystem::path Session::directory() const { return m_state->directory; }

void Session::setDateTime(const DateTime& when) { m_state->clock->set(when); }
DateTime Session::now() const { return m_state->clock->now(); }
std::int64_t Session::milliseconds() const { return m_state->clock->ms(); }

// From 0 with a 1000 ms timer, advance(2500) stops and pumps at 1000 and 2000, finds the next due
// time 3000 beyond the target, and steps the last 500 ms. A negative amount counts as 0 and still
// pumps.
void Session::advance(std::int64_t ms)
{
    FakeClock& clock = *m_state->clock;
    const std::int64_t target = clock.ms() + std::max<std::int64_t>(0, ms);
    // Handles what is already queued or due before time moves, so a timer started by a waiting
    // message is counted from the present time.
    pump();
    // The next due time is asked for anew each round, so timers started or stopped by the messages
    // just pumped are taken into account.
    while (auto due = nextTimerDue()) {
        if (*due > target)
            break;
        clock.step(std::max<std::int64_t>(0, *due - clock.ms()));
        pump();
    }
    clock.step(target - clock.ms());
    pump();
}

void Session::stepClock(std::int64_t ms) { m_state->clock->step(std::max<std::int64_t>(0, ms)); }

// A later call replaces an earlier one. The end takes effect only when a loop waits with no modal
// loop running; during a modal loop the idle hook does not look at it.
void Session::quitAfter(std::int64_t ms) { m_state->quitAt = m_state->clock->ms() + std::max<std::int64_t>(0, ms); }

int Session::pump(int limit)
{
    int n = 0;
    Message m;
    while (n < limit && peekMessage(m, {}, true)) {
        if (m.msg == Msg::Quit) {
            // Quit is neither dispatched nor counted, and pumping goes on with what follows it.
            // The flag stays set over later pumps until clearQuit.
            m_state->quitSeen = true;
            continue;
        }
        dispatchMessage(m);
        ++n;
    }
    // A caller that passes a smaller limit is stepping through the queue on purpose, so reaching
    // that limit is no failure.
    if (n >= limit && limit == kPumpLimit)
        ADD_FAILURE() << "pump: the queue did not become idle after " << limit << " messages";
    return n;
}

bool Session::quitSeen() const { return m_state->quitSeen; }
void Session::clearQuit() { m_state->quitSeen = false; }

const std::vector<SoundEvent>& Session::sounds() const { return m_state->sounds; }

int Session::alarms(std::optional<AlarmKind> kind) const
{
    int n = 0;
    // Without a kind every alarm counts; tones are left out in either case.
    for (const SoundEvent& e : m_state->sounds)
        if (!e.isTone && (!kind || e.alarm == *kind))
            ++n;
    return n;
}

std::vector<SoundEvent> Session::tones() const
{
    std::vector<SoundEvent> out;
    for (const SoundEvent& e : m_state->sounds)
        if (e.isTone)
            out.push_back(e);
    return out;
}

void Session::clearSounds() { m_state->sounds.clear(); }

namespace {

// The widget a key for `target` goes to: its own when it hosts one, else
// its top-level window's.
QWidget* keyWidget(Hwnd target)
{
    if (QWidget* w = attachedWidget(target))
        return w;
    return windowWidget(topLevel(target));
}

// Moves the focus only when it is elsewhere, so no needless focus change is recorded by a test.
// The window that really has the focus afterwards is returned, even if it is not the one asked
// for; with no focus, the active window is used, a frame standing for its client.
Hwnd keyTarget(Hwnd to)
{
    if (to && focusWindow() != to)
        setFocus(to);
    if (Hwnd f = focusWindow())
        return f;
    if (Hwnd a = activeWindow())
        return isFrame(a) && frameClient(a) ? frameClient(a) : a;
    return kNoWindow;
}

// sendEvent delivers at once and does not take ownership, so the events can live on the stack and
// the press is handled before the release is sent.
void sendKey(QWidget* widget, int qtKey, Qt::KeyboardModifiers mods, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
    QCoreApplication::sendEvent(widget, &release);
}

}  // namespace

void Session::key(VirtualKey key, Modifiers mods, Hwnd to)
{
    const Hwnd target = keyTarget(to);
    QWidget* widget = target ? keyWidget(target) : nullptr;
    if (!widget) {
        ADD_FAILURE() << "key: no window has the focus";
        return;
    }
    for (const QtKey& k : kQtKeys) {
        if (k.key != key)
            continue;
        Qt::KeyboardModifiers q = qtMods(mods);
        // Enter and Newline carry the same text; the keypad modifier, with the different Qt key,
        // marks the one on the numeric pad.
        if (key == VirtualKey::Newline)
            q |= Qt::KeypadModifier;
        sendKey(widget, k.qt, q, QString::fromLatin1(k.text));
        pump();
        return;
    }
    ADD_FAILURE() << "key: no such virtual key";
}

void Session::type(std::string_view text, Modifiers mods, Hwnd to)
{
    // The target is looked up again for each character. Without `to`, text follows a focus change
    // caused by an earlier character; with it, the focus is brought back each time.
    for (unsigned char b : text) {
        // Both characters type Enter, so a "\r\n" pair presses it twice.
        if (b == '\r' || b == '\n') {
            key(VirtualKey::Enter, mods, to);
            continue;
        }
        if (b == '\t') {
            key(VirtualKey::Tab, mods, to);
            continue;
        }
        if (b == '\b') {
            key(VirtualKey::Backspace, mods, to);
            continue;
        }
        const Hwnd target = keyTarget(to);
        QWidget* widget = target ? keyWidget(target) : nullptr;
        if (!widget) {
            ADD_FAILURE() << "type: no window has the focus";
            return;
        }
        const char32_t u = cp437::toUnicode(b);
        int qtKey = Qt::Key_unknown;
        // Qt key codes for letters are those of the capitals: 'c' becomes Key_A + 2, that is
        // Key_C. Other characters below 0x100 equal their Qt code; beyond that, as for the
        // line-drawing characters, the key is unknown and only the text tells which it is.
        if (u >= 'a' && u <= 'z')
            qtKey = Qt::Key_A + int(u - 'a');
        else if (u < 0x100)
            qtKey = int(u);
        const QString s = QString::fromUcs4(&u, 1);
        Modifiers m = mods;
        // A capital needs Shift on a real keyboard, so it is added even when the caller did not
        // ask for it.
        if (u >= 'A' && u <= 'Z')
            m.shift = true;
        sendKey(widget, qtKey, qtMods(m), s);
        pump();
    }
}

namespace {

void sendMouse(Hwnd hwnd, QEvent::Type type, int x, int y, int button, Modifiers mods)
{
    QWidget* widget = windowWidget(hwnd);
    if (!widget) {
        ADD_FAILURE() << "mouse: the window has no screen part";
        return;
    }
    const Qt::MouseButton b = button == 2 ? Qt::RightButton : Qt::LeftButton;
    // Client points count y from the bottom, Qt from the top; the halves aim at the middle of the
    // pel. In a widget 100 high, y = 0 becomes 99.5 and y = 99 becomes 0.5.
    const QPointF local(x + 0.5, widget->height() - 1 - y + 0.5);
    const QPointF global = widget->mapToGlobal(local);
    const Qt::MouseButton which = type == QEvent::MouseMove ? Qt::NoButton : b;
    // Qt reports the buttons held after the event: a press includes its own button, a release no
    // longer does. Moves are sent with no button, whatever was pressed before.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButtons(b);
    QMouseEvent e(type, local, global, which, held, qtMods(mods));
    QCoreApplication::sendEvent(widget, &e);
}

}  // namespace

void Session::press(Hwnd hwnd, int x, int y, int button, Modifiers mods)
{
    sendMouse(hwnd, QEvent::MouseButtonPress, x, y, button, mods);
    pump();
}

void Session::release(Hwnd hwnd, int x, int y, int button, Modifiers mods)
{
    sendMouse(hwnd, QEvent::MouseButtonRelease, x, y, button, mods);
    pump();
}

// Both events are delivered before the queue is pumped, unlike press followed by release, which
// pump in between.
void Session::click(Hwnd hwnd, int x, int y, int button, Modifiers mods)
{
    sendMouse(hwnd, QEvent::MouseButtonPress, x, y, button, mods);
    sendMouse(hwnd, QEvent::MouseButtonRelease, x, y, button, mods);
    pump();
}

void Session::doubleClick(Hwnd hwnd, int x, int y, int button, Modifiers mods)
{
    // Qt's order: press, release, double click, release.
    sendMouse(hwnd, QEvent::MouseButtonPress, x, y, button, mods);
    sendMouse(hwnd, QEvent::MouseButtonRelease, x, y, button, mods);
    // The first click may have destroyed the window; the rest is then left out instead of being
    // sent to a window that is gone.
    if (isWindow(hwnd))
        sendMouse(hwnd, QEvent::MouseButtonDblClick, x, y, button, mods);
    if (isWindow(hwnd))
        sendMouse(hwnd, QEvent::MouseButtonRelease, x, y, button, mods);
    pump();
}

void Session::moveMouse(Hwnd hwnd, int x, int y)
{
    sendMouse(hwnd, QEvent::MouseMove, x, y, 1, {});
    pump();
}

void Session::command(Hwnd hwnd, int id, CommandSource source)
{
    // Commands are handled by the client, so a frame is replaced by its client if it has one.
    const Hwnd target = isFrame(hwnd) && frameClient(hwnd) ? frameClient(hwnd) : hwnd;
    if (!postMessage(target, Msg::Command, MParam(id), mpFromShorts(std::uint16_t(source), 0)))
        ADD_FAILURE() << "command: no such window";
    pump();
}

bool Session::chooseMenu(Hwnd frame, int id)
{
    const Hwnd f = isFrame(frame) ? frame : frameOf(frame);
    for (Hwnd menu : {frameMenu(f), systemMenu(f)}) {
        // The layer's menuItem looks in this one menu; the session's own
        // menuItem would find the item on the menu bar first.
        if (!menu || !platform::menuItem(menu, id))
            continue;
        // The first menu that holds the item decides: if it cannot be chosen there, the system
        // menu is not tried. The queue is pumped in either case.
        const bool ok = chooseMenuItem(menu, id);
        pump();
        return ok;
    }
    return false;
}

std::string Session::text(Hwnd hwnd) const { return windowText(hwnd); }

// Searches in the same order as chooseMenu, so an id present in both menus reads back the item
// that chooseMenu would act on.
std::optional<MenuItem> Session::menuItem(Hwnd frame, int id) const
{
    const Hwnd f = isFrame(frame) ? frame : frameOf(frame);
    for (Hwnd menu : {frameMenu(f), systemMenu(f)})
        if (menu)
            if (auto item = platform::menuItem(menu, id))
                return item;
    return std::nullopt;
}

std::optional<WindowPos> Session::position(Hwnd hwnd) const { return windowPos(hwnd); }
bool Session::visible(Hwnd hwnd) const { return isWindowVisible(hwnd); }
bool Session::minimised(Hwnd frame) const { return isMinimised(frame); }

std::optional<std::uint32_t> Session::pel(Hwnd hwnd, int x, int y) const
{
    const gfx::Surface* s = windowSurface(hwnd);
    // Points outside the image are refused here, so a test can probe beyond an edge and get
    // nothing back.
    if (!s || x < 0 || y < 0 || x >= s->width() || y >= s->height())
        return std::nullopt;
    return s->pelRgb(x, y);
}

std::optional<int> Session::colour(Hwnd hwnd, int x, int y) const
{
    const gfx::Surface* s = windowSurface(hwnd);
    if (!s || x < 0 || y < 0 || x >= s->width() || y >= s->height())
        return std::nullopt;
    return s->pel(x, y);
}

bool Session::saveImage(Hwnd hwnd, const std::filesystem::path& file) const
{
    gfx::Surface* s = windowSurface(hwnd);
    return s && gfx::surfaceImage(*s).save(QString::fromStdString(file.string()), "PNG");
}

Hwnd Session::findWindow(std::string_view name) const
{
    // Walks all windows below the desktop with a stack. The order of the visit does not matter, as
    // the smallest handle wins: of matches 7, 3 and 9, the result is 3.
    std::vector<Hwnd> stack = childWindows(kDesktop);
    std::vector<Hwnd> all;
    while (!stack.empty()) {
        const Hwnd h = stack.back();
        stack.pop_back();
        all.push_back(h);
        for (Hwnd c : childWindows(h))
            stack.push_back(c);
    }
    // The oldest window of the class: handles grow with creation.
    Hwnd best;
    for (Hwnd h : all)
        if (className(h) == name && (!best || h.value < best.value))
            best = h;
    return best;
}

Session::ModalHandler Session::onModal(ModalHandler handler)
{
    // The swap leaves the former handler in the parameter to be returned, so a helper can install
    // its own and put the old one back. An empty handler means no call at the start of a loop.
    std::swap(m_state->modal, handler);
    return handler;
}

Session::ModalHandler Session::onModalIdle(ModalHandler handler)
{
    // Installing an empty handler brings back the default, where an unanswered modal loop fails
    // the test and is ended with Quit.
    std::swap(m_state->modalIdle, handler);
    return handler;
}

Session* currentSession() { return g_current; }

}  // namespace platform::testing
