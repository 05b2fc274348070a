// The colour customiser's items and choices.
#include "customiser/colours/colour_items.h"

#include <algorithm>

namespace customiser {

namespace {

using foundation::ColourSlot;

// List order; the names are the ColourTable's own.
constexpr std::array<ColourSlot, kColourItems> kItemSlots{
    ColourSlot::WindowBackground,
    ColourSlot::PanelEdges,
    ColourSlot::PanelFaces,
    ColourSlot::InputAreaBackground,
    ColourSlot::InputAreaText,
    ColourSlot::Cursor,
    ColourSlot::ClockDial,
    ColourSlot::ClockHourHand,
    ColourSlot::ClockMinsHand,
    ColourSlot::ClockSecsHand,
    ColourSlot::ClockAlarmMarker,
    ColourSlot::ClockAlarmIconForeground,
    ColourSlot::ClockAlarmIconBackground,
    ColourSlot::CalendarHeadingBox,
    ColourSlot::CalendarHeadingMonthText,
    ColourSlot::CalendarHeadingDayText,
    ColourSlot::CalendarSurroundIncomplete,
    ColourSlot::CalendarSurroundCompleted,
    ColourSlot::CalendarCurrentDayButton,
    ColourSlot::CalendarWeekdayButtons,
    ColourSlot::CalendarSatSunButtons,
    ColourSlot::CalendarPersonalHoliday,
    ColourSlot::CalendarNationalHoliday,
    ColourSlot::CalendarOutOfOfficeButtons,
    ColourSlot::CalendarButtonText,
    ColourSlot::MthlySummaryBackground1,
    ColourSlot::MthlySummaryBackground2,
    ColourSlot::DiaryHeaderBox,
    ColourSlot::DiaryHeaderBoxLine1,
    ColourSlot::DiaryHeaderBoxLine2,
    ColourSlot::DiaryEntryCompleted,
    ColourSlot::DiaryEntryPersonalHoliday,
    ColourSlot::DiaryEntryNationalHoliday,
    ColourSlot::DiaryEntryOutOfOffice,
    ColourSlot::NotePadBackpages,
    ColourSlot::NotePadBackpagesText,
    ColourSlot::NotePadMarkedArea,
    ColourSlot::MiniBaseHeadings,
    ColourSlot::MiniBaseInformationText,
    ColourSlot::CalculatorButtonText,
    ColourSlot::CalculatorNumericButtons,
    ColourSlot::CalculatorFunctionButtons,
    ColourSlot::CalculatorMemoryButtons,
    ColourSlot::CalculatorFlashBackground,
    ColourSlot::CalculatorFlashText,
    ColourSlot::CalculatorTallyRollText,
    ColourSlot::MiniSpreadHeadingText,
    ColourSlot::MiniSpreadCurrentCellText,
    ColourSlot::MiniSpreadCurrentCell,
    ColourSlot::ToDoListHeadingText,
    ColourSlot::ToDoListHeadingDate,
    ColourSlot::ToDoListEntryCompleted,
    ColourSlot::ToDoListEntryOutstanding,
};

// The position in this table fixes the button id: entry k belongs to button kFirstChoiceId + k, so
// Black is 260 and White 275. Moving an entry changes which button stands for its colour. The
// values follow no order and must stay distinct, because choiceIdForValue stops at the first
// match.
constexpr std::array<ColourChoice, kColourChoices> kChoices{{
    {"Black", -1},
    {"Dark-Blue", 9},
    {"Dark-Red", 10},
    {"Dark-Pink", 11},
    {"Dark-Green", 12},
    {"Dark-Cyan", 13},
    {"Brown", 14},
    {"Pale-Gray", 15},
    {"Dark-Gray", 8},
    {"Blue", 1},
    {"Red", 2},
    {"Pink", 3},
    {"Green", 4},
    {"Cyan", 5},
    {"Yellow", 6},
    {"White", -2},
}};

}  // namespace

ColourSlot colourItemSlot(int item)
{
    return kItemSlots[static_cast<std::size_t>(std::clamp(item, 0, kColourItems - 1))];
}

// Goes through colourItemSlot, so an item out of range gets the name of the first or last entry.
std::string_view colourItemName(int item) { return foundation::colourSlotInfo(colourItemSlot(item)).name; }

const std::array<ColourChoice, kColourChoices>& colourChoices() { return kChoices; }

// Searches the table from the top. Value 6 matches Yellow at k = 14 and gives 260 + 14 = 274.
int choiceIdForValue(int value)
{
    for (int k = 0; k < kColourChoices; ++k)
        if (kChoices[k].value == value)
            return kFirstChoiceId + k;
    // 0 cannot be mistaken for a button, as the ids start at 260.
    return 0;
}

void setDefaultColours(foundation::ColourTable& colours)
{
    // Walks the settings' own slot table rather than kItemSlots, so the reset does not depend on
    // what the list shows. AlarmSoundCount is left out because it holds a count, not a colour, and
    // restoring colours must not change it.
    for (const auto& info : foundation::colourSlots())
        if (info.field != static_cast<int>(ColourSlot::AlarmSoundCount))
            colours.setField(info.field, info.defaultValue);
}

}  // namespace customiser
