// Desktop notifications: a summary and a body sent to the desktop's
// notification server (org.freedesktop.Notifications on the session bus).
// Sending never waits for the server: the call is queued on the bus and
// its answer is not awaited, so a missing or slow server costs the caller
// nothing. Without a session bus nothing is sent. Tests put a recorder in
// the server's place or point the layer at a private bus.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

struct Notification {
    std::string summary;  // code page 437
    std::string body;     // code page 437
    friend bool operator==(const Notification&, const Notification&) = default;
};

// Sends the notification; false when there is no bus to send it on (or it
// could not be queued). True means queued, not shown: whether a server
// answers is never waited for.
bool sendNotification(std::string_view summary, std::string_view body);

// Replaces the sending (tests): while a sink is installed every
// notification goes to it instead of the bus. Returns the previous sink.
using NotificationSink = std::function<void(const Notification&)>;
NotificationSink setNotificationSink(NotificationSink sink);

// The bus to send on: a D-Bus address ("unix:path=..."), or empty for the
// user's session bus. The connection is made again at the next send.
void setNotificationBus(std::string address);

}  // namespace platform
