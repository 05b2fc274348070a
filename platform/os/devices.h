// The devices the suite writes to: the printer "LPT1" and the serial ports
// "COM1".."COM4".
//
// The device section of the profile (application "KestrelDevices") maps
// them elsewhere:
//   LPT1=/path/file or /dev/usb/lp0   a file (appended to) or a device
//   LPT1=|command arguments...        a command fed the job on its standard
//                                     input (split at blanks, "..." groups;
//                                     no shell)
//   LPT1=lp (or nothing)              a raw job to the default CUPS printer
//   COM1=/dev/ttyUSB0                 the device of a serial port (default
//                                     /dev/ttyS0 .. /dev/ttyS3)
// Every failing call returns its status and leaves an error text.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::string_view kDeviceSection = "KestrelDevices";

enum class DeviceStatus {
    Ok,
    BadName,       // not a device name of the suite, or a mapping not understood
    NotAvailable,  // no such device, no printing system, no default printer
    Busy,          // another program has it
    IoError,       // writing or delivering failed, the job was refused
};

// Whether `name` names the printer ("LPT1", any case).
bool isPrinterName(std::string_view name);

// One print job. Bytes are collected (or, for a file or device, written)
// as they come; close() delivers the job. A job still open when it is
// destroyed is delivered then.
class PrintJob {
public:
    PrintJob();
    ~PrintJob();
    PrintJob(PrintJob&&) noexcept;
    PrintJob& operator=(PrintJob&&) noexcept;
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Fails when the destination cannot take a job at all: a file that
    // cannot be opened, no "lp" or no default printer.
    DeviceStatus open(std::string_view device = "LPT1");
    bool isOpen() const;
    bool write(std::string_view bytes);
    // Delivers the job (a job without bytes is not sent at all); IoError
    // when it was refused (the printing system's message is the error text).
    DeviceStatus close();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

enum class Parity { None, Even, Odd, Mark, Space };
enum class StopBits { One, OneAndHalf, Two };

struct LineSettings {
    int baudRate = 9600;
    int dataBits = 8;
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;
};

// The device path of serial port `name` ("COM1".."COM4", any case) after
// the mapping; empty for other names.
std::string serialDevicePath(std::string_view name);

// A serial port, opened exclusively and not inherited by started
// programs. Opening keeps the line settings the system gave the port.
class SerialPort {
public:
    SerialPort();
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    DeviceStatus open(std::string_view name);
    bool isOpen() const;
    void close();

    std::optional<LineSettings> lineSettings() const;
    bool setLineSettings(const LineSettings& settings);
    // No automatic flow control (no XON/XOFF, no RTS/CTS handshake), so
    // DTR and RTS stay under the program's control.
    bool setManualFlowControl();
    // Raising or dropping the modem lines fails where the device has none
    // (a pseudo-terminal).
    bool setDtr(bool on);
    bool setRts(bool on);

    // Writes all bytes, waiting at most `timeoutMs` for them to leave.
    bool write(std::string_view bytes, int timeoutMs = 2000);
    // Up to `maxBytes` bytes, waiting at most `timeoutMs` for the first;
    // empty on a timeout.
    std::string read(std::size_t maxBytes, int timeoutMs);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
