// The grid parameters of the diary page and the to-do list.
#include "organiser/lineedit/entry_template.h"

namespace organiser {

namespace {
// Finds where a field of an entry ends and builds the parameter sets by which one editor serves
// two grids. Both builders start from the GridParams defaults, which already describe the diary on
// the 24-hour clock, and override what differs.
bool g_twelveHourEntry = false;
}

// The scan begins after `pos`, so a field start does not end its own field: in "TH~TM" position 0
// gives 1, and a one-character field gives `pos` itself.
int EntryTemplate::fieldEnd(int pos) const
{
    int p = pos + 1;
    while (p < size() && m_text[p] != kTplFieldStart && m_text[p] != kTplFixed)
        ++p;
    return p - 1;
}

GridParams diaryGridParams(bool twelveHour)
{
    GridParams g;
    if (twelveHour) {
        g.entryTemplate.makeFieldStart(kDiaryStartMeridian);
        g.entryTemplate.makeFieldStart(kDiaryEndMeridian);
        g.meridian[0] = kDiaryStartMeridian;
        g.meridian[1] = kDiaryEndMeridian;
    }
    return g;
}

GridParams toDoGridParams()
{
    GridParams g;
    g.kind = GridKind::ToDo;
    g.clipLetter = 'T';
    g.entryTemplate = EntryTemplate(kToDoTemplate);
    g.entrySize = 191;
    g.rows = 50;
    g.visibleRows = 10;
    g.lastCursor = 189;
    g.firstDigitOnly = 2;
    g.lastDigitOnly = 9;
    g.descriptionStart = 10;
    g.shownDescription = 50;
    g.pageStep = 50;
    g.tabLimit = -1;
    g.firstSymbolRefused = 1;
    g.lastSymbolRefused = 9;
    g.backspaceAfterFixed = false;
    g.backspaceAtZeroDeletes = false;
    return g;
}

void setDiaryTwelveHourEntry(bool twelveHour) { g_twelveHourEntry = twelveHour; }

bool diaryTwelveHourEntry() { return g_twelveHourEntry; }

}  // namespace organiser
