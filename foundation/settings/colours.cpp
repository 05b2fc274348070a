// The ColourTable: field names, defaults and the `Colours` reader.
#include "foundation/settings/colours.h"

#include "foundation/settings/profile_keys.h"
#include "foundation/settings/settings.h"

namespace foundation {
namespace {

// Holds the fixed description of each colour field and the value table built from it. A table
// starts with the defaults, then takes leading values from the profile text, so a short or partly
// readable text leaves the remaining fields at their defaults. Field numbers start at 1 and array
// indexes at 0, so lookups subtract one and depend on the rows being in field order, which is
// checked at compile time.
constexpr std::array<ColourSlotInfo, kColourFields> kSlots{{
    {1, "Window Background", 1, 10},
    {2, "Panel Edges", 2, -1},
    {3, "Panel Faces", 3, 8},
    {4, "Input Area Background", 4, 15},
    {5, "Input Area Text", 5, -1},
    {6, "Cursor", 6, 6},
    {7, "Clock Dial", 7, 6},
    {8, "Calendar Heading Box", 14, 9},
    {9, "Calendar Heading - Day Text", 16, 5},
    {10, "Calendar Surround (Incomplete)", 17, 6},
    {11, "Calendar Surround (Completed)", 18, 1},
    {12, "Calendar Current Day Button", 19, 12},
    {13, "Calendar Weekday Buttons", 20, 8},
    {14, "Calendar Sat/Sun Buttons", 21, 11},
    {15, "Calendar Button Text", 25, 5},
    {16, "Calendar National Holiday", 23, 3},
    {17, "Diary Entry - National Holiday", 33, 3},
    {18, "Diary Header Box", 28, 9},
    {19, "Calendar Heading - Month Text", 15, 6},
    {20, "Diary Header Box - Line1", 29, 6},
    {21, "Diary Header Box - Line2", 30, 12},
    {22, "Diary Entry - Completed", 31, 9},
    {23, "Note-Pad Backpages", 35, 12},
    {24, "Note-Pad Backpages Text", 36, -1},
    {25, "MiniBase Headings", 38, 15},
    {26, "MiniBase Information Text", 39, -2},
    {27, "Calculator Button Text", 40, -2},
    {28, "Calculator Numeric Buttons", 41, 15},
    {29, "Calculator Function Buttons", 42, 8},
    {30, "Calculator Memory Buttons", 43, 11},
    {31, "Calculator Flash Background", 44, -2},
    {32, "Calculator Flash Text", 45, -1},
    {33, "MiniSpread Heading Text", 47, 15},
    {34, "MiniSpread Current Cell Text", 48, -1},
    {35, "MiniSpread Current Cell", 49, 6},
    {36, "AlarmSoundCount", 0, 30},
    {37, "ToDo-List Heading Text", 50, 15},
    {38, "ToDo-List Entry - Completed", 52, 9},
    {39, "Calendar Personal Holiday", 22, 2},
    {40, "Calendar Out-of-Office Buttons", 24, 14},
    {41, "Diary Entry - Personal Holiday", 32, 2},
    {42, "Diary Entry - Out-of-Office", 34, 14},
    {43, "Clock - Alarm Marker", 11, -2},
    {44, "ToDo-List Heading Date", 51, 12},
    {45, "ToDo-List Entry - Outstanding", 53, 10},
    {46, "Clock Hour Hand", 8, 2},
    {47, "Clock Mins Hand", 9, 1},
    {48, "Clock Secs Hand", 10, 12},
    {49, "Mthly Summary Background 1", 26, 5},
    {50, "Mthly Summary Background 2", 27, -2},
    {51, "Note-Pad Marked Area", 37, 11},
    {52, "Clock - Alarm Icon Foreground", 12, 1},
    {53, "Clock - Alarm Icon Background", 13, 5},
    {54, "Calculator Tally Roll Text", 46, 11},
}};

// Row i must describe field i + 1. A forgotten row would leave a zero-filled last entry, whose
// field number 0 fails the check as well.
constexpr bool fieldsInOrder()
{
    for (int i = 0; i < kColourFields; ++i)
        if (kSlots[i].field != i + 1)
            return false;
    return true;
}
static_assert(fieldsInOrder(), "the colour slot table is in field order");
// Ties the last enumerator to the table size, so a new field needs the enumerator, the count and a
// row together.
static_assert(static_cast<int>(ColourSlot::CalculatorTallyRollText) == kColourFields);

}  // namespace

const std::array<ColourSlotInfo, kColourFields>& colourSlots() { return kSlots; }

// There is no range check here: the slot must be one of the enumerators. AlarmSoundCount, for
// example, is 36 and reads index 35.
const ColourSlotInfo& colourSlotInfo(ColourSlot slot) { return kSlots[static_cast<int>(slot) - 1]; }

ColourTable::ColourTable(int alarmSoundCountDefault)
{
    for (int i = 0; i < kColourFields; ++i)
        m_fields[i] = kSlots[i].defaultValue;
    // Field 36 differs between programs: the table row says 30, while the customiser's rules pass
    // 10, so the argument overrides the row.
    m_fields[static_cast<int>(ColourSlot::AlarmSoundCount) - 1] = alarmSoundCountDefault;
}

// A result of 0 can also be a stored value, so it does not prove that the number was out of range.
int ColourTable::field(int number) const { return number >= 1 && number <= kColourFields ? m_fields[number - 1] : 0; }

void ColourTable::setField(int number, int value)
{
    if (number >= 1 && number <= kColourFields)
        m_fields[number - 1] = value;
}

void ColourTable::parse(std::string_view text, const ColourReadRules& rules)
{
    // The limit itself still counts as short: with a short length of 10, ten characters are
    // ignored and eleven are parsed.
    if (text.size() <= rules.shortLength)
        return;
    // Clamped to 0..54 so that the scanned values fit the array, whatever count the rules give.
    int count = rules.fieldCount < kColourFields ? rules.fieldCount : kColourFields;
    std::vector<int> values = scanIntegers(text, static_cast<std::size_t>(count < 0 ? 0 : count));
    // Overwrites only the values scanned. With the MiniBase count of 38, fields 39 to 54 are left
    // alone.
    for (std::size_t i = 0; i < values.size(); ++i)
        m_fields[i] = values[i];
}

std::string ColourTable::format() const
{
    std::string out;
    // Writes every field, including those a program's own rules would not read. The blank goes
    // before each value but the first, so none trails.
    for (int i = 0; i < kColourFields; ++i) {
        if (i)
            out += ' ';
        out += std::to_string(m_fields[i]);
    }
    return out;
}

ColourTable readColours(const ColourReadRules& rules)
{
    ColourTable table(rules.alarmSoundCountDefault);
    table.parse(readProfileText(keys::Colours, std::nullopt, rules.bufferLimit), rules);
    return table;
}

}  // namespace foundation
