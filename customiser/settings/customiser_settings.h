// The settings the customiser holds from start-up: the colours and the
// alarm sound count, the clock's start-up placement, the clock heading,
// the to-do defaults, the dialling texts and the national formats with the
// two sample pictures of the clock-heading editor; and the writers of the
// keys it stores.
#pragma once

#include <string>
#include <string_view>

#include "foundation/settings/colours.h"
#include "foundation/settings/national_formats.h"
#include "foundation/settings/settings.h"

namespace customiser {

// The alarm sound count shown when `Colours` is absent.
inline constexpr int kDefaultAlarmCount = 10;
inline constexpr int kMaxAlarmCount = 30;
// A `ClockPos` of this length or shorter is no placement.
inline constexpr std::size_t kClockPosShortLength = 6;
// The free text of the clock heading: 29 characters after the ten codes.
inline constexpr std::size_t kHeadingCodeLength = 10;
inline constexpr std::size_t kFreeTextLength = 29;

struct CustomiserSettings {
    foundation::ColourTable colours;
    // The number of times an alarm sounds (field 36 holds three times it).
    int alarmCount = kDefaultAlarmCount;
    // The clock's placement from `ClockPos`, or one set in this run.
    bool clockPlacementKnown = false;
    foundation::WindowPlacement clockPlacement;
    std::string clockHeading = "2739485858";
    std::string toDoDefaults = "   ";
    std::string dialParm = "1Dummy";
    std::string hangParm = "HangUp";
    foundation::NationalFormats national;
    std::string datePicture;  // "88-88-88 "
    std::string timePicture;  // "88:88am  " or "88:88    "
};

// Reads every key above (the customiser's defaults and limits) and builds
// the two pictures.
CustomiserSettings readCustomiserSettings();

// The sample pictures: "88%s88%s88 " with the date separator twice;
// "88%s88%s  " (time separator, before-noon text) on the 12-hour clock or
// "88%s88    " on the 24-hour clock.
std::string buildSampleDatePicture(const foundation::NationalFormats& national);
std::string buildSampleTimePicture(const foundation::NationalFormats& national);

// The `ClockPos` text: read into the placement only when longer than six
// characters; false (placement untouched) otherwise.
bool parseClockPos(std::string_view text, foundation::WindowPlacement& placement);

// The `Colours` text the customiser writes: the 54 fields, field 36 being
// three times `alarmCount`, separated by single blanks.
std::string formatColours(const foundation::ColourTable& colours, int alarmCount);

// The writers; each false (the layer's error text left) when the profile
// cannot be written.
bool writeColours(const CustomiserSettings& settings);
bool writeClockPos(const foundation::WindowPlacement& placement);

}  // namespace customiser
