// The message log's comparison with an expected sequence: which sequences
// match (optional entries present or missing, unset fields matching
// anything), the first difference it names, and the caller's line it
// reports a difference at.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/testing/message_log.h"
#include "platform/testing/session.h"
#include "platform/win/keys.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace platform::testing {
namespace {

// Checks MessageLog against two plain windows, a and b, whose procedure answers Paint itself and
// leaves the rest to the default. A test makes a log with the messages it is to keep, drives the
// windows through play() or the session's mouse calls, and then compares. difference() hands back
// the report as text, while expect() turns it into a test failure and a bool. Both leave the log's
// entries in place, so one log can be compared again and again, and a later comparison must list
// the earlier messages too.
MResult quietProc(Hwnd h, Msg m, MParam a, MParam b) { return m == Msg::Paint ? 0 : defaultWindowProc(h, m, a, b); }

class MessageLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerClass("LogWindow", quietProc);
        CreateParams p;
        p.className = "LogWindow";
        a = createWindow(p);
        b = createWindow(p);
        ASSERT_TRUE(a && b);
    }

    // a gets User+1 (5, 6) sent, then b gets User+2 (7, 0) posted, then a
    // gets User+3 sent.
    void play(MessageLog& log)
    {
        log.clear();
        sendMessage(a, userMessage(1), 5, 6);
        postMessage(b, userMessage(2), 7, 0);
        // The posted User+2 waits in the queue until it is pumped. Without this, User+3 would
        // reach a first and the recorded order would be 1, 3, 2.
        s.pump();
        sendMessage(a, userMessage(3));
    }

    // A member, so it is constructed before SetUp registers the class and creates the windows. The
    // logs are locals of the test bodies and are gone before the session ends.
    Session s;
    Hwnd a, b;
};

TEST_F(MessageLogTest, ComparesWithTheExpectedSequence)
{
    const Msg u1 = userMessage(1), u2 = userMessage(2), u3 = userMessage(3), u4 = userMessage(4);
    struct Case {
        const char* name;
        std::vector<ExpectedMessage> expected;
        const char* difference;  // a part of the report, or "" for a match
    };
    // The log holds User+1, User+2 and User+3 once each. In the case wanting User+2 twice, the
    // optional entry has to be passed over so that the required one after it can take the single
    // User+2; taking a match greedily would fail there. Message numbers in the reports count from
    // 1, so an entry missing after all three is message 4.
    const Case cases[] = {
        {"all of it, exactly", {sent(u1, a).with(5, 6), posted(u2, b).with(7, 0), sent(u3, a)}, ""},
        {"unset fields match anything", {received(u1), received(u2), received(u3)}, ""},
        {"an optional message that came", {sent(u1), posted(u2).maybe(), sent(u3)}, ""},
        {"an optional message that did not", {sent(u1), sent(u4).maybe(), posted(u2), sent(u3), sent(u4).maybe()}, ""},
        {"an optional message wanted later as well", {sent(u1), posted(u2).maybe(), posted(u2), sent(u3)}, ""},
        {"posted, not sent",
         {sent(u1), sent(u2), sent(u3)},
         "message 2: expected sent User+2 to any window, received posted User+2"},
        {"another window", {sent(u1, b), posted(u2), sent(u3)}, "message 1: expected sent User+1 to 0x"},
        {"another parameter", {sent(u1).with(5, 7), posted(u2), sent(u3)}, "(0x5, 0x7), received sent User+1"},
        {"one missing at the end",
         {sent(u1), posted(u2), sent(u3), sent(u4)},
         "message 4: expected sent User+4 to any window, nothing more came"},
        {"one more than expected", {sent(u1), posted(u2)}, "message 3: received sent User+3 to 0x"},
        {"out of order", {posted(u2), sent(u1), sent(u3)}, "message 1: expected posted User+2"},
        {"the first required one after optional ones is named",
         {sent(u4).maybe(), sent(u2), sent(u3)},
         "message 1: expected sent User+2"},
        {"nothing expected", {}, "message 1: received sent User+1"},
    };
    // User+4 is on the list though play() never sends it, so its absence is a fact about the
    // windows and not an effect of the log's filter.
    MessageLog log(kNoWindow, {u1, u2, u3, u4});
    play(log);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string d = log.difference(c.expected);
        // A match needs its own branch: searching any report for "" succeeds, so the find below
        // would pass even when there was a difference.
        if (*c.difference == '\0') {
            EXPECT_EQ(d, "");
        } else {
            EXPECT_NE(d.find(c.difference), std::string::npos) << d;
            // Whatever the difference, the report also lists what came, beginning with the first
            // message.
            EXPECT_NE(d.find("received:\n  sent User+1 to "), std::string::npos) << d;
        }
    }
}

TEST_F(MessageLogTest, AnEmptyLogMatchesOnlyWhatMayBeMissing)
{
    MessageLog log(a, {Msg::Timer});
    EXPECT_EQ(log.difference({}), "");
    EXPECT_EQ(log.difference({received(Msg::Timer).maybe()}), "");
    // Compared whole, unlike the cases above, to fix the wording for an empty log.
    EXPECT_EQ(log.difference({received(Msg::Timer)}),
              "message 1: expected Timer to any window, nothing more came\nreceived: nothing");
}

TEST_F(MessageLogTest, ADifferenceFailsAtTheCallersLine)
{
    MessageLog log(kNoWindow, {userMessage(1), userMessage(2), userMessage(3)});
    play(log);
    ::testing::TestPartResultArray results;
    int line = 0;
    // Starts as true so that the check below can only pass when expect() itself returned false.
    bool matched = true;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // Must stay directly above the expect() call: the number stored is that of the next line,
        // which the failure has to carry.
        line = __LINE__ + 1;
        matched = log.expect({sent(userMessage(1))});
    }
    EXPECT_FALSE(matched);
    // User+2 and User+3 are both unexpected here, yet only the first is reported. The check stops
    // the test on a wrong count because the lines below read result 0.
    ASSERT_EQ(results.size(), 1);
    EXPECT_TRUE(results.GetTestPartResult(0).nonfatally_failed());
    EXPECT_EQ(results.GetTestPartResult(0).line_number(), line);
    EXPECT_NE(std::string(results.GetTestPartResult(0).file_name()).find("message_log_test.cpp"), std::string::npos);
    EXPECT_NE(std::string(results.GetTestPartResult(0).message()).find("message 2: received posted User+2"),
              std::string::npos);
    EXPECT_TRUE(log.expect({sent(userMessage(1)), posted(userMessage(2)), sent(userMessage(3))}));
}

TEST_F(MessageLogTest, WatchesMoreWindowsAndTheirChildren)
{
    CreateParams c;
    c.className = "LogWindow";
    c.parent = b;
    c.style = kStyleVisible;
    c.pos = {0, 0, 20, 20};
    const Hwnd child = createWindow(c);
    ASSERT_TRUE(child);
    MessageLog log(a, {userMessage(1)});
    // These two go out before b is watched and must leave no entry; the comparison at the end
    // allows only the two sends that follow watch().
    sendMessage(b, userMessage(1));
    sendMessage(child, userMessage(1));
    log.watch(b);
    sendMessage(a, userMessage(1));
    sendMessage(child, userMessage(1));
    log.expect({sent(userMessage(1), a), sent(userMessage(1), child)});
}

TEST_F(MessageLogTest, PressAndReleaseAreTwoHalvesOfAClick)
{
    // A drag: pressed at one place, released at another.
    showWindow(a, true);
    // At 40 by 30 the window contains every point used below, including the release at (30, 20).
    setWindowPos(a, kZTop, 0, 0, 40, 30, kSwpMove | kSwpSize);
    MessageLog log(a, {Msg::Button1Down, Msg::Button1Up, Msg::Button2Down, Msg::Button2Up});
    s.press(a, 3, 4);
    // Checked between the two calls to show that a press alone brings no release message.
    log.expect({received(Msg::Button1Down, a).with(mpFromSShorts(3, 4))});
    s.release(a, 30, 20);
    s.press(a, 1, 1, 2);
    s.release(a, 1, 1, 2);
    // The first Button1Down is listed again because the earlier expect() did not remove it. The
    // release carries its own point, (30, 20), not that of the press.
    log.expect({received(Msg::Button1Down, a).with(mpFromSShorts(3, 4)),
                received(Msg::Button1Up, a).with(mpFromSShorts(30, 20)), received(Msg::Button2Down, a),
                received(Msg::Button2Up, a)});
}

}  // namespace
}  // namespace platform::testing
