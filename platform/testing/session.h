// The test driver: a Session runs the window system in-process on Qt's
// offscreen platform with a temporary working directory and profile, a
// fake clock that timers run from, a recorder of alarms and tones, input
// injection (keys, characters, clicks, commands, menu items) and read-back
// of window texts, positions, menu item states and backing-image pels.
//
//     platform::testing::Session s;
//     auto w = createMyWindow();
//     s.pump();
//     s.advance(1000);             // timer 1 ticks once, then the queue idles
//     s.type("abc");               // to the focus window
//     s.key(platform::VirtualKey::Enter);
//     EXPECT_EQ(s.alarms(), 1);
//
// One Session at a time. When it ends it destroys every window, and their
// procedures get Destroy as in a program: whatever a procedure touches
// then must outlive the Session (declare such test variables before it).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/clock.h"
#include "platform/os/sound.h"
#include "platform/testing/message_log.h"
#include "platform/win/keys.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/types.h"

namespace platform::testing {

// One recorded sound: an alarm of a kind, or a tone.
struct SoundEvent {
    bool isTone = false;
    AlarmKind alarm = AlarmKind::Warning;
    int frequency = 0;
    int milliseconds = 0;
    friend bool operator==(const SoundEvent&, const SoundEvent&) = default;
};

// Modifier keys held while a key, character or click is injected.
struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};
inline constexpr Modifiers kShift{true, false, false};
inline constexpr Modifiers kCtrl{false, true, false};
inline constexpr Modifiers kAlt{false, false, true};

class Session {
public:
    // Starts the window system offscreen (once per test program), makes and
    // enters a temporary working directory, points the profile at a file in
    // it, installs the fake clock (1 January 2000, 00:00:00) and the sound
    // recorder.
    Session();
    // Destroys every window, leaves and removes the directory, and puts the
    // previous clock and sound sink back.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    std::filesystem::path directory() const;

    // --- Clock ---------------------------------------------------------------
    void setDateTime(const DateTime& when);  // weekday is computed
    DateTime now() const;
    std::int64_t milliseconds() const;
    // Moves the clock on by `ms`, stopping at every timer due time on the way
    // and pumping there, so a 1000 ms timer ticks five times in advance(5000).
    void advance(std::int64_t ms);
    // Moves the clock on without pumping (timers fall due but nothing runs).
    void stepClock(std::int64_t ms);
    // For a program's own message loop under test: once the clock would
    // pass `ms` from now while the loop waits, it stops there and Quit is
    // posted, so the loop ends after that much simulated time.
    void quitAfter(std::int64_t ms);

    // --- Queue ---------------------------------------------------------------
    // Dispatches messages until nothing is queued, due or to be painted
    // (at most `limit` messages); returns how many were dispatched.
    // A program's own getMessage loop under a session moves the clock to
    // the next timer whenever it would wait.
    // A pump that reaches the default limit fails the test: the program
    // keeps posting to itself.
    static constexpr int kPumpLimit = 100000;
    int pump(int limit = kPumpLimit);
    // Whether the last pump stopped at Quit (which it takes off the queue).
    bool quitSeen() const;
    void clearQuit();

    // --- Sounds --------------------------------------------------------------
    const std::vector<SoundEvent>& sounds() const;
    int alarms(std::optional<AlarmKind> kind = std::nullopt) const;
    std::vector<SoundEvent> tones() const;
    void clearSounds();

    // --- Input (through Qt, as a user's would come; each pumps after) ----------
    // A virtual key pressed and released at the focus window (`to` takes
    // the focus first). Keys go through the frame's accelerators as a
    // user's would.
    void key(VirtualKey key, Modifiers mods = {}, Hwnd to = kNoWindow);
    // CP437 characters typed at the focus window (`to` takes the focus
    // first); "\r" types Enter, "\t" Tab, "\b" Backspace.
    void type(std::string_view text, Modifiers mods = {}, Hwnd to = kNoWindow);
    // Button 1 or 2 pressed and released at client point (x, y) of `hwnd`.
    void click(Hwnd hwnd, int x, int y, int button = 1, Modifiers mods = {});
    void doubleClick(Hwnd hwnd, int x, int y, int button = 1, Modifiers mods = {});
    void press(Hwnd hwnd, int x, int y, int button = 1, Modifiers mods = {});
    void release(Hwnd hwnd, int x, int y, int button = 1, Modifiers mods = {});
    void moveMouse(Hwnd hwnd, int x, int y);
    // Posts Command (id; source) to the window (a frame: to its client) and pumps.
    void command(Hwnd hwnd, int id, CommandSource source = CommandSource::Menu);
    // Chooses a menu bar or system menu item of the frame and pumps; false
    // when it is missing or disabled.
    bool chooseMenu(Hwnd frame, int id);

    // --- Read-back -----------------------------------------------------------
    std::string text(Hwnd hwnd) const;                           // CP437
    std::optional<MenuItem> menuItem(Hwnd frame, int id) const;  // menu bar, then system menu
    std::optional<WindowPos> position(Hwnd hwnd) const;
    bool visible(Hwnd hwnd) const;
    bool minimised(Hwnd frame) const;
    // The pel of the window's backing image at client point (x, y) as
    // 0xRRGGBB, or nothing outside the image.
    std::optional<std::uint32_t> pel(Hwnd hwnd, int x, int y) const;
    // The colour index (-2..15) of that pel, or nothing outside the image.
    std::optional<int> colour(Hwnd hwnd, int x, int y) const;
    // Writes the window's backing image to a PNG file (to look at while
    // writing a test); false when the window has none or writing fails.
    bool saveImage(Hwnd hwnd, const std::filesystem::path& file) const;
    // The oldest window (at any depth) whose class is `className`, or kNoWindow.
    Hwnd findWindow(std::string_view className) const;

    // --- Modal loops ---------------------------------------------------------
    // Called when a modal loop starts, with its window (the dialogs part of
    // the driver answers scripted dialogs from here). Returns the previous.
    using ModalHandler = std::function<void(Hwnd window)>;
    ModalHandler onModal(ModalHandler handler);
    // Called when a modal loop would wait with nothing to do (an unanswered
    // dialog): the handler must end it, at once or after some calls; by
    // default the test fails and the loop is ended with Quit.
    ModalHandler onModalIdle(ModalHandler handler);

private:
    struct State;
    State* m_state;
};

// The current session (tests may reach it from helpers), or nullptr.
Session* currentSession();

}  // namespace platform::testing
