// Inside the to-do window only: the window's state shared by its
// procedure (todo_window.cpp) and its commands (todo_commands.cpp).
#pragma once

#include <memory>
#include <string>

#include "organiser/lineedit/line_editor.h"
#include "organiser/todolist/todo_list.h"
#include "platform/gfx/presentation_space.h"
#include "platform/os/file.h"
#include "platform/win/types.h"

namespace organiser::todo {

// Ids of the window's controls and its timer.
inline constexpr int kHScrollId = 607;
inline constexpr int kVScrollId = 613;
inline constexpr int kButtonSaveQuit = 608;
inline constexpr int kButtonSave = 609;
inline constexpr int kButtonCopyToDiary = 606;
inline constexpr int kButtonNextFile = 612;
inline constexpr int kButtonPrint = 610;
inline constexpr int kButtonExit = 611;
inline constexpr int kBlinkTimer = 13;
inline constexpr int kMenuId = 403;
inline constexpr int kClientWidth = 598;
inline constexpr int kClientHeight = 282;
// The file was replaced by another program since the list read it.
inline constexpr int kMsgToDoChangedElsewhere = 814;

class Owner : public LineEditorOwner {
public:
    char* rowText(int row) override;
    bool validateRow(int row) override;
    void redrawRow(int row) override;
    void redrawAllRows() override;
    void markRowModified(int row) override;
    void updateScrollBars() override;
    void viewCompleteEntry(int row) override;
};

struct State {
    ToDoList list;
    bool initialised = false;  // the list was loaded once
    std::string fileName;
    bool changed = false;
    // The file as the list last read or wrote it: another program (kssync)
    // may replace it meanwhile, and a save would then drop what it wrote.
    std::string stampedName;
    platform::FileStamp stamp;
    Owner owner;
    LineEditor editor{toDoGridParams(), owner};
    platform::Hwnd frame;
    platform::Hwnd client;
    platform::Hwnd hScroll;
    platform::Hwnd vScroll;
    platform::Hwnd saveQuitButton;
    std::unique_ptr<platform::gfx::PresentationSpace> ps;
    bool minimised = false;
    bool focused = false;
};

State& state();
// Forgets the list and its file, as at the start of the program (the
// window must be closed).
void forget();

// The caption (string 726) and the title with the file name.
std::string caption();
void updateTitle();
// Drawing.
void drawFrameAndHeadings();
void drawRow(int row);
void drawAllRows();
void drawStatus();
void drawCursor();
// The visible row (0-9) and screen column of the grid cell under client
// point p; false outside the cells.
bool cellAt(platform::Point p, int& visibleRow, int& column);
// Validate date of the current row with its message; false when it failed.
bool validateCurrentRow();
// Ask to save (message 729): false when the calling action is abandoned.
bool askToSave();
// Loads the file into the list, resets the editor and redraws; the title
// follows a successful load.
void loadFile(const std::string& name);
// Saves the list; false after message 728, or after message 814 when
// another program replaced the file since the list read or wrote it (the
// list is kept, its changes still to be saved).
bool saveFile();
// Remembers the file as it now is, after the list read or wrote it.
void noteFileStamp();
void changedList();
void closeWindow();
// The commands of menu 403 and of the buttons.
void command(int id);

}  // namespace organiser::todo
