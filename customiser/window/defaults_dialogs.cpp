// The four defaults panels: ALARM SOUND LIMIT (279), ToDo-List Diary
// Defaults (320), Mini-Base Dial Parameters (328) and the Printer Setup
// Panel (335). Each shows the current values, changes them only in the
// dialog, and writes them on "Save & Quit" / "Enter".
#include <array>
#include <string>

#include "customiser/defaults/defaults.h"
#include "customiser/window/adapt_state.h"
#include "customiser/window/adapt_window.h"
#include "foundation/panels/message_panel.h"
#include "foundation/settings/profile_keys.h"
#include "foundation/settings/settings.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/win/message.h"

namespace customiser::window {

namespace {

using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;

// Runs four modal panels that share one pattern: InitDialog copies the current values into a local
// dialog object, scroll bars and buttons change that object, and the save button writes it out.
// Cancelling dismisses the panel without writing to the profile. Bars are described by a ValueBar
// and stepped through scrolled, which each scrolling panel calls with its own bars. The panels
// differ in when the shared settings follow a write, and the printer panel reads and writes the
// profile without them.
constexpr std::string_view kPrinterSetupCaption = "Printer Setup";

// A bar of these dialogs, its value static and how it steps.
struct ValueBar {
    // Control ids come first, then the inclusive range, then the page step. The initialisers below
    // are positional, so this order must be kept.
    int bar;
    int valueStatic;
    int first;
    int last;
    int page;
};

// Sets the bar's range and position.
void setBar(Hwnd dlg, const ValueBar& b, int value)
{
    // The value should already lie within first..last; scrolled keeps it there afterwards.
    platform::scrollSetBar(platform::dialogItem(dlg, b.bar), value, b.first, b.last);
}

// The new value of the bar a scroll notification names, or nothing. While
// the thumb is dragged the bar is left where the user holds it.
std::optional<int> scrolled(Hwnd dlg, const ValueBar& b, int value, MParam mp1, MParam mp2)
{
    // A notification for another bar gives nothing, so a caller can try its bars one after the
    // other.
    if (platform::shortLow(mp1) != b.bar)
        return std::nullopt;
    const auto next = scrollStep(mp2, value, b.page, b.first, b.last);
    if (!next)
        return std::nullopt;
    // Moving the thumb to a clamped value during a drag would work against the user's hand; the
    // other actions do need the bar to be set to the new value.
    if (static_cast<platform::ScrollCommand>(platform::shortHigh(mp2)) != platform::ScrollCommand::SliderTrack)
        platform::scrollSetPos(platform::dialogItem(dlg, b.bar), *next);
    return next;
}

// Works for any type with a matching proc. The dialog is captured by reference, which is sound
// because the box is modal and the caller's object lives until it returns.
template <typename Dialog>
int run(int id, Dialog& dialog)
{
    return platform::dialogBox(state().client, id,
                               [&](Hwnd h, Msg m, MParam a, MParam b) { return dialog.proc(h, m, a, b); });
}

// Pads on the left with a blank, so 5 becomes " 5" and 12 stays "12". It sets a minimum width
// only; a longer number is not cut.
std::string twoDigits(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%2d", value);
    return text;
}

// --- ALARM SOUND LIMIT ---------------------------------------------------------------

struct AlarmLimitDialog {
    static constexpr ValueBar kBar{280, 281, 0, kMaxAlarmCount, 5};
    // The working value. The settings keep the old count until the save button is pressed, so
    // Cancel has nothing to restore.
    int count = 0;

    void show(Hwnd dlg) { platform::setItemText(dlg, kBar.valueStatic, twoDigits(count)); }

    MResult proc(Hwnd dlg, Msg msg, MParam mp1, MParam mp2)
    {
        switch (msg) {
        case Msg::InitDialog:
            count = state().settings.alarmCount;
            setBar(dlg, kBar, count);
            show(dlg);
            break;
        case Msg::VScroll:
            // Nothing comes back for a foreign bar or an action without a step, and then neither
            // the count nor its text changes.
            if (const auto v = scrolled(dlg, kBar, count, mp1, mp2)) {
                count = *v;
                show(dlg);
            }
            return 0;
        case Msg::Command:
            if (platform::shortLow(mp1) == kButtonSave) {
                // The count must be in the shared settings first, because writeColours is given
                // those settings and not this dialog's copy. If the write fails, the new count
                // still holds for the session.
                state().settings.alarmCount = count;
                reportWrite(writeColours(state().settings));
                platform::dismissDialog(dlg, kButtonSave);
            } else if (isCancel(mp1)) {
                platform::dismissDialog(dlg, kButtonCancel);
            }
            return 0;
        default: break;
        }
        return platform::defaultDialogProc(dlg, msg, mp1, mp2);
    }
};

// --- ToDo-List Diary Defaults ----------------------------------------------------------

struct ToDoDialog {
    // Bar id, value static, range and page: paging moves the hour by 5, the minute by 6 and the
    // tune by 4.
    static constexpr ValueBar kHour{321, 322, 0, kMaxHourValue, 5};
    static constexpr ValueBar kMinute{323, 324, 0, kMaxMinuteValue, 6};
    static constexpr ValueBar kTune{325, 327, 0, kMaxTuneValue, 4};
    static constexpr int kTuneName = 326;
    // The decoded form of the stored text. It is worked on here and encoded again only in save.
    ToDoDefaults values;

    void show(Hwnd dlg)
    {
        platform::setItemText(dlg, kHour.valueStatic, hourValueText(values.hour, state().settings.national));
        platform::setItemText(dlg, kMinute.valueStatic, minuteValueText(values.minute));
        platform::setItemText(dlg, kTune.valueStatic, tuneValueText(values.tune));
        // Tune 0 stands for no tune and shows a blank; the others are counted from 1 while names()
        // counts from 0, so tune 3 shows names()[2].
        platform::setItemText(dlg, kTuneName,
                              values.tune == 0 ? std::string(" ") : state().tunes.names()[values.tune - 1]);
    }

    void onInit(Hwnd dlg)
    {
        // The values are decoded before the bars are set, since each bar takes its position from
        // them.
        values = decodeToDoDefaults(state().settings.toDoDefaults);
        setBar(dlg, kHour, values.hour);
        setBar(dlg, kMinute, values.minute);
        setBar(dlg, kTune, values.tune);
        show(dlg);
    }

    void onScroll(Hwnd dlg, MParam mp1, MParam mp2)
    {
        // At most one branch runs, because scrolled answers only for the bar named in mp1. If none
        // answers, the texts are left alone.
        if (const auto v = scrolled(dlg, kHour, values.hour, mp1, mp2))
            values.hour = *v;
        else if (const auto m = scrolled(dlg, kMinute, values.minute, mp1, mp2))
            values.minute = *m;
        else if (const auto t = scrolled(dlg, kTune, values.tune, mp1, mp2))
            values.tune = *t;
        else
            return;
        show(dlg);
    }

    void save(Hwnd dlg)
    {
        const std::string stored = encodeToDoDefaults(values);
        // The held text follows only a successful write, so after a failure the next opening shows
        // the old defaults again.
        if (reportWrite(foundation::writeProfileText(foundation::keys::ToDoDft, stored)))
            state().settings.toDoDefaults = stored;
        platform::dismissDialog(dlg, kButtonSave);
    }

    MResult proc(Hwnd dlg, Msg msg, MParam mp1, MParam mp2)
    {
        switch (msg) {
        case Msg::InitDialog: onInit(dlg); break;
        case Msg::HScroll: onScroll(dlg, mp1, mp2); return 0;
        case Msg::Command:
            if (platform::shortLow(mp1) == kButtonSave)
                save(dlg);
            else if (isCancel(mp1))
                platform::dismissDialog(dlg, kButtonCancel);
            return 0;
        default: break;
        }
        return platform::defaultDialogProc(dlg, msg, mp1, mp2);
    }
};

// --- Mini-Base Dial Parameters ------------------------------------------------------------

struct DialDialog {
    // The four port buttons have consecutive ids, and the code converts between id and port by
    // adding or subtracting: port 2 is button 330.
    static constexpr int kFirstPort = 329;  // COM1 .. 332 COM4
    static constexpr int kDialEntry = 333;
    static constexpr int kHangEntry = 334;
    static constexpr int kEntryLimit = 20;
    // The settings' texts as they were on opening, put back on Cancel.
    std::string dialCopy, hangCopy;
    int port = 1;

    void onInit(Hwnd dlg)
    {
        auto& s = state().settings;
        dialCopy = s.dialParm;
        hangCopy = s.hangParm;
        // One stored text holds both the port and the dial text; dialPort and dialText take them
        // apart, and encodeDialParm joins them again in enter.
        port = dialPort(s.dialParm);
        for (int p = 1; p <= 4; ++p)
            platform::setButtonCheck(dlg, kFirstPort + p - 1, p == port);
        platform::setEntryLimit(dlg, kDialEntry, kEntryLimit);
        platform::setEntryLimit(dlg, kHangEntry, kEntryLimit);
        platform::setItemText(dlg, kDialEntry, dialText(s.dialParm));
        platform::setItemText(dlg, kHangEntry, s.hangParm);
    }

    // Reads both entries before writing either. An entry whose text cannot be read counts as
    // empty.
    void enter(Hwnd dlg)
    {
        auto& s = state().settings;
        const std::string dial = encodeDialParm(port, platform::itemText(dlg, kDialEntry).value_or(""));
        std::string hang = platform::itemText(dlg, kHangEntry).value_or("");
        // Cuts the text to kDialTextLength at most; the minimum keeps resize from lengthening a
        // shorter one with null characters.
        hang.resize(std::min(hang.size(), kDialTextLength));
        // The two writes are independent: if this one fails, the hang-up text is still tried, and
        // each held value changes only with its own success.
        if (reportWrite(foundation::writeProfileText(foundation::keys::DialParm, dial)))
            s.dialParm = dial;
        if (reportWrite(foundation::writeProfileText(foundation::keys::HangParm, hang)))
            s.hangParm = hang;
        platform::dismissDialog(dlg, kButtonSave);
    }

    MResult proc(Hwnd dlg, Msg msg, MParam mp1, MParam mp2)
    {
        switch (msg) {
        case Msg::InitDialog: onInit(dlg); break;
        case Msg::Control: {
            const int id = platform::shortLow(mp1);
            // Only a click counts. Button 331 gives 331 - 329 + 1 = port 3, which is kept here
            // until enter encodes it.
            if (id >= kFirstPort && id < kFirstPort + 4 &&
                static_cast<platform::Notify>(platform::shortHigh(mp1)) == platform::Notify::Clicked)
                port = id - kFirstPort + 1;
            return 0;
        }
        case Msg::Command:
            if (platform::shortLow(mp1) == kButtonSave) {
                enter(dlg);
            } else if (isCancel(mp1)) {
                state().settings.dialParm = dialCopy;
                state().settings.hangParm = hangCopy;
                platform::dismissDialog(dlg, kButtonCancel);
            }
            return 0;
        default: break;
        }
        return platform::defaultDialogProc(dlg, msg, mp1, mp2);
    }
};

// --- Printer Setup Panel ---------------------------------------------------------------------

struct PrinterDialog {
    // In both bars the value static's id is one below the bar's, so the first two numbers run
    // downwards. Both page by 10.
    static constexpr ValueBar kNarrow{341, 340, kMinPageLength, kMaxPageLength, 10};
    static constexpr ValueBar kWide{343, 342, kMinPageLength, kMaxPageLength, 10};
    // Entry i is stored under key i of kKeys, so the two arrays must keep the same order and
    // length.
    static constexpr std::array<int, 4> kEntries{336, 337, 338, 339};
    static constexpr std::array<const foundation::ProfileKey*, 4> kKeys{
        &foundation::keys::PrintStr1, &foundation::keys::PrintStr2, &foundation::keys::PrintStr3,
        &foundation::keys::PrintStr4};
    // Starting values only; onInit replaces both before they are shown.
    int narrow = 60, wide = 60;

    void show(Hwnd dlg)
    {
        platform::setItemText(dlg, kNarrow.valueStatic, std::to_string(narrow));
        platform::setItemText(dlg, kWide.valueStatic, std::to_string(wide));
    }

    void onInit(Hwnd dlg)
    {
        // Read from the profile at each opening. The clamp brings a stored length that lies
        // outside the limits into the bar's range.
        narrow = std::clamp(foundation::parsePageLength(foundation::readProfileText(foundation::keys::PrtLines)),
                            kMinPageLength, kMaxPageLength);
        wide = std::clamp(foundation::parsePageLength(foundation::readProfileText(foundation::keys::PrtLines2)),
                          kMinPageLength, kMaxPageLength);
        setBar(dlg, kNarrow, narrow);
        setBar(dlg, kWide, wide);
        show(dlg);
        for (std::size_t i = 0; i < kEntries.size(); ++i) {
            // The limit on typing is set before the stored text is put in; save still checks the
            // content through checkControlText.
            platform::setEntryLimit(dlg, kEntries[i], static_cast<int>(kControlTextLength));
            platform::setItemText(dlg, kEntries[i], foundation::readProfileText(*kKeys[i]));
        }
    }

    void onScroll(Hwnd dlg, MParam mp1, MParam mp2)
    {
        // The narrow bar is tried first and the wide one only if that gave nothing, so one
        // notification changes one length.
        if (const auto v = scrolled(dlg, kNarrow, narrow, mp1, mp2))
            narrow = *v;
        else if (const auto w = scrolled(dlg, kWide, wide, mp1, mp2))
            wide = *w;
        else
            return;
        show(dlg);
    }

    // Refused strings keep the dialog open with the texts as typed.
    void save(Hwnd dlg)
    {
        std::array<std::string, 4> texts;
        int error = 0;
        // All four texts are checked before anything is written, so a refused one leaves the
        // profile untouched. A later error replaces an earlier one: if the first and third are
        // refused, the panel reports the third.
        for (std::size_t i = 0; i < texts.size(); ++i) {
            texts[i] = platform::itemText(dlg, kEntries[i]).value_or("");
            if (const int e = checkControlText(texts[i]))
                error = e;
        }
        if (error) {
            foundation::messagePanel(error, foundation::kPanelWarning, dlg, kPrinterSetupCaption);
            return;
        }
        // A failed write ends the dialog; what was written stays written.
        bool ok =
            reportWrite(foundation::writeProfileText(foundation::keys::PrtLines, foundation::formatPageLength(narrow)));
        // Testing ok first means that the write is not even tried once an earlier one has failed,
        // so the user sees one error panel and not several.
        ok = ok &&
             reportWrite(foundation::writeProfileText(foundation::keys::PrtLines2, foundation::formatPageLength(wide)));
        // The loop stops at the first failure for the same reason: if the second text fails, the
        // third and fourth are not written.
        for (std::size_t i = 0; ok && i < texts.size(); ++i)
            ok = reportWrite(foundation::writeProfileText(*kKeys[i], texts[i]));
        platform::dismissDialog(dlg, kButtonSave);
    }

    MResult proc(Hwnd dlg, Msg msg, MParam mp1, MParam mp2)
    {
        switch (msg) {
        case Msg::InitDialog: onInit(dlg); break;
        case Msg::HScroll: onScroll(dlg, mp1, mp2); return 0;
        case Msg::Command:
            if (platform::shortLow(mp1) == kButtonSave)
                save(dlg);
            else if (isCancel(mp1))
                platform::dismissDialog(dlg, kButtonCancel);
            return 0;
        default: break;
        }
        return platform::defaultDialogProc(dlg, msg, mp1, mp2);
    }
};

}  // namespace

void alarmSoundLimit()
{
    AlarmLimitDialog dialog;
    run(279, dialog);
    // Runs after Cancel as well, since the dialog's result is not looked at; the sample is then
    // redrawn from unchanged settings.
    redrawSample();
}

void toDoDefaults()
{
    // A fresh object for each opening, so nothing from a cancelled dialog carries over to the
    // next.
    ToDoDialog dialog;
    run(320, dialog);
}

void dialDetails()
{
    DialDialog dialog;
    run(328, dialog);
}

void printerSetup()
{
    PrinterDialog dialog;
    run(335, dialog);
}

}  // namespace customiser::window
