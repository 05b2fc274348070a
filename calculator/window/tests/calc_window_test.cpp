// The calculator window through the test driver: the hit test, pels of
// the layout, keys typed and clicked, the view keys and the scroll bar,
// the menu commands, printing and spooling, and the start-up placement.
#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "calculator/engine/calc_engine.h"
#include "calculator/engine/keys.h"
#include "calculator/window/calc_window.h"
#include "calculator/window/layout.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/message_box.h"
#include "platform/gfx/colour.h"
#include "platform/os/devices.h"
#include "platform/os/profile.h"
#include "platform/testing/session.h"
#include "platform/win/frame.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace calculator {
namespace {

using platform::testing::Session;

// Drives the calculator window through a simulated session and compares engine state, drawn pels,
// files and dialogs with exact expected values. The hit test runs alone on a table of points,
// while the window tests share a fixture that opens a normal window before each test. Input goes
// in through the session, as keys, clicks or menu choices, and results are read back from the
// engine or from the screen. Modal boxes need a handler registered before the action that opens
// them. The last tests create their own session where the profile must be filled before the window
// exists.
struct HitCase {
    const char* name;
    int x, y;
    int code;
};

class HitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTest, FindsTheKeyUnderThePoint) { EXPECT_EQ(layout::hitTest(GetParam().x, GetParam().y), GetParam().code); }

// The points sit on both sides of each edge, as face corners are inclusive. The first face covers
// x 8..40 and y 98..114, so x = 40 hits and x = 41 misses; the next column starts at x = 47. Rows
// are 22 pels apart, which puts the top of row one at 114 - 22 = 92.
INSTANTIATE_TEST_SUITE_P(
    Keypad, HitTest,
    ::testing::Values(HitCase{"TopLeftCornerOfFirstKey", 8, 114, 1}, HitCase{"BottomRightOfFirstKey", 40, 98, 1},
                      HitCase{"GapAfterColumnZeroStart", 41, 105, 0}, HitCase{"GapAfterColumnZeroEnd", 46, 105, 0},
                      HitCase{"ColumnOneStart", 47, 105, 2}, HitCase{"AboveTopRow", 20, 115, 0},
                      HitCase{"GapBetweenRowsZeroAndOne", 20, 93, 0}, HitCase{"RowOneTop", 20, 92, 6},
                      HitCase{"RowFourBottom", 20, 10, 21}, HitCase{"BelowRowFour", 20, 9, 0},
                      HitCase{"LastKeyCorner", 196, 26, 25}, HitCase{"RightOfLastColumn", 197, 26, 0},
                      HitCase{"FrameEdgeIsNotFace", 7, 105, 0}, HitCase{"DigitFive", 100, 60, 13},
                      HitCase{"Point", 90, 15, 23}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

std::uint32_t rgb(int colourIndex) { return platform::gfx::colourRgb(colourIndex); }

// Binary mode keeps "\r\n" and the end-of-file mark as they are on disk. A file that cannot be
// opened reads as an empty string, so the comparison fails with a visible difference.
std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class CalcWindowTest : public ::testing::Test {
protected:
    void SetUp() override { open({}); }

    // ASSERT_TRUE needs a function returning void, which is why the window is handed over through
    // the member w. Pumping afterwards lets the queued start-up messages run before a test looks
    // at anything.
    void open(const StartOptions& options)
    {
        w = createCalcWindow(options);
        ASSERT_TRUE(w.frame);
        s.pump();
    }

    // Aims at the middle of the face, clear of its edges. Key 1 has the face 8..40 by 98..114, so
    // the click lands on (24, 106).
    void clickKey(int code)
    {
        const auto face = layout::keyFace(keyRow(code), keyColumn(code));
        s.click(w.client, (face.x0 + face.x1) / 2, (face.y0 + face.y1) / 2);
    }

    // The system menu's items are chosen on the system menu itself.
    bool chooseSystemMenu(int id)
    {
        // The queue is pumped before returning, so the effects of the command can be checked at
        // once.
        const bool chosen = platform::chooseMenuItem(platform::systemMenu(w.frame), id);
        s.pump();
        return chosen;
    }

    // Returns a copy, so a test may keep the text while further keys change the line.
    std::string current() const { return std::string(calcEngine().currentLine()); }
    std::string slot(int i) const { return std::string(calcEngine().slot(i)); }

    // Declared before the window handles because the session has to exist before SetUp creates a
    // window in it.
    Session s;
    CalcWindow w;
};

TEST_F(CalcWindowTest, FixedClientSizeAndTitles)
{
    const auto client = platform::windowRect(w.client);
    ASSERT_TRUE(client);
    EXPECT_EQ(client->width(), 207);
    EXPECT_EQ(client->height(), 256);
    EXPECT_EQ(s.text(w.frame), "Calculator");
    EXPECT_EQ(platform::switchEntryTitle(w.frame), "Kestrel: Calculator");
    EXPECT_EQ(platform::className(w.client), "KSAdder");
    const auto pos = s.position(w.frame);
    ASSERT_TRUE(pos);
    // No CalcPos has been written here, so these are the default x and y.
    EXPECT_EQ(pos->x, 179);
    EXPECT_EQ(pos->y, 60);
    EXPECT_TRUE(s.menuItem(w.frame, kCmdSavePosition));
    EXPECT_TRUE(s.menuItem(w.frame, kCmdAbout));
    EXPECT_TRUE(s.menuItem(w.frame, kCmdSpoolTallyRoll));
}

TEST_F(CalcWindowTest, LayoutPelsInTheDefaultColours)
{
    struct PelCase {
        int x, y, colour;
    };
    // Many points are the outermost pels of their box, so a box drawn one pel too small or shifted
    // shows up. (206, 255) is the last pel of the 207 x 256 client area. The frame of key 1 begins
    // at x = 7 and its face at x = 8. Point (45, 100) lies between the frames of two keys, which
    // end at x = 43 and start again at x = 46.
    const PelCase cases[] = {
        {0, 0, 10},                    // window background
        {206, 255, 10}, {7, 246, -1},  // memory panel frame
        {8, 245, 8},                   // memory panel face
        {64, 231, 15},                 // memory field
        {7, 122, -1},                  // tally panel frame
        {196, 219, 8},                 // tally panel face
        {11, 128, 15},                 // tally field
        {174, 216, 15}, {7, 115, -1},  // frame of key 1
        {8, 98, 8},                    // face of "+/-": function
        {47, 98, 11},                  // face of "MR ": memory
        {47, 76, 15},                  // face of " 7 ": numeric
        {164, 10, 8},                  // face of " + "
        {45, 100, 10},                 // gap between keys
    };
    for (const auto& c : cases) {
        EXPECT_EQ(s.pel(w.client, c.x, c.y), rgb(c.colour)) << "at " << c.x << "," << c.y;
    }
}

TEST_F(CalcWindowTest, TypedKeysGiveTheWorkedExample)
{
    s.type("5+3=");
    EXPECT_EQ(current(), " =  8");
    // The newest roll line sits in slot 199 and older ones below it. The result is not on the roll
    // yet: it is still the current line.
    EXPECT_EQ(slot(198), "    5");
    EXPECT_EQ(slot(199), " +  3");
    // The current line is drawn in "Input Area Text": some pel of its cells.
    bool drawn = false;
    // Five cells of 8 pels are searched around the baseline at y = 133. One pel of the text colour
    // is enough, so the test does not depend on the shapes of the characters.
    for (int x = 13; x < 13 + 5 * 8 && !drawn; ++x) {
        for (int y = 131; y < 145 && !drawn; ++y)
            drawn = s.pel(w.client, x, y) == rgb(-1);
    }
    EXPECT_TRUE(drawn);
}

TEST_F(CalcWindowTest, ClickedKeysGiveTheWorkedExampleAndFacesComeBack)
{
    // The division by zero is worked out when "+" is pressed and counts as 0, so adding 7 gives 7.
    // The message stays in front of the total.
    for (Key k : {Key::Digit5, Key::Divide, Key::Digit0, Key::Add, Key::Digit7, Key::Equals})
        clickKey(code(k));
    EXPECT_EQ(current(), "Divide by Zero= 7");
    EXPECT_EQ(s.alarms(platform::AlarmKind::Warning), 1);
    // (164, 10) and (125, 10) are the lower-left corners of the two faces, away from the labels,
    // so they show the plain face colour.
    EXPECT_EQ(s.pel(w.client, 164, 10), rgb(8));  // " + " after its flash
    EXPECT_EQ(s.pel(w.client, 125, 10), rgb(8));  // " = "
    // x = 43 is past the first face, which ends at 40, and short of the next, which starts at 47,
    // so the hit test gives 0.
    s.click(w.client, 43, 100);                   // a gap presses nothing
    EXPECT_EQ(current(), "Divide by Zero= 7");
}

TEST_F(CalcWindowTest, QuickClicksOnOneKeyEachPressIt)
{
    // "2", "0", "0" clicked quickly: the second "0" arrives as a double click.
    clickKey(code(Key::Digit2));
    const auto zero = layout::keyFace(keyRow(code(Key::Digit0)), keyColumn(code(Key::Digit0)));
    // If the second half of a double click were dropped, the entry would read 20 instead of 200.
    s.doubleClick(w.client, (zero.x0 + zero.x1) / 2, (zero.y0 + zero.y1) / 2);
    EXPECT_EQ(current(), "    200_");
    s.doubleClick(w.client, 43, 100);  // a gap still presses nothing
    EXPECT_EQ(current(), "    200_");
}

TEST_F(CalcWindowTest, KeyboardMap)
{
    s.type("2*3");
    s.key(platform::VirtualKey::Enter);
    EXPECT_EQ(current(), " =  6");
    // Adds the displayed 6 to the memory, which the later F5 brings back after other calculations
    // have replaced the line.
    s.key(platform::VirtualKey::F7);  // M+
    EXPECT_EQ(calcEngine().memoryValue(), 6);
    s.type("9");
    s.type("s");  // square root
    EXPECT_EQ(current(), " =  3");
    s.type("t");
    EXPECT_EQ(current(), " = -3");
    // The 4 starts a new entry in place of the result -3, and "c" then empties that entry.
    s.type("4c");
    EXPECT_EQ(current(), "    _");
    s.key(platform::VirtualKey::F5);  // MR
    EXPECT_EQ(current(), "    6");
    s.key(platform::VirtualKey::F8);  // MC
    EXPECT_EQ(calcEngine().memoryValue(), 0);
    // Sounds are counted from here, so the single warning below can only come from "x", which is
    // no calculator key.
    s.clearSounds();
    s.type("x");
    EXPECT_EQ(s.alarms(platform::AlarmKind::Warning), 1);
    s.type("a");
    EXPECT_EQ(slot(194), "  -- All Clear --");
}

TEST_F(CalcWindowTest, NegativeRootByKeyboardBeeps)
{
    // The "t" turns 4 into -4 before the root is taken, and the failed root leaves 0 as its
    // result.
    s.type("4ts");
    EXPECT_EQ(current(), "Neg.Square Root= 0");
    EXPECT_EQ(s.alarms(platform::AlarmKind::Warning), 1);
}

TEST_F(CalcWindowTest, KeyFaceFlashesWhileTheEngineWorks)
{
    // The engine beeps in the middle of the press: the face of the root key
    // is in "Calculator Flash Background" then, and its own colour after.
    const auto face = layout::keyFace(keyRow(code(Key::SquareRoot)), keyColumn(code(Key::SquareRoot)));
    // Stays empty if no alarm sounds, which tells a missing beep apart from a wrong colour.
    std::optional<std::uint32_t> duringPress;
    // The sink runs inside the key press, the one moment at which the flash can be seen from a
    // test. It reads the lower-left pel of the face, which the label does not cover.
    const auto previous = platform::setSoundSink(
        {[&](platform::AlarmKind) { duringPress = s.pel(w.client, face.x0, face.y0); }, [](int, int) {}});
    s.type("4ts");
    // The sink refers to local variables, so the previous one has to be back before the test can
    // end. That includes an early return from the ASSERT below.
    platform::setSoundSink(previous);
    ASSERT_TRUE(duringPress);
    EXPECT_EQ(*duringPress, rgb(-2));
    EXPECT_EQ(s.pel(w.client, face.x0, face.y0), rgb(8));
}

TEST_F(CalcWindowTest, CtrlCClearsTheRollWhileCClearsTheEntry)
{
    s.type("5+3");
    s.type("c", platform::testing::kCtrl);
    // A first used line equal to the number of slots means the roll is empty. The entry and its
    // pending "+" are untouched by Ctrl+C.
    EXPECT_EQ(calcEngine().firstUsedLine(), kRollSlots);
    EXPECT_EQ(current(), " +  3_");
    s.type("C");
    EXPECT_EQ(current(), "    _");
}

TEST_F(CalcWindowTest, ViewKeysAndScrollBarMoveTheView)
{
    // Each "1+" puts one line on the roll, so twelve of them fill slots 188 to 199. The view shows
    // five lines, which makes 195 the lowest position of its top and 188 the highest.
    for (int i = 0; i < 12; ++i)
        s.type("1+");
    auto& e = calcEngine();
    s.key(platform::VirtualKey::Up);
    EXPECT_EQ(e.viewTop(), 194);
    s.key(platform::VirtualKey::Home);
    EXPECT_EQ(e.viewTop(), 188);
    // The roll's top line is drawn in "Calculator Tally Roll Text".
    bool drawn = false;
    // Searches six cells of the top roll line, whose baseline is at y = 203.
    for (int x = 13; x < 13 + 6 * 8 && !drawn; ++x) {
        for (int y = 201; y < 215 && !drawn; ++y)
            drawn = s.pel(w.client, x, y) == rgb(11);
    }
    EXPECT_TRUE(drawn);
    s.key(platform::VirtualKey::End);
    EXPECT_EQ(e.viewTop(), 195);
    const platform::Hwnd bar = platform::windowFromId(w.client, layout::kScrollBarId);
    ASSERT_TRUE(bar);
    // The scroll bar has to agree with the engine: its range is the first used line and the last
    // possible top, packed into one value.
    EXPECT_EQ(platform::sendMessage(bar, platform::kMsgScrollQueryRange), platform::mpFromSShorts(188, 195));
    // Sent to the client directly, in the form the scroll bar uses to report a command. A page is
    // the five visible lines, so 195 becomes 190.
    platform::sendMessage(w.client, platform::Msg::VScroll, layout::kScrollBarId,
                          platform::mpFromSShorts(0, static_cast<int>(platform::ScrollCommand::PageUp)));
    EXPECT_EQ(e.viewTop(), 190);
    EXPECT_EQ(platform::sendMessage(bar, platform::kMsgScrollQueryPos), 190u);
    // The low half carries the slider position, which becomes the top of the view as it is.
    platform::sendMessage(w.client, platform::Msg::VScroll, layout::kScrollBarId,
                          platform::mpFromSShorts(192, static_cast<int>(platform::ScrollCommand::SliderPosition)));
    EXPECT_EQ(e.viewTop(), 192);
    // Typing brings the view back to the end of the roll, and the slider has to follow.
    s.type("2");
    EXPECT_EQ(e.viewTop(), 195);
    EXPECT_EQ(platform::sendMessage(bar, platform::kMsgScrollQueryPos), 195u);
}

TEST_F(CalcWindowTest, ViewKeysStillWorkWhileTheScrollBarHasTheFocus)
{
    for (int i = 0; i < 12; ++i)
        s.type("1+");
    const platform::Hwnd bar = platform::windowFromId(w.client, layout::kScrollBarId);
    ASSERT_TRUE(bar);
    auto& e = calcEngine();
    // A click on the bar gives it the keyboard, as the focus given here.
    s.key(platform::VirtualKey::Home, {}, bar);
    EXPECT_EQ(e.viewTop(), 188);
    s.key(platform::VirtualKey::End, {}, bar);
    EXPECT_EQ(e.viewTop(), 195);
    s.key(platform::VirtualKey::Up, {}, bar);
    EXPECT_EQ(e.viewTop(), 194);
    // Digits get through as well, and the 7 joins the "+" left pending by the last "1+".
    s.type("7", {}, bar);
    EXPECT_EQ(current(), " +  7_");
}

// The rule is as wide as the header box, which is two corners and a bar of 74.
const std::string kRule = std::string(76, '-') + "\r\n";

// Builds the whole report byte by byte: the opening control string, the header box, an empty line,
// the roll lines between two rules and the closing control string. The bar of 74 and the middle of
// 73 are what pageHeader gives for w = 72. The time is fixed, so the tests rely on the clock the
// session provides.
std::string expectedReport(const std::string& lines)
{
    const std::string bar(74, '\xC4');
    std::string middle = "Kestrel Calculator Tally Roll - Printed at 00:00:00 on  1 January 2000";
    middle.resize(73, ' ');
    return "\x0F\r\n\xDA" + bar + "\xBF\r\n\xB3 " + middle + "\xB3\r\n\xC0" + bar + "\xD9\r\n\r\n" + kRule + lines +
           kRule + "\x12\r\n";
}

TEST_F(CalcWindowTest, SpoolTallyRollAppendsTheReport)
{
    s.type("5+3=");
    ASSERT_TRUE(s.chooseMenu(w.frame, kCmdSpoolTallyRoll));
    // Each line is the text of its slot behind five blanks, and the current line comes last.
    const std::string report = expectedReport("         5\r\n      +  3\r\n      =  8\r\n");
    EXPECT_EQ(readFile(s.directory() / "KSTSPOOL.$$$"), report);
    // A closing end-of-file mark is written over by the next report.
    {
        std::ofstream out(s.directory() / "KSTSPOOL.$$$", std::ios::binary | std::ios::app);
        out << '\x1A';
    }
    ASSERT_TRUE(s.chooseMenu(w.frame, kCmdSpoolTallyRoll));
    // Comparing the whole file shows both that the mark is gone and that the first report is still
    // complete.
    EXPECT_EQ(readFile(s.directory() / "KSTSPOOL.$$$"), report + report);
}

TEST_F(CalcWindowTest, CtrlPPrintsToTheMappedPrinter)
{
    const std::string printed = (s.directory() / "printer.out").string();
    // Maps the printer to a file in the session's directory, so the printed bytes can be read
    // back.
    ASSERT_TRUE(platform::profile::writeString(platform::kDeviceSection, "LPT1", printed));
    s.type("7");
    s.type("c", platform::testing::kCtrl);  // an empty roll: the current line alone
    s.type("p", platform::testing::kCtrl);
    EXPECT_EQ(readFile(printed), expectedReport("         7_\r\n"));
}

TEST_F(CalcWindowTest, PrinterThatCannotBeOpenedWritesNothingAndSaysWhy)
{
    // The message stays "Open File Error"; the reason follows on a line of
    // its own and on standard error.
    std::filesystem::create_directory(s.directory() / "nowhere");
    std::filesystem::create_directory(s.directory() / "nolp");
    struct Case {
        const char* name;
        std::string mapping;  // LPT1 in the device section
        std::string path;     // PATH while printing; empty: unchanged
        std::string reason;   // a part of the second line
    };
    const Case cases[] = {
        {"a folder cannot take a print job", (s.directory() / "nowhere").string(), "", "nowhere"},
        {"no printing system", "lp", (s.directory() / "nolp").string(), "\"lp\" command was not found"},
        {"a mapped command that is missing", "|no-such-printer-command", "", "no-such-printer-command"},
    };
    // Copied into a string, because the pointer from getenv may not stay valid once setenv has
    // been called.
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    s.type("5");
    for (const Case& c : cases) {
        ASSERT_TRUE(platform::profile::writeString(platform::kDeviceSection, "LPT1", c.mapping)) << c.name;
        if (!c.path.empty())
            ::setenv("PATH", c.path.c_str(), 1);
        std::optional<platform::MessageBoxInfo> shown;
        // Set before the menu command, since that call does not come back until the box is closed.
        // The handler copies the box's contents and then dismisses it. It is set anew for each
        // case because it refers to that case's own variable.
        s.onModal([&](platform::Hwnd box) {
            shown = platform::messageBoxInfo(box);
            platform::dismissDialog(box, static_cast<int>(platform::MessageBoxResult::Enter));
        });
        ::testing::internal::CaptureStderr();
        const bool chosen = s.chooseMenu(w.frame, kCmdPrintTallyRoll);
        // The captured output is fetched and PATH is put back before the first ASSERT, so a
        // failing case cannot leave either changed for the tests that follow.
        const std::string said = ::testing::internal::GetCapturedStderr();
        ::setenv("PATH", savedPath.c_str(), 1);
        ASSERT_TRUE(chosen) << c.name;
        ASSERT_TRUE(shown) << c.name;
        const auto lineBreak = shown->text.find('\r');
        ASSERT_NE(lineBreak, std::string::npos) << c.name << ": " << shown->text;
        EXPECT_EQ(shown->text.substr(0, lineBreak), "Open File Error") << c.name;
        // The search starts at the line break, so a match in the first line would not count.
        EXPECT_NE(shown->text.find(c.reason, lineBreak), std::string::npos) << c.name << ": " << shown->text;
        EXPECT_NE(said.find(c.reason), std::string::npos) << c.name << ": " << said;
        EXPECT_EQ(current(), "    5_") << c.name;  // the calculation goes on
    }
}

TEST_F(CalcWindowTest, HelpShowsTheJoinedText)
{
    std::optional<platform::MessageBoxInfo> shown;
    s.onModal([&](platform::Hwnd box) {
        shown = platform::messageBoxInfo(box);
        platform::dismissDialog(box, static_cast<int>(platform::MessageBoxResult::Enter));
    });
    s.key(platform::VirtualKey::F1);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title, "Calculator");
    EXPECT_EQ(shown->buttons, platform::MessageBoxButtons::Enter);
    // Line breaks as the box takes them, whichever form they have.
    std::string text;
    // A "\r\n" pair loses its "\r", and a lone "\r" becomes "\n". All three forms of a line break
    // end up as one "\n".
    for (std::size_t i = 0; i < shown->text.size(); ++i) {
        const char c = shown->text[i];
        if (c == '\r' && i + 1 < shown->text.size() && shown->text[i + 1] == '\n')
            continue;
        text += c == '\r' ? '\n' : c;
    }
    EXPECT_EQ(text.substr(0, 23), "Keyboard Assignments:-\n");
    // The blank before the break belongs to the text: joinedMessage does not trim the pieces it
    // joins.
    EXPECT_NE(text.find("'A' All Clear \nF5 Memory Recall"), std::string::npos);
    EXPECT_NE(text.find("Equals\n\nUse Cursor"), std::string::npos);
}

TEST_F(CalcWindowTest, AboutShowsTheVersion)
{
    std::string version;
    int id = 0;
    // Both values are read before the dialog is dismissed. A missing item gives an empty version,
    // which fails the comparison below instead of stopping the test here.
    s.onModal([&](platform::Hwnd dialog) {
        id = platform::dialogTemplateId(dialog);
        version = platform::itemText(dialog, 283).value_or("");
        platform::dismissDialog(dialog, 1);
    });
    ASSERT_TRUE(chooseSystemMenu(kCmdAbout));
    EXPECT_EQ(id, kAboutDialogId);
    EXPECT_EQ(version, "Version 1.21");
}

TEST_F(CalcWindowTest, SavePositionStoresCalcPos)
{
    ASSERT_TRUE(chooseSystemMenu(kCmdSavePosition));
    const auto saved = platform::profile::queryString("Kestrel", "CalcPos");
    ASSERT_TRUE(saved);
    const auto pos = s.position(w.frame);
    ASSERT_TRUE(pos);
    // The two -1 values are the icon position of a frame that has never had one. savePlacement
    // does not replace them in that case.
    EXPECT_EQ(*saved, std::to_string(pos->x) + " " + std::to_string(pos->y) + " " + std::to_string(pos->cx) + " " +
                          std::to_string(pos->cy) + " -1 -1");
}

TEST_F(CalcWindowTest, EndOfSessionStoresCalcPosToo)
{
    // Only the move flag is given, so the zero width and height are not applied.
    platform::setWindowPos(w.frame, platform::kZTop, 30, 40, 0, 0, platform::kSwpMove);
    platform::sendSaveApplication();
    s.pump();
    const auto saved = platform::profile::queryString("Kestrel", "CalcPos");
    ASSERT_TRUE(saved);
    // The blank after 40 is part of the comparison, so a value such as 400 would not pass.
    EXPECT_EQ(saved->substr(0, 6), "30 40 ");
}

// The comparison is exact: neither the capital letter nor another prefix asks for an icon.
TEST(CalcStart, ArgumentsChooseMinimised)
{
    EXPECT_TRUE(scanArguments({"/c"}).minimised);
    EXPECT_FALSE(scanArguments({"/C"}).minimised);
    EXPECT_FALSE(scanArguments({}).minimised);
    EXPECT_FALSE(scanArguments({"-c"}).minimised);
}

// Stands outside the fixture because CalcPos has to be written before the window is created, and
// the fixture's SetUp would already have opened one. The stored numbers are x, y, width, height
// and the icon's x and y. The icon position is checked first, and the frame position once the
// window has been restored.
TEST(CalcStart, SlashCStartsAsAnIconAtTheSavedIconPosition)
{
    Session s;
    ASSERT_TRUE(platform::profile::writeString("Kestrel", "CalcPos", "100 120 215 300 40 8"));
    const CalcWindow w = createCalcWindow({true});
    ASSERT_TRUE(w.frame);
    s.pump();
    EXPECT_TRUE(s.minimised(w.frame));
    EXPECT_EQ(platform::iconPosition(w.frame), (platform::Point{40, 8}));
    platform::restoreWindow(w.frame);
    s.pump();
    const auto pos = s.position(w.frame);
    ASSERT_TRUE(pos);
    EXPECT_EQ(pos->x, 100);
    EXPECT_EQ(pos->y, 120);
    const auto client = platform::windowRect(w.client);
    ASSERT_TRUE(client);
    EXPECT_EQ(client->width(), 207);  // the stored size does not count
    EXPECT_EQ(client->height(), 256);
}

}  // namespace
}  // namespace calculator
