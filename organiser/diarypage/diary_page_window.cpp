// The diary page window's procedure: creating it on a date, painting the
// headings, frames and rows in their colours, the cursor blink, keys and
// mouse through the line editor, line validation, saving and closing
// with question 714.
#include "organiser/diarypage/diary_page_window.h"

#include <cstdio>
#include <memory>

#include "foundation/graphics/graphics_font.h"
#include "foundation/panels/message_panel.h"
#include "foundation/panels/placement.h"
#include "foundation/settings/program_settings.h"
#include "organiser/calendar/calendar.h"
#include "organiser/diary/dates.h"
#include "organiser/diarypage/line_check.h"
#include "organiser/lineedit/row_painter.h"
#include "organiser/startup/main_diary.h"
#include "organiser/startup/main_state.h"
#include "platform/core/strings.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/message_box.h"
#include "platform/os/sound.h"
#include "platform/win/frame.h"
#include "platform/win/message.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

namespace organiser {

namespace {

using foundation::ColourSlot;
using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;
namespace gfx = platform::gfx;
namespace layout = diary_layout;

// Runs the diary page as one window object whose drawing, input and saving work on the store's
// page buffer. create() registers the window class, builds the frame and loads a date; from then
// on proc() hands each message to a handler. Keys and clicks on the rows go to the line editor,
// which calls back through rowText, validateRow and the redraw methods. A save checks the current
// row, writes the day and loads it again, so the page shows what was stored. The handles, the
// drawing surface and the blink timer live from create to forget(), which must run before the
// object counts as closed.
constexpr int kClassNameString = 710;
constexpr int kTitleString = 711;
constexpr int kHeadingLine1 = 752;
constexpr int kHeadingLine2 = 753;
constexpr int kFirstMonthString = 740;
constexpr std::string_view kSwitchTitle = "Kestrel: Diary Page";
constexpr std::string_view kCreateWindowFailure = "WinCreateStdWindow - Diary";
constexpr std::string_view kCreateSpaceFailure = "GpiCreatePS - Diary";
// Used twice: to build the frame and, in create, to work out the frame's size around the fixed
// client. Both need the same flags, or the client would not come out at its layout size.
constexpr std::uint32_t kFrameFlags = platform::kFrameTitleBar | platform::kFrameSysMenu | platform::kFrameMenu |
                                      platform::kFrameDlgBorder | platform::kFrameMinButton | platform::kFrameIcon |
                                      platform::kFrameAccelTable;

struct Button {
    int id;
    const char* text;
    int x, cx;
};
// One table serves both painting and hit testing, so a button moved here moves in both. The
// vertical place is shared by all of them and comes from the layout.
constexpr Button kButtons[] = {
    {layout::kButtonSaveQuit, "Save & Quit", 25, 100},
    {layout::kButtonSave, "Save", 133, 50},
    {layout::kButtonCopyToDo, "Copy to ToDo", 191, 109},
    {layout::kButtonPrint, "Print", 308, 50},
    {layout::kButtonExit, "Exit", 366, 50},
};

int colourOf(ColourSlot slot) { return foundation::programSettings().colours[slot]; }

// The store's own buffer, fetched anew at each use. Reports may load other days into it, so its
// date can differ from shownDay, shownMonth and shownYear for a while.
DiaryPage& page() { return mainDiary().page(); }

}  // namespace

// --- The page as the editor's owner ------------------------------------------------

char* DiaryPageWindow::rowText(int row) { return page().lines[row].text; }

bool DiaryPageWindow::validateRow(int row)
{
    DiaryLine& line = page().lines[row];
    // checkDiaryLine rewrites the line while checking it (padding, separators, moved description),
    // so a copy is kept to tell whether anything changed.
    const DiaryLine before = line;
    const unsigned faults = checkDiaryLine(line, lineRules());
    // Done before the faults are looked at: a line that was tidied but still fails differs from
    // the file as well and has to count as modified.
    if (!(line == before))
        page().markModified(row);
    // The tidied text is drawn before the message box opens, so the user sees the line the message
    // speaks of.
    redrawRow(row);
    if (faults == 0)
        return true;
    platform::messageBox(client, diaryFaultMessage(faults), title, foundation::kPanelOkWarning);
    return false;
}

void DiaryPageWindow::redrawRow(int row) { drawRow(row); }

void DiaryPageWindow::redrawAllRows()
{
    for (int r = 0; r < kDiaryPageLines; ++r)
        drawRow(r);
}

void DiaryPageWindow::markRowModified(int row) { page().markModified(row); }

void DiaryPageWindow::updateScrollBars()
{
    // The editor may ask for this while no window exists; without a bar there is nothing to set.
    if (!scrollBar)
        return;
    // The range ends at the editor's largest scroll offset, and the thumb shows the visible share
    // of the description. Both follow from the grid parameters, so these must be set before the
    // call.
    platform::scrollSetBar(scrollBar, editor.scroll(), 0, editor.params().maxScroll());
    platform::scrollSetThumb(scrollBar, editor.params().shownDescription, editor.params().descriptionLength);
}

void DiaryPageWindow::viewCompleteEntry(int row) { showCompleteEntry(row); }

LineRules DiaryPageWindow::lineRules() const
{
    const foundation::NationalFormats& nf = foundation::programSettings().national;
    // Built from the settings at each validation, so a changed time format applies from the next
    // check on. Only the first character of each setting fits the line's one-character places; an
    // empty setting falls back to ':', 'a' or 'p'.
    LineRules rules;
    rules.twelveHour = diaryTwelveHourEntry();
    rules.timeSeparator = nf.timeSeparator.empty() ? ':' : nf.timeSeparator[0];
    rules.am = nf.beforeNoon.empty() ? 'a' : nf.beforeNoon[0];
    rules.pm = nf.afterNoon.empty() ? 'p' : nf.afterNoon[0];
    return rules;
}

// --- Drawing -------------------------------------------------------------------------

void DiaryPageWindow::fillBox(int x0, int y0, int x1, int y1, int colour)
{
    ps->setColour(colour);
    ps->move({x0, y0});
    // Both corners belong to the box, which is why callers pass x + width - 1 and y + height - 1.
    ps->box({x1, y1}, gfx::BoxStyle::OutlineAndFill);
}

void DiaryPageWindow::drawRow(int row)
{
    // No surface means the window is not open; when minimised, a row would be drawn over the icon
    // picture.
    if (!ps || minimised)
        return;
    const DiaryLine& line = page().lines[row];
    const int baseline = layout::rowBaseline(row);
    // Client y grows upwards, so the cell starts a descender below the base line and its top edge
    // is the larger y.
    const int bottom = baseline - gfx::kDescender;
    const int top = bottom + gfx::kCellHeight - 1;
    const bool current = row == editor.row();
    // The view is given its length, so the blank test covers the whole fixed-size record and does
    // not depend on a terminator.
    const std::string_view all(line.text, DiaryLine::kSize);
    const bool empty = all.find_first_not_of(' ') == std::string_view::npos;
    // An empty row shows the input area (the indicator's cell the frame).
    fillBox(layout::kRowX, bottom, layout::kRowX + layout::kRowCells * gfx::kCellWidth - 1, top,
            colourOf(ColourSlot::InputAreaBackground));
    // The indicator column lies right of the input area, which ends at x 409, on the strip that
    // paintPage fills with the panel face colour. Clearing it in that colour removes an old
    // indicator without leaving a patch.
    fillBox(layout::kIndicatorX, bottom, layout::kIndicatorX + gfx::kCellWidth - 1, top,
            colourOf(ColourSlot::PanelFaces));
    // An empty row is finished once cleared, unless it is the current one: that still goes through
    // the editor's painter so that its cursor can appear.
    if (empty && !current)
        return;
    int back = colourOf(ColourSlot::InputAreaBackground);
    switch (line.dayMark()) {
    case kPersonalHoliday: back = colourOf(ColourSlot::DiaryEntryPersonalHoliday); break;
    case kNationalHoliday: back = colourOf(ColourSlot::DiaryEntryNationalHoliday); break;
    case kOutOfOffice: back = colourOf(ColourSlot::DiaryEntryOutOfOffice); break;
    default: break;
    }
    // Completion changes the text colour and the day mark the background, so a completed holiday
    // line shows both.
    const int fore = line.completion() == kCompleted ? colourOf(ColourSlot::DiaryEntryCompleted)
                                                     : colourOf(ColourSlot::InputAreaText);
    RowLook look;
    look.x = layout::kRowX;
    look.baseline = baseline;
    look.indicatorX = layout::kIndicatorX;
    look.textColour = fore;
    look.backColour = back;
    look.cursorColour = colourOf(ColourSlot::Cursor);
    // The cursor needs both conditions; onFocus redraws the row after changing hasFocus, which
    // makes it appear or vanish.
    look.cursor = current && hasFocus;
    drawEditorRow(*ps, editor, line.text, look);
}

void DiaryPageWindow::paintPage()
{
    const auto r = platform::windowRect(client);
    if (!ps || !r)
        return;
    // Covers the whole client, since EraseBackground is answered without erasing.
    fillBox(0, 0, r->width() - 1, r->height() - 1, colourOf(ColourSlot::WindowBackground));
    fillBox(layout::kHeaderBox.x0, layout::kHeaderBox.y0, layout::kHeaderBox.x1, layout::kHeaderBox.y1,
            colourOf(ColourSlot::DiaryHeaderBox));
    ps->setColour(colourOf(ColourSlot::DiaryHeaderBoxLine1));
    ps->charString({layout::kHeadingX, layout::kHeading1Y}, platform::loadString(kHeadingLine1).value_or(""));
    ps->setColour(colourOf(ColourSlot::DiaryHeaderBoxLine2));
    ps->charString({layout::kHeadingX, layout::kHeading2Y}, platform::loadString(kHeadingLine2).value_or(""));
    // Painted from the outermost frame inwards: each box covers the middle of the one before and
    // leaves a border of it. Another order would hide the inner ones.
    const ColourSlot frames[3] = {ColourSlot::PanelEdges, ColourSlot::PanelFaces, ColourSlot::InputAreaBackground};
    for (int i = 0; i < 3; ++i) {
        const layout::Frame& f = layout::kFrames[i];
        fillBox(f.x0, f.y0, f.x1, f.y1, colourOf(frames[i]));
    }
    for (const Button& b : kButtons)
        drawButton(b.x, b.cx, b.text);
    redrawAllRows();
    // The surface fill may have gone over the scroll bar, a window of its own, so it is asked to
    // paint itself again.
    if (scrollBar)
        platform::invalidateRect(scrollBar);
}

// A push button along the bottom: drawn by the page itself, so the keyboard
// never leaves the editor for it.
void DiaryPageWindow::drawButton(int x, int cx, std::string_view text)
{
    const int y = layout::kButtonY, cy = layout::kButtonHeight;
    // The edge is a full box with a second one inset by one pel on top, which leaves a border one
    // pel wide.
    fillBox(x, y, x + cx - 1, y + cy - 1, colourOf(ColourSlot::PanelEdges));
    fillBox(x + 1, y + 1, x + cx - 2, y + cy - 2, colourOf(ColourSlot::InputAreaBackground));
    ps->setColour(colourOf(ColourSlot::InputAreaText));
    // Centres the text by its cell count: with 8-pel cells "Save" is 32 wide, so in a button of 50
    // it starts 9 pels from the left edge.
    const int width = static_cast<int>(text.size()) * gfx::kCellWidth;
    ps->charString({x + (cx - width) / 2, y + (cy - gfx::kCellHeight) / 2 + gfx::kDescender}, text);
}

void DiaryPageWindow::paintIcon()
{
    const auto r = platform::windowRect(client);
    // Below 8 pels the insets used here would turn the boxes inside out.
    if (!ps || !r || r->width() < 8 || r->height() < 8)
        return;
    // A small picture of the page in proportion to the icon: the header takes the top quarter, the
    // sheet the rest. At 32 by 32 the header spans y 24 to 29, the sheet 2 to 22, and the text
    // lines fall at y 5, 9, 13 and 17.
    const int w = r->width(), h = r->height();
    fillBox(0, 0, w - 1, h - 1, colourOf(ColourSlot::WindowBackground));
    fillBox(2, h - h / 4, w - 3, h - 3, colourOf(ColourSlot::DiaryHeaderBox));
    fillBox(2, 2, w - 3, h - h / 4 - 2, colourOf(ColourSlot::InputAreaBackground));
    for (int y = 5; y < h - h / 4 - 3; y += 4)
        fillBox(4, y, w - 6, y, colourOf(ColourSlot::InputAreaText));
}

MResult DiaryPageWindow::onPaint()
{
    // The begin and end pair marks the window as painted. Both paint routines may return early,
    // but endPaint is still reached; without it the paint request would stay pending.
    platform::beginPaint(client);
    if (minimised)
        paintIcon();
    else
        paintPage();
    platform::endPaint(client);
    return 0;
}

// --- Date and reload -------------------------------------------------------------------

std::string DiaryPageWindow::dateTitle() const
{
    const DiaryPage& p = page();
    const std::string day = dayName(dayIndexOfWeekday(weekday(p.day, p.month, p.year)));
    // The month names are consecutive strings, January at 740, so March is read from 742. A string
    // that can't be loaded leaves the name blank.
    const std::string month = platform::loadString(kFirstMonthString + p.month - 1, 9).value_or("");
    char text[64];
    std::snprintf(text, sizeof text, "%s %2d %s %4d", day.c_str(), p.day, month.c_str(), p.year);
    return text;
}

void DiaryPageWindow::load(int day, int month, int year)
{
    // The date is remembered apart from the page buffer, so that save can load the same day again.
    shownDay = day;
    shownMonth = month;
    shownYear = year;
    mainDiary().loadDay(day, month, year);
    settleReload();
}

void DiaryPageWindow::settleReload()
{
    DiaryStore& store = mainDiary();
    // The page now agrees with the store, so a reload asked for earlier is no longer due.
    store.clearReloadPending();
    editor.reset();
    // The first free line becomes current: with 5 lines loaded that is row 5, the sixth. On a full
    // page the index is held at the last row.
    editor.setRow(std::min(page().loadedCount, kDiaryPageLines - 1));
    // Freshly loaded lines equal the file; marks left from the day before would make anyModified()
    // report changes that don't exist.
    page().clearModified();
    if (frame)
        platform::setWindowText(frame, dateTitle());
    // Comes after the editor's reset, because the bar shows the editor's scroll offset.
    updateScrollBars();
    if (client)
        platform::invalidateRect(client);
}

// --- Input ---------------------------------------------------------------------------------

MResult DiaryPageWindow::onChar(MParam mp1, MParam mp2)
{
    const platform::KeyInfo k = platform::decodeChar(mp1, mp2);
    // The editor has first claim on a key; what it leaves goes to the default procedure, so the
    // system's own key handling still works.
    if (editor.handleChar(k))
        return 1;
    return platform::defaultWindowProc(client, Msg::Char, mp1, mp2);
}

MResult DiaryPageWindow::onButton(MParam mp1, int button)
{
    platform::setFocus(client);
    const platform::Point p = platform::mousePoint(mp1);
    // Buttons react to mouse button 1 alone. A click between two buttons falls through, but the
    // strip lies below the rows, so rowAt gives -1 and nothing happens.
    if (button == 1 && p.y >= layout::kButtonY && p.y < layout::kButtonY + layout::kButtonHeight) {
        for (const Button& b : kButtons) {
            if (p.x >= b.x && p.x < b.x + b.cx) {
                pressButton(b.id);
                return 1;
            }
        }
    }
    const int row = layout::rowAt(p.y);
    const int column = layout::columnAt(p.x);
    // Either value is -1 outside the text grid. For example y 270 gives row 1 ((287 - 270) / 14)
    // and x 30 gives column 2 ((30 - 14) / 8).
    if (row >= 0 && column >= 0)
        editor.click(row, column, button);
    return 1;
}

MResult DiaryPageWindow::onHScroll(MParam mp1, MParam mp2)
{
    if (platform::shortLow(mp1) == layout::kScrollBarId)
        editor.horizontalScroll(static_cast<platform::ScrollCommand>(platform::shortHigh(mp2)),
                                platform::sshortLow(mp2));
    return 0;
}

MResult DiaryPageWindow::onFocus(MParam mp2)
{
    hasFocus = platform::boolOf(mp2);
    if (hasFocus) {
        // The cursor is put in its visible phase first, so it shows at once instead of after the
        // first blink.
        editor.showCursor();
        platform::startTimer(client, layout::kBlinkTimer, platform::cursorBlinkMilliseconds());
    } else if (platform::timerRunning(client, layout::kBlinkTimer)) {
        platform::stopTimer(client, layout::kBlinkTimer);
    }
    // Must follow the change of hasFocus, which drawRow reads to decide on the cursor.
    drawRow(editor.row());
    return 0;
}

MResult DiaryPageWindow::onTimer(MParam mp1)
{
    if (mp1 == static_cast<MParam>(layout::kBlinkTimer)) {
        editor.toggleBlink();
        drawRow(editor.row());
    }
    return 0;
}

// --- Saving and closing -----------------------------------------------------------------

bool DiaryPageWindow::save()
{
    // The current row may still hold unchecked typing, so it is validated first. That may also
    // mark it modified, which is why anyModified() is asked afterwards.
    if (!validateRow(editor.row()))
        return false;
    if (!page().anyModified())
        return true;  // nothing to write, nothing to reload
    // On failure nothing is reloaded: the typed lines and their modified marks stay, and the user
    // can try again.
    if (!mainDiary().saveDay())
        return false;
    // The store has read the day back: the page shows the records as
    // written, the calendar the day's new surround.
    load(shownDay, shownMonth, shownYear);
    repaintCalendar();
    return true;
}

bool DiaryPageWindow::askToSave()
{
    // The store asks the question; the page lends it the check of the current row. True means
    // stop, the reverse of what save() returns.
    return mainDiary().askToSave([this] { return validateRow(editor.row()); });
}

void DiaryPageWindow::close()
{
    if (askToSave())
        return;
    destroy();
}

void DiaryPageWindow::destroy()
{
    // forget() clears the member, so the handle is kept here. Forgetting first also means that the
    // Destroy message sent by destroyWindow finds no client and does not clean up twice.
    const Hwnd f = frame;
    forget();
    if (f)
        platform::destroyWindow(f);
}

void DiaryPageWindow::forget()
{
    // The timer belongs to the client window, so it must be stopped while the handle is still
    // known.
    if (client && platform::timerRunning(client, layout::kBlinkTimer))
        platform::stopTimer(client, layout::kBlinkTimer);
    // With frame empty, isOpen() answers false from here on.
    frame = client = scrollBar = platform::kNoWindow;
    ps.reset();
    hasFocus = false;
    minimised = false;
    setDiaryMessageOwner(platform::kNoWindow);
    setMainWindowFrame(MainWindow::Diary, platform::kNoWindow);
}

MResult DiaryPageWindow::onCreate(Hwnd hwnd)
{
    // Create arrives while createStdWindow is still running, before create() has the handles. The
    // surface and the scroll bar made here are ready when create() loads the day.
    client = hwnd;
    ps = foundation::windowSpace(hwnd, kCreateSpaceFailure);
    scrollBar = platform::createScrollBar(
        hwnd, layout::kScrollBarId,
        {layout::kScrollBarX, layout::kScrollBarY, layout::kScrollBarWidth, layout::kScrollBarHeight}, false);
    return 0;
}

MResult DiaryPageWindow::onDestroy()
{
    // The client is still set only when the window was destroyed other than through destroy(),
    // which has already forgotten it.
    if (client)
        forget();
    return 0;
}

MResult DiaryPageWindow::onMinMax(MParam mp1)
{
    minimised = platform::boolOf(mp1);
    return 0;
}

MResult DiaryPageWindow::proc(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2)
{
    switch (msg) {
    case Msg::Create: return onCreate(hwnd);
    case Msg::Paint: return onPaint();
    case Msg::EraseBackground: return 0;
    case Msg::Char: return onChar(mp1, mp2);
    case Msg::Button1Down: return onButton(mp1, 1);
    case Msg::Button2Down: return onButton(mp1, 2);
    case Msg::HScroll: return onHScroll(mp1, mp2);
    case Msg::SetFocus: return onFocus(mp2);
    case Msg::Timer: return onTimer(mp1);
    case Msg::Command: return onCommand(mp1, mp2);
    case Msg::MinMax: return onMinMax(mp1);
    case Msg::Close: close(); return 0;
    case Msg::Destroy: return onDestroy();
    default: return platform::defaultWindowProc(hwnd, msg, mp1, mp2);
    }
}

bool DiaryPageWindow::create(int day, int month, int year)
{
    const std::string className = platform::loadString(kClassNameString).value_or("DIARY");
    title = platform::loadString(kTitleString).value_or("Diary Display");
    // The class must exist before the frame names it as its client class. The procedure captures
    // this object, which has to outlive the window; the static object in diaryPageWindow() does.
    platform::registerClass(
        className, [this](Hwnd h, Msg m, MParam a, MParam b) { return proc(h, m, a, b); },
        platform::kClassSizeRedraw | platform::kClassSyncPaint);
    platform::StdWindowParams params;
    params.frameFlags = kFrameFlags;
    params.clientClass = className;
    params.title = title;
    params.resourceId = kDiaryPageResource;
    const platform::StdWindow w = platform::createStdWindow(params);
    if (!w.frame) {
        foundation::errorPanel(platform::kDesktop, kCreateWindowFailure);
        return false;
    }
    frame = w.frame;
    client = w.client;
    setDiaryMessageOwner(client);
    setMainWindowFrame(MainWindow::Diary, frame);
    // The 12-hour setting may have changed since the object was constructed, so the grid is set
    // again at each opening, before load() takes the scroll range from it.
    editor.setParams(diaryGridParams(diaryTwelveHourEntry()));
    editor.setNational(foundation::programSettings().national);
    load(day, month, year);

    // The saved place (x and y of "198 30" without one); the size is always
    // the frame around the fixed client.
    foundation::restorePlacement(frame, foundation::keys::DiaryPos, true);
    const foundation::WindowPlacement& p = foundation::sharedPlacement();
    // Takes only the position from the saved placement; the size is worked out from the client's
    // fixed 435 by 352 pels plus the frame.
    const platform::Rect r =
        platform::calcFrameRect(kFrameFlags, {0, 0, layout::kClientWidth, layout::kClientHeight}, false);
    platform::setWindowPos(frame, platform::kZTop, p.x, p.y, r.width(), r.height(),
                           platform::kSwpMove | platform::kSwpSize | platform::kSwpShow | platform::kSwpActivate |
                               platform::kSwpZOrder);
    platform::addSwitchEntry(frame, kSwitchTitle);
    platform::setFocus(client);
    return true;
}

DiaryPageWindow& diaryPageWindow()
{
    static DiaryPageWindow window;
    return window;
}

}  // namespace organiser
