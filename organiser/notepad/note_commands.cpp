// The commands of the note-pad window: files (open, create, next, each
// saving first), the line and page commands, marks and the clipboard,
// turning pages, the graphic symbols, printing and help.
#include <string>
#include <vector>

#include "foundation/panels/file_panels.h"
#include "foundation/panels/message_panel.h"
#include "foundation/print/print_output.h"
#include "foundation/settings/program_settings.h"
#include "foundation/symbols/graphic_symbols.h"
#include "organiser/notepad/note_print.h"
#include "organiser/notepad/note_window_state.h"
#include "platform/core/cp437.h"
#include "platform/gfx/clipboard.h"
#include "platform/os/clock.h"
#include "platform/os/file.h"
#include "platform/os/sound.h"
#include "platform/win/window.h"

namespace organiser::note {

namespace {

// Carries out one command number on the note pad held in state(), which the window's other code
// shares. command() looks first in the print table, then in the symbol and page ranges, and last
// in its switch; the first match ends the search. Edits go to the editor, and where it returns
// false a warning sounds. The file commands call autoSave() before they let another file take the
// pad's place.
constexpr int kCmdOpen = 488;
constexpr int kCmdCreate = 489;
constexpr int kCmdNextFile = 546;
constexpr int kCmdView = 543;
constexpr int kCmdHome = 425;
constexpr int kCmdClearLine = 422;
constexpr int kCmdClearPage = 423;
constexpr int kCmdClearAll = 424;
constexpr int kCmdInsertBefore = 480;
constexpr int kCmdInsertAfter = 481;
constexpr int kCmdDeleteLine = 421;
constexpr int kCmdCopy = 490;
constexpr int kCmdCut = 491;
constexpr int kCmdPaste = 492;
constexpr int kCmdSecondPage = 482;  // .. 485 Back Page
// The four numbers must stay consecutive, as command() computes the page from the distance to the
// first.
constexpr int kCmdBackPage = 485;
constexpr int kCmdHelp = 429;
constexpr int kCmdClearToEnd = 564;
constexpr int kCmdWordLeft = 565;
constexpr int kCmdWordRight = 566;
constexpr int kCmdMarkBlock = 567;
constexpr int kCmdUnmark = 568;
constexpr int kCmdSplit = 569;
constexpr int kCmdJoin = 570;
constexpr int kCmdMarkLine = 571;

constexpr int kMsgHelp = 722;
constexpr int kMsgClearPage = 771;
constexpr int kMsgClearAll = 772;

struct PrintCommand {
    int id;
    foundation::PrintDestination destination;
    NotePrintChoice choice;
};
// The table is searched before everything else, so an id listed here never reaches the ranges or
// the switch. A new print command needs only a row with an unused number.
constexpr PrintCommand kPrintCommands[] = {
    {427, foundation::PrintDestination::Printer, {false, false}},
    {428, foundation::PrintDestination::Printer, {true, false}},
    {551, foundation::PrintDestination::Printer, {false, true}},
    {553, foundation::PrintDestination::Printer, {true, true}},
    {537, foundation::PrintDestination::Spool, {false, false}},
    {540, foundation::PrintDestination::Spool, {true, false}},
    {552, foundation::PrintDestination::Spool, {false, true}},
    {554, foundation::PrintDestination::Spool, {true, true}},
};

void beep() { platform::alarm(platform::AlarmKind::Warning); }

void beepUnless(bool ok)
{
    if (!ok)
        beep();
}

// Any answer other than Yes counts as no, so the clearing commands then leave the text alone.
bool ask(int message)
{
    return foundation::messagePanel(message, foundation::kPanelYesNo, state().client, caption()) ==
           platform::MessageBoxResult::Yes;
}

// The file list re-read after a new file, for Next File.
void relist()
{
    // A reference to the shared list, which is therefore refilled in place for its other users.
    std::vector<std::string>& names = foundation::fileNameList();
    names.clear();
    // Cuts the last four characters, a dot and a three-letter extension: NOTE.ABC is listed as
    // NOTE.
    for (const std::string& f : platform::findFiles(foundation::kNoteFiles.pattern))
        names.push_back(f.substr(0, f.size() - 4));
}

void openExisting()
{
    State& s = state();
    autoSave();
    // The panel works on a copy, so cancelling it leaves the current file name as it was.
    std::string name = s.fileName;
    if (foundation::filePickPanel(s.client, foundation::kNoteFiles, name, caption()) == 1)
        loadFile(name);
}

void createNew()
{
    State& s = state();
    autoSave();
    std::string name = s.fileName;
    if (foundation::newFilePanel(s.client, foundation::kNoteFiles, name, caption()) != 1)
        return;
    // The name changes only after the old text has been saved under its own name and the panel
    // confirmed.
    s.fileName = name;
    s.pad.clear();
    s.editor.reset();
    // Marks the empty pad as changed so that the autoSave() below treats it as unsaved; it follows
    // reset() so that the mark is not lost.
    s.editor.setChanged(true);
    autoSave();
    // Comes after the save, so that the search can find the new file.
    relist();
    platform::invalidateRect(s.client);
}

void nextFile()
{
    State& s = state();
    autoSave();
    const std::vector<std::string> files = platform::findFiles(foundation::kNoteFiles.pattern);
    if (files.empty()) {
        beep();
        return;
    }
    // Stays 0 when the current name is not among the files, so the first one is opened.
    std::size_t next = 0;
    // Names are compared without regard to case. The remainder wraps round: with three files,
    // index 2 leads to (2 + 1) % 3 = 0, and a single file is loaded again.
    for (std::size_t i = 0; i < files.size(); ++i)
        if (platform::cp437::toUpper(files[i]) == platform::cp437::toUpper(s.fileName))
            next = (i + 1) % files.size();
    loadFile(files[next]);
}

void copyOrCut(bool cut)
{
    NoteEditor& e = state().editor;
    // Without a result the clipboard keeps its old content and the warning replaces the note
    // sound.
    const std::optional<std::string> text = cut ? e.cutMarked() : e.copyMarked();
    if (!text) {
        beep();
        return;
    }
    platform::clipboard::setText(*text);
    platform::alarm(platform::AlarmKind::Note);
}

void paste()
{
    const std::optional<std::string> text = platform::clipboard::text();
    if (!text) {
        beep();
        return;
    }
    state().editor.paste(*text);
    platform::alarm(platform::AlarmKind::Note);
}

void print(const PrintCommand& c)
{
    State& s = state();
    foundation::Report report;
    // A destination that cannot be opened is told by the clock (message 709).
    if (!report.begin(c.destination, foundation::ReportWidth::Narrow, foundation::programSettings().print))
        return;
    // Prints the pad in memory, so changes not yet saved appear on paper too.
    writeNoteReport(report, s.pad, s.fileName, c.choice, platform::currentDateTime());
    report.end();
}

void typeSymbol(int id)
{
    // An id without a symbol does nothing. Glyphs are typed one by one, and a refused one beeps
    // without stopping those after it.
    if (const foundation::GraphicSymbol* g = foundation::graphicSymbolForCommand(id))
        for (int i = 0; i < g->glyphCount; ++i)
            beepUnless(state().editor.type(g->glyphs[i]));
}

}  // namespace

void command(int id)
{
    State& s = state();
    NoteEditor& e = s.editor;
    for (const PrintCommand& c : kPrintCommands)
        if (c.id == id) {
            print(c);
            return;
        }
    if (id >= foundation::kFirstGraphicCommand &&
        id < foundation::kFirstGraphicCommand + foundation::kGraphicSymbolCount) {
        typeSymbol(id);
        return;
    }
    if (id >= kCmdSecondPage && id <= kCmdBackPage) {
        // Maps 482 to page 1 and 485 to page 4; page 0 is the one already in front.
        e.bringToFront(id - kCmdSecondPage + 1);
        return;
    }
    switch (id) {
    case kCmdOpen: openExisting(); break;
    case kCmdCreate: createNew(); break;
    case kCmdNextFile:
    case kButtonNext: nextFile(); break;
    case kCmdView: viewCompleteLine(); break;
    case kCmdHome: e.home(); break;
    case kCmdClearLine: e.clearLine(); break;
    case kCmdClearPage:
        if (ask(kMsgClearPage))
            e.clearPage();
        break;
    case kCmdClearAll:
        if (ask(kMsgClearAll)) {
            e.clearAll();
            // The tabs show the first line of each rear page, so they must be redrawn once those
            // pages are blank.
            drawTabs();
        }
        break;
    case kCmdInsertBefore: e.insertLineBefore(); break;
    case kCmdInsertAfter: beepUnless(e.insertLineAfter()); break;
    case kCmdDeleteLine: e.deleteLine(); break;
    case kCmdCopy: copyOrCut(false); break;
    case kCmdCut: copyOrCut(true); break;
    case kCmdPaste: paste(); break;
    case kCmdClearToEnd: e.clearToEnd(); break;
    case kCmdWordLeft: e.wordLeft(); break;
    case kCmdWordRight: e.wordRight(); break;
    case kCmdMarkBlock: beepUnless(e.markBlock()); break;
    case kCmdMarkLine: beepUnless(e.markLine()); break;
    case kCmdUnmark: e.unmark(); break;
    case kCmdSplit: beepUnless(e.splitLine()); break;
    case kCmdJoin: beepUnless(e.joinLines()); break;
    case kCmdHelp: foundation::messagePanel(kMsgHelp, foundation::kPanelEnter, s.client, caption()); break;
    // Unknown numbers are ignored without a sound.
    default: break;
    }
}

}  // namespace organiser::note
