// The messages windows receive, recorded in a test, and their comparison
// with an expected sequence:
//
//     MessageLog log(w.client, {Msg::InitMenu, Msg::Command});
//     s.chooseMenu(w.frame, 402);
//     log.expect({sent(Msg::InitMenu).with(401), posted(Msg::Command).with(402)});
//
// A difference is reported as a test failure at the line of the expect call.
#pragma once

#include <optional>
#include <source_location>
#include <string>
#include <vector>

#include "platform/win/message.h"
#include "platform/win/types.h"

namespace platform::testing {

// One message of an expected sequence; what is left unset matches anything.
struct ExpectedMessage {
    Msg msg = Msg::Null;
    Hwnd hwnd;                 // kNoWindow: to any window
    std::optional<bool> sent;  // sent (true) or posted (false)
    std::optional<MParam> mp1;
    std::optional<MParam> mp2;
    bool optional = false;  // may be missing from the sequence

    ExpectedMessage with(MParam first) const;
    ExpectedMessage with(MParam first, MParam second) const;
    ExpectedMessage withMp2(MParam second) const;
    // The same message, which may as well not come.
    ExpectedMessage maybe() const;
};

// A message sent to `hwnd` (any window when kNoWindow), posted, or either.
ExpectedMessage sent(Msg msg, Hwnd hwnd = kNoWindow);
ExpectedMessage posted(Msg msg, Hwnd hwnd = kNoWindow);
ExpectedMessage received(Msg msg, Hwnd hwnd = kNoWindow);

// Records the messages windows receive, for comparing with an expected
// sequence.
class MessageLog {
public:
    struct Entry {
        Hwnd hwnd;
        Msg msg = Msg::Null;
        MParam mp1 = 0;
        MParam mp2 = 0;
        bool sent = false;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    // Starts recording messages for `hwnd` and its descendants (every window
    // when kNoWindow), of the numbers in `only` (every message when empty).
    explicit MessageLog(Hwnd hwnd = kNoWindow, std::vector<Msg> only = {});
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    void watch(Hwnd hwnd);
    const std::vector<Entry>& entries() const;
    // The message numbers only, in order.
    std::vector<Msg> messages() const;
    void clear();

    // Empty when the recorded messages are the expected ones, all of them
    // in order (optional ones may be missing); otherwise the first
    // difference and what was received.
    std::string difference(const std::vector<ExpectedMessage>& expected) const;
    // As difference, reported as a test failure at the caller's line; true
    // when they match.
    bool expect(const std::vector<ExpectedMessage>& expected,
                std::source_location where = std::source_location::current()) const;

private:
    bool wanted(const Message& m) const;

    std::vector<Hwnd> m_windows;
    std::vector<Msg> m_only;
    std::vector<Entry> m_entries;
    MessageHook m_previous;
};

// The name of a message number, for test output ("Timer", "User+3").
std::string messageName(Msg msg);

}  // namespace platform::testing
