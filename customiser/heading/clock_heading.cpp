// Decoding, previewing and encoding the clock heading.
#include "customiser/heading/clock_heading.h"

#include <algorithm>

#include "customiser/settings/customiser_settings.h"

namespace customiser {

namespace {

// 0 time, 1 day, 2 date; -1 for the other codes.
int widthIndex(char code)
{
    switch (code) {
    case kCodeTime: return 0;
    case kCodeDay: return 1;
    case kCodeDate: return 2;
    default: return -1;
    }
}

// Indexed by widthIndex, so the order must stay time, day, date.
constexpr std::array<int, 3> kMaxWidths{kMaxTimeWidth, kMaxDayWidth, kMaxDateWidth};

// The first `width` characters of the sample of a time, day or date field.
std::string sample(char code, int width, const HeadingPictures& pictures)
{
    std::string_view from;
    switch (code) {
    case kCodeTime: from = pictures.time; break;
    case kCodeDay: from = kSampleDayName; break;
    case kCodeDate: from = pictures.date; break;
    default: return {};
    }
    // A width beyond the sample's length just takes the whole sample.
    return std::string(from.substr(0, static_cast<std::size_t>(std::max(width, 0))));
}

}  // namespace

void HeadingEditor::open(std::string_view stored)
{
    std::string text(stored.substr(0, std::min<std::size_t>(stored.size(), 40)));
    // The outline flag is folded into the first code by adding 64, which lifts a digit above '9':
    // 'q' (113) means outline with code '1' (49).
    m_outline = !text.empty() && static_cast<unsigned char>(text[0]) > '9';
    if (m_outline)
        text[0] = static_cast<char>(static_cast<unsigned char>(text[0]) - 64);
    for (int f = 0; f < kHeadingFields; ++f) {
        const std::size_t at = 2 * static_cast<std::size_t>(f);
        // A text that ends early leaves its remaining fields as "nothing" with width '0'.
        m_codes[f] = at < text.size() ? text[at] : kCodeNothing;
        m_widthChars[f] = at + 1 < text.size() ? text[at + 1] : '0';
        const int w = widthIndex(m_codes[f]);
        // Widths are held per kind, not per field: if a code occurs twice, the later digit wins. A
        // kind that does not occur, or has no digit, keeps the width it had before. A '0' is
        // raised to 1.
        if (w >= 0 && m_widthChars[f] >= '0' && m_widthChars[f] <= '9')
            m_widths[w] = std::clamp(m_widthChars[f] - '0', 1, kMaxWidths[w]);
    }
    m_freeText = text.size() > kHeadingCodeLength ? text.substr(kHeadingCodeLength) : std::string();
}

int HeadingEditor::width(char code) const
{
    const int w = widthIndex(code);
    return w < 0 ? 0 : m_widths[w];
}

// Returns true only if the width really changed, so a step at either limit gives false.
bool HeadingEditor::stepWidth(char code, int delta)
{
    const int w = widthIndex(code);
    if (w < 0)
        return false;
    const int next = std::clamp(m_widths[w] + delta, 1, kMaxWidths[w]);
    if (next == m_widths[w])
        return false;
    m_widths[w] = next;
    return true;
}

std::string HeadingEditor::preview(std::string_view freeText, const HeadingPictures& pictures) const
{
    std::string out;
    for (char code : m_codes) {
        if (code == kCodeText)
            out += freeText;
        else
            out += sample(code, width(code), pictures);
        // The blank is added for "nothing" fields as well, unlike in clockTitle, which skips them.
        out += ' ';
    }
    return out;
}

std::string HeadingEditor::encode(std::string_view freeText) const
{
    std::string out;
    for (int f = 0; f < kHeadingFields; ++f) {
        out += m_codes[f];
        const int w = widthIndex(m_codes[f]);
        // Codes without a width get back the character that open read, so it survives an edit.
        out += w >= 0 ? static_cast<char>('0' + m_widths[w]) : m_widthChars[f];
    }
    // Reverses the subtraction in open and must come after the codes are in place, since it
    // changes the first one.
    if (m_outline)
        out[0] = static_cast<char>(static_cast<unsigned char>(out[0]) + 64);
    out += freeText.substr(0, std::min(freeText.size(), kFreeTextLength));
    return out;
}

std::string clockTitle(std::string_view stored, const HeadingPictures& pictures)
{
    HeadingEditor editor;
    editor.open(stored);
    std::string out;
    for (int f = 0; f < kHeadingFields; ++f) {
        const char code = editor.code(f);
        if (code == kCodeNothing)
            continue;
        if (code == kCodeText) {
            out += editor.freeText();
        } else {
            const std::size_t at = 2 * static_cast<std::size_t>(f) + 1;
            const char digit = at < stored.size() ? stored[at] : '0';
            // Takes the width from the stored text, not from the editor, so two fields of one kind
            // keep their own widths and '0' shows nothing. These positions are odd, so the outline
            // shift on character 0 does not affect them.
            out += sample(code, digit >= '0' && digit <= '9' ? digit - '0' : 0, pictures);
        }
        out += ' ';
    }
    return out;
}

}  // namespace customiser
