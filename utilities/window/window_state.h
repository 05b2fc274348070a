// What the utilities' windows share: the settings read at start-up, the
// main window's handles and the state of the two archive viewers (their
// line tables, views, files, sort orders, handles and drawing spaces),
// with the routines each file offers the others. Not for use outside this
// folder.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/settings/colours.h"
#include "foundation/settings/profile_keys.h"
#include "foundation/settings/settings.h"
#include "platform/gfx/presentation_space.h"
#include "platform/win/types.h"
#include "utilities/archive/archive_sort.h"
#include "utilities/archive/line_table.h"
#include "utilities/archive/view_state.h"
#include "utilities/window/utils_window.h"

namespace utilities::window {

// Viewer menu commands and the submenus a load enables.
enum ViewerCommand : int {
    kCmdSearch = 412,
    kCmdFindNext = 415,
    kCmdOpen = 416,
    kCmdPrint = 419,
    kCmdSpool = 420,
    kCmdColourLines = 422,
    kCmdCopyLine = 423,
    kCmdReSort = 425,
    kCmdSave = 426,
    kCmdStampFirst = 427,
    kCmdSortSetup = 428,
};
inline constexpr std::array kLoadedMenus{441, 442, 443, 444};  // Edit, Find, Sort, Print

inline constexpr int kSearchDialogId = 273;
inline constexpr int kSearchEntry = 274;
inline constexpr int kSearchTextLimit = 30;
inline constexpr std::size_t kSearchTextLength = 29;
inline constexpr int kDialogEnter = 257;
inline constexpr int kDialogCancel = 258;
inline constexpr int kSortSave = 311;
inline constexpr int kPickList = 287;
inline constexpr int kPickEnter = 256;
inline constexpr int kPickCancel = 257;

namespace string_id {
constexpr int kTitle = 320;            // "Kestrel Utilities"
constexpr int kDeleteQuestion = 321;   // "Are you sure you want to delete the "
constexpr int kTooBig = 326;           // "Archive File too big ..."
constexpr int kNotFound = 333;         // "String not found!"
constexpr int kPrintOpenError = 334;   // "Error Opening Print/Spool File!"
constexpr int kFirstMonth = 335;       // "January" .. 346 "December"
constexpr int kReplaceQuestion = 350;  // "A file of that name already exists. Replace the "
}  // namespace string_id

// What differs between the two viewers' windows.
struct ViewerLook {
    std::string_view className;  // also the logical font's name
    int titleId;
    std::array<int, 3> headingIds;
    int menuId;
    std::string_view optionOff;  // the option item's text while the option is off
    std::string_view optionOn;
    int optionCommand;
    const foundation::ProfileKey* positionKey;
    const foundation::ProfileKey* sortKey;
    int notFoundId;
    int openDialogId;
    int sortDialogId;
    std::string_view switchTitle;
    std::string_view openFailure;
    std::string_view windowFailure;
    std::string_view spaceFailure;
    foundation::ColourSlot headingColour;
    std::string_view reportTitle;  // the report heading before the file name
};

const ViewerLook& viewerLook(ArchiveKind kind);

struct Viewer {
    explicit Viewer(const ArchiveKindInfo& kind) : info(&kind), table(kind) {}
    const ArchiveKindInfo* info;
    LineTable table;
    ViewState view;
    std::string fileName;  // as the directory spells it; empty while none is loaded
    std::string sortOrder;
    bool option = false;  // diary: colour lines; to-do: stamp shown first
    std::string title;
    std::array<std::string, 3> headings;     // the three heading strings
    std::array<std::string, 2> headingRows;  // the two heading rows, width wide
    platform::Hwnd frame;
    platform::Hwnd client;
    platform::Hwnd vertBar;
    platform::Hwnd horzBar;
    std::unique_ptr<platform::gfx::PresentationSpace> ps;
    bool minimised = false;
    int markerRow = 0;  // where the cursor marker is drawn
    // The search match shown until the rows are drawn again.
    struct Highlight {
        int row;
        int column;  // on the screen, 0..69
        int length;
    };
    std::optional<Highlight> highlight;

    const ViewerLook& look() const { return viewerLook(info->kind); }
    bool loaded() const { return !table.empty(); }
};

struct State {
    foundation::ColourTable colours;
    foundation::PrintSettings print;
    SortContext sortContext;
    std::string title;  // "Kestrel Utilities"
    platform::Hwnd frame;
    platform::Hwnd client;
    bool minimised = false;
    Viewer diary{kDiaryArchive};
    Viewer todo{kToDoArchive};

    Viewer& viewer(ArchiveKind kind) { return kind == ArchiveKind::Diary ? diary : todo; }
};

State& state();

// A text of the program's string table ("" when it has none).
std::string utilsString(int id);

// --- The file panel (file_panel.cpp) -------------------------------------------

void filePanel();

// --- The viewers (viewer_window.cpp) -------------------------------------------

// Loads `name` into the viewer; `silent` keeps a missing file quiet.
void loadArchive(Viewer& v, const std::string& name, bool silent);
void savePlacement(Viewer& v);
// The scroll bars' ranges, thumbs and positions from the view.
void updateScrollBars(Viewer& v);

// --- Drawing (viewer_paint.cpp) ------------------------------------------------

void paintViewer(Viewer& v);
void paintViewerIcon(Viewer& v);
void drawHeading(Viewer& v);
void drawRows(Viewer& v);
void drawMarker(Viewer& v);
// The match found by a search, by exclusive-or drawing.
void drawHighlight(Viewer& v);
// The row of a line as shown: the to-do line with its stamp first while
// that option is on.
std::string displayRow(const Viewer& v, std::string_view line);

// --- Commands (viewer_commands.cpp, sort_dialog.cpp) ---------------------------

void onViewerCommand(Viewer& v, int id);
// The sort dialog of the viewer's kind; true when it sorted.
bool sortDialog(Viewer& v);

}  // namespace utilities::window
