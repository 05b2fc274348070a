// The serial ports "COM1".."COM4" on QSerialPort, at the device the
// device section maps them to.
#include "platform/os/devices.h"

#include "platform/core/cp437.h"
#include "platform/core/error.h"
#include "platform/os/os_internal.h"
#include "platform/os/profile.h"

#include <QSerialPort>

#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr const char* kDefaultDevices[] = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};

int portIndex(std::string_view name)
{
    if (name.size() != 4 || (name[0] | 0x20) != 'c' || (name[1] | 0x20) != 'o' || (name[2] | 0x20) != 'm' ||
        name[3] < '1' || name[3] > '4')
        return -1;
    return name[3] - '1';
}

std::string qtError(const QSerialPort& port) { return cp437::fromUtf8(port.errorString().toStdString()); }

// The settings of the line open at `fd`.
std::optional<LineSettings> settingsOf(int fd)
{
    termios t{};
    if (fd < 0 || ::tcgetattr(fd, &t) != 0)
        return std::nullopt;
    LineSettings s;
    // Every speed the system names, so that a fast line is kept as it is.
    static constexpr struct {
        speed_t code;
        int rate;
    } kSpeeds[] = {
        {B50, 50},           {B75, 75},           {B110, 110},         {B134, 134},         {B150, 150},
        {B200, 200},         {B300, 300},         {B600, 600},         {B1200, 1200},       {B1800, 1800},
        {B2400, 2400},       {B4800, 4800},       {B9600, 9600},       {B19200, 19200},     {B38400, 38400},
        {B57600, 57600},     {B115200, 115200},   {B230400, 230400},   {B460800, 460800},   {B500000, 500000},
        {B576000, 576000},   {B921600, 921600},   {B1000000, 1000000}, {B1152000, 1152000}, {B1500000, 1500000},
        {B2000000, 2000000}, {B2500000, 2500000}, {B3000000, 3000000}, {B3500000, 3500000}, {B4000000, 4000000},
    };
    const speed_t speed = ::cfgetospeed(&t);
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
        if (t.c_cflag & CMSPAR)
            s.parity = odd ? Parity::Mark : Parity::Space;
        else
            s.parity = odd ? Parity::Odd : Parity::Even;
    }
    s.stopBits = (t.c_cflag & CSTOPB) ? StopBits::Two : StopBits::One;
    return s;
}

// The settings the system gave the line, so that opening keeps them.
std::optional<LineSettings> systemSettings(const std::string& path)
{
    os_internal::FdGuard fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    return settingsOf(fd.get());
}

QSerialPort::Parity toQt(Parity p)
{
    switch (p) {
    case Parity::Even: return QSerialPort::EvenParity;
    case Parity::Odd: return QSerialPort::OddParity;
    case Parity::Mark: return QSerialPort::MarkParity;
    case Parity::Space: return QSerialPort::SpaceParity;
    case Parity::None: break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits toQt(StopBits s)
{
    switch (s) {
    case StopBits::Two: return QSerialPort::TwoStop;
    case StopBits::OneAndHalf: return QSerialPort::OneAndHalfStop;
    case StopBits::One: break;
    }
    return QSerialPort::OneStop;
}

}  // namespace

std::string serialDevicePath(std::string_view name)
{
    int index = portIndex(name);
    if (index < 0)
        return {};
    std::string key = "COM" + std::to_string(index + 1);
    std::optional<std::string> mapped = profile::queryString(kDeviceSection, key);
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
    QSerialPort port;
    std::string name;
};

SerialPort::SerialPort() = default;
SerialPort::~SerialPort() { close(); }

DeviceStatus SerialPort::open(std::string_view name)
{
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
    impl->port.setPortName(QString::fromStdString(path));
    if (std::optional<LineSettings> s = systemSettings(path)) {
        impl->port.setBaudRate(s->baudRate);
        impl->port.setDataBits(static_cast<QSerialPort::DataBits>(s->dataBits));
        impl->port.setParity(toQt(s->parity));
        impl->port.setStopBits(toQt(s->stopBits));
    }
    if (!impl->port.open(QIODevice::ReadWrite)) {
        QSerialPort::SerialPortError e = impl->port.error();
        setLastError(impl->name + " (" + cp437::fromUtf8(path) + "): " + qtError(impl->port));
        if (e == QSerialPort::DeviceNotFoundError)
            return DeviceStatus::NotAvailable;
        if (e == QSerialPort::PermissionError)
            return DeviceStatus::Busy;
        return DeviceStatus::IoError;
    }
    m_impl = std::move(impl);
    return DeviceStatus::Ok;
}

bool SerialPort::isOpen() const { return m_impl != nullptr; }

void SerialPort::close()
{
    if (!m_impl)
        return;
    m_impl->port.close();
    m_impl.reset();
}

std::optional<LineSettings> SerialPort::lineSettings() const
{
    if (!m_impl) {
        setLastError("serial port: not open");
        return std::nullopt;
    }
    std::optional<LineSettings> s = settingsOf(static_cast<int>(m_impl->port.handle()));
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
    QSerialPort& p = m_impl->port;
    if (!p.setBaudRate(s.baudRate) || !p.setDataBits(static_cast<QSerialPort::DataBits>(s.dataBits)) ||
        !p.setParity(toQt(s.parity)) || !p.setStopBits(toQt(s.stopBits))) {
        setLastError(m_impl->name + ": " + qtError(p));
        p.clearError();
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
    if (!m_impl->port.setFlowControl(QSerialPort::NoFlowControl)) {
        setLastError(m_impl->name + ": " + qtError(m_impl->port));
        m_impl->port.clearError();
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
    if (!m_impl->port.setDataTerminalReady(on)) {
        setLastError(m_impl->name + ": DTR cannot be " + (on ? "raised: " : "dropped: ") + qtError(m_impl->port));
        m_impl->port.clearError();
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
    if (!m_impl->port.setRequestToSend(on)) {
        setLastError(m_impl->name + ": RTS cannot be " + (on ? "raised: " : "dropped: ") + qtError(m_impl->port));
        m_impl->port.clearError();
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
    QSerialPort& p = m_impl->port;
    if (p.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        setLastError(m_impl->name + ": " + qtError(p));
        p.clearError();
        return false;
    }
    while (p.bytesToWrite() > 0) {
        if (!p.waitForBytesWritten(timeoutMs)) {
            setLastError(m_impl->name + ": " +
                         (p.error() == QSerialPort::TimeoutError ? std::string("the write timed out") : qtError(p)));
            p.clearError();
            return false;
        }
    }
    return true;
}

std::string SerialPort::read(std::size_t maxBytes, int timeoutMs)
{
    if (!m_impl) {
        setLastError("serial port: not open");
        return {};
    }
    QSerialPort& p = m_impl->port;
    if (p.bytesAvailable() == 0 && !p.waitForReadyRead(timeoutMs)) {
        p.clearError();
        return {};
    }
    QByteArray data = p.read(static_cast<qint64>(maxBytes));
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

}  // namespace platform
