// The serial ports "COM1".."COM4" on the terminal interface (termios), at
// the device the device section maps them to: opened raw, exclusively (a
// lock on the device that other programs of the suite and other openers
// through this layer respect), and not inherited by started programs.
#include "platform/os/devices.h"

#include "platform/core/cp437.h"
#include "platform/core/error.h"
#include "platform/os/os_internal.h"
#include "platform/os/profile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform {
namespace {

// Opens a serial line under its COM name and moves raw bytes over it within time limits.
// serialDevicePath turns the name into a device path; open configures the line and stores it in
// m_impl only at the end, so a set m_impl marks an open port, and the other operations check it
// first. Changes to the settings read the current termios, alter part of it and write it back. The
// descriptor is non-blocking, so write and read do their waiting in poll against a deadline.
constexpr const char* kDefaultDevices[] = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};

// Letter case is folded by setting bit 0x20, and the digit gives a zero-based index: "com3" yields
// 2, while "COM5" and "COM1:" yield -1.
int portIndex(std::string_view name)
{
    if (name.size() != 4 || (name[0] | 0x20) != 'c' || (name[1] | 0x20) != 'o' || (name[2] | 0x20) != 'm' ||
        name[3] < '1' || name[3] > '4')
        return -1;
    return name[3] - '1';
}

// Every speed the system names, so that a fast line is kept as it is.
struct Speed {
    speed_t code;
    int rate;
};
// Searched by code to read a line's speed and by rate to set one, so both directions agree.
constexpr Speed kSpeeds[] = {
    {B50, 50},           {B75, 75},           {B110, 110},         {B134, 134},         {B150, 150},
    {B200, 200},         {B300, 300},         {B600, 600},         {B1200, 1200},       {B1800, 1800},
    {B2400, 2400},       {B4800, 4800},       {B9600, 9600},       {B19200, 19200},     {B38400, 38400},
    {B57600, 57600},     {B115200, 115200},   {B230400, 230400},   {B460800, 460800},   {B500000, 500000},
    {B576000, 576000},   {B921600, 921600},   {B1000000, 1000000}, {B1152000, 1152000}, {B1500000, 1500000},
    {B2000000, 2000000}, {B2500000, 2500000}, {B3000000, 3000000}, {B3500000, 3500000}, {B4000000, 4000000},
};

// The settings of the line open at `fd`.
std::optional<LineSettings> settingsOf(int fd)
{
    termios t{};
    if (fd < 0 || ::tcgetattr(fd, &t) != 0)
        return std::nullopt;
    LineSettings s;
    const speed_t speed = ::cfgetospeed(&t);
    // Stands when the line runs at a speed the table does not hold.
    s.baudRate = 9600;
    for (const auto& k : kSpeeds)
        if (k.code == speed)
            s.baudRate = k.rate;
    switch (t.c_cflag & CSIZE) {
    case CS5: s.dataBits = 5; break;
    case CS6: s.dataBits = 6; break;
    case CS7: s.dataBits = 7; break;
    default: s.dataBits = 8; break;
    }
    if (t.c_cflag & PARENB) {
        bool odd = t.c_cflag & PARODD;
        // CMSPAR makes the parity bit constant, and PARODD then selects its value: set for mark,
        // clear for space.
        if (t.c_cflag & CMSPAR)
            s.parity = odd ? Parity::Mark : Parity::Space;
        else
            s.parity = odd ? Parity::Odd : Parity::Even;
    }
    s.stopBits = (t.c_cflag & CSTOPB) ? StopBits::Two : StopBits::One;
    return s;
}

// `t` changed to the settings; false (with an error text) for a speed,
// size or stop bits the system has no setting for.
bool applySettings(termios& t, const LineSettings& s, const std::string& name)
{
    // The speed, size and stop bits are checked before t is touched, so a refusal leaves it as it
    // was.
    const Speed* speed = nullptr;
    for (const Speed& k : kSpeeds)
        if (k.rate == s.baudRate)
            speed = &k;
    if (!speed) {
        setLastError(name + ": no line speed " + std::to_string(s.baudRate));
        return false;
    }
    tcflag_t size = 0;
    switch (s.dataBits) {
    case 5: size = CS5; break;
    case 6: size = CS6; break;
    case 7: size = CS7; break;
    case 8: size = CS8; break;
    default: setLastError(name + ": no character size of " + std::to_string(s.dataBits) + " bits"); return false;
    }
    if (s.stopBits == StopBits::OneAndHalf) {
        setLastError(name + ": one and a half stop bits are not supported");
        return false;
    }
    ::cfsetispeed(&t, speed->code);
    ::cfsetospeed(&t, speed->code);
    // The size is a field of several bits, so the old one is cleared first; or-ing alone would mix
    // two sizes.
    t.c_cflag = (t.c_cflag & ~CSIZE) | size;
    t.c_cflag &= ~(PARENB | PARODD | CMSPAR);
    switch (s.parity) {
    case Parity::None: break;
    case Parity::Even: t.c_cflag |= PARENB; break;
    case Parity::Odd: t.c_cflag |= PARENB | PARODD; break;
    case Parity::Mark: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case Parity::Space: t.c_cflag |= PARENB | CMSPAR; break;
    }
    if (s.stopBits == StopBits::Two)
        t.c_cflag |= CSTOPB;
    else
        t.c_cflag &= ~CSTOPB;
    return true;
}

// Raises or drops one modem line.
bool setModemLine(int fd, int line, bool on) { return ::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &line) == 0; }

// Whole milliseconds left, cut down, so 0.4 ms counts as 0. A passed deadline also gives 0, never
// a negative value, which poll would take as waiting without end.
int remainingMs(std::chrono::steady_clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

}  // namespace

std::string serialDevicePath(std::string_view name)
{
    int index = portIndex(name);
    if (index < 0)
        return {};
    std::string key = "COM" + std::to_string(index + 1);
    std::optional<std::string> mapped = profile::queryString(kDeviceSection, key);
    // An absent mapping, or one of blanks alone, falls through to the default: "com2" without a
    // usable COM2 key gives "/dev/ttyS1". A mapping that is not an absolute path is returned as it
    // is and refused by open.
    if (mapped) {
        std::string path = cp437::toUtf8(*mapped);
        while (!path.empty() && (path.back() == ' ' || path.back() == '\t'))
            path.pop_back();
        std::size_t b = path.find_first_not_of(" \t");
        path = b == std::string::npos ? "" : path.substr(b);
        if (!path.empty())
            return path;
    }
    return kDefaultDevices[index];
}

struct SerialPort::Impl {
    os_internal::FdGuard fd;
    std::string name;
};

SerialPort::SerialPort() = default;
SerialPort::~SerialPort() { close(); }

DeviceStatus SerialPort::open(std::string_view name)
{
    // The old port is given up first, so a failed open leaves the object closed even if it was
    // open before.
    close();
    std::string path = serialDevicePath(name);
    if (path.empty()) {
        setLastError(std::string(name) + ": not a serial port of the suite");
        return DeviceStatus::BadName;
    }
    if (path.front() != '/') {
        setLastError(std::string(name) + ": the mapping \"" + cp437::fromUtf8(path) + "\" is not a device path");
        return DeviceStatus::BadName;
    }
    auto impl = std::make_unique<Impl>();
    impl->name = std::string(name);
    const std::string shown = impl->name + " (" + cp437::fromUtf8(path) + ")";
    // O_NONBLOCK keeps this call from waiting for a carrier and lets later reads and writes return
    // when the line is empty or full, which their timeouts depend on. O_NOCTTY keeps the line from
    // becoming the controlling terminal.
    impl->fd.reset(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (impl->fd.get() < 0) {
        const int err = errno;
        os_internal::setErrnoError(shown, err);
        if (err == ENOENT || err == ENXIO || err == ENODEV)
            return DeviceStatus::NotAvailable;
        if (err == EACCES || err == EBUSY || err == EPERM)
            return DeviceStatus::Busy;
        return DeviceStatus::IoError;
    }
    // One opener at a time: the lock holds against every other opener that
    // asks for it, the exclusive mode against any other open of the line.
    if (::flock(impl->fd.get(), LOCK_EX | LOCK_NB) != 0) {
        setLastError(shown + ": the port is in use");
        return DeviceStatus::Busy;
    }
    termios t{};
    if (::tcgetattr(impl->fd.get(), &t) != 0) {
        os_internal::setErrnoError(shown, errno);
        return DeviceStatus::IoError;
    }
    // Raw bytes both ways, the receiver on, the modem's carrier not needed;
    // the speed, size, parity and stop bits stay as the system has them.
    ::cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    // With both at zero a read returns at once with what has arrived, possibly nothing;
    // SerialPort::read then goes on to poll.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::tcsetattr(impl->fd.get(), TCSANOW, &t) != 0) {
        os_internal::setErrnoError(shown, errno);
        return DeviceStatus::IoError;
    }
    ::ioctl(impl->fd.get(), TIOCEXCL);
    m_impl = std::move(impl);
    return DeviceStatus::Ok;
}

bool SerialPort::isOpen() const { return m_impl != nullptr; }

void SerialPort::close()
{
    // A port that is not open needs nothing, so open and the destructor can call this in either
    // state. Exclusive mode belongs to the line, not to the descriptor, and is therefore ended
    // before the descriptor goes.
    if (!m_impl)
        return;
    ::ioctl(m_impl->fd.get(), TIOCNXCL);
    m_impl.reset();
}

std::optional<LineSettings> SerialPort::lineSettings() const
{
    if (!m_impl) {
        setLastError("serial port: not open");
        return std::nullopt;
    }
    std::optional<LineSettings> s = settingsOf(m_impl->fd.get());
    if (!s)
        setLastError(m_impl->name + ": the line settings cannot be read");
    return s;
}

bool SerialPort::setLineSettings(const LineSettings& s)
{
    if (!m_impl) {
        setLastError("serial port: not open");
        return false;
    }
    // Starting from the line's present settings keeps the raw mode and the other flags
    // applySettings does not handle. A refused setting returns before anything reaches the line.
    termios t{};
    if (::tcgetattr(m_impl->fd.get(), &t) != 0) {
        os_internal::setErrnoError(m_impl->name, errno);
        return false;
    }
    if (!applySettings(t, s, m_impl->name))
        return false;
    if (::tcsetattr(m_impl->fd.get(), TCSANOW, &t) != 0) {
        os_internal::setErrnoError(m_impl->name, errno);
        return false;
    }
    return true;
}

bool SerialPort::setManualFlowControl()
{
    if (!m_impl) {
        setLastError("serial port: not open");
        return false;
    }
    termios t{};
    if (::tcgetattr(m_impl->fd.get(), &t) != 0) {
        os_internal::setErrnoError(m_impl->name, errno);
        return false;
    }
    // With hardware flow control off, RTS is left to setRts instead of the driver. With the
    // software kind off, XON and XOFF bytes travel as ordinary data in both directions.
    t.c_cflag &= ~CRTSCTS;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (::tcsetattr(m_impl->fd.get(), TCSANOW, &t) != 0) {
        os_internal::setErrnoError(m_impl->name, errno);
        return false;
    }
    return true;
}

bool SerialPort::setDtr(bool on)
{
    if (!m_impl) {
        setLastError("serial port: not open");
        return false;
    }
    if (!setModemLine(m_impl->fd.get(), TIOCM_DTR, on)) {
        os_internal::setErrnoError(m_impl->name + ": DTR cannot be " + (on ? "raised" : "dropped"), errno);
        return false;
    }
    return true;
}

bool SerialPort::setRts(bool on)
{
    if (!m_impl) {
        setLastError("serial port: not open");
        return false;
    }
    // The driver may move RTS itself while CRTSCTS is set, so setManualFlowControl comes first
    // when the caller's level has to hold.
    if (!setModemLine(m_impl->fd.get(), TIOCM_RTS, on)) {
        os_internal::setErrnoError(m_impl->name + ": RTS cannot be " + (on ? "raised" : "dropped"), errno);
        return false;
    }
    return true;
}

bool SerialPort::write(std::string_view bytes, int timeoutMs)
{
    if (!m_impl) {
        setLastError("serial port: not open");
        return false;
    }
    const int fd = m_impl->fd.get();
    // The deadline is fixed once, so partial writes do not extend it. A negative timeout counts as
    // 0, which still allows a first attempt.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            // The line may take only part: of 100 bytes, 64 accepted leave done at 64, and the
            // next round offers the other 36.
            done += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN) {
            os_internal::setErrnoError(m_impl->name, errno);
            return false;
        }
        // The line is full: wait for room, as long as the time allows.
        pollfd p{fd, POLLOUT, 0};
        const int rc = ::poll(&p, 1, remainingMs(deadline));
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc <= 0) {
            setLastError(m_impl->name + ": the write timed out");
            return false;
        }
    }
    // True means the system has accepted every byte, not that the last one has left the port.
    return true;
}

std::string SerialPort::read(std::size_t maxBytes, int timeoutMs)
{
    if (!m_impl) {
        setLastError("serial port: not open");
        return {};
    }
    if (maxBytes == 0)
        return {};
    const int fd = m_impl->fd.get();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    // Sized to the most the caller takes, then cut to what came. The first bytes end the wait, so
    // a call for 16 with 5 ready returns 5.
    std::string out(maxBytes, '\0');
    for (;;) {
        const ssize_t n = ::read(fd, out.data(), out.size());
        if (n > 0) {
            out.resize(std::size_t(n));
            return out;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return {};
        // Both 0 and EAGAIN lead here, since an idle line may give either under the settings made
        // by open.
        pollfd p{fd, POLLIN, 0};
        const int rc = ::poll(&p, 1, remainingMs(deadline));
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc <= 0 || !(p.revents & POLLIN))
            return {};  // a timeout, or a line that hung up
    }
}

}  // namespace platform
