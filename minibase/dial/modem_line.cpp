// Sending the dial and hang-up commands to the modem's serial port.
#include "minibase/dial/modem_line.h"

namespace minibase {

std::string portName(std::string_view dialParm)
{
    std::string name = "COM1";
    if (!dialParm.empty())
        name[3] = dialParm[0];
    return name;
}

std::string dialText(std::string_view dialParm, std::string_view number)
{
    std::string text(dialParm.empty() ? std::string_view() : dialParm.substr(1));
    text += number;
    text += '\r';
    return text;
}

std::string hangUpText(std::string_view hangParm)
{
    std::string text(hangParm);
    text += '\r';
    return text;
}

bool ModemLine::send(std::string_view dialParm, std::string_view text, bool openFirst)
{
    if (openFirst || !m_port.isOpen()) {
        if (m_port.open(portName(dialParm)) != platform::DeviceStatus::Ok) {
            m_reporter.errorPanel(ModemTexts::kOpenFailed);
            return false;
        }
    }
    // The line speed, parity, data and stop bits stay as the system has
    // them: only the flow control and the modem lines are set.
    if (!m_port.lineSettings())
        m_reporter.errorPanel(ModemTexts::kGetBlockFailed);
    if (!m_port.setManualFlowControl())
        m_reporter.errorPanel(ModemTexts::kSetBlockFailed);
    const bool dtr = m_port.setDtr(true);
    const bool rts = m_port.setRts(true);
    if (!dtr || !rts)
        m_reporter.errorPanel(ModemTexts::kModemSignalsFailed);
    if (!m_port.write(text))
        m_reporter.errorPanel(ModemTexts::kWriteFailed);
    return true;
}

}  // namespace minibase
