// The utilities program's main window: a frame of class "KSSundry" with
// four push buttons (the File Deletion/Rename Panel, the two archive
// viewers, Quit), its menu and accelerators, About and the saved
// positions of the main window and the open viewers.
#pragma once

#include <string>

#include "platform/win/types.h"
#include "utilities/archive/archive_kind.h"
#include "utilities/archive/line_table.h"
#include "utilities/archive/view_state.h"

namespace utilities {

// Menu, button and system-menu commands of the main window.
enum Command : int {
    kCmdFilePanelMenu = 404,
    kCmdDiaryViewerMenu = 405,
    kCmdToDoViewerMenu = 406,
    kCmdQuit = 407,
    kCmdAbout = 408,
    kCmdFilePanel = 409,
    kCmdDiaryViewer = 410,
    kCmdToDoViewer = 411,
    kCmdSavePosition = 429,
};

inline constexpr int kMainMenuId = 400;
inline constexpr int kAboutDialogId = 259;
inline constexpr int kAboutVersionId = 260;

struct UtilsWindow {
    platform::Hwnd frame;
    platform::Hwnd client;
};

// Reads the settings, registers the class, creates the frame and its
// buttons, restores "UtilsPos" and shows it. The frame is kNoWindow
// (after the error panel) when it could not be created.
UtilsWindow createUtilsWindow();

// Opens the viewer of `kind` (or brings the open one to the front).
void openViewer(ArchiveKind kind);

// What a viewer shows, for tests: whether it is open, its frame and
// client, its lines, view and loaded file.
struct ViewerProbe {
    bool open = false;
    platform::Hwnd frame;
    platform::Hwnd client;
    const LineTable* table = nullptr;
    const ViewState* view = nullptr;
    std::string fileName;
    std::string sortOrder;
    bool option = false;
};
ViewerProbe viewerProbe(ArchiveKind kind);

}  // namespace utilities
