// The monthly summary's geometry and texts: the 384 x 650 picture of the
// ruler and the 42 day strips (16 units an hour, 8 a half hour), where a
// cell's strip and an entry's bar lie in it, the client layout the picture
// is copied into, the click test and the current-time mark. Plain code.
#pragma once

#include <span>
#include <string_view>

#include "organiser/diary/diary_record.h"

namespace organiser::summary {

// The picture.
inline constexpr int kPictureWidth = 384;
inline constexpr int kPictureHeight = 650;
inline constexpr int kUnitsPerHour = 16;
inline constexpr int kUnitsPerHalfHour = 8;
inline constexpr int kCellsPerColumn = 21;
inline constexpr int kRowPitch = 14;
inline constexpr int kRulerBottom = 603;  // the ruler band, y 603-619
inline constexpr int kRulerTop = 619;
inline constexpr int kRulerShadowY = 607;  // ruler text baselines
inline constexpr int kRulerTextY = 609;
inline constexpr int kRulerSecondHalfX = 192;  // hours 12-23 redrawn from here
inline constexpr int kRulerCopyY = 293;        // the band again atop the second column
inline constexpr int kHourLineBottom = 605;
inline constexpr int kHourLineTop = 619;
inline constexpr int kHourGridX = -4;    // each grid mark centred on its hour line
inline constexpr int kIconRulerY = 631;  // the icon's slice: ruler at 631-647,
inline constexpr int kIconStripY = 619;  // today's strip from 619
inline constexpr int kIconSliceTop = 647;
inline constexpr int kIconSliceWidth = 32;  // two hours
inline constexpr int kStripBelow = 2;       // a strip: its baseline - 2 .. + 11
inline constexpr int kStripHeight = 14;

// The client area and what is drawn on it.
inline constexpr int kClientWidth = 437;
inline constexpr int kClientHeight = 361;
inline constexpr int kScrollBarId = 1;
inline constexpr int kScrollBarX = 52, kScrollBarY = 19, kScrollBarWidth = 370, kScrollBarHeight = 12;
inline constexpr int kFirstHourMax = 14;  // MonthHour 0-14: hours shown from it on
inline constexpr int kFirstHourStart = 8;
inline constexpr int kVisibleHours = 10;
inline constexpr int kVisibleWidth = kVisibleHours * kUnitsPerHour;
inline constexpr int kPageHours = 4;
inline constexpr int kLeftPanelX = 49, kRightPanelX = 255;  // where the strips are copied to
inline constexpr int kPanelBottom = 35, kPanelHeight = 310;
inline constexpr int kLeftPictureY = 310;  // the left column's part of the picture
inline constexpr int kLeftLabelX = 11, kRightLabelX = 217;
inline constexpr int kFirstLabelY = 316;
inline constexpr int kMarkWidth = 2, kMarkHeight = 13;

struct Box {
    int x0, y0, x1, y1;  // corners, both inclusive
};
inline constexpr Box kOuterBox{6, 6, 428, 352};
inline constexpr Box kFaceBox{8, 10, 424, 350};
inline constexpr Box kLeftColumnBox{47, 32, 212, 345};
inline constexpr Box kRightColumnBox{253, 32, 418, 345};

// The 49-character ruler, two characters an hour from hour 0.
std::string_view rulerText(bool twelveHour);
// The hour grid of a strip: a colon every three hours, a dot at the others.
inline constexpr std::string_view kHourGrid = ": . . : . . : . . : . . : . . : . . : . . : . . :";

// Baseline of cell 1..42 in the picture.
int cellBaseline(int cell);
// Baseline of the cell's strip in the client area, and the x of its panel.
int cellClientBaseline(int cell);
int cellPanelX(int cell);
// Row label position of cell 1..42 in the client area.
int cellLabelX(int cell);
int cellLabelY(int cell);

// The cell (1..42) a click at client point (x, y) selects, 0 for none.
int cellAt(int x, int y);

// An entry's bar: start in half hours and length in characters (half
// hours); drawn at x = 8 * start.
struct Bar {
    int start = 0;
    int length = 0;
    int x() const { return start * kUnitsPerHalfHour; }
    friend bool operator==(const Bar&, const Bar&) = default;
};
Bar barOf(const DiaryIndexEntry& entry);

// The tint of a day: the DayMark of the last of its untimed entries that
// carries one ('H', 'N' or 'T'), or blank.
char dayTint(std::span<const DiaryIndexEntry> entries);

// The x of the current-time mark in the picture.
inline int timeMarkX(int hour, int minute) { return kUnitsPerHour * hour + minute * 4 / 15; }
// Whether picture x is among the ten hours shown from `firstHour`.
inline bool shownAt(int x, int firstHour)
{
    return x >= firstHour * kUnitsPerHour && x < firstHour * kUnitsPerHour + kVisibleWidth;
}
// The left edge of the icon's two-hour slice for mark x.
inline int iconSliceX(int x) { return x < kPictureWidth - kIconSliceWidth ? x : kPictureWidth - kIconSliceWidth; }

}  // namespace organiser::summary
