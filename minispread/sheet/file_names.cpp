// Building sheet file names from what the user typed, picked or passed.
#include "minispread/sheet/file_names.h"

namespace minispread {

std::optional<std::string> typedSheetFileName(std::string_view typed)
{
    // The cut to 8 characters comes before the trimming, so blanks in the middle count towards it:
    // "AB", six blanks and "CD" give "AB.$$S".
    std::string stem(typed.substr(0, kStemLength));
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    if (stem.empty())
        return std::nullopt;
    for (char& c : stem)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return stem + std::string(kSheetExtension);
}

std::string pickedSheetFileName(std::string_view stem) { return std::string(stem) + std::string(kSheetExtension); }

std::optional<std::string> commandLineSheetFileName(std::string_view argument)
{
    // The bounds are the three characters of "/S:" plus a stem of 1 to 8. Testing the length first
    // also makes the indexes 0 to 2 below valid.
    if (argument.size() < 4 || argument.size() > 11)
        return std::nullopt;
    if (argument[0] != '/' || (argument[1] != 's' && argument[1] != 'S') || argument[2] != ':')
        return std::nullopt;
    return std::string(argument.substr(3)) + std::string(kSheetExtension);
}

std::string sheetFileStem(std::string_view fileName)
{
    // Without this check a shorter name would make the unsigned subtraction below wrap around.
    if (fileName.size() <= kSheetExtension.size())
        return {};
    return std::string(fileName.substr(0, fileName.size() - kSheetExtension.size()));
}

}  // namespace minispread
