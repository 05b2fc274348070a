// The program's string table, read from its "strings.txt" resource.
//
// Every resource named "strings.txt" (or ending in "/strings.txt") adds to
// the table. The table is UTF-8 text, one string per line: the id, blanks, and the text
// in double quotes ("\"" and "\\" inside; trailing blanks inside the quotes
// are kept, since a piece ending in a blank continues with the next id).
// Lines that are empty or begin with "#" are ignored. Texts are returned as
// code page 437 bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The text of string `id`, at most `limit` bytes; nothing when the table has
// no such id (the error text then names it).
std::optional<std::string> loadString(int id, std::size_t limit = 512);

// Parses a string table held in `text` and replaces the program's table by
// it; returns false (and leaves an error naming the line) when a line is
// malformed. Used by tests that bring their own table.
bool loadStringTable(std::string_view text);

}  // namespace platform
