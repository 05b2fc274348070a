// The sheet window's menu commands: new, load and the two saves behind
// the save question, clearing the input line, going home, the three
// recalculations, printing and spooling both layouts, help, About and the
// saved position.
#include <optional>
#include <string>

#include "foundation/panels/about_panel.h"
#include "foundation/panels/message_panel.h"
#include "foundation/panels/placement.h"
#include "foundation/print/print_output.h"
#include "foundation/settings/profile_keys.h"
#include "minispread/window/sheet_print.h"
#include "minispread/window/sheet_window.h"
#include "minispread/window/window_state.h"
#include "platform/os/clock.h"
#include "platform/win/window.h"

namespace minispread::window {

namespace {

// "Save to a New File...": the name panel, then the save, which refuses
// a name already in use. False when nothing was saved.
bool saveToNewFile()
{
    const std::optional<std::string> name = namePanel();
    return name && state().sheet.saveToNewFile(*name);
}

// "Save to Current File": a sheet without a name goes through the name
// panel. False when nothing was saved.
bool saveToCurrentFile()
{
    auto& sheet = state().sheet;
    if (sheet.sheetFileName().empty())
        return saveToNewFile();
    return sheet.saveSheet(sheet.sheetFileName());
}

void newSheet()
{
    if (!settleChanges())
        return;
    auto& sheet = state().sheet;
    sheet.clearSheet();
    sheet.setSheetFileName({});
    resetView();
}

void loadSheet()
{
    if (!settleChanges())
        return;
    const std::optional<std::string> name = openPanel();
    // A file gone since it was listed changes nothing; any other outcome
    // leaves a new sheet in the window (loaded or cleared).
    if (name && state().sheet.loadSheet(*name) != LoadResult::Missing)
        resetView();
}

void clearInputLine()
{
    state().input.clear();
    drawActiveLine();
}

void goHome()
{
    auto& s = state();
    const int fromColumn = s.view.currentColumn(), fromRow = s.view.currentRow();
    const bool viewMoved = s.view.columnScroll() != 0 || s.view.rowScroll() != 0;
    s.view.home();
    selectCell(viewMoved, fromColumn, fromRow);
}

// After a recalculation the Value line, when it is the one edited, shows
// the new value text.
void showRecalculated()
{
    auto& s = state();
    if (s.input.mode() == InputMode::Value)
        s.input.fill(InputMode::Value, s.sheet.cell(s.sheet.currentColumn(), s.sheet.currentRow()).value());
    drawGrid();
    drawTopPanel();
}

void recalculateCurrentCell()
{
    if (state().sheet.recalculateCurrentCell())
        showRecalculated();
}

void recalculate(RecalcOrder order)
{
    const platform::Pointer previous = platform::setPointer(platform::Pointer::Wait);
    state().sheet.recalculate(order);
    platform::setPointer(previous);
    showRecalculated();
}

enum class Layout { Sheet, CellData };

// The sheet layout is a wide report (its control strings 3 and 4), the
// cell-data layout a narrow one (1 and 2).
void printSheet(Layout layout, foundation::PrintDestination destination)
{
    auto& s = state();
    foundation::Report report;
    const auto width = layout == Layout::Sheet ? foundation::ReportWidth::Wide : foundation::ReportWidth::Narrow;
    if (!report.begin(destination, width, s.print, {s.client, s.title, string_id::kPrintOpenError}))
        return;
    const platform::DateTime now = platform::currentDateTime();
    const std::string month = now.month >= 1 && now.month <= 12 ? s.monthNames[now.month - 1] : std::string();
    const PrintedSheet printed{s.sheet.grid(), s.sheet.lastColumn(), s.sheet.lastRow(), s.sheet.sheetFileName()};
    report.write(layout == Layout::Sheet ? sheetLayoutText(printed, now, month)
                                         : cellDataLayoutText(printed, now, month));
    report.end();
}

void help()
{
    foundation::messagePanel(string_id::kHelp, foundation::kPanelEnter, state().client, state().title,
                             foundation::kPieceLimitSmall);
}

}  // namespace

bool settleChanges()
{
    auto& s = state();
    if (!s.sheet.sheetModified())
        return true;
    const auto answer = foundation::messagePanel(string_id::kSaveQuestion, foundation::kPanelYesNoCancel, s.client,
                                                 s.title, foundation::kPieceLimitSmall);
    // A Yes whose save did not happen (the name panel cancelled, the name
    // in use, the file not written) stops the command like Cancel, so the
    // sheet is never thrown away unsaved.
    if (answer == platform::MessageBoxResult::Yes) {
        if (!saveToCurrentFile())
            return false;
    } else if (answer != platform::MessageBoxResult::No) {
        return false;
    }
    s.sheet.setSheetModified(false);
    return true;
}

void savePlacement() { foundation::savePlacement(state().frame, state().minimised, foundation::keys::SpreadPos); }

void onCommand(int id)
{
    using foundation::PrintDestination;
    switch (id) {
    case kCmdNew: newSheet(); break;
    case kCmdLoad: loadSheet(); break;
    case kCmdSave: saveToCurrentFile(); break;
    case kCmdSaveNew: saveToNewFile(); break;
    case kCmdClearInputLine: clearInputLine(); break;
    case kCmdHome: goHome(); break;
    case kCmdRecalcCurrent: recalculateCurrentCell(); break;
    case kCmdRecalcColumns: recalculate(RecalcOrder::ColumnsFirst); break;
    case kCmdRecalcRows: recalculate(RecalcOrder::RowsFirst); break;
    case kCmdPrintSheet: printSheet(Layout::Sheet, PrintDestination::Printer); break;
    case kCmdPrintCellData: printSheet(Layout::CellData, PrintDestination::Printer); break;
    case kCmdSpoolSheet: printSheet(Layout::Sheet, PrintDestination::Spool); break;
    case kCmdSpoolCellData: printSheet(Layout::CellData, PrintDestination::Spool); break;
    case kCmdHelp: help(); break;
    case kCmdSavePosition: savePlacement(); break;
    case kCmdAbout: foundation::aboutPanel(state().client, kAboutDialogId); break;
    default: break;
    }
}

}  // namespace minispread::window
