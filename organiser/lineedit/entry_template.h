// The EntryTemplate strings of the two edited grids (diary page and to-do
// list) and the parameters in which the grids differ. One template
// character per position of an entry decides where the cursor may stand,
// where fields start, where the tab stops are and what is never edited.
#pragma once

#include <string>
#include <string_view>

namespace organiser {

// Template characters.
inline constexpr char kTplFieldStart = 'T';  // first position of a field, a tab stop
inline constexpr char kTplHour = 'H';        // second digit of an hour field
inline constexpr char kTplMinute = 'M';      // second digit of a 0-59 field
inline constexpr char kTplFixed = '~';       // never edited; ends the field before it
inline constexpr char kTplTabStop = 't';     // tab stop inside a free-text field

// Positions 0-199 of a DiaryLine on the 24-hour clock.
inline constexpr std::string_view kDiaryTemplate =
    "TH~TM~~TH~TM~~TM~T~Taaaaaaataaaaaaataaaaaaaataaaaaaaataaaaaaaataaaaaaaataaaaaaaataaaaaaaataaaaaaaat"
    "aaaaaaaataaaaaaaataaaaaaaataaaaaaaataaaaaaaataaaaaaaataaaaaaaataaaaaaaataaaaaaaataaaaaaaataaaaateeee~";
// Positions 0-190 of a ToDoRecord.
inline constexpr std::string_view kToDoTemplate =
    "T-Te~Te~TeT--------t--------t--------t--------t--------t--------t--------t--------t--------t--------"
    "t--------t--------t--------t--------t--------t--------t--------t--------t--------t-------e~";
static_assert(kDiaryTemplate.size() == 200);
static_assert(kToDoTemplate.size() == 191);

// On the 12-hour clock the AM/PM places of the start and end time become
// one-character fields.
inline constexpr int kDiaryStartMeridian = 5;
inline constexpr int kDiaryEndMeridian = 12;

class EntryTemplate {
public:
    explicit EntryTemplate(std::string_view text = kDiaryTemplate) : m_text(text) {}

    int size() const { return static_cast<int>(m_text.size()); }
    char at(int pos) const { return pos >= 0 && pos < size() ? m_text[pos] : kTplFixed; }
    bool isFixed(int pos) const { return at(pos) == kTplFixed; }
    bool isFieldStart(int pos) const { return at(pos) == kTplFieldStart; }
    bool isTabStop(int pos) const { return at(pos) == kTplFieldStart || at(pos) == kTplTabStop; }
    // The last position of the field holding `pos`: the position before the
    // next "T" or "~" (or the last position of the template).
    int fieldEnd(int pos) const;
    // Turns position `pos` into a one-character field.
    void makeFieldStart(int pos) { m_text[pos] = kTplFieldStart; }
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

enum class GridKind { Diary, ToDo };

// What the two grids do differently.
struct GridParams {
    GridKind kind = GridKind::Diary;
    char clipLetter = 'D';  // "KestrelD" / "KestrelT"
    EntryTemplate entryTemplate;
    int entrySize = 201;  // bytes of one row
    int rows = 18;
    int visibleRows = 18;
    int lastCursor = 198;    // the last position the cursor reaches
    int firstDigitOnly = 0;  // digit-only positions (AM/PM places excepted)
    int lastDigitOnly = 17;
    int meridian[2] = {-1, -1};  // AM/PM places on the 12-hour clock
    int descriptionStart = 19;
    int descriptionLength = 180;
    int shownDescription = 30;  // description characters on screen
    int pageStep = 30;
    int tabLimit = 192;           // no Tab from this position on (-1: none)
    int firstSymbolRefused = -1;  // graphic symbols refused here with a beep
    int lastSymbolRefused = -1;
    bool backspaceAfterFixed = true;     // Backspace right after a "~" beeps
    bool backspaceAtZeroDeletes = true;  // Backspace at position 0 deletes there

    int maxScroll() const { return descriptionLength - shownDescription; }
    bool isMeridian(int pos) const { return pos >= 0 && (pos == meridian[0] || pos == meridian[1]); }
    bool isDigitOnly(int pos) const { return pos >= firstDigitOnly && pos <= lastDigitOnly && !isMeridian(pos); }
};

// The diary page's grid; on the 12-hour clock with the AM/PM fields.
GridParams diaryGridParams(bool twelveHour);
// The to-do list's grid.
GridParams toDoGridParams();

// Whether the diary's time template takes the AM/PM fields (set once at
// start-up from the national time format).
void setDiaryTwelveHourEntry(bool twelveHour);
bool diaryTwelveHourEntry();

}  // namespace organiser
