// The ColourTable: the 54 numbered fields of the `Colours` setting (colour
// indices, field 36 being the AlarmSoundCount), their names and defaults,
// and the reader with each program's buffer, length rule and field count.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace foundation {

inline constexpr int kColourFields = 54;

// The fields by number (1..54). Field 36 is not a colour.
enum class ColourSlot : int {
    WindowBackground = 1,
    PanelEdges = 2,
    PanelFaces = 3,
    InputAreaBackground = 4,
    InputAreaText = 5,
    Cursor = 6,
    ClockDial = 7,
    CalendarHeadingBox = 8,
    CalendarHeadingDayText = 9,
    CalendarSurroundIncomplete = 10,
    CalendarSurroundCompleted = 11,
    CalendarCurrentDayButton = 12,
    CalendarWeekdayButtons = 13,
    CalendarSatSunButtons = 14,
    CalendarButtonText = 15,
    CalendarNationalHoliday = 16,
    DiaryEntryNationalHoliday = 17,
    DiaryHeaderBox = 18,
    CalendarHeadingMonthText = 19,
    DiaryHeaderBoxLine1 = 20,
    DiaryHeaderBoxLine2 = 21,
    DiaryEntryCompleted = 22,
    NotePadBackpages = 23,
    NotePadBackpagesText = 24,
    MiniBaseHeadings = 25,
    MiniBaseInformationText = 26,
    CalculatorButtonText = 27,
    CalculatorNumericButtons = 28,
    CalculatorFunctionButtons = 29,
    CalculatorMemoryButtons = 30,
    CalculatorFlashBackground = 31,
    CalculatorFlashText = 32,
    MiniSpreadHeadingText = 33,
    MiniSpreadCurrentCellText = 34,
    MiniSpreadCurrentCell = 35,
    AlarmSoundCount = 36,
    ToDoListHeadingText = 37,
    ToDoListEntryCompleted = 38,
    CalendarPersonalHoliday = 39,
    CalendarOutOfOfficeButtons = 40,
    DiaryEntryPersonalHoliday = 41,
    DiaryEntryOutOfOffice = 42,
    ClockAlarmMarker = 43,
    ToDoListHeadingDate = 44,
    ToDoListEntryOutstanding = 45,
    ClockHourHand = 46,
    ClockMinsHand = 47,
    ClockSecsHand = 48,
    MthlySummaryBackground1 = 49,
    MthlySummaryBackground2 = 50,
    NotePadMarkedArea = 51,
    ClockAlarmIconForeground = 52,
    ClockAlarmIconBackground = 53,
    CalculatorTallyRollText = 54,
};

struct ColourSlotInfo {
    int field;              // 1..54
    std::string_view name;  // as the customiser shows it
    int listPosition;       // place in the customiser's list (0 for field 36)
    int defaultValue;       // the main program's default
};

// The table of all 54 fields, in field order.
const std::array<ColourSlotInfo, kColourFields>& colourSlots();
const ColourSlotInfo& colourSlotInfo(ColourSlot slot);

// How a program reads `Colours`.
struct ColourReadRules {
    std::size_t bufferLimit = 512;   // the profile read's buffer, terminator included
    std::size_t shortLength = 10;    // a text of this length or shorter is ignored
    int fieldCount = kColourFields;  // leading fields read; the rest keep defaults
    int alarmSoundCountDefault = 30;
};

// The rules of each program.
inline constexpr ColourReadRules kColourRulesMain{512, 10, 54, 30};
inline constexpr ColourReadRules kColourRulesCustomiser{512, 10, 54, 10};
inline constexpr ColourReadRules kColourRulesCalculator{512, 10, 54, 30};
inline constexpr ColourReadRules kColourRulesUtilities{300, 10, 45, 30};
inline constexpr ColourReadRules kColourRulesMiniSpread{255, 7, 42, 30};
inline constexpr ColourReadRules kColourRulesMiniBase{255, 7, 38, 30};

class ColourTable {
public:
    // Every field at its default (field 36 as the rules say).
    explicit ColourTable(int alarmSoundCountDefault = 30);

    int operator[](ColourSlot slot) const { return m_fields[static_cast<int>(slot) - 1]; }
    // Field 1..54; 0 outside.
    int field(int number) const;
    void setField(int number, int value);
    int alarmSoundCount() const { return (*this)[ColourSlot::AlarmSoundCount]; }

    // Parses the text the profile delivered: only when it is longer than the
    // rules' short length, fields in order until one cannot be read, at most
    // the rules' field count; unread fields keep their values.
    void parse(std::string_view text, const ColourReadRules& rules);

    // The 54 fields as "%d" separated by blanks (the customiser's writer).
    std::string format() const;

private:
    std::array<int, kColourFields> m_fields{};
};

// Reads `Colours` from the profile by the program's rules.
ColourTable readColours(const ColourReadRules& rules = kColourRulesMain);

}  // namespace foundation
