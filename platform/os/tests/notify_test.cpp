// Desktop notifications against a fake notification server on a private
// bus: what arrives, that sending never waits for the server, and that no
// bus or no server changes nothing for the caller.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/error.h"
#include "platform/os/notify.h"

namespace {

// Runs a private D-Bus daemon for each fixture test, plays the notification server there, and
// checks what sendNotification() puts on the bus. Test and fake server share one thread, so the
// server handles a message only while deliver() runs the Qt event loop; that is how a test can see
// that a send came back before any answer. The tests without the fixture use a bus address that
// leads nowhere, with or without a sink in its place. Bus address and sink outlive a test, so each
// is reset at the end.
QCoreApplication& application()
{
    // QCoreApplication keeps referring to argc and argv for as long as it lives, so they must be
    // static and not locals of the first call.
    static int argc = 1;
    static char name[] = "notify_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

// org.freedesktop.Notifications as a server would answer it.
class FakeServer : public QDBusVirtualObject {
public:
    struct Received {
        QString app, summary, body;
    };
    std::vector<Received> received;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override
    {
        // The false return leaves the message unhandled, and Qt then answers the sender with an
        // error. Arguments 0, 3 and 4 are the ones kept.
        if (m.interface() != "org.freedesktop.Notifications" || m.member() != "Notify" || m.arguments().size() != 8)
            return false;
        received.push_back({m.arguments()[0].toString(), m.arguments()[3].toString(), m.arguments()[4].toString()});
        // The reply's id is the count so far: 1 for the first message, 2 for the second.
        c.send(m.createReply(QVariantList{uint(received.size())}));
        return true;
    }
};

// A private session bus of our own, ended with the test.
class PrivateBusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        application();
        // A skip here still runs TearDown(), with m_daemon left at -1.
        if (::access("/usr/bin/dbus-daemon", X_OK) != 0)
            GTEST_SKIP() << "dbus-daemon is not installed";
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        m_daemon = ::fork();
        if (m_daemon == 0) {
            ::dup2(out[1], 1);
            if (int null = ::open("/dev/null", O_WRONLY); null >= 0)
                ::dup2(null, 2);
            ::close(out[0]);
            ::execl("/usr/bin/dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        // The parent's write end is closed by now, so a daemon that fails to start gives end of
        // file and a failed assert, not an endless wait.
        FILE* f = ::fdopen(out[0], "r");
        char line[512] = {};
        ASSERT_TRUE(std::fgets(line, sizeof line, f)) << "the bus did not start";
        std::fclose(f);
        m_address = line;
        while (!m_address.empty() && (m_address.back() == '\n' || m_address.back() == '\r'))
            m_address.pop_back();
        platform::setNotificationBus(m_address);
    }
    void TearDown() override
    {
        platform::setNotificationBus("");
        // Qt keeps connections by name: without this, the next test's connectToBus() would get the
        // old connection to a daemon that has ended.
        QDBusConnection::disconnectFromBus("fake-server");
        // The guard matters: kill() with -1 would signal every process the user may signal.
        if (m_daemon > 0) {
            ::kill(m_daemon, SIGTERM);
            ::waitpid(m_daemon, nullptr, 0);
        }
    }
    void runServer()
    {
        QDBusConnection c = QDBusConnection::connectToBus(QString::fromStdString(m_address), "fake-server");
        ASSERT_TRUE(c.isConnected());
        ASSERT_TRUE(c.registerService("org.freedesktop.Notifications"));
        ASSERT_TRUE(c.registerVirtualObject("/org/freedesktop/Notifications", &m_server));
    }
    // Lets the bus deliver for up to `ms`, or until `done`.
    template <typename F>
    void deliver(int ms, F done)
    {
        QElapsedTimer t;
        t.start();
        // The condition is asked before each pass, so the wait ends soon after it holds; one that
        // stays false makes this a plain wait of `ms`.
        while (!done() && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    pid_t m_daemon = -1;
    std::string m_address;
    FakeServer m_server;
};

TEST_F(PrivateBusTest, TheServerGetsSummaryAndBodyWithoutTheCallerWaiting)
{
    runServer();
    // Code page 437 text: a heart glyph and a box corner.
    ASSERT_TRUE(platform::sendNotification("Kestrel alarm", "10:00  \x03 Tea \xDA"));
    // The server (on this thread) has not run yet: the call did not wait
    // for it to answer.
    EXPECT_TRUE(m_server.received.empty());
    deliver(5000, [&] { return !m_server.received.empty(); });
    ASSERT_EQ(m_server.received.size(), 1u);
    EXPECT_EQ(m_server.received[0].app, "Kestrel");
    EXPECT_EQ(m_server.received[0].summary, "Kestrel alarm");
    // Byte 0x03 arrives as U+2665 and 0xDA as U+250C; the ASCII around them is unchanged.
    EXPECT_EQ(m_server.received[0].body, QString::fromUtf8("10:00  \u2665 Tea \u250C"));
    ASSERT_TRUE(platform::sendNotification("Kestrel alarm", "second"));
    deliver(5000, [&] { return m_server.received.size() == 2; });
    EXPECT_EQ(m_server.received.size(), 2u);
}

TEST_F(PrivateBusTest, NoServerOnTheBusIsNoConcernOfTheCaller)
{
    // Queued on the bus, which answers with an error nobody waits for.
    EXPECT_TRUE(platform::sendNotification("Kestrel alarm", "nobody listens"));
    // Gives the bus time to send its error back, so the second send shows that such an answer does
    // not spoil later ones.
    deliver(200, [] { return false; });
    EXPECT_TRUE(platform::sendNotification("Kestrel alarm", "still nobody"));
}

TEST(Notify, WithoutABusNothingIsSent)
{
    application();
    platform::setNotificationBus("unix:path=/nonexistent/kestrel-test-bus");
    EXPECT_FALSE(platform::sendNotification("Kestrel alarm", "lost"));
    EXPECT_TRUE(platform::takeLastError().has_value());
    platform::setNotificationBus("");
}

TEST(Notify, ARecorderTakesTheBussPlace)
{
    std::vector<platform::Notification> got;
    platform::setNotificationSink([&](const platform::Notification& n) { got.push_back(n); });
    // The same address makes a send fail in the test above, so success here shows the sink was
    // used and not the bus.
    platform::setNotificationBus("unix:path=/nonexistent/kestrel-test-bus");
    EXPECT_TRUE(platform::sendNotification("Kestrel alarm", "recorded"));
    // The sink holds a reference to the local `got`, so it must go before the test returns; the
    // checks that can leave early come after this.
    platform::setNotificationSink(nullptr);
    platform::setNotificationBus("");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (platform::Notification{"Kestrel alarm", "recorded"}));
}

}  // namespace
