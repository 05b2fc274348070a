// The dialog tests' fixture: a session, scripted dialog answers, and a
// dialog procedure that records the notifications it receives.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/testing/dialog_script.h"
#include "platform/testing/session.h"
#include "platform/win/message.h"

namespace dialog_tests {

using namespace platform;
namespace pt = platform::testing;
using pt::DialogAnswer;
using pt::DialogScript;

// What a dialog procedure under test received.
struct Received {
    Msg msg = Msg::Null;
    int id = 0;
    int code = 0;   // notify code or scroll command
    int value = 0;  // mp2 low (position, Enter source)
    friend bool operator==(const Received&, const Received&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Received& r)
{
    return os << pt::messageName(r.msg) << "(" << r.id << ", " << r.code << ", " << r.value << ")";
}

constexpr int kPanel = 100;  // every kind of control
constexpr int kSmall = 200;  // two buttons
constexpr int kEnter = 256;
constexpr int kCancel = 257;

class DialogTest : public ::testing::Test {
protected:
    // A procedure that keeps what arrives and leaves the rest to the default.
    DialogProc recorder()
    {
        return [this](Hwnd dlg, Msg msg, MParam mp1, MParam mp2) -> MResult {
            switch (msg) {
            case Msg::InitDialog:
                ++m_inits;
                m_createData = pointerOf<const void>(mp2);
                break;
            case Msg::Control:
                m_got.push_back({msg, shortLow(mp1), shortHigh(mp1), 0});
                if (static_cast<Notify>(shortHigh(mp1)) == Notify::ListEnter)
                    m_got.back().value = shortLow(mp2);
                break;
            case Msg::HScroll:
            case Msg::VScroll: m_got.push_back({msg, shortLow(mp1), shortHigh(mp2), sshortLow(mp2)}); break;
            case Msg::Command: m_got.push_back({msg, shortLow(mp1), shortLow(mp2), 0}); break;
            default: break;
            }
            return m_inner ? m_inner(dlg, msg, mp1, mp2) : defaultDialogProc(dlg, msg, mp1, mp2);
        };
    }

    // The notifications of one kind received so far.
    std::vector<Received> got(Msg msg) const
    {
        std::vector<Received> out;
        for (const Received& r : m_got)
            if (r.msg == msg)
                out.push_back(r);
        return out;
    }

    pt::Session m_session;
    DialogScript m_dialogs;
    std::vector<Received> m_got;
    int m_inits = 0;
    const void* m_createData = nullptr;
    DialogProc m_inner;
};

}  // namespace dialog_tests
