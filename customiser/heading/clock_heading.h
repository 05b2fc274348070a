// The clock heading as the customiser edits it: five (code, width) pairs,
// the hand style and the free text of `ClockHed`; the shared widths of the
// time, day and date fields; the preview of the heading editor and the
// title of the temporary clock.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace customiser {

inline constexpr int kHeadingFields = 5;
inline constexpr std::string_view kSampleDayName = "Wednesday";

// The codes of a heading field, as stored.
inline constexpr char kCodeText = '1';
inline constexpr char kCodeTime = '2';
inline constexpr char kCodeDay = '3';
inline constexpr char kCodeDate = '4';
inline constexpr char kCodeNothing = '5';

// The widths the editor allows for each kind of field.
inline constexpr int kMaxTimeWidth = 7;
inline constexpr int kMaxDayWidth = 9;
inline constexpr int kMaxDateWidth = 8;

// The samples a preview or title is built from.
struct HeadingPictures {
    std::string time;  // the time picture of the national formats
    std::string date;  // the date picture
};

class HeadingEditor {
public:
    // Decodes a stored heading: the hand style from character 0, the five
    // pairs (a short text is padded with "nothing"), the free text, and the
    // widths of the time, day and date fields from the last pair of each
    // code (a code the heading lacks keeps the width it had).
    void open(std::string_view stored);

    char code(int field) const { return m_codes[field]; }
    void setCode(int field, char code) { m_codes[field] = code; }
    bool outline() const { return m_outline; }
    void setOutline(bool outline) { m_outline = outline; }
    const std::string& freeText() const { return m_freeText; }

    // Widths of the time ('2'), day ('3') and date ('4') fields.
    int width(char code) const;
    // One step narrower or wider, held within 1 and the field's maximum;
    // false when it did not change.
    bool stepWidth(char code, int delta);

    // Each field's sample in order (the free text given, the first width
    // characters of a picture or of "Wednesday"), each followed by one
    // blank; a "nothing" field contributes only its blank.
    std::string preview(std::string_view freeText, const HeadingPictures& pictures) const;

    // The text to store: the pairs with the current widths for time, day
    // and date fields (other widths kept as stored), 64 added to the first
    // code for outline hands, then the free text cut to 29 characters.
    std::string encode(std::string_view freeText) const;

private:
    std::array<char, kHeadingFields> m_codes{'5', '5', '5', '5', '5'};
    std::array<char, kHeadingFields> m_widthChars{'0', '0', '0', '0', '0'};
    std::array<int, 3> m_widths{1, 1, 1};  // time, day, date: 1 before the first opening
    bool m_outline = false;
    std::string m_freeText;
};

// The title of the temporary clock from a stored heading: each pair in
// order gives the free text or the first width characters (its own width
// digit) of the time picture, "Wednesday" or the date picture, each
// followed by one blank; "nothing" gives nothing.
std::string clockTitle(std::string_view stored, const HeadingPictures& pictures);

}  // namespace customiser
