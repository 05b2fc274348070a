// The names of sheet files: a stem of at most 8 characters and ".$$S".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace minispread {

constexpr std::string_view kSheetExtension = ".$$S";
constexpr std::string_view kSheetPattern = "*.$$S";
constexpr std::size_t kStemLength = 8;

// A name typed into the name panel: its first 8 characters in upper case
// with ".$$S" appended; nothing when no name was typed.
std::optional<std::string> typedSheetFileName(std::string_view typed);

// A name picked from the file list (shown without its extension).
std::string pickedSheetFileName(std::string_view stem);

// The file named by a command-line argument "/S:NAME" (or "/s:NAME"): an
// argument of 4 to 11 characters whose third character is ":". Nothing for
// any other argument.
std::optional<std::string> commandLineSheetFileName(std::string_view argument);

// The stem shown in the file list: the name without its 4-character
// extension.
std::string sheetFileStem(std::string_view fileName);

}  // namespace minispread
