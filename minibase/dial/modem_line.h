// The modem on a serial port: the dial and hang-up texts built from the
// "DialParm" and "HangParm" settings, and sending a text to the port the
// first character of "DialParm" names, with the port's control steps
// (control block read and written back with manual flow control, DTR and
// RTS raised) and their error texts. The port stays open from the dial
// until the hang-up.
#pragma once

#include <string>
#include <string_view>

#include "platform/os/devices.h"

namespace minibase {

// The error texts of the steps of sending to the port.
struct ModemTexts {
    static constexpr std::string_view kOpenFailed = "DosOpen for Comm Port";
    static constexpr std::string_view kGetBlockFailed = "DosDevIOCtl - get device char. block";
    static constexpr std::string_view kSetBlockFailed = "DosDevIOCtl - update device char. block";
    static constexpr std::string_view kModemSignalsFailed = "DosDevIOCtl - make sure DTR & RTS are on";
    static constexpr std::string_view kWriteFailed = "DosWrite to Comm Port";
};

// "COM1" with its digit replaced by the first character of `dialParm`.
std::string portName(std::string_view dialParm);
// The dial command: `dialParm` without its port digit, the number, CR.
std::string dialText(std::string_view dialParm, std::string_view number);
// The hang-up command: `hangParm` and CR.
std::string hangUpText(std::string_view hangParm);

// Who hears of a failed step (the error panel of the window).
class ModemReporter {
public:
    virtual ~ModemReporter() = default;
    virtual void errorPanel(std::string_view text) = 0;
};

class ModemLine {
public:
    explicit ModemLine(ModemReporter& reporter) : m_reporter(reporter) {}

    // Sends `text` to the port named by `dialParm`, opening it first when
    // `openFirst`. False only when the port could not be opened (nothing
    // is sent then); the other failures are reported and the text is still
    // written.
    bool send(std::string_view dialParm, std::string_view text, bool openFirst);
    bool isOpen() const { return m_port.isOpen(); }
    void close() { m_port.close(); }

private:
    ModemReporter& m_reporter;
    platform::SerialPort m_port;
};

}  // namespace minibase
