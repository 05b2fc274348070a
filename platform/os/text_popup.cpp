// The text-mode pop-up on a terminal and the foreground query.
#include "platform/os/text_popup.h"

#include "platform/core/cp437.h"
#include "platform/core/error.h"
#include "platform/os/os_internal.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <poll.h>
#include <sstream>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace platform {
namespace {

// The attribute of an empty cell; ansiAttribute turns it into the codes 37 and 40.
constexpr unsigned char kBlankAttribute = 0x07;
constexpr int kTtyMajor = 4;  // the Linux virtual consoles, /dev/tty1..63
// Major number 4 also covers the serial lines, whose minors start at 64, so this bound keeps ttyS0
// (4, 64) from passing as a console.
constexpr int kLastConsole = 63;
// Colour order of the attribute nibble (blue, green, cyan, red, ...) to the
// ANSI order (red, green, yellow, blue, ...).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Made on first use, so it is ready even if another file's static initialisation asks for it.
std::mutex& overrideMutex()
{
    static std::mutex m;
    return m;
}

// Empty means that no answer is fixed. The reference is handed out without a lock, so callers must
// hold overrideMutex for as long as they use it.
std::optional<Foreground>& overrideSlot()
{
    static std::optional<Foreground> answer;
    return answer;
}

// True while a pop-up in this process holds a terminal. TextPopup::open sets it, and every failure
// after that point as well as close must clear it, or later pop-ups would be told Busy.
std::atomic<bool> g_popupUp{false};

// A variable set to an empty string counts as not set.
bool envSet(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v;
}

// Gives -1 for anything but a console from 1 to 63: "ttyS0" fails on the letter, "tty" on its
// length, and "tty0" and "tty64" on the range.
int consoleNumber(std::string_view name)
{
    // "tty3" -> 3
    if (name.size() < 4 || name.substr(0, 3) != "tty")
        return -1;
    int n = 0;
    for (char c : name.substr(3)) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= kLastConsole ? n : -1;
}

// The kernel names the console in front in this file, for instance tty2. Where it cannot be read,
// the answer is -1 for unknown.
int activeConsole()
{
    std::ifstream in("/sys/class/tty/tty0/active");
    std::string name;
    if (!(in >> name))
        return -1;
    return consoleNumber(name);
}

// The controlling terminal's device number from /proc/self/stat (field 7);
// 0 when there is none.
unsigned long controllingDevice()
{
    std::ifstream in("/proc/self/stat");
    std::string line;
    std::getline(in, line);
    // The command name (field 2) is in brackets and may hold blanks.
    std::size_t close = line.rfind(')');
    // The name may itself hold a closing bracket, which is why the last one in the line was looked
    // for; after it come only the state and numbers.
    if (close == std::string::npos)
        return 0;
    std::istringstream rest(line.substr(close + 1));
    std::string state, ppid, pgrp, session;
    unsigned long tty = 0;
    // After "1234 (my app)" a rest of "S 1 1234 1234 1027" skips four fields and gives 1027, which
    // is 4 * 256 + 3: major 4, minor 3, or /dev/tty3.
    rest >> state >> ppid >> pgrp >> session >> tty;
    return tty;
}

bool desktopPresent()
{
    if (envSet("DISPLAY") || envSet("WAYLAND_DISPLAY"))
        return true;
    // A Qt platform other than the X and Wayland ones needs no display
    // (offscreen, the frame buffer): the desktop is wherever it draws.
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    if (!qpa || !*qpa)
        return false;
    std::string_view p = qpa;
    // Only the start is compared, so longer names such as wayland-egl count as Wayland. Without a
    // display those two do not make a desktop.
    return p.substr(0, 3) != "xcb" && p.substr(0, 7) != "wayland";
}

std::string ansiAttribute(unsigned char attribute)
{
    // The low nibble is the text colour and the high one the background, and bit 8 of each picks
    // the bright range. 0x4E gives 90 + 3 and 40 + 1, so 93;41. The leading 0 clears what an
    // earlier sequence had set.
    int fg = attribute & 0x0F, bg = (attribute >> 4) & 0x0F;
    int fgCode = (fg & 8 ? 90 : 30) + kAnsiColour[fg & 7];
    int bgCode = (bg & 8 ? 100 : 40) + kAnsiColour[bg & 7];
    return "\x1b[0;" + std::to_string(fgCode) + ";" + std::to_string(bgCode) + "m";
}

// How a cell's byte is shown: the code page's picture, also for the
// control bytes a terminal would act on.
std::string cellText(unsigned char b)
{
    // Sent as they are, a tab, line feed or carriage return would move the cursor and shift the
    // rest of the row. Each cell has to come out as one visible character.
    switch (b) {
    case 0: return " ";
    case '\t': return "\u25CB";
    case '\n': return "\u25D9";
    case '\r': return "\u266A";
    default: return cp437::toUtf8(std::string(1, static_cast<char>(b)));
    }
}

}  // namespace

// The order matters: a program on the console in front is a text session even where a desktop runs
// elsewhere. The tests for > 0 keep unknown consoles out of the comparison. With the desktop on
// console 2 and console 3 in front the answer is TextSession; with either unknown it is Desktop.
Foreground decideForeground(const ForegroundFacts& f)
{
    // This program's own text console is in front.
    if (f.controllingConsole > 0 && f.controllingConsole == f.activeConsole)
        return Foreground::TextSession;
    if (f.desktopPresent) {
        // Another console was brought in front of the desktop's.
        if (f.desktopConsole > 0 && f.activeConsole > 0 && f.activeConsole != f.desktopConsole)
            return Foreground::TextSession;
        return Foreground::Desktop;
    }
    return f.controllingTerminal ? Foreground::TextSession : Foreground::Desktop;
}

ForegroundFacts currentForegroundFacts()
{
    ForegroundFacts f;
    f.desktopPresent = desktopPresent();
    unsigned long tty = controllingDevice();
    f.controllingTerminal = tty != 0;
    // A terminal window has a device with another major number, so it counts as a controlling
    // terminal but not as a console.
    if (tty != 0 && major(tty) == kTtyMajor && minor(tty) >= 1 && minor(tty) <= kLastConsole)
        f.controllingConsole = static_cast<int>(minor(tty));
    f.activeConsole = activeConsole();
    // XDG_VTNR holds a bare number; with "tty" before it, it goes through the same checks, so "2"
    // gives 2 and "0" gives -1.
    if (const char* vt = std::getenv("XDG_VTNR"))
        f.desktopConsole = consoleNumber(std::string("tty") + vt);
    return f;
}

// The lock covers only the look at the override and is released before the environment and the
// system files are read.
Foreground foreground()
{
    {
        std::lock_guard<std::mutex> guard(overrideMutex());
        if (overrideSlot())
            return *overrideSlot();
    }
    return decideForeground(currentForegroundFacts());
}

void setForegroundOverride(std::optional<Foreground> answer)
{
    std::lock_guard<std::mutex> guard(overrideMutex());
    overrideSlot() = answer;
}

// The program's own terminal is preferred when it is in front or when there is no desktop.
// Otherwise a console the user switched to is named directly: with the desktop on 2 and console 3
// in front, /dev/tty3. An empty result makes open report NoTerminal.
std::string popupTerminalPath()
{
    ForegroundFacts f = currentForegroundFacts();
    if (f.controllingTerminal && (f.controllingConsole == f.activeConsole || !f.desktopPresent))
        return "/dev/tty";
    if (f.desktopPresent && f.desktopConsole > 0 && f.activeConsole > 0 && f.activeConsole != f.desktopConsole)
        return "/dev/tty" + std::to_string(f.activeConsole);
    if (f.controllingTerminal)
        return "/dev/tty";
    return {};
}

// What the pop-up holds while it is up. The two arrays are the picture of the screen: writing
// changes them first, rows are then drawn from them, and characterAt and attributeAt read them
// back without asking the terminal.
struct TextPopup::Impl {
    os_internal::FdGuard fd;
    termios saved{};
    // A program in the background of its terminal would be stopped by the
    // terminal's signals on taking it over: they are ignored while up.
    struct sigaction savedTtou {
    }, savedTtin{};
    std::array<std::array<unsigned char, kColumns>, kRows> chars{};
    std::array<std::array<unsigned char, kColumns>, kRows> attrs{};
    // The cursor counts from 0 and must stay inside the arrays, because writeTty uses it as an
    // index without a further check.
    int row = 0, column = 0;

    void send(const std::string& s) { os_internal::writeAll(fd.get(), s.data(), s.size()); }

    std::string rowText(int r) const
    {
        std::string out = "\x1b[" + std::to_string(r + 1) + ";1H";
        // No attribute byte equals -1, so the first cell of a row always sends its colours. After
        // that a sequence is sent only where the attribute changes.
        int current = -1;
        for (int c = 0; c < kColumns; ++c) {
            if (attrs[r][c] != current) {
                current = attrs[r][c];
                out += ansiAttribute(attrs[r][c]);
            }
            out += cellText(chars[r][c]);
        }
        return out;
    }

    void drawRows(int first, int last)
    {
        std::string out;
        for (int r = first; r <= last; ++r)
            out += rowText(r);
        // Drawing moves the terminal's cursor, so the colours are reset and the cursor goes back
        // to its own place. Everything goes out in one write.
        out += "\x1b[0m\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
        send(out);
    }

    void scroll()
    {
        // Going from the top down, each row is copied before the next step overwrites it. The
        // cursor and the terminal are left alone; the caller sees to both.
        for (int r = 1; r < kRows; ++r) {
            chars[r - 1] = chars[r];
            attrs[r - 1] = attrs[r];
        }
        chars[kRows - 1].fill(' ');
        attrs[kRows - 1].fill(kBlankAttribute);
    }
};

TextPopup::TextPopup() = default;
// A pop-up that goes out of scope still gives the terminal back, as closing twice does nothing.
TextPopup::~TextPopup() { close(); }

// The steps build on each other: claim the flag, open the terminal and save its settings, ignore
// the background signals, switch to single keys, then draw. A failure on the way undoes the steps
// before it, and m_impl stays empty.
PopupStatus TextPopup::open(const std::string& terminal)
{
    if (m_impl)
        return PopupStatus::Ok;
    const std::string path = terminal.empty() ? popupTerminalPath() : terminal;
    if (path.empty()) {
        setLastError("text pop-up: no terminal to show it on");
        return PopupStatus::NoTerminal;
    }
    bool expected = false;
    // Test and set are one step, so of two threads opening at the same moment only one gets
    // through.
    if (!g_popupUp.compare_exchange_strong(expected, true)) {
        setLastError("text pop-up: another pop-up is already up");
        return PopupStatus::Busy;
    }
    auto impl = std::make_unique<Impl>();
    // O_NOCTTY keeps the terminal from becoming this process's controlling one, and O_CLOEXEC
    // keeps the descriptor out of programs started meanwhile.
    impl->fd.reset(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (impl->fd.get() < 0 || !::isatty(impl->fd.get()) || ::tcgetattr(impl->fd.get(), &impl->saved) != 0) {
        // errno is taken before the message is put together, which could change it. A file that
        // opens but is no terminal, such as /dev/null, is reported as ENOTTY.
        int err = impl->fd.get() < 0 ? errno : ENOTTY;
        os_internal::setErrnoError("text pop-up (" + cp437::fromUtf8(path) + ")", err);
        g_popupUp = false;
        return PopupStatus::NoTerminal;
    }
    // This has to come before tcsetattr, which would itself raise SIGTTOU in a background process.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGTTOU, &ignore, &impl->savedTtou);
    ::sigaction(SIGTTIN, &ignore, &impl->savedTtin);
    termios raw = impl->saved;
    // Keys one at a time, unechoed; Ctrl+C is a key like any other, so it
    // cannot end the program behind the pop-up.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
    // Without these Enter arrives as a carriage return, and Ctrl+S and Ctrl+Q arrive as keys
    // instead of holding up the output.
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
    // A read returns as soon as one byte is there; time limits are left to poll in readKey.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // TCSAFLUSH also throws away keys typed before the pop-up appeared, so they cannot answer it.
    if (::tcsetattr(impl->fd.get(), TCSAFLUSH, &raw) != 0) {
        os_internal::setErrnoError("text pop-up", errno);
        ::sigaction(SIGTTOU, &impl->savedTtou, nullptr);
        ::sigaction(SIGTTIN, &impl->savedTtin, nullptr);
        g_popupUp = false;
        return PopupStatus::IoError;
    }
    for (auto& r : impl->chars)
        r.fill(' ');
    for (auto& r : impl->attrs)
        r.fill(kBlankAttribute);
    // The alternate screen keeps what was there; no wrapping at the edge.
    impl->send("\x1b[?1049h\x1b[?7l\x1b[0m\x1b[2J");
    impl->drawRows(0, kRows - 1);
    // Set last, so the other methods see either a pop-up that is fully up or none.
    m_impl = std::move(impl);
    return PopupStatus::Ok;
}

bool TextPopup::isOpen() const { return m_impl != nullptr; }

void TextPopup::close()
{
    if (!m_impl)
        return;
    // Undoes the opening sequence while the terminal is still in the pop-up's mode. The settings
    // follow once this output is through, then the signals, which must stay ignored until the
    // terminal has been changed. The flag is cleared at the end, so the next pop-up cannot save
    // settings that are half restored.
    m_impl->send("\x1b[0m\x1b[2J\x1b[?7h\x1b[?1049l");
    ::tcsetattr(m_impl->fd.get(), TCSADRAIN, &m_impl->saved);
    ::sigaction(SIGTTOU, &m_impl->savedTtou, nullptr);
    ::sigaction(SIGTTIN, &m_impl->savedTtin, nullptr);
    m_impl.reset();
    g_popupUp = false;
}

// A start outside the screen is ignored and text past column 79 is dropped: "long text" at column
// 78 leaves just l and o. Control bytes are stored as pictures here, and the cursor does not move.
void TextPopup::writeAt(int row, int column, std::string_view text, unsigned char attribute)
{
    if (!m_impl || row < 0 || row >= kRows || column < 0 || column >= kColumns)
        return;
    for (std::size_t i = 0; i < text.size() && column + static_cast<int>(i) < kColumns; ++i) {
        m_impl->chars[row][column + i] = static_cast<unsigned char>(text[i]);
        m_impl->attrs[row][column + i] = attribute;
    }
    m_impl->drawRows(row, row);
}

void TextPopup::writeTty(std::string_view text)
{
    if (!m_impl)
        return;
    // Characters go into the arrays first, and the rows touched are drawn once at the end.
    Impl& s = *m_impl;
    int firstChanged = s.row;
    bool scrolled = false;
    auto newLine = [&] {
        // On row 24 the step would lead to row 25, outside the arrays, so the text moves up and
        // the cursor stays on the last row.
        if (++s.row == kRows) {
            s.scroll();
            s.row = kRows - 1;
            scrolled = true;
        }
    };
    for (char ch : text) {
        unsigned char b = static_cast<unsigned char>(ch);
        switch (b) {
        case '\r': s.column = 0; break;
        case '\n': newLine(); break;
        // Steps back without erasing, and not past the start of the row.
        case '\b':
            if (s.column > 0)
                --s.column;
            break;
        case '\t':
            // On to the next multiple of 8: from column 10 to 16. From column 75 it would be 80,
            // which wraps to the start of the next row.
            s.column = (s.column / 8 + 1) * 8;
            if (s.column >= kColumns) {
                s.column = 0;
                newLine();
            }
            break;
        case 7: break;  // the bell is left to the alarm's own sound
        default:
            // Only the character changes; the cell keeps the attribute it had.
            s.chars[s.row][s.column] = b;
            // The wrap comes as soon as column 79 is filled, so the column is below 80 whenever
            // the next character is stored.
            if (++s.column == kColumns) {
                s.column = 0;
                newLine();
            }
            break;
        }
    }
    // Scrolling moved every row, so the whole screen is drawn instead of just the rows written to.
    if (scrolled)
        firstChanged = 0;
    s.drawRows(firstChanged, scrolled ? kRows - 1 : s.row);
}

// A position outside the screen is ignored and the cursor stays where it was.
void TextPopup::setCursor(int row, int column)
{
    if (!m_impl || row < 0 || row >= kRows || column < 0 || column >= kColumns)
        return;
    m_impl->row = row;
    m_impl->column = column;
    m_impl->send("\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H");
}

// Drops keys that have arrived but were not read; output is not affected.
void TextPopup::flushKeys()
{
    if (m_impl)
        ::tcflush(m_impl->fd.get(), TCIFLUSH);
}

bool TextPopup::keyWaiting()
{
    if (!m_impl)
        return false;
    pollfd p{m_impl->fd.get(), POLLIN, 0};
    // The zero timeout makes this return at once. A hang-up also counts as an event for poll,
    // hence the check for POLLIN.
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

int TextPopup::readKey(int timeoutMs)
{
    if (!m_impl)
        return kNoKey;
    const int fd = m_impl->fd.get();
    // Returns one byte, or -1 when the time is up or nothing can be read; a negative wait has no
    // limit. A signal that interrupts the poll starts the wait again at full length.
    auto readByte = [&](int wait) -> int {
        pollfd p{fd, POLLIN, 0};
        int rc;
        do {
            rc = ::poll(&p, 1, wait);
        } while (rc < 0 && errno == EINTR);
        if (rc <= 0)
            return -1;
        unsigned char b;
        if ((p.revents & POLLIN) && ::read(fd, &b, 1) == 1)
            return b;
        // A terminal that cannot be read (hung up, taken away) must not
        // turn a wait for a key into a busy loop.
        ::usleep(100'000);
        return -1;
    };
    int b = readByte(timeoutMs);
    if (b < 0)
        return kNoKey;
    if (b == 0x1B) {
        // An escape sequence of a special key arrives at once; a lone
        // Escape is followed by nothing.
        int next = readByte(25);
        if (next < 0)
            return 0x1B;
        if (next == '[' || next == 'O') {
            // The sequence is read up to its final byte, 0x40 to 0x7E, so that no part of it turns
            // up as a later key: ESC [ A ends at A, and ESC [ 1 5 ~ at the tilde. The count of 16
            // bounds a sequence that never ends.
            for (int i = 0; i < 16; ++i) {
                int c = readByte(25);
                if (c < 0 || (c >= 0x40 && c <= 0x7E))
                    break;
            }
        }
        return kOtherKey;
    }
    if (b < 0x80)
        return b;
    // One UTF-8 character, taken into the code page.
    std::string utf8(1, static_cast<char>(b));
    // The first byte tells how many follow: 0xC3 & 0xE0 is 0xC0, so one more. A byte that cannot
    // start a character gets none.
    int more = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 0;
    for (int i = 0; i < more; ++i) {
        int c = readByte(25);
        if (c < 0)
            break;
        utf8 += static_cast<char>(c);
    }
    std::string bytes = cp437::fromUtf8(utf8, 0);
    // Anything that does not come out as exactly one nonzero byte is reported as kOtherKey.
    return bytes.size() == 1 && bytes[0] != 0 ? static_cast<unsigned char>(bytes[0]) : kOtherKey;
}

// Gives 0 outside the screen or when the pop-up is not up; an empty cell inside it gives a blank
// instead.
unsigned char TextPopup::characterAt(int row, int column) const
{
    if (!m_impl || row < 0 || row >= kRows || column < 0 || column >= kColumns)
        return 0;
    return m_impl->chars[row][column];
}

unsigned char TextPopup::attributeAt(int row, int column) const
{
    if (!m_impl || row < 0 || row >= kRows || column < 0 || column >= kColumns)
        return 0;
    return m_impl->attrs[row][column];
}

}  // namespace platform
