// The message log of the test driver: recording what windows receive
// through the layer's message hook, and comparing it with an expected
// sequence.
#include "platform/testing/message_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "platform/win/window.h"

namespace platform::testing {

// Records the messages that pass through the layer's message hook and compares them with an
// expected sequence. Expectations are built by sent(), posted() or received() and refined by calls
// that return changed copies, so one can be reused as a base. A log filters by message and by
// window, stores what is left in order of arrival, and works out on request the first point where
// no reading of the expectations fits.
ExpectedMessage ExpectedMessage::with(MParam first) const
{
    ExpectedMessage e = *this;
    e.mp1 = first;
    return e;
}

ExpectedMessage ExpectedMessage::with(MParam first, MParam second) const
{
    ExpectedMessage e = with(first);
    e.mp2 = second;
    return e;
}

ExpectedMessage ExpectedMessage::withMp2(MParam second) const
{
    ExpectedMessage e = *this;
    e.mp2 = second;
    return e;
}

ExpectedMessage ExpectedMessage::maybe() const
{
    ExpectedMessage e = *this;
    e.optional = true;
    return e;
}

ExpectedMessage sent(Msg msg, Hwnd hwnd) { return ExpectedMessage{msg, hwnd, true, {}, {}, false}; }
ExpectedMessage posted(Msg msg, Hwnd hwnd) { return ExpectedMessage{msg, hwnd, false, {}, {}, false}; }
// No value for how it was delivered, so a sent and a posted message both match.
ExpectedMessage received(Msg msg, Hwnd hwnd) { return ExpectedMessage{msg, hwnd, std::nullopt, {}, {}, false}; }

MessageLog::MessageLog(Hwnd hwnd, std::vector<Msg> only) : m_only(std::move(only))
{
    // Without a window the list stays empty, which means messages to all windows are logged.
    if (hwnd)
        m_windows.push_back(hwnd);
    m_previous = setMessageHook([this](const Message& m, bool sent) {
        // The earlier hook is called even for messages this log leaves out, so logs and other
        // hooks can be stacked.
        if (m_previous)
            m_previous(m, sent);
        if (wanted(m))
            m_entries.push_back(Entry{m.hwnd, m.msg, m.mp1, m.mp2, sent});
    });
}

// Reinstates the hook found at construction. Stacked logs must therefore end in reverse order, or
// a hook pointing to a dead log would be put back.
MessageLog::~MessageLog() { setMessageHook(std::move(m_previous)); }

bool MessageLog::wanted(const Message& m) const
{
    if (!m_only.empty() && std::find(m_only.begin(), m_only.end(), m.msg) == m_only.end())
        return false;
    if (m_windows.empty())
        return true;
    for (Hwnd w : m_windows)
        if (m.hwnd == w || isChildOf(m.hwnd, w))
            return true;
    return false;
}

// On a log made without a window, the first call narrows it from all windows to this one and its
// children.
void MessageLog::watch(Hwnd hwnd) { m_windows.push_back(hwnd); }
const std::vector<MessageLog::Entry>& MessageLog::entries() const { return m_entries; }

std::vector<Msg> MessageLog::messages() const
{
    std::vector<Msg> out;
    for (const Entry& e : m_entries)
        out.push_back(e.msg);
    return out;
}

void MessageLog::clear() { m_entries.clear(); }

namespace {

std::string hex(std::uint32_t v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", v);
    return buf;
}

// A field left unset in the expectation matches anything.
bool matches(const ExpectedMessage& x, const MessageLog::Entry& e)
{
    return x.msg == e.msg && (!x.hwnd || x.hwnd == e.hwnd) && (!x.sent || *x.sent == e.sent) &&
           (!x.mp1 || *x.mp1 == e.mp1) && (!x.mp2 || *x.mp2 == e.mp2);
}

std::string describe(const MessageLog::Entry& e)
{
    return std::string(e.sent ? "sent " : "posted ") + messageName(e.msg) + " to " + hex(e.hwnd.value) + " (" +
           hex(e.mp1) + ", " + hex(e.mp2) + ")";
}

std::string describe(const ExpectedMessage& x)
{
    std::string s = x.sent ? (*x.sent ? "sent " : "posted ") : "";
    s += messageName(x.msg);
    s += x.hwnd ? " to " + hex(x.hwnd.value) : " to any window";
    // Parameters appear only if at least one was asked for; with just the first set to 5 this
    // gives (0x5, any).
    if (x.mp1 || x.mp2)
        s +=
            " (" + (x.mp1 ? hex(*x.mp1) : std::string("any")) + ", " + (x.mp2 ? hex(*x.mp2) : std::string("any")) + ")";
    return s;
}

}  // namespace

std::string MessageLog::difference(const std::vector<ExpectedMessage>& expected) const
{
    // Which (received, expected) positions can be reached from the start:
    // an optional expectation may be passed over, any may take the next
    // message it matches.
    const std::size_t received = m_entries.size(), wanted = expected.size();
    // reach[i][j] means the first i messages can be explained by the first j expectations. Taking
    // matches greedily would not do: for an optional Paint followed by a required one, a single
    // Paint must go to the second. Here passing over the optional one reaches [0][1], and the
    // match then reaches [1][2].
    std::vector<std::vector<bool>> reach(received + 1, std::vector<bool>(wanted + 1, false));
    reach[0][0] = true;
    // Each step leads only to the right or down, so one pass in this order sees every position
    // after all that lead to it.
    for (std::size_t i = 0; i <= received; ++i) {
        for (std::size_t j = 0; j <= wanted; ++j) {
            if (!reach[i][j] || j == wanted)
                continue;
            if (expected[j].optional)
                reach[i][j + 1] = true;
            if (i < received && matches(expected[j], m_entries[i]))
                reach[i + 1][j + 1] = true;
        }
    }
    if (reach[received][wanted])
        return {};

    // The first difference: as far into what was received as any reading
    // gets, at the earliest expectation there.
    std::size_t at = 0;
    for (std::size_t i = 0; i <= received; ++i)
        for (std::size_t j = 0; j <= wanted; ++j)
            if (reach[i][j])
                at = i;
    std::string text = "message " + std::to_string(at + 1) + ": ";
    // There is a message at this index, because having used them all with every expectation met
    // has already returned above.
    if (reach[at][wanted]) {
        text += "received " + describe(m_entries[at]) + " after every expected message";
    } else {
        std::size_t j = 0;
        // Stops before the end of the expectations: this row has a reachable position, and it is
        // not the last one. With Create, optional Size and Show expected but Create and Paint
        // received, j starts at Size and moves on to Show.
        while (!reach[at][j])
            ++j;
        while (expected[j].optional && reach[at][j + 1])
            ++j;  // the first one that must come
        text += "expected " + describe(expected[j]) + ", " +
                (at < received ? "received " + describe(m_entries[at]) : std::string("nothing more came"));
    }
    text += "\nreceived:";
    for (const Entry& e : m_entries)
        text += "\n  " + describe(e);
    if (m_entries.empty())
        text += " nothing";
    return text;
}

bool MessageLog::expect(const std::vector<ExpectedMessage>& expected, std::source_location where) const
{
    const std::string d = difference(expected);
    // Reported at the given source position, so the failure points there and not into this
    // function; the test carries on.
    if (!d.empty())
        ADD_FAILURE_AT(where.file_name(), int(where.line())) << d;
    return d.empty();
}

std::string messageName(Msg msg)
{
    static constexpr const char* kNames[] = {
        "Null",
        "Create",
        "Destroy",
        "Paint",
        "EraseBackground",
        "Size",
        "Move",
        "Show",
        "Enable",
        "Timer",
        "Char",
        "Button1Down",
        "Button1Up",
        "Button1DoubleClick",
        "Button2Down",
        "Button2Up",
        "Button2DoubleClick",
        "MouseMove",
        "Command",
        "SysCommand",
        "Control",
        "HScroll",
        "VScroll",
        "SetFocus",
        "Activate",
        "Close",
        "Quit",
        "SaveApplication",
        "MinMax",
        "InitDialog",
        "InitMenu",
        "MenuEnd",
        "Help",
        "MenuSelect",
    };
    // Checks only the number of names. Their order must follow the values of Msg by hand, since
    // the value is the index.
    static_assert(std::size(kNames) == std::size_t(Msg::MenuSelect) + 1, "one name per message");
    const auto n = static_cast<std::uint32_t>(msg);
    if (n < std::size(kNames))
        return kNames[n];
    if (msg >= Msg::User)
        return "User+" + std::to_string(n - std::uint32_t(Msg::User));
    if (msg >= Msg::ControlFirst && msg <= Msg::ControlLast)
        return "Control+" + std::to_string(n - std::uint32_t(Msg::ControlFirst));
    return "Msg" + std::to_string(n);
}

}  // namespace platform::testing
