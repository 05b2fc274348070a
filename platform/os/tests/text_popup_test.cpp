// The text-mode pop-up on a pseudo-terminal and the foreground decision.
#include "os_test_support.h"

#include "platform/core/error.h"
#include "platform/os/text_popup.h"

#include <atomic>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace platform;

namespace {

// Each row gives the facts in this order: desktop present, controlling terminal, console of that
// terminal, console in front, console of the desktop. A -1 stands for unknown or none, and must
// never count as two consoles being the same.
TEST(Foreground, DecidedFromTheConsoleInFront)
{
    struct Case {
        const char* name;
        ForegroundFacts facts;
        Foreground expected;
    };
    const Case cases[] = {
        {"desktop, started from its menu", {true, false, -1, 2, 2}, Foreground::Desktop},
        {"desktop, console state unknown", {true, false, -1, -1, -1}, Foreground::Desktop},
        {"desktop, started from a terminal window", {true, true, -1, 2, 2}, Foreground::Desktop},
        {"user switched to text console 3", {true, false, -1, 3, 2}, Foreground::TextSession},
        {"running on console 4, which is in front", {true, true, 4, 4, 2}, Foreground::TextSession},
        {"running on console 4, desktop in front", {true, true, 4, 2, 2}, Foreground::Desktop},
        {"no desktop, on a terminal", {false, true, -1, -1, -1}, Foreground::TextSession},
        {"no desktop, no terminal", {false, false, -1, -1, -1}, Foreground::Desktop},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decideForeground(c.facts), c.expected) << c.name;
}

TEST(Foreground, TestsCanFixTheAnswer)
{
    setForegroundOverride(Foreground::TextSession);
    EXPECT_EQ(foreground(), Foreground::TextSession);
    setForegroundOverride(Foreground::Desktop);
    EXPECT_EQ(foreground(), Foreground::Desktop);
    // The override holds for the whole process, so it is lifted again or later tests would get the
    // fixed answer.
    setForegroundOverride(std::nullopt);
}

// A pseudo-terminal whose output is collected as the pop-up draws.
class PopupTest : public ::testing::Test {
protected:
    // The pop-up opens the slave side by its path, as it would a real terminal, while the test
    // holds the master side: what is written there arrives as keys, and what the pop-up draws is
    // read from it.
    void SetUp() override
    {
        char name[256];
        ASSERT_EQ(::openpty(&m_master, &m_slave, name, nullptr, nullptr), 0);
        m_path = name;
        ASSERT_EQ(::tcgetattr(m_slave, &m_before), 0);
        // The output has to be drained all the time, since a full pseudo-terminal buffer would
        // block the pop-up in the middle of a write.
        m_reader = std::thread([this] {
            while (!m_stop) {
                pollfd p{m_master, POLLIN, 0};
                // The wait ends after 20 ms at the latest, so the thread soon sees m_stop even
                // when nothing is drawn.
                if (::poll(&p, 1, 20) <= 0)
                    continue;
                char buffer[4096];
                ssize_t n = ::read(m_master, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                std::lock_guard<std::mutex> g(m_mutex);
                m_output.append(buffer, static_cast<std::size_t>(n));
            }
        });
    }
    void TearDown() override
    {
        // The thread must have ended before the descriptor it polls is closed.
        stopReading();
        if (m_master >= 0)
            ::close(m_master);
        ::close(m_slave);
    }
    void stopReading()
    {
        m_stop = true;
        if (m_reader.joinable())
            m_reader.join();
    }
    std::string output()
    {
        // The pause gives the reader time to collect what was just drawn; the lock is taken after
        // it, so the reader is not held up meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        std::lock_guard<std::mutex> g(m_mutex);
        return m_output;
    }
    void type(const std::string& keys) { ASSERT_EQ(::write(m_master, keys.data(), keys.size()), ssize_t(keys.size())); }

    // A master of -1 means that there is nothing to close, either because it was never opened or
    // because a test closed it itself.
    int m_master = -1, m_slave = -1;
    std::string m_path;
    // The slave's settings before any pop-up, against which the restored ones are compared.
    termios m_before{};
    std::thread m_reader;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    // Shared with the reader thread and touched only under m_mutex.
    std::string m_output;
};

TEST_F(PopupTest, DrawsTheAlarmScreenAndRestoresTheTerminal)
{
    TextPopup popup;
    ASSERT_EQ(popup.open(m_path), PopupStatus::Ok) << takeLastError().value_or("");
    termios during{};
    ::tcgetattr(m_slave, &during);
    // Line editing and echo are off while the pop-up is up; both would disturb single keys and the
    // drawing.
    EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u);

    popup.writeAt(0, 25, "--KESTREL ALARM POPUP SCREEN--", 0x4E);
    popup.setCursor(3, 0);
    // The text "10:00 " fills columns 0 to 5, so byte 0x01 lands in column 6, where the checks
    // below look for it.
    popup.writeTty("10:00 \x01 Dentist \xDA\xC4\xBF");
    popup.writeAt(24, 25, "Press 'Enter' key to cancel.", 0x1F);
    popup.setCursor(24, 54);

    EXPECT_EQ(popup.characterAt(0, 25), '-');
    EXPECT_EQ(popup.attributeAt(0, 25), 0x4E);
    // The cell just left of the heading keeps the blank attribute: writeAt colours only the cells
    // it fills.
    EXPECT_EQ(popup.attributeAt(0, 24), 0x07);
    EXPECT_EQ(popup.characterAt(3, 6), 0x01);
    EXPECT_EQ(popup.attributeAt(3, 6), 0x07);
    const std::string out = output();
    // Yellow on red, at row 1 column 26 of the terminal.
    EXPECT_NE(out.find("\x1b[1;1H"), std::string::npos);
    EXPECT_NE(out.find("\x1b[0;93;41m--KESTREL ALARM POPUP SCREEN--"), std::string::npos);
    EXPECT_NE(out.find("\x1b[0;97;44mPress 'Enter' key to cancel."), std::string::npos);
    // Code page 437 shown as UTF-8: the face and the box corners.
    EXPECT_NE(out.find("10:00 \u263A Dentist \u250C\u2500\u2510"), std::string::npos);
    // Positions count from 0 in the pop-up and from 1 on the terminal, so (24, 54) is sent as
    // 25;55.
    EXPECT_NE(out.rfind("\x1b[25;55H"), std::string::npos);

    popup.close();
    termios after{};
    ::tcgetattr(m_slave, &after);
    // Closing has to bring back the flags that were saved when the pop-up opened.
    EXPECT_EQ(after.c_lflag, m_before.c_lflag);
    EXPECT_EQ(after.c_iflag, m_before.c_iflag);
    EXPECT_NE(output().find("\x1b[?1049l"), std::string::npos);  // the old screen back
}

TEST_F(PopupTest, ReadsKeys)
{
    TextPopup popup;
    ASSERT_EQ(popup.open(m_path), PopupStatus::Ok);
    EXPECT_FALSE(popup.keyWaiting());
    EXPECT_EQ(popup.readKey(30), kNoKey);
    // These nine bytes make six keys: the cursor key takes three bytes and the accented letter
    // two.
    type("a\x1b[A\xC3\xA9\x03+\r");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_TRUE(popup.keyWaiting());
    EXPECT_EQ(popup.readKey(1000), 'a');
    EXPECT_EQ(popup.readKey(1000), kOtherKey);  // cursor up
    EXPECT_EQ(popup.readKey(1000), 0x82);       // e acute in the code page
    EXPECT_EQ(popup.readKey(1000), 0x03);       // Ctrl+C is only a key
    EXPECT_EQ(popup.readKey(1000), '+');
    // Enter arrives as a carriage return because the terminal no longer turns it into a line feed.
    EXPECT_EQ(popup.readKey(1000), '\r');
    type("xyz");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    popup.flushKeys();
    EXPECT_EQ(popup.readKey(30), kNoKey);
}

TEST_F(PopupTest, AHungUpTerminalEndsTheWaitForAKey)
{
    TextPopup popup;
    ASSERT_EQ(popup.open(m_path), PopupStatus::Ok);
    // Called only for its pause, so that the opening screen is drained before the reader stops.
    output();
    stopReading();
    ::close(m_master);
    // Keeps TearDown from closing the same descriptor again.
    m_master = -1;
    // A timeout of -1 waits without limit, so getting an answer at all shows that the hang-up
    // ended the wait.
    EXPECT_EQ(popup.readKey(-1), kNoKey);
    popup.close();  // and closing does not hang either
}

TEST_F(PopupTest, TeletypeTextWrapsAndScrolls)
{
    TextPopup popup;
    ASSERT_EQ(popup.open(m_path), PopupStatus::Ok);
    // Five cells are left in this row: a to e fill columns 75 to 79, and f, g and h go to columns
    // 0 to 2 of row 24.
    popup.setCursor(23, 75);
    popup.writeTty("abcdefgh");  // wraps onto row 24
    EXPECT_EQ(popup.characterAt(23, 79), 'e');
    EXPECT_EQ(popup.characterAt(24, 0), 'f');
    // Row 24 is the last, so the line feed moves each row up by one: e goes from row 23 to 22 and
    // f from 24 to 23.
    popup.writeTty("\r\nnext");  // scrolls everything up one row
    EXPECT_EQ(popup.characterAt(22, 79), 'e');
    EXPECT_EQ(popup.characterAt(23, 0), 'f');
    EXPECT_EQ(popup.characterAt(24, 0), 'n');
    popup.writeAt(5, 78, "long text", 0x1F);  // cut at the row's end
    EXPECT_EQ(popup.characterAt(5, 79), 'o');
    EXPECT_EQ(popup.characterAt(6, 0), ' ');
}

TEST_F(PopupTest, OnePopupAtATimeAndNoneWithoutATerminal)
{
    TextPopup first, second;
    ASSERT_EQ(first.open(m_path), PopupStatus::Ok);
    // The two objects are separate, yet the terminal is the same and one flag covers the whole
    // process.
    EXPECT_EQ(second.open(m_path), PopupStatus::Busy);
    first.close();
    EXPECT_EQ(second.open(m_path), PopupStatus::Ok);
    second.close();

    TextPopup none;
    EXPECT_EQ(none.open("/nonexistent/tty"), PopupStatus::NoTerminal);
    EXPECT_TRUE(takeLastError().has_value());
    // The answer is not Busy, so the failed open before it gave the flag back.
    EXPECT_EQ(none.open("/dev/null"), PopupStatus::NoTerminal);  // not a terminal
    EXPECT_FALSE(none.isOpen());
    none.writeAt(0, 0, "ignored", 0x07);  // harmless when not up
    EXPECT_EQ(none.readKey(0), kNoKey);
}

}  // namespace
