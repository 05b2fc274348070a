// Walking the resource texts (string tables, dialog templates, glyph
// pictures) line by line.
#pragma once

#include <string_view>

namespace platform {

// Takes the next line off `text` without its line end ("\n" or "\r\n") and
// counts it in `lineNo`; false when the text is used up.
inline bool nextLine(std::string_view& text, std::string_view& line, int& lineNo)
{
    if (text.empty())
        return false;
    std::size_t end = text.find('\n');
    line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNo;
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return true;
}

// Whether a line holds nothing but blanks, or is a "#" comment.
inline bool isBlankOrComment(std::string_view line)
{
    std::size_t first = line.find_first_not_of(" \t");
    return first == std::string_view::npos || line[first] == '#';
}

}  // namespace platform
