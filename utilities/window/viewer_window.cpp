// The two archive viewers' windows: what differs between them, creating
// one (or bringing the open one to the front), loading a file into it,
// the keys, the click on a row, the scroll bars, minimising and closing.
#include <cstdio>

#include "foundation/graphics/graphics_font.h"
#include "foundation/panels/frame_setup.h"
#include "foundation/panels/message_panel.h"
#include "foundation/panels/placement.h"
#include "platform/core/cp437.h"
#include "platform/dialog/controls.h"
#include "platform/os/file.h"
#include "platform/win/frame.h"
#include "platform/win/keys.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "utilities/window/window_state.h"

namespace utilities {

namespace window {

using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;
using platform::VirtualKey;

namespace {

// The client never changes size while shown, and the drawing code's fixed coordinates are laid out
// for these 606 by 324 units.
constexpr int kClientWidth = 606;
constexpr int kClientHeight = 324;
constexpr std::size_t kExtensionLength = 4;
constexpr std::size_t kStampHeading = 20;  // "Archive Time Stamp  "
constexpr std::size_t kHeadingPart = 60;
// A click selects a row between these x and from this y up.
constexpr int kClickLeft = 22;
// The same edges as the rows area the painting fills: x 22 to 590, with its bottom at y 14.
constexpr int kClickRight = 590;
constexpr int kRowsBottom = 14;
constexpr int kRowHeight = 14;
// There is no sizing border and no maximise button, which keeps the window at the one size its
// layout fits. The same flags go to the frame's creation and to its placement.
constexpr std::uint32_t kFrameFlags = platform::kFrameTitleBar | platform::kFrameSysMenu | platform::kFrameMenu |
                                      platform::kFrameMinButton | platform::kFrameDlgBorder | platform::kFrameIcon |
                                      platform::kFrameAccelTable | platform::kFrameVertScroll |
                                      platform::kFrameHorzScroll;

// The values are matched to ViewerLook's members by position alone, so a new member needs its
// value at the same place in both tables.
const ViewerLook kDiaryLook{
    "KestrelV",
    322,
    {327, 328, 329},
    413,
    "Colour Lines - On",
    "Colour Lines - Off",
    kCmdColourLines,
    &foundation::keys::VDiaryPos,
    &foundation::keys::DiaryASort,
    324,
    278,
    279,
    "Kestrel: View Diary Archive",
    "DosOpen - Diary Archive",
    "WinCreateStdWindow - View Diary",
    "GpiCreatePS - View Diary",
    foundation::ColourSlot::CalendarHeadingMonthText,
    "Diary Archive File: ",
};

const ViewerLook kToDoLook{
    "KSTToDoV",
    323,
    {330, 331, 332},
    414,
    "Show Archive Date as First Field",
    "Show Archive Date as Last Field",
    kCmdStampFirst,
    &foundation::keys::VToDoPos,
    &foundation::keys::ToDoASort,
    325,
    277,
    291,
    "Kestrel: View ToDo-List Archive",
    "DosOpen - ToDo-List Archive",
    "WinCreateStdWindow - View ToDo-List",
    "GpiCreatePS - View ToDo-List",
    foundation::ColourSlot::ToDoListHeadingText,
    "ToDo-List Archive File: ",
};

// Switches the menu items and scroll bars that make sense only with a file loaded. A bar may be
// absent, hence the test before it is touched.
void enableLoaded(Viewer& v, bool enable)
{
    const Hwnd menu = platform::frameMenu(v.frame);
    for (int id : kLoadedMenus)
        platform::enableMenuItem(menu, id, enable);
    for (Hwnd bar : {v.vertBar, v.horzBar})
        if (bar)
            platform::enableWindow(bar, enable);
}

// The heading rows: the first 60 characters of the first two heading
// strings, and the stamp's heading over the stamp column.
void buildHeadingRows(Viewer& v)
{
    const std::size_t width = v.info->width;
    for (int r = 0; r < 2; ++r) {
        std::string row(width, ' ');
        const std::string& text = v.headings[static_cast<std::size_t>(r)];
        // As many blanks are removed as characters put in, at most 60, so the row keeps its full
        // width.
        row.replace(0, std::min(kHeadingPart, text.size()), text.substr(0, kHeadingPart));
        v.headingRows[static_cast<std::size_t>(r)] = row;
    }
    // The stamp heading stands in the heading string after the
    // description's dashes: column 101 of the diary's, 81 of the to-do's.
    const std::size_t inHeading = v.info->kind == ArchiveKind::Diary ? 101 : 81;
    const std::string& second = v.headings[1];
    // A heading string too short to hold the stamp's part gives an empty text instead of an
    // exception from substr; the resize below then fills it with blanks.
    std::string stamp = second.size() > inHeading ? second.substr(inHeading, kStampHeading) : std::string();
    stamp.resize(kStampHeading, ' ');
    // Exactly 20 characters replace 20, so the width stays. They start one past stampColumn, where
    // displayRow expects the stamp, so the heading moves with the stamp when the to-do option is
    // on.
    v.headingRows[1].replace(v.info->stampColumn + 1, kStampHeading, stamp);
}

// "old.dat" adds " - OLD" to the viewer's title. A name of four characters or fewer, the empty one
// included, leaves the bare title.
std::string titleFor(const Viewer& v)
{
    if (v.fileName.size() <= kExtensionLength)
        return v.title;
    const std::string shown = platform::cp437::toUpper(v.fileName.substr(0, v.fileName.size() - kExtensionLength));
    return v.title + " - " + shown;
}

void redrawAll(Viewer& v)
{
    // drawRows clears the highlight only when it can draw. Clearing it here as well keeps an old
    // match from reappearing when a minimised viewer is restored.
    v.highlight.reset();
    drawHeading(v);
    drawRows(v);
    drawMarker(v);
    updateScrollBars(v);
}

// Runs a move of the view and draws what it changed: the rows when the
// top line moved, heading and rows when the column did, else the marker.
template <typename Move>
void moveView(Viewer& v, Move move)
{
    if (!v.loaded())
        return;
    // The old position is kept so that the result of the move can be compared with it; a move that
    // changes nothing redraws nothing but the scroll bars.
    const int top = v.view.topLine(), column = v.view.scrollColumn(), row = v.view.cursorRow();
    move(v.view);
    // The heading scrolls sideways with the text but not up and down, so only a change of column
    // redraws it.
    if (column != v.view.scrollColumn()) {
        v.highlight.reset();
        drawHeading(v);
        drawRows(v);
    } else if (top != v.view.topLine()) {
        v.highlight.reset();
        drawRows(v);
    }
    // The cursor row counts from the top of the screen. Scrolling the text under a marker that
    // keeps its row needs no new marker.
    if (row != v.view.cursorRow())
        drawMarker(v);
    updateScrollBars(v);
}

MResult onChar(Viewer& v, MParam mp1, MParam mp2)
{
    const auto k = platform::decodeChar(mp1, mp2);
    // Releases and Alt keys are not the viewer's; every other key is
    // swallowed.
    if (k.keyUp() || k.alt() || !k.isVirtual())
        return 1;
    switch (k.key) {
    case VirtualKey::Down:
    case VirtualKey::Enter:
    case VirtualKey::Newline: moveView(v, [](ViewState& s) { s.down(); }); break;
    case VirtualKey::Up: moveView(v, [](ViewState& s) { s.up(); }); break;
    case VirtualKey::PageUp: moveView(v, [](ViewState& s) { s.pageUp(); }); break;
    case VirtualKey::PageDown: moveView(v, [](ViewState& s) { s.pageDown(); }); break;
    // Left at column 0 asks for -1; the key code leaves the limits to setScrollColumn.
    case VirtualKey::Left: moveView(v, [](ViewState& s) { s.setScrollColumn(s.scrollColumn() - 1); }); break;
    case VirtualKey::Right: moveView(v, [](ViewState& s) { s.setScrollColumn(s.scrollColumn() + 1); }); break;
    case VirtualKey::Home: moveView(v, [](ViewState& s) { s.setScrollColumn(0); }); break;
    case VirtualKey::End: moveView(v, [](ViewState& s) { s.setScrollColumn(s.maxScrollColumn()); }); break;
    default: break;
    }
    return 1;
}

MResult onButton1Down(Viewer& v, Hwnd hwnd, MParam mp1, MParam mp2)
{
    platform::setFocus(hwnd);
    const auto p = platform::mousePoint(mp1);
    if (p.x >= kClickLeft && p.x <= kClickRight && p.y >= kRowsBottom) {
        // y grows upwards while rows count downwards: y 14 to 27 gives row 17, the lowest, and y
        // 252 to 265 gives row 0.
        const int row = ViewState::kRows - 1 - (p.y - kRowsBottom) / kRowHeight;
        moveView(v, [row](ViewState& s) { s.selectRow(row); });
        return 1;
    }
    return platform::defaultWindowProc(hwnd, Msg::Button1Down, mp1, mp2);
}

// A scroll bar's notification as the new value, or nothing.
std::optional<int> scrolledTo(MParam mp2, int value, int page)
{
    // The high half of mp2 is the scroll command and the low half the slider's position. The new
    // value is not limited here. Commands not listed, such as the end of scrolling, give nothing
    // and leave the view alone.
    switch (static_cast<platform::ScrollCommand>(platform::shortHigh(mp2))) {
    case platform::ScrollCommand::LineUp: return value - 1;
    case platform::ScrollCommand::LineDown: return value + 1;
    case platform::ScrollCommand::PageUp: return value - page;
    case platform::ScrollCommand::PageDown: return value + page;
    // Following the slider while it is dragged lets the text move with it, not only when it is
    // released.
    case platform::ScrollCommand::SliderTrack:
    case platform::ScrollCommand::SliderPosition: return platform::sshortLow(mp2);
    default: return std::nullopt;
    }
}

MResult onVScroll(Viewer& v, MParam mp2)
{
    if (const auto to = scrolledTo(mp2, v.view.topLine(), ViewState::kPage))
        moveView(v, [&](ViewState& s) { s.setTopLine(*to); });
    return 0;
}

MResult onHScroll(Viewer& v, MParam mp2)
{
    if (const auto to = scrolledTo(mp2, v.view.scrollColumn(), ViewState::kColumnPage))
        moveView(v, [&](ViewState& s) { s.setScrollColumn(*to); });
    return 0;
}

// beginPaint and endPaint have to enclose the drawing even though it goes through the viewer's own
// space: they mark the area as painted, and without them the paint message would keep coming back.
MResult onPaint(Viewer& v, Hwnd hwnd)
{
    platform::beginPaint(hwnd);
    if (v.minimised)
        paintViewerIcon(v);
    else
        paintViewer(v);
    platform::endPaint(hwnd);
    return 0;
}

// This runs inside createStdWindow, before createViewer has the window handles, so the client
// handle is stored here first. If there is no surface, v.ps stays empty and the drawing functions
// return without drawing.
MResult onCreate(Hwnd hwnd, Viewer& v)
{
    v.client = hwnd;
    platform::gfx::Surface* surface = platform::windowSurface(hwnd);
    if (!surface) {
        foundation::errorPanel(platform::kDesktop, v.look().spaceFailure);
        return 0;
    }
    // The space is kept until the window is destroyed, so drawing is possible outside a paint
    // message, as key presses and commands do it.
    v.ps = std::make_unique<platform::gfx::PresentationSpace>(*surface);
    const foundation::GraphicsFont& font = foundation::graphicsFont();
    // When the font is missing or cannot be created, the space keeps its default font.
    if (font.found && v.ps->createLogicalFont(foundation::kGraphicsFontId, v.look().className, font.attributes))
        v.ps->selectFont(foundation::kGraphicsFontId);
    v.ps->setMix(platform::gfx::Mix::Overpaint);
    v.ps->setBackMix(platform::gfx::Mix::Overpaint);
    return 0;
}

// Closing a viewer ends only that window; the main window saves its place.
MResult onClose(Viewer& v)
{
    platform::destroyWindow(v.frame);
    return 0;
}

MResult onDestroy(Viewer& v)
{
    v.ps.reset();
    v.table.clear();
    v.fileName.clear();
    v.highlight.reset();
    // An empty frame handle is what tells openViewer that it must create the window anew. The
    // Viewer object itself stays and is used again.
    v.frame = v.client = v.vertBar = v.horzBar = platform::kNoWindow;
    v.minimised = false;
    return 0;
}

MResult viewerWindowProc(Hwnd hwnd, Msg msg, MParam mp1, MParam mp2, Viewer& v)
{
    switch (msg) {
    case Msg::Create: return onCreate(hwnd, v);
    case Msg::Paint: return onPaint(v, hwnd);
    // Nothing is erased beforehand because paintViewer fills the whole client itself; erasing
    // first would only flicker.
    case Msg::EraseBackground: return 0;
    case Msg::Char: return onChar(v, mp1, mp2);
    case Msg::Button1Down: return onButton1Down(v, hwnd, mp1, mp2);
    case Msg::VScroll: return onVScroll(v, mp2);
    case Msg::HScroll: return onHScroll(v, mp2);
    case Msg::Command: onViewerCommand(v, platform::shortLow(mp1)); return 0;
    // The flag chooses between icon and full picture at the next paint and stops direct drawing in
    // the meantime.
    case Msg::MinMax: v.minimised = platform::boolOf(mp1); return 0;
    case Msg::Close: return onClose(v);
    // The main window saves every open viewer's place.
    case Msg::SaveApplication: return 0;
    case Msg::Destroy: return onDestroy(v);
    default: return platform::defaultWindowProc(hwnd, msg, mp1, mp2);
    }
}

// A minimised frame is restored first, since raising it alone would leave it an icon.
void bringToFront(Viewer& v)
{
    if (platform::isMinimised(v.frame))
        platform::restoreWindow(v.frame);
    // The four zeros are ignored: the flags ask for showing, activating and z-order, not for a
    // move or a new size.
    platform::setWindowPos(v.frame, platform::kZTop, 0, 0, 0, 0,
                           platform::kSwpShow | platform::kSwpActivate | platform::kSwpZOrder);
    platform::setFocus(v.client);
}

// Each opening starts afresh from the profile and the defaults. The order matters: the heading
// strings before the rows built from them, the handles before the menu and bars are set, and all
// of it before the file is loaded.
void createViewer(Viewer& v)
{
    const ViewerLook& look = v.look();
    v.title = utilsString(look.titleId);
    for (std::size_t i = 0; i < 3; ++i)
        v.headings[i] = utilsString(look.headingIds[i]);
    buildHeadingRows(v);
    v.sortOrder = sortOrderOrDefault(v.info->kind, foundation::readProfileText(*look.sortKey));
    v.option = false;
    v.view = ViewState();
    v.minimised = false;

    // The window procedure outlives this call, so it holds a pointer to the Viewer, which has to
    // stay at its address as long as the window exists.
    Viewer* self = &v;
    platform::registerClass(look.className,
                            [self](Hwnd h, Msg m, MParam a, MParam b) { return viewerWindowProc(h, m, a, b, *self); });
    platform::StdWindowParams params;
    params.frameFlags = kFrameFlags;
    params.clientClass = look.className;
    params.title = v.title;
    // The menu, icon and accelerator table asked for in the frame flags are all loaded under this
    // one id.
    params.resourceId = look.menuId;
    const platform::StdWindow w = platform::createStdWindow(params);
    // v.frame is not set on this path, so the next request to open the viewer tries again.
    if (!w.frame) {
        foundation::errorPanel(platform::kDesktop, look.windowFailure);
        return;
    }
    v.frame = w.frame;
    v.client = w.client;
    v.vertBar = platform::windowFromId(w.frame, platform::kFrameVertScrollId);
    v.horzBar = platform::windowFromId(w.frame, platform::kFrameHorzScrollId);
    // Matches v.option, set to false above; toggleOption changes the two together from here on.
    platform::setMenuItemText(platform::frameMenu(w.frame), look.optionCommand, look.optionOff);
    enableLoaded(v, false);
    updateScrollBars(v);

    foundation::placeFixedFrame(w.frame, *look.positionKey, kFrameFlags, kClientWidth, kClientHeight, false);
    // Silent, because a default archive that does not exist yet is no error: the viewer then opens
    // empty.
    loadArchive(v, std::string(v.info->defaultFile), true);
    platform::addSwitchEntry(w.frame, look.switchTitle);
    platform::setFocus(w.client);
}

}  // namespace

const ViewerLook& viewerLook(ArchiveKind kind) { return kind == ArchiveKind::Diary ? kDiaryLook : kToDoLook; }

void updateScrollBars(Viewer& v)
{
    const int lines = v.table.count();
    if (v.vertBar) {
        platform::scrollSetBar(v.vertBar, v.view.topLine(), 0, v.view.maxTopLine());
        // The thumb's total is kept at 1 or more, so an empty table does not give a total of zero.
        platform::scrollSetThumb(v.vertBar, ViewState::kRows, std::max(lines, 1));
    }
    if (v.horzBar) {
        // Without a file the range is 0 to 0 and the bar has nowhere to go.
        platform::scrollSetBar(v.horzBar, v.view.scrollColumn(), 0, v.loaded() ? v.view.maxScrollColumn() : 0);
        platform::scrollSetThumb(v.horzBar, ViewState::kColumns, static_cast<int>(v.info->width));
    }
}

// Every way out after the reset goes through finish, so a failed load leaves an empty, redrawn
// viewer with its bare title and its commands disabled. silent holds back only the message about a
// missing file; other failures are still reported.
void loadArchive(Viewer& v, const std::string& name, bool silent)
{
    const ViewerLook& look = v.look();
    // Whatever happens, the table shown before is gone.
    enableLoaded(v, false);
    v.table.clear();
    v.fileName.clear();
    // With no lines in the view, whatever is drawn before the load succeeds comes out blank.
    v.view.reset(0, static_cast<int>(v.info->width));
    v.view.nextSearchPos = 0;
    platform::setWindowText(v.frame, v.title);
    // Draws the new state at once and also asks for a full repaint of the client.
    auto finish = [&] {
        redrawAll(v);
        platform::invalidateRect(v.client);
    };
    if (!platform::fileExists(name)) {
        if (!silent)
            foundation::messagePanel(look.notFoundId, foundation::kPanelWarning, v.client, v.title,
                                     foundation::kPieceLimitUtilities);
        return finish();
    }
    platform::File file;
    if (file.open(name, platform::OpenMode::Existing, platform::Access::Read) != platform::FileStatus::Ok) {
        foundation::errorPanel(v.client, look.openFailure);
        return finish();
    }
    // The size is tested before the buffer is allocated, so an oversized file is never read into
    // memory.
    if (file.size() > static_cast<std::int64_t>(kMaxArchiveBytes)) {
        file.close();
        foundation::messagePanel(string_id::kTooBig, foundation::kPanelWarning, v.client, v.title,
                                 foundation::kPieceLimitUtilities);
        return finish();
    }
    std::string data(static_cast<std::size_t>(file.size()), '\0');
    const std::int64_t got = file.read(data.data(), data.size());
    file.close();
    // A short read leaves only the bytes that arrived, and a failed one leaves none, so the table
    // does not see the zero padding.
    data.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    const TableLoad result = v.table.load(data);
    // The table can refuse a file that passed the byte limit above. Results other than TooBig and
    // Loaded end here without a message.
    if (result == TableLoad::TooBig)
        foundation::messagePanel(string_id::kTooBig, foundation::kPanelWarning, v.client, v.title,
                                 foundation::kPieceLimitUtilities);
    if (result != TableLoad::Loaded)
        return finish();
    // The name is stored only once the load has succeeded. Saving, printing and the window title
    // work from it.
    v.fileName = name;
    v.view.reset(v.table.count(), static_cast<int>(v.info->width));
    enableLoaded(v, true);
    platform::setWindowText(v.frame, titleFor(v));
    finish();
}

void savePlacement(Viewer& v) { foundation::savePlacement(v.frame, v.minimised, *v.look().positionKey); }

}  // namespace window

// There is one Viewer for each kind, so a second request for the same kind raises the open window
// and keeps its file and position.
void openViewer(ArchiveKind kind)
{
    window::Viewer& v = window::state().viewer(kind);
    if (v.frame)
        window::bringToFront(v);
    else
        window::createViewer(v);
}

// Looks at a viewer without opening it. table and view point into the live Viewer, so they follow
// its later changes, and they can be read while the window is closed.
ViewerProbe viewerProbe(ArchiveKind kind)
{
    const window::Viewer& v = window::state().viewer(kind);
    ViewerProbe p;
    p.open = static_cast<bool>(v.frame);
    p.frame = v.frame;
    p.client = v.client;
    p.table = &v.table;
    p.view = &v.view;
    p.fileName = v.fileName;
    p.sortOrder = v.sortOrder;
    p.option = v.option;
    return p;
}

}  // namespace utilities
