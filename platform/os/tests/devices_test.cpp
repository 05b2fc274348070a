// The printer mapped to a file, a command or the printing system, and the
// serial ports on a pseudo-terminal.
#include "os_test_support.h"

#include "platform/core/error.h"
#include "platform/os/devices.h"

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
using os_test::readFile;
using os_test::writeFile;

namespace {

class PrinterTest : public os_test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        const char* path = std::getenv("PATH");
        // getenv may point into storage that a later setenv changes, so the value is copied before
        // a test alters the PATH.
        m_oldPath = path ? path : "";
        ::unsetenv("LPDEST");
        ::unsetenv("PRINTER");
    }
    void TearDown() override
    {
        ::setenv("PATH", m_oldPath.c_str(), 1);
        TempDirTest::TearDown();
    }
    // ASSERT_ macros return from the function they stand in, so the helpers that use them have to
    // return void.
    void mapPrinter(const std::string& value) { ASSERT_TRUE(profile::writeString(kDeviceSection, "LPT1", value)); }
    // A folder of stand-ins for the printing system's commands.
    void fakePrintingSystem(const std::string& lp, const std::string& lpstat)
    {
        ASSERT_EQ(::mkdir("fake", 0755), 0);
        // An empty text leaves that command out of the folder. The system folders stay on the PATH
        // behind it because the scripts call cat and touch, so a test that needs a command to be
        // missing must narrow the PATH further.
        if (!lp.empty()) {
            writeFile("fake/lp", lp);
            ::chmod("fake/lp", 0755);
        }
        if (!lpstat.empty()) {
            writeFile("fake/lpstat", lpstat);
            ::chmod("fake/lpstat", 0755);
        }
        ::setenv("PATH", (m_dir + "/fake:/usr/bin:/bin").c_str(), 1);
    }
    std::string m_oldPath;
};

// Every byte value once, including NUL, carriage return and newline, so that text translation or
// stopping at a NUL shows up as a difference.
std::string allBytes()
{
    std::string s;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b)
        s += static_cast<char>(b);
    return s;
}

TEST_F(PrinterTest, MappedToAFileAppendsEachJob)
{
    mapPrinter(m_dir + "/printer.out");
    // Two separate jobs: the second must land behind the 7 bytes of the first, for 263 bytes in
    // all.
    for (const std::string& report : {std::string("first\r\n"), allBytes()}) {
        PrintJob job;
        ASSERT_EQ(job.open("LPT1"), DeviceStatus::Ok);
        EXPECT_TRUE(job.write(report));
        EXPECT_EQ(job.close(), DeviceStatus::Ok);
    }
    EXPECT_EQ(readFile("printer.out"), "first\r\n" + allBytes());
}

TEST_F(PrinterTest, MappedFileInUseByAnotherJobIsBusy)
{
    mapPrinter(m_dir + "/printer.out");
    PrintJob first, second;
    // The two spellings of the name differ in case but must reach the same mapping, or the second
    // open would not meet the first one's file.
    ASSERT_EQ(first.open("lpt1"), DeviceStatus::Ok);
    EXPECT_EQ(second.open("LPT1"), DeviceStatus::Busy);
    first.close();
    EXPECT_EQ(second.open("LPT1"), DeviceStatus::Ok);
}

TEST_F(PrinterTest, MappedToACommandFeedsItTheJobWithoutAShell)
{
    // The quotes keep the path, which contains a space, together as one argument for tee.
    mapPrinter("|tee \"" + m_dir + "/job out.txt\"");
    PrintJob job;
    ASSERT_EQ(job.open(), DeviceStatus::Ok);
    // If a shell ever evaluated this text, touch would leave a file named pwned in the working
    // folder; the last check looks for it.
    job.write("$(touch pwned) `touch pwned`; ");
    job.write(allBytes());
    EXPECT_EQ(job.close(), DeviceStatus::Ok);
    EXPECT_EQ(readFile("job out.txt"), "$(touch pwned) `touch pwned`; " + allBytes());
    EXPECT_NE(::access("pwned", F_OK), 0);
}

TEST_F(PrinterTest, FailuresOfTheDestination)
{
    struct Case {
        const char* name;
        std::string mapping;
        DeviceStatus atOpen;
        DeviceStatus atClose;
    };
    // A command that starts but fails is noticed only at the close, through its exit status; the
    // other destinations already fail at the open. Their atClose value is never compared, because
    // the loop moves on before closing.
    const Case cases[] = {
        {"command refuses the job", "|false", DeviceStatus::Ok, DeviceStatus::IoError},
        {"command not found", "|no-such-printer-command", DeviceStatus::NotAvailable, DeviceStatus::Ok},
        {"command given relative", "|./print", DeviceStatus::NotAvailable, DeviceStatus::Ok},
        {"file in a missing folder", m_dir + "/missing/out", DeviceStatus::NotAvailable, DeviceStatus::Ok},
        {"a folder", m_dir, DeviceStatus::NotAvailable, DeviceStatus::Ok},
        {"not understood", "printer please", DeviceStatus::BadName, DeviceStatus::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mapPrinter(c.mapping);
        PrintJob job;
        EXPECT_EQ(job.open(), c.atOpen);
        if (c.atOpen != DeviceStatus::Ok) {
            EXPECT_FALSE(job.isOpen());
            EXPECT_TRUE(takeLastError().has_value());
            continue;
        }
        // The result is not checked: false may exit before or after the byte is written, so either
        // outcome is possible.
        job.write("x");
        EXPECT_EQ(job.close(), c.atClose);
        EXPECT_TRUE(takeLastError().has_value());
    }
    PrintJob job;
    EXPECT_EQ(job.open("LPT2"), DeviceStatus::BadName);
}

TEST_F(PrinterTest, DefaultGoesAsARawJobToTheDefaultPrinter)
{
    // This lp records its arguments and its standard input in separate files, so the command line
    // and the job's bytes can be checked apart.
    fakePrintingSystem("#!/bin/sh\necho \"$@\" > lp.args\ncat > lp.data\n",
                       "#!/bin/sh\necho 'system default destination: office'\n");
    PrintJob job;
    ASSERT_EQ(job.open(), DeviceStatus::Ok);
    job.write(allBytes());
    EXPECT_EQ(job.close(), DeviceStatus::Ok);
    // The arguments name no printer: the choice of the default is left to lp. Reading the files
    // right here also relies on close having waited for the command to end.
    EXPECT_EQ(readFile("lp.args"), "-s -o raw\n");
    EXPECT_EQ(readFile("lp.data"), allBytes());
}

TEST_F(PrinterTest, NoDefaultPrinterFailsTheOpen)
{
    // The refusal contains the words "system default destination" too, so looking for those words
    // alone would take it for a printer.
    fakePrintingSystem("#!/bin/sh\ntouch lp.ran\n", "#!/bin/sh\necho 'no system default destination'\n");
    PrintJob job;
    EXPECT_EQ(job.open(), DeviceStatus::NotAvailable);
    EXPECT_TRUE(takeLastError().has_value());
    ::setenv("PRINTER", "office", 1);  // lp takes the printer from there
    EXPECT_EQ(job.open(), DeviceStatus::Ok);
    ::unsetenv("PRINTER");
}

TEST_F(PrinterTest, TheDefaultPrinterIsFoundWhateverLanguageTheUserWorksIn)
{
    // The printing system answers in the user's language unless told not to.
    fakePrintingSystem("#!/bin/sh\ncat > lp.data\n",
                       "#!/bin/sh\nif [ \"$LC_ALL\" = C ]; then echo 'system default destination: office';\n"
                       "else echo 'Standardziel des Systems: office'; fi\n");
    // Copied before the setenv below, which may invalidate the pointer. Afterwards the pointer
    // only tells whether the variable was set, so that an unset one is removed again and not left
    // empty.
    const char* all = std::getenv("LC_ALL");
    const std::string saved = all ? all : "";
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    PrintJob job;
    EXPECT_EQ(job.open(), DeviceStatus::Ok);
    if (all)
        ::setenv("LC_ALL", saved.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

TEST_F(PrinterTest, NoPrintingSystemFailsTheOpen)
{
    // With both texts empty the folder holds no commands, and the PATH is then cut down to it so
    // that an lp installed on the machine is not found either.
    fakePrintingSystem("", "");
    ::setenv("PATH", (m_dir + "/fake").c_str(), 1);
    PrintJob job;
    EXPECT_EQ(job.open(), DeviceStatus::NotAvailable);
    auto error = takeLastError();
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("lp"), std::string::npos);
}

TEST_F(PrinterTest, RefusedJobFailsTheCloseWithTheMessage)
{
    // The script reads the whole job before it fails, so the writes do not run into a closed pipe
    // and the failure comes from the exit status.
    fakePrintingSystem(
        "#!/bin/sh\ncat > /dev/null\necho 'lp: Error - The printer is not accepting jobs.' >&2\nexit 1\n",
        "#!/bin/sh\necho 'system default destination: office'\n");
    PrintJob job;
    ASSERT_EQ(job.open(), DeviceStatus::Ok);
    job.write("report");
    EXPECT_EQ(job.close(), DeviceStatus::IoError);
    // The message is the port, then what failed, then the command's own error output without its
    // final newline.
    EXPECT_EQ(takeLastError(), "LPT1: the print job: lp: Error - The printer is not accepting jobs.");
}

// ---- serial ---------------------------------------------------------------

class SerialTest : public os_test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        char slave[256];
        // The slave side plays the serial device and its path becomes the mapping of COM2. The
        // test keeps its own descriptor on it, so the master does not see a hang-up whenever the
        // port under test closes.
        ASSERT_EQ(::openpty(&m_master, &m_slaveFd, slave, nullptr, nullptr), 0);
        m_slave = slave;
        ASSERT_TRUE(profile::writeString(kDeviceSection, "COM2", m_slave));
    }
    void TearDown() override
    {
        ::close(m_master);
        ::close(m_slaveFd);
        TempDirTest::TearDown();
    }
    // Collects output until at least count bytes have come, since one read may deliver only part
    // of them. The two seconds apply to each wait, not to the whole call; on a timeout or error
    // the shorter text is returned and the caller's comparison fails.
    std::string readMaster(std::size_t count)
    {
        std::string got;
        while (got.size() < count) {
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0)
                break;
            char buffer[256];
            ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }
    int m_master = -1;
    int m_slaveFd = -1;
    std::string m_slave;
};

TEST_F(SerialTest, DevicePathsAndTheirMapping)
{
    // Without a mapping the device number is one less than the port number; a mapping replaces
    // that path, and names out of range or without a number give an empty one.
    EXPECT_EQ(serialDevicePath("COM1"), "/dev/ttyS0");
    EXPECT_EQ(serialDevicePath("com4"), "/dev/ttyS3");
    EXPECT_EQ(serialDevicePath("COM2"), m_slave);
    EXPECT_EQ(serialDevicePath("COM5"), "");
    EXPECT_EQ(serialDevicePath("COM"), "");
    SerialPort port;
    EXPECT_EQ(port.open("COM5"), DeviceStatus::BadName);
    ASSERT_TRUE(profile::writeString(kDeviceSection, "COM3", m_dir + "/no-such-device"));
    EXPECT_EQ(port.open("COM3"), DeviceStatus::NotAvailable);
    EXPECT_TRUE(takeLastError().has_value());
}

TEST_F(SerialTest, DiallingOnAPseudoTerminal)
{
    SerialPort port;
    ASSERT_EQ(port.open("COM2"), DeviceStatus::Ok) << takeLastError().value_or("");
    EXPECT_TRUE(port.lineSettings().has_value());
    EXPECT_TRUE(port.setManualFlowControl());
    // A pseudo-terminal has no modem lines: reported like any failure.
    EXPECT_FALSE(port.setDtr(true));
    auto error = takeLastError();
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("DTR"), std::string::npos);
    EXPECT_FALSE(port.setRts(true));
    EXPECT_TRUE(takeLastError().has_value());
    // The dial text still goes out.
    EXPECT_TRUE(port.write("Dummy0123,W456\r"));
    EXPECT_EQ(readMaster(15), "Dummy0123,W456\r");
    ASSERT_EQ(::write(m_master, "OK\r", 3), 3);
    // The carriage return must come through as sent: a terminal's default input mode would turn it
    // into a newline and hold back an unfinished line.
    EXPECT_EQ(port.read(16, 2000), "OK\r");
    EXPECT_EQ(port.read(16, 50), "");  // nothing more: a timeout
    port.close();
    EXPECT_FALSE(port.isOpen());
}

// A pseudo-terminal keeps only the speed of a line (always eight bits, no
// parity), so the speed is what shows the settings being kept and set.
TEST_F(SerialTest, OpeningKeepsTheLineSpeedAndSettingItWorks)
{
    SerialPort port;
    // The B constants are codes for termios and need not equal the rate, so each is paired with
    // the number lineSettings should report.
    for (auto [code, rate] : {std::pair{B2400, 2400}, std::pair{B230400, 230400}, std::pair{B921600, 921600}}) {
        // Releases the previous round's opening, as the port refuses a second opener; in the first
        // round nothing is open yet.
        port.close();
        termios t{};
        ASSERT_EQ(::tcgetattr(m_slaveFd, &t), 0);
        ::cfsetspeed(&t, code);
        // Set through the test's own descriptor before the port opens, so an open that reset the
        // speed would be caught.
        ASSERT_EQ(::tcsetattr(m_slaveFd, TCSANOW, &t), 0);
        ASSERT_EQ(port.open("COM2"), DeviceStatus::Ok);
        auto kept = port.lineSettings();
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(kept->baudRate, rate);
    }
    ASSERT_TRUE(port.setLineSettings({19200, 8, Parity::None, StopBits::One}));
    auto changed = port.lineSettings();
    ASSERT_TRUE(changed.has_value());
    EXPECT_EQ(changed->baudRate, 19200);
    EXPECT_EQ(changed->dataBits, 8);
}

TEST_F(SerialTest, ASecondOpenerIsRefused)
{
    SerialPort first, second;
    ASSERT_EQ(first.open("COM2"), DeviceStatus::Ok);
    EXPECT_NE(second.open("COM2"), DeviceStatus::Ok);
    EXPECT_TRUE(takeLastError().has_value());
}

TEST_F(SerialTest, SettingsTheLineCannotTakeAreRefusedAndLeaveItAsItWas)
{
    SerialPort port;
    ASSERT_EQ(port.open("COM2"), DeviceStatus::Ok);
    // A known starting speed that none of the refused settings uses, so a setting applied halfway
    // would show as something other than 4800.
    ASSERT_TRUE(port.setLineSettings({4800, 8, Parity::None, StopBits::One}));
    struct Case {
        LineSettings settings;
        const char* error;
    };
    const Case cases[] = {
        {{12345, 8, Parity::None, StopBits::One}, "no line speed 12345"},
        {{9600, 9, Parity::None, StopBits::One}, "no character size of 9 bits"},
        {{9600, 4, Parity::Even, StopBits::Two}, "no character size of 4 bits"},
        {{9600, 8, Parity::None, StopBits::OneAndHalf}, "one and a half stop bits"},
    };
    for (const Case& c : cases) {
        // Cleared so that the message checked below can only come from this case.
        clearLastError();
        EXPECT_FALSE(port.setLineSettings(c.settings)) << c.error;
        EXPECT_NE(takeLastError().value_or("").find(c.error), std::string::npos) << c.error;
        ASSERT_TRUE(port.lineSettings().has_value());
        EXPECT_EQ(port.lineSettings()->baudRate, 4800) << c.error;
    }
    // A port that was never opened must fail each call in the ordinary way.
    SerialPort closed;
    EXPECT_FALSE(closed.setLineSettings({9600, 8, Parity::None, StopBits::One}));
    EXPECT_EQ(closed.read(4, 10), "");
    EXPECT_FALSE(closed.write("x"));
}

}  // namespace
