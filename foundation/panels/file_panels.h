// The pair of file panels each file type uses: FilePickPanel (choose an
// existing file from a list) and NewFilePanel (name a new one), and the
// file-name list of the last listing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

namespace foundation {

// Control and button ids of the file panels.
inline constexpr int kNewFileEntry = 286;
inline constexpr int kFilePickList = 287;
inline constexpr int kPanelEnterButton = 256;
inline constexpr int kPanelCancelButton = 257;
inline constexpr int kMsgFileExists = 773;
inline constexpr int kNewFileNameLength = 8;

struct FileType {
    int pickDialog;
    int newDialog;
    std::string_view pattern;
    std::string_view extension;
    bool refuseExisting;  // a new name that exists is refused (773)
    bool beepOnEmpty;     // Enter with no name sounds the warning beep
};

inline constexpr FileType kDiaryFiles{342, 343, "*.$D$", ".$D$", false, true};
inline constexpr FileType kToDoFiles{292, 293, "*.$T$", ".$T$", true, false};
inline constexpr FileType kNoteFiles{284, 285, "*.$N$", ".$N$", true, false};

// The names of the last listing without their 4-character extension, in
// the order the file system returned them ("Switch to Next File").
std::vector<std::string>& fileNameList();

// Lists the type's files into list box 287 without their extension; Enter
// or a double click takes the selected file's name as listed (whatever
// the case of its extension) as `currentName` (kept when nothing is
// selected). Returns 1, or 0 on Cancel.
int filePickPanel(platform::Hwnd owner, const FileType& type, std::string& currentName,
                  std::string_view caption = "Kestrel");

// Reads a name of up to 8 characters from entry field 286, upper-cased,
// plus the extension. No name keeps the panel open (with a beep for the
// diary); an existing to-do or note-pad name gives message 773 and keeps
// it open; a name that is not a plain file name beeps and keeps it open.
// Returns 1 with `currentName` set, or 0 on Cancel.
int newFilePanel(platform::Hwnd owner, const FileType& type, std::string& currentName,
                 std::string_view caption = "Kestrel");

// The rule of the new-file panel as plain code: the file name the typed
// text gives, or empty when it gives none (nothing typed).
std::string newFileName(std::string_view typed, const FileType& type);

}  // namespace foundation
