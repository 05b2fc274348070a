// Entry texts to and from UTF-8.
#include "exchange/ical/calendar_text.h"

#include "foundation/symbols/graphic_symbols.h"
#include "platform/core/cp437.h"

namespace exchange {

std::string_view trimRight(std::string_view field)
{
    const std::size_t end = field.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : field.substr(0, end + 1);
}

std::string displayUtf8(std::string_view entryText)
{
    return platform::cp437::toUtf8(trimRight(foundation::toDisplayForm(entryText)));
}

std::string fileFormUtf8(std::string_view entryText)
{
    return platform::cp437::toUtf8(trimRight(foundation::encodeGraphicEscapes(entryText)));
}

std::string entryTextFromFileUtf8(std::string_view utf8)
{
    return foundation::decodeGraphicEscapes(platform::cp437::fromUtf8(utf8));
}

std::string entryTextFromUtf8(std::string_view utf8)
{
    std::string text = platform::cp437::fromUtf8(utf8);
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    // Control codes start glyph pairs of the graphics font and 0xFE starts
    // an escape: a foreign text never brings one in by accident. The four
    // card suits are single glyphs with the same pictures and stay.
    for (char& c : text) {
        const unsigned char b = static_cast<unsigned char>(c);
        if ((b < 0x20 && (b < 3 || b > 6)) || b == 0xFE)
            c = '?';
    }
    return text;
}

std::string entryTextOf(const char* summary, const char* exact)
{
    auto trimmed = [](std::string_view t) {
        const std::size_t first = t.find_first_not_of(' ');
        return first == std::string_view::npos ? std::string_view{} : trimRight(t.substr(first));
    };
    const std::string title = summary ? summary : "";
    if (exact) {
        std::string text = entryTextFromFileUtf8(exact);
        if (trimmed(displayUtf8(text)) == trimmed(title))
            return text;
    }
    return entryTextFromUtf8(title);
}

}  // namespace exchange
