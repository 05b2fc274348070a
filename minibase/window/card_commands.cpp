// The mini-base window's commands: opening, creating and switching files,
// the edit states with save and quit, the editing commands, copy and
// paste, the graphic symbols, the view lines, deleting, help, About and
// the saved position. Each command is ignored outside the states it
// belongs to.
#include <optional>
#include <string>

#include "foundation/panels/about_panel.h"
#include "foundation/panels/message_panel.h"
#include "foundation/panels/placement.h"
#include "foundation/settings/profile_keys.h"
#include "foundation/symbols/graphic_symbols.h"
#include "minibase/window/card_clipboard.h"
#include "minibase/window/card_window.h"
#include "minibase/window/window_state.h"
#include "platform/gfx/clipboard.h"
#include "platform/os/sound.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace minibase::window {

namespace {

// Turns command numbers into work on the shared window state, mainly the card store, the browser
// and the line editor. onCommand picks the handler, and handlers that depend on the edit state
// test it or are called behind such a test. An edit runs from beginEdit, which loads the editor,
// to save or quitEdit, which both close it through endEdit. Saving writes to the store before the
// edit is closed; quitting writes nothing. Editing commands change only the editor's lines and
// redraw the card panel.
void beep() { platform::alarm(platform::AlarmKind::Warning); }
void noteBeep() { platform::alarm(platform::AlarmKind::Note); }

bool browsing() { return !state().editor.editing(); }
bool browsingLoaded() { return browsing() && state().store.loaded(); }

// The name is set first because readFile takes only the view line. After a failed read just the
// controls are updated, and afterRead is not run.
void readWithLine(const std::string& name, int viewLine)
{
    auto& s = state();
    s.store.setFileName(name);
    if (s.store.readFile(viewLine))
        afterRead();
    else
        updateControls();
}

void openFile()
{
    if (!browsing())
        return;
    if (const std::optional<std::string> name = openPanel())
        readWithLine(*name, 1);
}

void createFile()
{
    if (!browsing())
        return;
    const std::optional<std::string> name = namePanel();
    if (!name)
        return;
    const std::string previous = state().store.fileName();
    if (!state().store.createFile(*name)) {
        // The name in use (or not writable): the file loaded stays.
        state().store.setFileName(previous);
        return;
    }
    // afterRead comes before beginEdit, which hands the card and headings then in the state to the
    // editor.
    afterRead();
    beginEdit(EditState::NewFileHeadings);
}

void nextFile()
{
    auto& s = state();
    const std::vector<std::string> files = listedCardFiles();
    if (!browsing() || files.empty()) {
        beep();
        return;
    }
    // A loaded name that is not in the list leaves this at 0, the first file. Otherwise the index
    // wraps: with three files, index 2 gives (2 + 1) % 3 = 0.
    std::size_t next = 0;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (files[i] == s.store.fileName())
            next = (i + 1) % files.size();
    readWithLine(files[next], 1);
}

void changeView(int viewLine)
{
    if (!browsingLoaded())
        return;
    readWithLine(state().store.fileName(), viewLine);
}

// The editor leaves its edit state first, so the cursor, controls and repaint that follow find the
// window browsing. A caller that needs the old state has to read it before this call, as save
// does.
void endEdit()
{
    auto& s = state();
    s.editor.end();
    s.cursorShown = false;
    runCursor();
    updateControls();
    platform::invalidateRect(s.client);
}

void save()
{
    auto& s = state();
    if (!s.editor.editing())
        return;
    const EditState was = s.editor.state();
    const CardLines lines = s.editor.lines();
    // Stays -1 when headings are saved, which leaves the selection below untouched.
    int position = -1;
    switch (was) {
    case EditState::NewFileHeadings:
    case EditState::Headings: {
        LineHeadings headings;
        // Headings sit in the same eight strings as card lines during an edit, so each is cut to
        // the heading width for the store.
        for (int k = 0; k < kCardLines; ++k)
            headings[k] = lines[k].substr(0, kHeadingWidth);
        s.store.writeHeader(headings);
        updateViewMenu();
        break;
    }
    case EditState::Adding: position = s.store.addCard(lines); break;
    case EditState::Editing: position = s.store.replaceCard(s.store.cardAt(s.browser.currentPosition()), lines); break;
    case EditState::Browsing: break;
    }
    endEdit();
    if (position >= 0)
        s.browser.select(position);
    // A new file's headings lead straight on to its first card.
    if (was == EditState::NewFileHeadings && s.store.loaded()) {
        s.browser.select(0);
        // The card is put in the state before beginEdit, which loads the editor from it. The
        // return skips showCurrent because the window is in an edit again.
        s.card = s.store.readCard(s.store.cardAt(0));
        beginEdit(EditState::Editing);
        return;
    }
    showCurrent();
}

void quitEdit()
{
    auto& s = state();
    if (!s.editor.editing())
        return;
    endEdit();
    // The card shown before the edit (and the stored headings) show again.
    showCurrent();
}

void deleteCard()
{
    auto& s = state();
    if (!browsingLoaded())
        return;
    // A deleted card is gone from the file at once: the user is asked first.
    if (foundation::messagePanel(string_id::kDeleteQuestion, foundation::kPanelYesNo, s.client, s.title,
                                 foundation::kPieceLimitSmall) != platform::MessageBoxResult::Yes)
        return;
    if (s.store.deleteCard(s.store.cardAt(s.browser.currentPosition()))) {
        s.browser.select(s.browser.currentPosition());
        platform::invalidateRect(s.client);
        showCurrent();
    }
}

void copyCard()
{
    auto& s = state();
    // While card lines are edited their unsaved text is copied; in a headings edit, as in
    // browsing, it is the shown card.
    const CardLines& lines = s.editor.editing() && !editsHeadings(s.editor.state()) ? s.editor.lines() : s.card;
    if (!s.store.loaded() && !s.editor.editing())
        return;
    if (platform::clipboard::setText(cardClipboardText(lines)))
        noteBeep();
    else
        beep();
}

void pasteCard()
{
    auto& s = state();
    if (!s.editor.editing() || editsHeadings(s.editor.state()))
        return;
    const std::optional<std::string> text = platform::clipboard::text();
    if (!text) {
        beep();
        return;
    }
    const PastedCard pasted = pastedCard(*text);
    // All eight lines are replaced in the editor only; the store changes when the edit is saved. A
    // text with a "|" is still pasted without it, and the warning sound below tells of the loss.
    s.editor.setLines(pasted.lines);
    drawCardPanel();
    if (pasted.refused)
        beep();
    else
        noteBeep();
}

// Runs one change on the editor and redraws. Drawing the panel also clears cursorShown through
// drawCardLine, so the next blink draws the cursor at its new place.
template <typename Edit>
void editCommand(Edit change)
{
    auto& s = state();
    if (!s.editor.editing())
        return;
    change(s.editor);
    drawCardPanel();
}

void insertGraphic(int command)
{
    auto& s = state();
    const foundation::GraphicSymbol* symbol =
        foundation::graphicSymbolForCommand(command - kCmdFirstGraphic + foundation::kFirstGraphicCommand);
    if (!s.editor.editing() || !symbol)
        return;
    bool fitted = true;
    // type stands left of && so that each character is typed even after one has returned false.
    // Filling the last column also returns false: two characters typed from column 28 of a card
    // fill 28 and 29 and still sound the warning.
    for (char c : foundation::graphicSymbolText(*symbol))
        fitted = s.editor.type(c) && fitted;
    if (!fitted)
        beep();
    drawCardPanel();
}

void help()
{
    foundation::messagePanel(string_id::kHelp, foundation::kPanelEnter, state().client, state().title,
                             foundation::kPieceLimitSmall);
}

void closeWindow()
{
    // An open edit blocks leaving; it has to be saved or quit first.
    if (browsing())
        platform::postQuitMessage();
}

}  // namespace

// The state's card and the store's headings must be current before this call, because the editor
// takes its texts from them. The editor starts before the controls and cursor are updated, so they
// find the new edit state.
void beginEdit(EditState editState)
{
    auto& s = state();
    s.editor.begin(editState, s.card, s.store.headings());
    s.cursorShown = false;
    updateControls();
    platform::invalidateRect(s.client);
    runCursor();
    if (s.client)
        platform::setFocus(s.client);
}

void savePlacement() { foundation::savePlacement(state().frame, state().minimised, foundation::keys::MBasePos); }

void onCommand(int id)
{
    auto& s = state();
    if (id >= kCmdFirstGraphic && id <= kCmdLastGraphic) {
        insertGraphic(id);
        return;
    }
    if (id >= kCmdFirstView && id <= kCmdLastView) {
        // View lines count from 1, so the first view command gives 1.
        changeView(id - kCmdFirstView + 1);
        return;
    }
    switch (id) {
    case kCmdOpen: openFile(); break;
    case kCmdCreate: createFile(); break;
    case kCmdNextFile:
    case kCmdNextFileButton: nextFile(); break;
    case kCmdDial:
    case kCmdDialButton:
        if (browsingLoaded())
            dialFunction();
        break;
    case kCmdAdd:
        if (browsingLoaded())
            beginEdit(EditState::Adding);
        break;
    case kCmdEdit:
        if (browsingLoaded())
            beginEdit(EditState::Editing);
        break;
    case kCmdEditHeadings:
        if (browsingLoaded())
            beginEdit(EditState::Headings);
        break;
    // During an edit the two buttons change meaning: this one saves and the next one quits. While
    // browsing they go through onCommand again, so the test for a loaded file covers them too.
    case kCmdAddButton: s.editor.editing() ? save() : onCommand(kCmdAdd); break;
    case kCmdEditButton: s.editor.editing() ? quitEdit() : onCommand(kCmdEdit); break;
    case kCmdSave: save(); break;
    case kCmdQuit: quitEdit(); break;
    case kCmdDelete: deleteCard(); break;
    case kCmdCopy: copyCard(); break;
    case kCmdPaste: pasteCard(); break;
    case kCmdHomeCursor: editCommand([](CardEditor& e) { e.homeCursor(); }); break;
    case kCmdClearLine: editCommand([](CardEditor& e) { e.clearLine(); }); break;
    case kCmdClearAll: editCommand([](CardEditor& e) { e.clearAll(); }); break;
    case kCmdClearSearch:
        if (browsingLoaded()) {
            s.browser.clearSearch();
            showCurrent();
            drawSearchField();
        }
        break;
    case kCmdShowStatistics:
        if (browsingLoaded())
            showStatistics();
        break;
    case kCmdPrintStatistics:
        if (browsingLoaded())
            printStatistics(false);
        break;
    case kCmdSpoolStatistics:
        if (browsingLoaded())
            printStatistics(true);
        break;
    // The first argument of printBox picks the file instead of the current box, the second spools
    // instead of printing.
    case kCmdPrintCurrentBox:
        if (browsingLoaded())
            printBox(false, false);
        break;
    case kCmdPrintFileBox:
        if (browsingLoaded())
            printBox(true, false);
        break;
    case kCmdSpoolCurrentBox:
        if (browsingLoaded())
            printBox(false, true);
        break;
    case kCmdSpoolFileBox:
        if (browsingLoaded())
            printBox(true, true);
        break;
    case kCmdPrintFileList:
        if (browsingLoaded())
            printList(false);
        break;
    case kCmdSpoolFileList:
        if (browsingLoaded())
            printList(true);
        break;
    case kCmdHelp: help(); break;
    case kCmdExitButton: closeWindow(); break;
    case kCmdSavePosition: savePlacement(); break;
    case kCmdAbout: foundation::aboutPanel(s.client, kAboutDialogId); break;
    default: break;
    }
}

}  // namespace minibase::window
