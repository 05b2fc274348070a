// Drawing the analogue and digital clock faces.
#include "organiser/clock/clock_face.h"

#include <cmath>

#include "foundation/graphics/graphics_font.h"
#include "foundation/settings/colours.h"
#include "foundation/settings/national_formats.h"

namespace organiser {

using foundation::ColourSlot;
using platform::gfx::BoxStyle;
using platform::gfx::Mix;
using platform::gfx::PresentationSpace;

namespace {

// Steps of 6 degrees from 12 o'clock: the sine gives x and the cosine gives y, so y counts upwards
// and the positions run clockwise. With radius 45, i = 15 is 90 degrees and gives {45, 0}, and i =
// 30 gives {0, -45}.
std::array<Point, 60> table(int radius)
{
    std::array<Point, 60> t{};
    const double pi = std::acos(-1.0);
    for (int i = 0; i < 60; ++i) {
        const double a = 6.0 * i * pi / 180.0;
        // Rounded, not cut: 38.97 becomes 39 and -38.97 becomes -39, where a plain cast would pull
        // both towards the centre.
        t[i] = {static_cast<int>(std::lround(radius * std::sin(a))),
                static_cast<int>(std::lround(radius * std::cos(a)))};
    }
    return t;
}

// The bitmap places of the digital time and the next alarm's text.
constexpr int kTimeBitmapX = 24;
// Leaves 64 pels after kTimeBitmapX for the time before the alarm's text begins in the same
// bitmap.
constexpr int kAlarmBitmapX = 88;
constexpr int kBitmapTextY = 4;
constexpr int kBitmapRowsCopied = 15;  // y 0 .. 14

// The corners are inclusive while a Rect holds a size, hence the + 1: x from 10 to 310 is 301 pels
// wide.
platform::gfx::Rect rectOf(Point low, Point high) { return {low.x, low.y, high.x - low.x + 1, high.y - low.y + 1}; }

// The bitmap rows copied around a text are all in the background colour,
// those its character cells do not cover included.
void clearBitmapArea(PresentationSpace& bm, int x, int width, int background)
{
    bm.setMix(Mix::Overpaint);
    bm.setColour(background);
    bm.move({x, 0});
    bm.box({x + width - 1, kBitmapRowsCopied - 1}, BoxStyle::Fill);
}

}  // namespace

// Built at the first call and kept for the whole run, so callers may hold the reference.
const PointTables& pointTables()
{
    static const PointTables t{table(45), table(40), table(28)};
    return t;
}

// Both text areas are fractions of the client. For 320 by 200 the centre is {160, 100}, the time
// runs from {10, 50} to {310, 167} and the alarm from {53, 6} to {267, 40}; a fifth of the height
// stays below the quarter where the time begins.
ClockGeometry ClockGeometry::of(int width, int height)
{
    ClockGeometry g;
    g.width = width;
    g.height = height;
    g.centre = {width / 2, height / 2};
    // The half is taken in whole pels first, so that 50 units reach exactly as far as the centre
    // is from the edge: a width of 101 gives 50 / 50.0 = 1.0. Radius 45 then leaves a margin of 5
    // units.
    g.sx = (width / 2) / 50.0;
    g.sy = (height / 2) / 50.0;
    g.timeLow = {width / 32, height / 4};
    g.timeHigh = {width - width / 32, height - height / 6};
    // The next alarm sits in the strip under the time.
    g.alarmLow = {width / 6, height / 32};
    g.alarmHigh = {width - width / 6, height / 5};
    return g;
}

Point ClockGeometry::map(double tx, double ty) const
{
    // The two axes scale apart, which makes the dial an ellipse in a client that is not square.
    // With centre.x 160 and sx 3.2, tx 45 gives 304.
    return {static_cast<int>(std::lround(centre.x + tx * sx)), static_cast<int>(std::lround(centre.y + ty * sy))};
}

// Gives 0 while no colour table is set, as before the first paint.
int ClockFace::colour(int slot) const { return m_settings.colours ? m_settings.colours->field(slot) : 0; }

// A hand is a thin triangle: the tip, and two base corners a quarter turn to either side of it, 40
// / 20 = 2 units from the centre. For position 0 the corners are {-2, 0} and {2, 0}, and the tip
// is {0, 28} or {0, 45}.
ClockFace::Hand ClockFace::handAt(int tipPosition, bool hour) const
{
    const PointTables& t = pointTables();
    const Point tip = hour ? t.r28[tipPosition] : t.r45[tipPosition];
    // Adding 45 is going back 15 without a negative index: position 10 gives 55.
    const Point b1 = t.r40[(tipPosition + 45) % 60];
    const Point b2 = t.r40[(tipPosition + 15) % 60];
    Hand h;
    h.points = {m_geometry.map(b1.x / 20.0, b1.y / 20.0), m_geometry.map(tip),
                m_geometry.map(b2.x / 20.0, b2.y / 20.0)};
    // Marks the hand as something minuteStep has to paint over later; the caller draws it straight
    // away.
    h.drawn = true;
    return h;
}

void ClockFace::drawHand(PresentationSpace& ps, const Hand& hand) const
{
    // The outline is the two long sides only, the base stays open. Erasing calls this again with
    // the same points, which works because m_settings changes only in paint, where the hands are
    // forgotten too.
    if (m_settings.outlineHands) {
        ps.move(hand.points[0]);
        ps.line(hand.points[1]);
        ps.line(hand.points[2]);
    } else {
        ps.fillPolygon(hand.points);
    }
}

// Needs a mix that replaces what is there, since minuteStep draws the marks again over marks that
// are still intact. Every fifth position is an hour mark, a box of 2 by 2 units; the others are
// single points.
void ClockFace::drawMarks(PresentationSpace& ps) const
{
    const PointTables& t = pointTables();
    ps.setMix(Mix::Overpaint);
    ps.setColour(colour(static_cast<int>(ColourSlot::ClockDial)));
    for (int i = 0; i < 60; ++i) {
        if (i % 5 == 0) {
            ps.move(m_geometry.map(t.r45[i].x - 1, t.r45[i].y - 1));
            ps.box(m_geometry.map(t.r45[i].x + 1, t.r45[i].y + 1), BoxStyle::Fill);
        } else if (!m_settings.minimised) {
            ps.point(m_geometry.map(t.r45[i]));
        }
    }
    // Drawn after the marks, so that it covers the one beneath. It stands where the hour hand will
    // be: 14:40 gives 2 * 5 + 3 = position 13.
    if (m_next) {
        const Point p = t.r45[markerPosition(*m_next)];
        ps.setColour(colour(static_cast<int>(ColourSlot::ClockAlarmMarker)));
        ps.move(m_geometry.map(p.x - 2, p.y - 2));
        ps.box(m_geometry.map(p.x + 2, p.y + 2), BoxStyle::Fill);
    }
}

void ClockFace::paint(PresentationSpace& ps, int width, int height, const FaceSettings& settings,
                      const std::optional<ClockTime>& next)
{
    m_geometry = ClockGeometry::of(width, height);
    // The later steps work from this copy, so a changed setting shows only after the next paint.
    // The colour and format pointers in it must stay valid until then.
    m_settings = settings;
    m_next = next;
    // The fill below wipes out the old hands. If they were still noted as drawn, the next minute
    // would erase at stale places, and the exclusive-or would draw a stray second hand.
    m_minuteHand.drawn = m_hourHand.drawn = false;
    m_second = -1;
    m_drawnMinute = -1;
    m_painted = true;

    ps.setMix(Mix::Overpaint);
    ps.setColour(colour(static_cast<int>(ColourSlot::WindowBackground)));
    ps.move({0, 0});
    ps.box({width - 1, height - 1}, BoxStyle::Fill);

    m_nextText.clear();
    PresentationSpace& bm = foundation::graphicsBitmap().space();
    if (m_next && m_settings.formats) {
        m_nextText = foundation::formatTime(*m_settings.formats, m_next->hour, m_next->minute) + " ";
        // The width has the same 2 extra pels as the copy further down, so that the whole copied
        // part has been cleared.
        clearBitmapArea(bm, kAlarmBitmapX, static_cast<int>(m_nextText.size()) * platform::gfx::kCellWidth + 2,
                        colour(static_cast<int>(ColourSlot::WindowBackground)));
        bm.setMix(Mix::Overpaint);
        bm.setBackMix(Mix::Overpaint);
        bm.setColour(colour(static_cast<int>(ColourSlot::ClockAlarmMarker)));
        bm.setBackColour(colour(static_cast<int>(ColourSlot::WindowBackground)));
        bm.charString({kAlarmBitmapX, kBitmapTextY}, m_nextText);
    }
    if (m_settings.format == 0) {
        drawMarks(ps);
    } else if (!m_nextText.empty()) {
        // The size of the source follows the text and that of the target follows the client.
        // Without a next alarm the strip simply keeps the background.
        const int textWidth = static_cast<int>(m_nextText.size()) * platform::gfx::kCellWidth;
        platform::gfx::bitBlt(ps, rectOf(m_geometry.alarmLow, m_geometry.alarmHigh), bm,
                              {kAlarmBitmapX, 0, textWidth + 2, kBitmapRowsCopied});
    }
}

void ClockFace::minuteStep(PresentationSpace& ps, const platform::DateTime& now, bool afterPaint)
{
    // The caller compares this with its own minute of the day to notice a new minute: 14:05 is
    // 845.
    const int minuteOfDay = now.hour * 60 + now.minute;
    if (m_settings.format != 0) {
        drawDigitalTime(ps, now);
        m_drawnMinute = minuteOfDay;
        // drawDigitalTime has just redrawn the line under the time, and the seconds progress on it
        // is gone.
        m_second = -1;
        return;
    }
    // After a paint there is nothing to erase and the marks are already there.
    if (!afterPaint) {
        // The second hand goes the way it came; the minute and hour hands
        // are painted over in the background, and the marks they may have
        // covered come back before the new hands.
        if (m_second >= 0) {
            // This has to come first: exclusive-or restores only pixels unchanged since the hand
            // was drawn, so painting the other hands over before it would leave bits of the line
            // behind.
            ps.setMix(Mix::ExclusiveOr);
            ps.setColour(colour(static_cast<int>(ColourSlot::ClockSecsHand)));
            drawSecondHand(ps, m_second);
            m_second = -1;
        }
        ps.setMix(Mix::Overpaint);
        ps.setColour(colour(static_cast<int>(ColourSlot::WindowBackground)));
        if (m_minuteHand.drawn)
            drawHand(ps, m_minuteHand);
        if (m_hourHand.drawn)
            drawHand(ps, m_hourHand);
        drawMarks(ps);
    }
    ps.setMix(Mix::Overpaint);
    m_minuteHand = handAt(minuteHandPosition(now.minute), false);
    ps.setColour(colour(static_cast<int>(ColourSlot::ClockMinsHand)));
    drawHand(ps, m_minuteHand);
    // The hour hand moves one position every 12 minutes: 10:57 gives 50 + 4 = 54.
    m_hourHand = handAt(hourHandPosition(now.hour, now.minute), true);
    ps.setColour(colour(static_cast<int>(ColourSlot::ClockHourHand)));
    drawHand(ps, m_hourHand);
    ps.setColour(colour(static_cast<int>(ColourSlot::ClockDial)));
    // The hub goes on last and hides the hands' bases, whose corners lie 2 units from the centre.
    ps.move(m_geometry.map(-2, -2));
    ps.box(m_geometry.map(2, 2), BoxStyle::Fill);
    m_drawnMinute = minuteOfDay;
}

void ClockFace::drawSecondHand(PresentationSpace& ps, int second) const
{
    // Colour and mix are the caller's to set. Drawing the same second twice in exclusive-or
    // removes the line again.
    ps.move(m_geometry.centre);
    ps.line(m_geometry.map(pointTables().r45[second % 60]));
}

void ClockFace::secondStep(PresentationSpace& ps, const platform::DateTime& now, bool erasePrevious)
{
    // A second of 60 counts as 59, the last table position.
    const int second = std::clamp(now.second, 0, 59);
    ps.setColour(colour(static_cast<int>(ColourSlot::ClockSecsHand)));
    if (m_settings.format != 0) {
        const int left = m_geometry.timeLow.x;
        const int right = m_geometry.timeHigh.x;
        ps.setMix(Mix::Overpaint);
        ps.move({left, m_geometry.timeLow.y});
        // Multiplied before dividing, so that second 59 ends exactly at the right edge. From 10 to
        // 310, second 30 gives 10 + 9000 / 59 = 162.
        ps.line({left + (right - left) * second / 59, m_geometry.timeLow.y});
        m_second = second;
        return;
    }
    ps.setMix(Mix::ExclusiveOr);
    // A second tick within the same second erases and redraws the same line, so the hand stays
    // visible.
    if (erasePrevious && m_second >= 0)
        drawSecondHand(ps, m_second);
    drawSecondHand(ps, second);
    m_second = second;
}

std::optional<Point> ClockFace::secondTip() const
{
    // No tip either between a minuteStep and the secondStep after it, as m_second is -1 then.
    if (m_second < 0 || m_settings.format != 0)
        return std::nullopt;
    return m_geometry.map(pointTables().r45[m_second]);
}

void ClockFace::drawDigitalTime(PresentationSpace& ps, const platform::DateTime& now) const
{
    if (!m_settings.formats)
        return;
    const std::string text = foundation::formatTime(*m_settings.formats, now.hour, now.minute);
    // The blanks give the last piece below something to draw when nothing follows the minutes;
    // they do not count in the copied width.
    const std::string shown = text + "   ";
    const char separator = m_settings.formats->timeSeparator.empty() ? ':' : m_settings.formats->timeSeparator[0];
    // Tells "9:05" from "09:05" by looking for the separator in the second place.
    const std::size_t hourDigits = shown.size() > 1 && shown[1] == separator ? 1 : 2;
    PresentationSpace& bm = foundation::graphicsBitmap().space();
    clearBitmapArea(bm, kTimeBitmapX, static_cast<int>(text.size()) * platform::gfx::kCellWidth + 2,
                    colour(static_cast<int>(ColourSlot::WindowBackground)));
    bm.setMix(Mix::Overpaint);
    bm.setBackMix(Mix::Overpaint);
    bm.setBackColour(colour(static_cast<int>(ColourSlot::WindowBackground)));
    struct Piece {
        std::size_t from, count;
        ColourSlot slot;
    };
    // For "09:05" these are "09", ":", "05" and then the three blanks from place 5.
    const Piece pieces[] = {
        {0, hourDigits, ColourSlot::ClockHourHand},
        {hourDigits, 1, ColourSlot::ClockDial},
        {hourDigits + 1, 2, ColourSlot::ClockMinsHand},
        {hourDigits + 3, 3, ColourSlot::ClockDial},
    };
    int x = kTimeBitmapX;
    for (const Piece& p : pieces) {
        // A start beyond the end would make substr throw.
        if (p.from >= shown.size())
            break;
        const std::string part = shown.substr(p.from, p.count);
        bm.setColour(colour(static_cast<int>(p.slot)));
        bm.charString({x, kBitmapTextY}, part);
        x += static_cast<int>(part.size()) * platform::gfx::kCellWidth;
    }
    const int width = static_cast<int>(text.size()) * platform::gfx::kCellWidth;
    platform::gfx::bitBlt(ps, rectOf(m_geometry.timeLow, m_geometry.timeHigh), bm,
                          {kTimeBitmapX, 0, width + 2, kBitmapRowsCopied});
    // Drawn after the copy, whose lowest row is this same line. It also takes away the seconds
    // progress of the past minute.
    ps.setMix(Mix::Overpaint);
    ps.setColour(colour(static_cast<int>(ColourSlot::ClockDial)));
    ps.move({m_geometry.timeLow.x, m_geometry.timeLow.y});
    ps.line({m_geometry.timeHigh.x, m_geometry.timeLow.y});
}

}  // namespace organiser
