// Desktop notifications over Qt D-Bus.
#include "platform/os/notify.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <sys/stat.h>

#include <cstdlib>

#include "platform/core/cp437.h"
#include "platform/core/error.h"

namespace platform {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr const char* kConnectionName = "kestrel-notifications";

struct NotifyState {
    NotificationSink sink;
    std::string address;  // empty: the session bus
    bool connected = false;
};

NotifyState& state()
{
    static NotifyState s;
    return s;
}

QString fromCp437(std::string_view text) { return QString::fromStdString(cp437::toUtf8(text)); }

// The session bus's address, or empty when the user has none. Looking it
// up ourselves keeps D-Bus from starting a bus of its own (which would
// start a process and wait for it).
std::string sessionBusAddress()
{
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a)
        return a;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::string path = std::string(runtime) + "/bus";
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
            return "unix:path=" + path;
    }
    return {};
}

void disconnect()
{
    if (state().connected)
        QDBusConnection::disconnectFromBus(kConnectionName);
    state().connected = false;
}

}  // namespace

bool sendNotification(std::string_view summary, std::string_view body)
{
    NotifyState& s = state();
    if (s.sink) {
        s.sink(Notification{std::string(summary), std::string(body)});
        return true;
    }
    if (!QCoreApplication::instance()) {
        setLastError("sendNotification: no application");
        return false;
    }
    const std::string address = s.address.empty() ? sessionBusAddress() : s.address;
    if (address.empty()) {
        setLastError("sendNotification: no session bus");
        return false;
    }
    if (!s.connected) {
        QDBusConnection::connectToBus(QString::fromStdString(address), kConnectionName);
        s.connected = true;
    }
    QDBusConnection bus(kConnectionName);
    if (!bus.isConnected()) {
        setLastError("sendNotification: " + bus.lastError().message().toStdString());
        // Tried again at the next notification (the bus may come later).
        disconnect();
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Notify");
    call << QString("Kestrel") << uint(0) << QString("kestrel") << fromCp437(summary) << fromCp437(body)
         << QStringList() << QVariantMap() << int(-1);
    // No reply is waited for: a server that is missing or slow answers
    // (or not) after the caller has long gone on.
    call.setAutoStartService(true);
    if (!bus.send(call)) {
        setLastError("sendNotification: " + bus.lastError().message().toStdString());
        return false;
    }
    return true;
}

NotificationSink setNotificationSink(NotificationSink sink)
{
    NotificationSink previous = std::move(state().sink);
    state().sink = std::move(sink);
    return previous;
}

void setNotificationBus(std::string address)
{
    disconnect();
    state().address = std::move(address);
}

}  // namespace platform
