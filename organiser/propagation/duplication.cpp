// Duplication mode and its panel.
#include "organiser/propagation/duplication.h"

#include "organiser/propagation/propagation.h"
#include "organiser/propagation/propagation_panel.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/os/sound.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace organiser {

namespace {

using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;

constexpr int kEntryText = 297;
constexpr int kDuplicateRadio = 337;
constexpr int kDeleteRadio = 338;

// What the mode keeps between days. `panel` doubles as the flag that the mode is on. The entry is
// a copy, but the store is only pointed to and must live as long as the mode does.
struct Mode {
    Hwnd panel;
    DiaryStore* store = nullptr;
    DiaryLine entry;
    DuplicationPage page;
};

Mode& mode()
{
    static Mode m;
    return m;
}

MResult panelProc(Hwnd dialog, Msg msg, MParam mp1, MParam mp2)
{
    switch (msg) {
    case Msg::InitDialog:
        // Reads the entry from the shared mode, so it has to be filled in before the dialog is
        // loaded.
        platform::setItemText(dialog, kEntryText, entryFileText(mode().entry));
        platform::setButtonCheck(dialog, kDuplicateRadio, true);
        return 0;
    case Msg::Command:
        // "End Duplication Mode", Esc and Close.
        endDuplicationMode();
        return 0;
    case Msg::Destroy:
        // The handle is cleared only if it is still this dialog's, so a late Destroy of an old
        // panel cannot switch off a newer one.
        if (mode().panel == dialog)
            mode().panel = platform::kNoWindow;
        return platform::defaultDialogProc(dialog, msg, mp1, mp2);
    default: return platform::defaultDialogProc(dialog, msg, mp1, mp2);
    }
}

}  // namespace

// Works on the day the store has loaded, so the caller must load the wanted day first. Each
// outcome decided here has its own sound; a failed save only returns false.
bool duplicateOnPage(DiaryStore& store, const DiaryLine& entry, DuplicationAction action)
{
    DiaryPage& page = store.page();
    if (action == DuplicationAction::Duplicate) {
        if (page.loadedCount >= kDiaryPageLines) {
            platform::alarm(platform::AlarmKind::Warning);
            return false;
        }
        // Lines count from 0, so `loadedCount` is the index of the first line after the loaded
        // ones; the check above keeps it inside the page.
        const int line = page.loadedCount;
        page.lines[line] = entry;
        page.markModified(line);
    } else {
        // The page's lines have been through the file, so the entry is given the same treatment
        // before comparing; otherwise anything the file form alters would prevent a match. Only
        // the first equal line is cleared.
        const DiaryLine stored = fileRoundTrip(entry);
        int line = 0;
        while (line < page.loadedCount && !(page.lines[line] == stored))
            ++line;
        if (line == page.loadedCount) {
            platform::alarm(platform::AlarmKind::Error);
            return false;
        }
        page.lines[line].clear();
        page.markModified(line);
    }
    if (!store.saveDay())
        return false;
    platform::alarm(platform::AlarmKind::Note);
    return true;
}

bool startDuplicationMode(Hwnd owner, DiaryStore& store, const DiaryLine& entry, DuplicationPage page)
{
    // Closes a panel that is still open, so there is at most one. If the new one cannot be loaded,
    // the handle stays empty and the mode counts as off.
    endDuplicationMode();
    Mode& m = mode();
    m.store = &store;
    m.entry = entry;
    m.page = std::move(page);
    m.panel = platform::loadDialog(owner, kDuplicationPanel, panelProc);
    return static_cast<bool>(m.panel);
}

bool duplicationModeActive() { return static_cast<bool>(mode().panel); }

void endDuplicationMode()
{
    const Hwnd panel = mode().panel;
    if (!panel)
        return;
    // Cleared before the window is destroyed, so that a further call arriving meanwhile finds no
    // panel and returns.
    mode().panel = platform::kNoWindow;
    platform::dismissDialog(panel, platform::kDidOk);
    const Hwnd frame = platform::dialogFrame(panel);
    platform::destroyWindow(frame ? frame : panel);
}

Hwnd duplicationPanel() { return mode().panel; }

void duplicationDayChosen(int day, int month, int year)
{
    Mode& m = mode();
    if (!m.panel || !m.store)
        return;
    // Read at each choice of a day, so the user can switch between duplicating and deleting while
    // the panel is open.
    const DuplicationAction action =
        platform::isButtonChecked(m.panel, kDeleteRadio) ? DuplicationAction::Delete : DuplicationAction::Duplicate;
    // The day must be loaded before the entry is applied, since the change goes to whatever page
    // the store then holds.
    if (m.page.showDate)
        m.page.showDate(day, month, year);
    else
        m.store->loadDay(day, month, year);
    if (duplicateOnPage(*m.store, m.entry, action) && m.page.changed)
        m.page.changed();
    // The page came forward with the chosen day: the panel stays above it.
    if (m.panel) {
        // The handle is tested again because the page's callbacks may have ended the mode. Only
        // the order of the windows is set; the zeros for place and size are not used.
        const Hwnd frame = platform::dialogFrame(m.panel);
        platform::setWindowPos(frame ? frame : m.panel, platform::kZTop, 0, 0, 0, 0, platform::kSwpZOrder);
    }
}

}  // namespace organiser
