// The alarm panel, the text-mode pop-up and the desktop notification.
#include "organiser/clock/alarm_presentation.h"

#include <algorithm>
#include <iterator>

#include "foundation/graphics/graphics_font.h"
#include "foundation/panels/message_panel.h"
#include "foundation/settings/program_settings.h"
#include "foundation/symbols/graphic_symbols.h"
#include "organiser/clock/alarm_setup_panel.h"
#include "organiser/clock/clock_window.h"
#include "organiser/clock/tune_player.h"
#include "organiser/startup/startup_hooks.h"
#include "platform/dialog/controls.h"
#include "platform/gfx/presentation_space.h"
#include "platform/os/clock.h"
#include "platform/os/notify.h"
#include "platform/os/sound.h"
#include "platform/os/text_popup.h"
#include "platform/win/frame.h"
#include "platform/win/keys.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace organiser {

using foundation::ColourSlot;
using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;
using platform::gfx::BoxStyle;
using platform::gfx::Mix;
using platform::gfx::PresentationSpace;

namespace {

// The panel's title lines and the pop-up's screen.
constexpr std::string_view kTitleLine1 = "K E S T R E L";
constexpr std::string_view kTitleLine2 = "  A L A R M";
constexpr std::string_view kPopupHeading = "--KESTREL ALARM POPUP SCREEN--";
constexpr std::string_view kPopupSnooze = "Press '+' key for Snooze.   ";
constexpr std::string_view kPopupCancel = "Press 'Enter' key to cancel.";
constexpr unsigned char kHeadingAttribute = 0x4E;  // yellow on red
constexpr unsigned char kPromptAttribute = 0x1F;   // white on blue

// The panel's buttons in frame coordinates.
struct ButtonPlace {
    int id;
    const char* text;
    int x, y, cx, cy;
    bool isDefault;
};
constexpr ButtonPlace kButtons[] = {
    {alarm_panel::kCancel, "Cancel", 10, 8, 315, 25, true},
    {alarm_panel::kSnooze, "Snooze for 5 mins", 10, 35, 155, 25, false},
    {alarm_panel::kReset, "Reset to New Time", 170, 35, 155, 25, false},
};

constexpr int kMessageTop = 150;
constexpr int kMessageLineStep = 14;
constexpr int kMessageBottom = 32;

// One instance serves the whole process. The two handles are kNoWindow while no panel is open,
// whereas text keeps the last message after the panel closes.
struct PanelState {
    Hwnd frame;
    Hwnd client;
    std::string text;
    std::string popupTerminal;
};

PanelState& panel()
{
    static PanelState p;
    return p;
}

int colour(ColourSlot slot) { return foundation::programSettings().colours[slot]; }

// Where the graphic sits in a message: after the time text and two blanks.
std::size_t graphicPosition(const std::string& text)
{
    // The search starts at index 5, so a blank earlier in the time text is not mistaken for its
    // end. "07:30  abc" has its blank at 5 and gives position 7.
    std::size_t pos = text.find(' ', std::min<std::size_t>(5, text.size()));
    // Without a blank the result is the text's length, which substr in paintPanel still accepts,
    // giving an empty graphic instead of an exception.
    return pos == std::string::npos ? text.size() : std::min(pos + 2, text.size());
}

// Draws the graphic once, small, in the shared graphics bitmap, then stretches it to both sides of
// the title. The fills go from back to front, since each one covers whatever was drawn below it.
void paintPanel(Hwnd client)
{
    platform::beginPaint(client);
    platform::gfx::Surface* surface = platform::windowSurface(client);
    const std::optional<platform::Rect> r = platform::windowRect(client);
    if (surface && r) {
        const std::string& text = panel().text;
        // The graphic's three characters into the graphics bitmap.
        PresentationSpace& bm = foundation::graphicsBitmap().space();
        bm.setMix(Mix::Overpaint);
        bm.setBackMix(Mix::Overpaint);
        // The picture's area is all background, the rows the character
        // cells leave out included.
        bm.setColour(colour(ColourSlot::ClockAlarmIconBackground));
        bm.move({0, 0});
        // The corners are inclusive, so this covers the full 18 by 16 area that both bitBlt calls
        // read, and nothing from an earlier use of the shared bitmap shows through.
        bm.box({17, 15}, BoxStyle::Fill);
        bm.setColour(colour(ColourSlot::ClockAlarmIconForeground));
        bm.setBackColour(colour(ColourSlot::ClockAlarmIconBackground));
        std::string glyphs = text.substr(graphicPosition(text), 3);
        // A message that ends early is padded to three cells with blanks.
        glyphs.resize(3, ' ');
        bm.charString({0, 4}, glyphs);

        PresentationSpace ps(*surface);
        foundation::selectGraphicsFont(ps);
        ps.setMix(Mix::Overpaint);
        ps.setBackMix(Mix::Overpaint);
        ps.setColour(colour(ColourSlot::InputAreaBackground));
        ps.move({0, 0});
        ps.box({r->width() - 1, r->height() - 1}, BoxStyle::Fill);
        ps.setColour(colour(ColourSlot::WindowBackground));
        ps.move({0, 170});
        ps.box({336, 248}, BoxStyle::Fill);
        ps.setColour(colour(ColourSlot::ClockDial));
        ps.setBackColour(colour(ColourSlot::WindowBackground));
        ps.charString({110, 220}, kTitleLine1);
        ps.charString({110, 200}, kTitleLine2);
        platform::gfx::bitBlt(ps, {7, 180, 69, 61}, bm, {0, 0, 18, 16});
        platform::gfx::bitBlt(ps, {250, 180, 69, 61}, bm, {0, 0, 18, 16});
        ps.setColour(colour(ColourSlot::InputAreaText));
        ps.setBackColour(colour(ColourSlot::InputAreaBackground));
        int y = kMessageTop;
        for (const std::string& line : wrapAlarmMessage(text)) {
            // The y axis points up, so lines step downwards from 150 by 14. The ninth lands at 38
            // and a tenth would be at 24, below the limit of 32, so at most nine lines are drawn
            // and the rest is dropped.
            if (y < kMessageBottom)
                break;
            ps.charString({5, y}, line);
            y -= kMessageLineStep;
        }
    }
    platform::endPaint(client);
}

void closePanel()
{
    // The handles are cleared before the window is destroyed. The Destroy branch of panelProc then
    // finds no match, and alarmPanel() already reports the panel as closed.
    const Hwnd frame = panel().frame;
    panel().frame = platform::kNoWindow;
    panel().client = platform::kNoWindow;
    if (frame && platform::isWindow(frame))
        platform::destroyWindow(frame);
}

// Each of the three buttons ends with the sound counter at 0 and the panel closed; they differ
// only in what happens to the alarm before that. An unknown id does nothing.
void onButton(int id)
{
    AlarmScheduler& alarms = mainAlarms();
    switch (id) {
    case alarm_panel::kCancel:
        alarms.setSoundCounter(0);
        closePanel();
        break;
    case alarm_panel::kSnooze:
        alarms.snooze(platform::currentDateTime().minute);
        repaintClock();
        alarms.setSoundCounter(0);
        closePanel();
        break;
    case alarm_panel::kReset:
        // Sounding is told to stop before the set-up panel opens. That panel is handed this one's
        // client window, so closePanel() has to come after the call.
        alarms.stopSoundingAtNextTick();
        alarmSetupPanel(panel().client, true);
        alarms.setSoundCounter(0);
        closePanel();
        break;
    default: break;
    }
}

void focusCancel(Hwnd client)
{
    if (const Hwnd b = platform::windowFromId(client, alarm_panel::kCancel))
        platform::setFocus(b);
}

MResult onChar(Hwnd client, Msg msg, MParam mp1, MParam mp2)
{
    const platform::KeyInfo key = platform::decodeChar(mp1, mp2);
    if (!key.keyUp() && key.isVirtual() &&
        (key.key == platform::VirtualKey::Enter || key.key == platform::VirtualKey::Newline)) {
        // Enter presses the focused button, Cancel (the default) otherwise.
        const Hwnd focus = platform::focusWindow();
        // The focused window's id counts only if it is a child of this client; otherwise 0 is
        // used, which the next line turns into Cancel.
        const int id = focus && platform::parentWindow(focus) == client ? platform::windowId(focus) : 0;
        onButton(id == alarm_panel::kSnooze || id == alarm_panel::kReset ? id : alarm_panel::kCancel);
        return 1;
    }
    if (!key.keyUp() && key.isVirtual() &&
        (key.key == platform::VirtualKey::Tab || key.key == platform::VirtualKey::Backtab)) {
        // Tab and Backtab walk the three buttons.
        const Hwnd focus = platform::focusWindow();
        constexpr int kCount = static_cast<int>(std::size(kButtons));
        // With none of the buttons focused the walk starts from Cancel, so Tab goes to Snooze and
        // Backtab to Reset.
        int at = 0;
        for (int i = 0; i < kCount; ++i)
            if (focus && platform::windowId(focus) == kButtons[i].id && platform::parentWindow(focus) == client)
                at = i;
        const bool back = key.key == platform::VirtualKey::Backtab || key.shift();
        // Going back adds kCount - 1 instead of subtracting 1, which keeps the left side of % from
        // turning negative: from button 0, (0 + 2) % 3 gives 2.
        const int next = (at + (back ? kCount - 1 : 1)) % kCount;
        if (const Hwnd b = platform::windowFromId(client, kButtons[next].id))
            platform::setFocus(b);
        return 1;
    }
    // Other key presses put the focus back on Cancel and still get the default handling; key
    // releases get only the latter.
    if (!key.keyUp())
        focusCancel(client);
    return platform::defaultWindowProc(client, msg, mp1, mp2);
}

MResult panelProc(Hwnd client, Msg msg, MParam mp1, MParam mp2)
{
    switch (msg) {
    case Msg::Paint: paintPanel(client); return 0;
    // Nothing is erased here because paintPanel fills the whole client area itself.
    case Msg::EraseBackground: return 0;
    case Msg::Button1Down:
    case Msg::Button2Down: focusCancel(client); return 1;
    case Msg::Char: return onChar(client, msg, mp1, mp2);
    case Msg::Command: onButton(platform::shortLow(mp1)); return 0;
    // Closing the window counts as Cancel, so the sound stops too.
    case Msg::Close: onButton(alarm_panel::kCancel); return 0;
    case Msg::Destroy:
        // Covers a window destroyed by something other than closePanel(). The comparison keeps a
        // late message from an old panel from clearing the handles of a newer one.
        if (panel().client == client) {
            panel().frame = platform::kNoWindow;
            panel().client = platform::kNoWindow;
        }
        return 0;
    default: return platform::defaultWindowProc(client, msg, mp1, mp2);
    }
}

void openPanel()
{
    PanelState& p = panel();
    // An alarm that rings while the panel is up reuses it: presentAlarm has already replaced the
    // text, so a repaint is enough.
    if (p.frame && platform::isWindow(p.frame)) {
        platform::invalidateRect(p.client);
        return;
    }
    platform::registerClass(alarm_panel::kClass, panelProc, platform::kClassSizeRedraw);
    platform::StdWindowParams params;
    params.frameFlags = platform::kFrameTitleBar | platform::kFrameSysMenu | platform::kFrameDlgBorder;
    params.clientClass = alarm_panel::kClass;
    params.title = "";
    const platform::StdWindow w = platform::createStdWindow(params);
    if (!w.frame) {
        foundation::errorPanel(platform::kDesktop, "WinCreateStdWindow - Alarm");
        return;
    }
    p.frame = w.frame;
    p.client = w.client;
    // The buttons sit in frame coordinates; the client starts inside the
    // frame's border and below its title.
    const platform::Rect frameRect{0, 0, alarm_panel::kWidth, alarm_panel::kHeight};
    const platform::Rect clientRect = platform::calcFrameRect(w.frame, frameRect, true).value_or(frameRect);
    for (const ButtonPlace& b : kButtons) {
        platform::ControlTemplate t;
        t.kind = platform::ControlKind::PushButton;
        t.id = b.id;
        t.text = b.text;
        // Subtracting the client's offset turns frame coordinates into client ones. If the client
        // began at (4, 4), Cancel's (10, 8) would become (6, 4).
        t.x = b.x - clientRect.left;
        t.y = b.y - clientRect.bottom;
        t.cx = b.cx;
        t.cy = b.cy;
        t.style = platform::kCtlTabStop | (b.isDefault ? platform::kCtlDefault : 0);
        platform::createControl(w.client, t, w.client);
    }
    const platform::Size screen = platform::desktopSize();
    // The window is shown only now, with its buttons in place. On a 1024 by 768 desktop its corner
    // lands at 512 - 168 = 344 and 384 - 139 = 245.
    platform::setWindowPos(w.frame, platform::kZTop, screen.cx / 2 - alarm_panel::kWidth / 2,
                           screen.cy / 2 - alarm_panel::kHeight / 2, alarm_panel::kWidth, alarm_panel::kHeight,
                           platform::kSwpSize | platform::kSwpMove | platform::kSwpZOrder | platform::kSwpShow |
                               platform::kSwpActivate);
    platform::addSwitchEntry(w.frame, alarm_panel::kSwitchTitle);
    focusCancel(w.client);
}

}  // namespace

Hwnd alarmPanel() { return panel().frame && platform::isWindow(panel().frame) ? panel().frame : platform::kNoWindow; }

const std::string& alarmPanelText() { return panel().text; }

// The pieces joined together give back the text unchanged, since blanks at a break are kept at the
// start of the next line. Empty text gives no lines.
std::vector<std::string> wrapAlarmMessage(std::string_view text)
{
    std::vector<std::string> lines;
    const std::size_t n = alarm_panel::kLineLength;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t length = text.size() - pos;
        if (length > n) {
            // A blank at the very start (where the last line broke) would
            // give an empty line for ever: it does not count.
            const std::size_t blank = text.substr(pos, n).rfind(' ');
            // The length is at least 1 here, so the loop always advances. With the last blank at
            // index 35 the line takes 35 characters; with the only blank at 0 it takes all 40.
            length = blank == std::string_view::npos || blank == 0 ? n : blank;
        }
        lines.emplace_back(text.substr(pos, length));
        pos += length;
    }
    return lines;
}

void setAlarmPopupTerminal(std::string path) { panel().popupTerminal = std::move(path); }

bool runTextPopup(const std::string& message)
{
    platform::TextPopup popup;
    // Opening is tried twice, with a tone in between. On a second failure the sound counter is
    // left untouched, and presentAlarm falls back to the panel.
    if (popup.open(panel().popupTerminal) != platform::PopupStatus::Ok) {
        platform::tone(1000, 100);
        if (popup.open(panel().popupTerminal) != platform::PopupStatus::Ok)
            return false;
    }
    popup.writeAt(0, 25, kPopupHeading, kHeadingAttribute);
    popup.setCursor(3, 0);
    popup.writeTty(foundation::toDisplayForm(message));
    popup.writeAt(23, 25, kPopupSnooze, kPromptAttribute);
    popup.writeAt(24, 25, kPopupCancel, kPromptAttribute);
    popup.setCursor(24, 54);
    // Keys typed before the prompts appeared must not answer them, so they are discarded before
    // the tune and the wait.
    popup.flushKeys();
    AlarmScheduler& alarms = mainAlarms();
    if (alarms.soundCount() > 0)
        playTune(mainTuneTable(), alarms.currentTune(), [&] { return popup.keyWaiting(); });
    // A terminal that can no longer be read answers no key at once; after
    // a few such answers the pop-up gives up as if cancelled.
    for (int silent = 0; silent < 3;) {
        // Silent answers are counted in total and not reset by a real key, so the third one ends
        // the wait. Keys other than '+' and Enter are ignored.
        const int key = popup.readKey(-1);
        if (key == platform::kNoKey) {
            ++silent;
            continue;
        }
        if (key == '+') {
            alarms.snooze(platform::currentDateTime().minute);
            break;
        }
        if (key == '\r')
            break;
    }
    popup.close();
    // Every way out of the loop gets here, so the scheduler does not go on sounding an alarm that
    // was already answered.
    alarms.setSoundCounter(0);
    return true;
}

void presentAlarm(const std::string& message)
{
    // The text is cut and stored first, because the notification, the pop-up and the panel all
    // read this stored copy.
    panel().text = message.substr(0, kAlarmMessageLength);
    platform::sendNotification(alarm_panel::kNotificationSummary, foundation::toDisplayForm(panel().text));
    if (platform::foreground() == platform::Foreground::TextSession && runTextPopup(panel().text))
        return;
    openPanel();
}

}  // namespace organiser
