// Text between the suite's entry texts (code page 437, graphic glyph codes,
// blank-padded fields) and the UTF-8 of iCalendar, vCard and CSV files.
#pragma once

#include <string>
#include <string_view>

namespace exchange {

// The field without its trailing blanks.
std::string_view trimRight(std::string_view field);

// What a reader of another program should see: the display form of the
// entry text (glyph pictures as their abbreviations), trimmed, in UTF-8.
std::string displayUtf8(std::string_view entryText);

// The exact entry text in a form a text file can carry: the graphic
// escapes of the files (no control codes), trimmed, in UTF-8. Read back by
// entryTextFromFileUtf8 byte for byte.
std::string fileFormUtf8(std::string_view entryText);
std::string entryTextFromFileUtf8(std::string_view utf8);

// The entry text of an event or task: its exact text (X-KESTREL-TEXT)
// while that still shows as its title, else the title: a title another
// program changed since wins over the exact text it left as it was.
std::string entryTextOf(const char* summary, const char* exact);

// Text of another program in code page 437: characters the code page lacks
// become "?", line breaks and tabs become blanks.
std::string entryTextFromUtf8(std::string_view utf8);

}  // namespace exchange
