// Reading the customiser's settings and writing the colours and the
// clock's placement.
#include "customiser/settings/customiser_settings.h"

#include <cstdio>

#include "foundation/settings/profile_keys.h"

namespace customiser {

// Turns the shared profile's texts into one CustomiserSettings, and turns the colours and the
// clock's placement back into text. The national formats are read before the two sample pictures,
// which take their separators from them. In memory the alarm count stands apart from the colour
// table: reading divides field 36 by three and writing multiplies it back in.
std::string buildSampleDatePicture(const foundation::NationalFormats& national)
{
    return "88" + national.dateSeparator + "88" + national.dateSeparator + "88 ";
}

std::string buildSampleTimePicture(const foundation::NationalFormats& national)
{
    if (national.twelveHour())
        return "88" + national.timeSeparator + "88" + national.beforeNoon + "  ";
    return "88" + national.timeSeparator + "88    ";
}

bool parseClockPos(std::string_view text, foundation::WindowPlacement& placement)
{
    // Six characters are still too few: "1 2 34" leaves the placement as the caller had it, while
    // the seven of "1 2 3 4" are scanned.
    if (text.size() <= kClockPosShortLength)
        return false;
    foundation::scanPlacement(text, placement);
    return true;
}

std::string formatColours(const foundation::ColourTable& colours, int alarmCount)
{
    // The count goes into a copy, so the caller's table keeps its old field 36 and alarmCount
    // decides what is written: 7 gives 21.
    foundation::ColourTable out = colours;
    out.setField(static_cast<int>(foundation::ColourSlot::AlarmSoundCount), 3 * alarmCount);
    return out.format();
}

CustomiserSettings readCustomiserSettings()
{
    namespace keys = foundation::keys;
    CustomiserSettings s;
    // Field 36 starts at three times the default count, so a text without
    // it (or no text at all) gives the count 10.
    s.colours = foundation::ColourTable(3 * kDefaultAlarmCount);
    const foundation::ColourReadRules& rules = foundation::kColourRulesCustomiser;
    s.colours.parse(foundation::readProfileText(keys::Colours, std::nullopt, rules.bufferLimit), rules);
    // Integer division drops a remainder, so 21 and 22 both give 7, and both are written back as
    // 21.
    s.alarmCount = s.colours.alarmSoundCount() / 3;

    // These values remain when the stored text is too short, with clockPlacementKnown false.
    s.clockPlacement = {};
    s.clockPlacementKnown = parseClockPos(
        foundation::readProfileText(keys::ClockPos, foundation::kClockPosCustomiserDefault), s.clockPlacement);
    s.clockHeading = foundation::readProfileText(keys::ClockHed);
    s.toDoDefaults = foundation::readProfileText(keys::ToDoDft);
    s.dialParm = foundation::readProfileText(keys::DialParm);
    s.hangParm = foundation::readProfileText(keys::HangParm);
    s.national = foundation::readNationalFormats();
    s.datePicture = buildSampleDatePicture(s.national);
    s.timePicture = buildSampleTimePicture(s.national);
    return s;
}

bool writeColours(const CustomiserSettings& settings)
{
    return foundation::writeProfileText(foundation::keys::Colours,
                                        formatColours(settings.colours, settings.alarmCount));
}

bool writeClockPos(const foundation::WindowPlacement& p)
{
    // "%ld" of each value: the same text as the suite's placement writer.
    return foundation::writeProfileText(foundation::keys::ClockPos, foundation::formatPlacement(p));
}

}  // namespace customiser
