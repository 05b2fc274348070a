// Copying and pasting cards through the clipboard.
#include "minibase/window/card_clipboard.h"

#include <algorithm>

#include "foundation/symbols/graphic_symbols.h"
#include "minibase/window/card_editor.h"

namespace minibase {

// Turns a card's lines into one clipboard text and clipboard text of several kinds back into eight
// lines of fixed width. The copied text has its first line directly behind the eight-character
// mark, so reading starts such a text at offset 8. Escapes are encoded line by line, and
// pastedCard decodes them only after it has split the text.
std::string cardClipboardText(const CardLines& lines)
{
    std::string text(kCardClipboardMark);
    for (const std::string& line : lines) {
        const std::size_t last = line.find_last_not_of(' ');
        const std::string trimmed = last == std::string::npos ? std::string() : line.substr(0, last + 1);
        text += foundation::encodeGraphicEscapes(trimmed);
        text += "\r\n";
    }
    return text;
}

PastedCard pastedCard(std::string_view text)
{
    std::size_t start = 0;
    std::size_t end = text.size();
    if (text.substr(0, kClipboardPrefix.size()) == kClipboardPrefix && text.size() > kClipboardPrefix.size()) {
        switch (text[kClipboardPrefix.size()]) {
        case 'D':
            start = 27;
            end = 180;
            break;
        case 'T':
            start = 18;
            end = 180;
            break;
        default: start = 8; break;
        }
    }
    // A text shorter than its range is read to its real end; one that stops before start gives
    // eight blank lines.
    end = std::min(end, text.size());
    PastedCard out;
    out.lines.fill(std::string());
    int line = 0;
    for (std::size_t i = start; i < end && line < kCardLines; ++i) {
        const char c = text[i];
        if (c == '\r') {
            ++line;
        } else if (c == '\n') {
            // "AB\r\nCD" gives two lines, while LF alone starts no new one.
            continue;
        } else if (c == kFieldEnd) {
            out.refused = true;
        } else if (out.lines[line].size() < static_cast<std::size_t>(kLineWidth)) {
            out.lines[line] += c;
        }
    }
    for (std::string& l : out.lines) {
        l = foundation::decodeGraphicEscapes(l);
        l.resize(kLineWidth, ' ');
    }
    return out;
}

}  // namespace minibase
