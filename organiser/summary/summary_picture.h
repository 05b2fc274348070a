// The monthly summary's picture: the ruler and one strip per day of the
// month, each entry of the day a bar in its colours, drawn into an
// off-screen space the window copies its ten visible hours from.
#pragma once

#include "foundation/settings/colours.h"
#include "organiser/diary/dates.h"
#include "organiser/diary/diary_store.h"
#include "platform/gfx/presentation_space.h"

namespace organiser::summary {

// The month shown (a copy of the calendar's grid) and where today is.
struct SummaryMonth {
    MonthGrid grid;
    int todayCell = 0;
    int todayMonth = 0;
    int todayYear = 0;

    bool isToday(int cell) const { return cell == todayCell && grid.month == todayMonth && grid.year == todayYear; }
    // Today's cell when today lies in the month shown, else 0.
    int todayInMonth() const { return isToday(todayCell) ? todayCell : 0; }
};

// Draws the whole picture (kPictureWidth x kPictureHeight) into `ps`.
void buildSummaryPicture(platform::gfx::PresentationSpace& ps, const SummaryMonth& month, const DiaryIndex& index,
                         const foundation::ColourTable& colours, bool twelveHour);

}  // namespace organiser::summary
