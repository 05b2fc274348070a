// vCard and CSV text.
#include "exchange/cards/contact_formats.h"

#include "exchange/ical/calendar_text.h"
#include "minibase/dial/phone_numbers.h"

namespace exchange {

namespace {

// A TEXT value: backslash, comma, semicolon and line breaks escaped.
std::string vcardText(std::string_view utf8)
{
    std::string out;
    for (char c : utf8) {
        if (c == '\\' || c == ',' || c == ';') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

// A content line folded after 75 octets, never inside a UTF-8 sequence.
std::string folded(const std::string& line)
{
    std::string out;
    // Octets on the current output line, not counting its CR LF.
    std::size_t width = 0;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t n = 1;
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c >= 0xF0)
            n = 4;
        else if (c >= 0xE0)
            n = 3;
        else if (c >= 0xC0)
            n = 2;
        // A character that does not fit moves whole to the next line: with 74 octets written, a
        // two-byte é would make 76, so the break goes before it.
        if (width + n > 75) {
            out += "\r\n ";
            // The space that marks a continuation counts towards the 75, which leaves 74 for text.
            width = 1;
        }
        out.append(line, i, n);
        width += n;
        i += n;
    }
    return out + "\r\n";
}

}  // namespace

// Lines and headings are matched by index. A card of blank lines still gets an FN line, with
// nothing after the colon, but no NOTE.
std::string vcardOf(const CardText& lines, const CardText& headings)
{
    // The first line that is not empty once converted, so a card with a blank first line is named
    // after a later one.
    std::string fn;
    for (const std::string& l : lines)
        if (fn.empty())
            fn = displayUtf8(l);
    std::string note;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string value = displayUtf8(lines[i]);
        if (value.empty())
            continue;
        const std::string heading = displayUtf8(headings[i]);
        // Lines are joined with a bare line feed, which vcardText escapes once the note is
        // complete; escaping here as well would double the backslashes.
        if (!note.empty())
            note += '\n';
        note += heading.empty() ? value : heading + ": " + value;
    }
    std::string out = "BEGIN:VCARD\r\nVERSION:4.0\r\n";
    out += folded("FN:" + vcardText(fn));
    for (const std::string& number : minibase::cardNumbers(lines)) {
        // Digits alone can go into a tel: URI as they are. A number such as 9,,0123W45 is written
        // as text instead, with its commas escaped.
        const bool digitsOnly = number.find_first_not_of("0123456789") == std::string::npos;
        out += folded(digitsOnly ? "TEL;VALUE=uri:tel:" + number : "TEL;VALUE=text:" + vcardText(number));
    }
    if (!note.empty())
        out += folded("NOTE:" + vcardText(note));
    out += "END:VCARD\r\n";
    return out;
}

std::string csvField(std::string_view utf8)
{
    if (utf8.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(utf8);
    // Inner quotes are doubled: say "hi" becomes "say ""hi""".
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::string csvRow(const std::vector<std::string>& fieldsUtf8)
{
    std::string out;
    for (std::size_t i = 0; i < fieldsUtf8.size(); ++i) {
        if (i)
            out += ',';
        out += csvField(fieldsUtf8[i]);
    }
    return out + "\r\n";
}

// Each card gives eight fields, as the header does, so the columns line up; a blank card becomes a
// row of seven commas.
std::string cardsCsv(const std::vector<CardText>& cards, const CardText& headings)
{
    std::vector<std::string> row;
    // A column without a heading is named after its line.
    for (std::size_t i = 0; i < headings.size(); ++i) {
        const std::string h = displayUtf8(headings[i]);
        row.push_back(h.empty() ? "Line " + std::to_string(i + 1) : h);
    }
    std::string out = csvRow(row);
    for (const CardText& card : cards) {
        row.clear();
        for (const std::string& l : card)
            row.push_back(displayUtf8(l));
        out += csvRow(row);
    }
    return out;
}

}  // namespace exchange
