// Texts of the sheet's messages from the program's string table.
#include "minispread/sheet/reporter.h"

#include "platform/core/strings.h"

namespace minispread {

std::string sheetString(int id)
{
    // The mini-spreadsheet loads at most 255 characters of a piece.
    return platform::loadString(id, 255).value_or(std::string());
}

}  // namespace minispread
