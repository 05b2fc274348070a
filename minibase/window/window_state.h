// What the mini-base window's files share: the one window's state (store,
// browser, editor, shown card, settings, handles, drawing space) and the
// routines each part offers the others. Not for use outside this folder.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/settings/colours.h"
#include "foundation/settings/settings.h"
#include "minibase/cardfile/card_store.h"
#include "minibase/dial/modem_line.h"
#include "minibase/index/card_browser.h"
#include "minibase/window/card_editor.h"
#include "platform/gfx/presentation_space.h"
#include "platform/win/types.h"
#include "platform/win/window.h"

namespace minibase::window {

// Shows the store's messages, error panels and read progress in the window.
struct WindowReporter : CardReporter, ModemReporter {
    void message(int stringId) override;
    void errorPanel(const std::string& text) override;
    void errorPanel(std::string_view text) override;
    void progress(std::string_view text) override;
    void waitPointer(bool on) override;
    void warningBeep() override;
    void openedForUpdate(const std::string& fileName) override;
};

struct State {
    WindowReporter reporter;
    CardStore store{reporter};
    CardBrowser browser{store};
    CardEditor editor;
    CardLines card;  // the card shown while browsing
    foundation::ColourTable colours;
    foundation::PrintSettings print;
    std::array<std::string, 12> monthNames{};
    std::string title;  // "Mini-Base"
    std::string dialParm;
    std::string hangParm;
    platform::Hwnd frame;
    platform::Hwnd client;
    platform::Hwnd listBar;
    platform::WindowProc listBarProc;
    std::array<platform::Hwnd, 5> buttons{};
    std::array<platform::WindowProc, 5> buttonProcs{};
    platform::Hwnd statistics;
    std::string listLayout;  // the list format's layout in memory
    std::unique_ptr<platform::gfx::PresentationSpace> ps;
    bool minimised = false;
    bool active = false;
    bool cursorShown = false;
    bool pointerWait = false;
    platform::Pointer previousPointer{};

    // A new window starts with no file loaded and nothing edited.
    void renew();
};

State& state();

// --- Drawing (card_paint.cpp) -------------------------------------------------

void paintAll();
void paintIcon(platform::Hwnd client);
// The card panel: headings and the eight lines (edited or shown).
void drawCardPanel();
// One line of the card panel.
void drawCardLine(int k);
void drawHeading(int k);
// The search panel and the key list (browsing) or the editing area.
void drawRightSide();
void drawSearchField();
void drawKeyList();
// The wait box with its first text, or a later step written over it.
void drawProgress(std::string_view text);
void blinkCursor();

// --- Window (card_window.cpp) ---------------------------------------------------

// After a read of the file: browsing starts again at the first card.
void afterRead();
// Shows the card at the browser's position and redraws list and card.
void showCurrent();
// Buttons, scroll bar and menus as the state wants them.
void updateControls();
void runCursor();
void updateListBar();
// The View menu's texts from the headings.
void updateViewMenu();
std::string miniBaseString(int id);

// --- Commands (card_commands.cpp) -----------------------------------------------

void onCommand(int id);
void savePlacement();
// Starts an edit in `editState`.
void beginEdit(EditState editState);

// --- Panels (card_panels.cpp) ---------------------------------------------------

// The open panel: the name picked (as listed, with ".$$F"), or nothing.
std::optional<std::string> openPanel();
// The name panel: the typed name in upper case with ".$$F", or nothing.
std::optional<std::string> namePanel();
// The ".$$F" files in the order the file system gives.
std::vector<std::string> listedCardFiles();

// --- Dialling (dial_panel.cpp) -----------------------------------------------------

void dialFunction();

// --- Statistics and printing (stats_window.cpp, card_printing.cpp) ------------------

// The title line and the report of the loaded file (nothing, after the
// store's message, when the file cannot be read).
std::string statisticsTitle();
std::optional<std::array<std::string, 11>> statisticsReport();
void showStatistics();
void printStatistics(bool spool);
void printBox(bool wholeFile, bool spool);
void printList(bool spool);
// The LIST FORMAT PANEL: true when Enter asked for the list (the layout in
// memory is then the one chosen).
bool listFormatPanel();

}  // namespace minibase::window
