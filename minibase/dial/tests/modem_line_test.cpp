// The dial and hang-up commands on a pseudo-terminal standing in for the
// modem (mapped as the serial port in the profile's device section), the
// failures of the port's steps, and the tel: hand-off recorded instead of
// started.
#include "minibase/dial/modem_line.h"
#include "minibase/dial/tel_handoff.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include "platform/os/profile.h"
#include "platform/testing/work_directory.h"

namespace minibase {
namespace {

// Sends the modem commands through a real descriptor and compares the bytes that come out at the
// other end. FakeModem writes its slave name into the profile under the port, ModemLine opens what
// the profile names there, and received() reads the master side. Error texts collect in Recorder
// and are compared after the sends. The tel: tests replace the shared starter instead, so no
// program runs.
struct Recorder : ModemReporter {
    std::vector<std::string> errors;
    void errorPanel(std::string_view text) override { errors.emplace_back(text); }
};

// A pseudo-terminal whose far end the test reads, mapped as `port`.
class FakeModem {
public:
    explicit FakeModem(std::string_view port)
    {
        char name[256];
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
            ADD_FAILURE() << "no pseudo-terminal";
        platform::profile::writeString(platform::kDeviceSection, port, name);
    }
    ~FakeModem()
    {
        ::close(m_master);
        ::close(m_slave);
    }
    // What reached the modem, waiting up to a second for `count` bytes.
    std::string received(std::size_t count)
    {
        std::string out;
        while (out.size() < count) {
            // The second applies afresh to each wait, not to the whole call. When too little
            // arrives, the loop ends with what there is and the comparison fails instead of
            // hanging.
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0)
                break;
            // One read may bring in more than `count` bytes; the surplus is returned too.
            char buffer[256];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }

private:
    int m_master = -1;
    // Kept open here as well: the master would otherwise see a hang-up once the line under test
    // closes its own descriptor.
    int m_slave = -1;
};

TEST(ModemTextTest, CommandsFromTheSettings)
{
    // The leading digit picks the port and is left out of the dialled text: "2ATDT" with "9,,01W5"
    // gives "ATDT9,,01W5" and a CR. An empty setting leaves the number and the CR.
    EXPECT_EQ(portName("1Dummy"), "COM1");
    EXPECT_EQ(portName("3ATDT"), "COM3");
    EXPECT_EQ(dialText("1Dummy", "0123456"), "Dummy0123456\r");
    EXPECT_EQ(dialText("2ATDT", "9,,01W5"), "ATDT9,,01W5\r");
    EXPECT_EQ(dialText("", "12"), "12\r");
    EXPECT_EQ(hangUpText("HangUp"), "HangUp\r");
}

class ModemLineTest : public ::testing::Test {
protected:
    platform::testing::WorkDirectory work{"kscards-dial"};
    Recorder recorder;
};

TEST_F(ModemLineTest, DialAndHangUpReachThePortTheSettingNames)
{
    struct Case {
        const char* port;
        const char* dialParm;
    };
    for (const Case c : {Case{"COM1", "1Dummy"}, Case{"COM2", "2Dummy"}}) {
        SCOPED_TRACE(c.port);
        FakeModem modem(c.port);
        ModemLine line(recorder);
        ASSERT_TRUE(line.send(c.dialParm, dialText(c.dialParm, "0123456789"), true));
        EXPECT_EQ(modem.received(15), "Dummy0123456789\r");
        EXPECT_TRUE(line.isOpen());
        // Sent over the line still open from the dialling; close() comes only after it.
        ASSERT_TRUE(line.send(c.dialParm, hangUpText("HangUp"), false));
        EXPECT_EQ(modem.received(7), "HangUp\r");
        line.close();
        EXPECT_FALSE(line.isOpen());
    }
    // A pseudo-terminal has no modem lines: that step is reported and the
    // text still goes out.
    for (const std::string& e : recorder.errors)
        EXPECT_EQ(e, ModemTexts::kModemSignalsFailed);
}

TEST_F(ModemLineTest, APortThatCannotBeOpenedSendsNothing)
{
    // The open fails on this path, and exactly one error text is expected, so the later steps must
    // not report anything as well.
    platform::profile::writeString(platform::kDeviceSection, "COM1", "/nonexistent/modem");
    ModemLine line(recorder);
    EXPECT_FALSE(line.send("1Dummy", "Dummy1\r", true));
    EXPECT_FALSE(line.isOpen());
    EXPECT_EQ(recorder.errors, std::vector<std::string>{std::string(ModemTexts::kOpenFailed)});
}

TEST(TelAddressTest, OnlyDialledCharactersAreHandedOn)
{
    EXPECT_EQ(telAddress("0123456789"), "tel:0123456789");
    EXPECT_EQ(telAddress("9,,01W5"), "tel:9,,01W5");
    // Each text breaks the rule in its own way: empty, a space, a shell character, a leading "-",
    // a line break, and an address that already has its prefix.
    for (const char* refused : {"", "01 23", "0123;x", "-h", "012\n3", "tel:1"})
        EXPECT_FALSE(telAddress(refused)) << refused;
}

TEST(TelHandOffTest, TheOpenerGetsTheAddressAsItsOneArgument)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> started;
    // The starter is shared by the whole process and the recorder refers to a local vector, so the
    // old one is put back before the ASSERT below, which could leave the test early.
    ProgramStarter previous = telStarter();
    telStarter() = [&](std::string_view program, const std::vector<std::string>& arguments) {
        started.emplace_back(std::string(program), arguments);
        return platform::StartStatus::Ok;
    };
    EXPECT_TRUE(handOffNumber("0123W4"));
    // Refused before the starter is reached, so two calls leave one entry.
    EXPECT_FALSE(handOffNumber("0123;rm"));
    telStarter() = previous;
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].first, "xdg-open");
    EXPECT_EQ(started[0].second, std::vector<std::string>{"tel:0123W4"});
}

}  // namespace
}  // namespace minibase
