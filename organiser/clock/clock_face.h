// The clock's faces: the geometry of the client (an ellipse of 50 units
// radius), the three 60-point tables, the analogue face with its dial
// marks, next-alarm marker and hands (the second hand drawn and erased by
// exclusive-or between whole minutes), and the digital face drawn through
// the graphics bitmap. Draws into a presentation space; no window here.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "organiser/clock/alarm_table.h"
#include "platform/gfx/presentation_space.h"
#include "platform/os/clock.h"

namespace foundation {
class ColourTable;
struct NationalFormats;
}  // namespace foundation

namespace organiser {

using platform::gfx::Point;

// Positions 0..59 clockwise from 12 o'clock at radius 45 (dial marks,
// minute and second hand tips, alarm marker), 40 (hand bases, taken / 20)
// and 28 (hour hand tip), rounded.
struct PointTables {
    std::array<Point, 60> r45;
    std::array<Point, 60> r40;
    std::array<Point, 60> r28;
};
const PointTables& pointTables();

// The table position of the hands and of the alarm marker.
inline int minuteHandPosition(int minute) { return minute; }
inline int hourHandPosition(int hour, int minute) { return (hour % 12) * 5 + minute / 12; }
inline int markerPosition(ClockTime t) { return ((t.hour == kEveryHour ? 0 : t.hour) % 12) * 5 + t.minute / 12; }

struct ClockGeometry {
    int width = 0;
    int height = 0;
    Point centre;
    double sx = 0;
    double sy = 0;
    // Inclusive corners.
    Point timeLow, timeHigh;    // digital time
    Point alarmLow, alarmHigh;  // digital next alarm

    static ClockGeometry of(int width, int height);
    // A point of units (from a table, or a fraction of one) in pels.
    Point map(double tx, double ty) const;
    Point map(Point t) const { return map(t.x, t.y); }
};

// What the face shows besides the time.
struct FaceSettings {
    int format = 0;          // 0 analogue, 1 digital
    bool minimised = false;  // only the twelve hour marks
    bool outlineHands = false;
    const foundation::ColourTable* colours = nullptr;
    const foundation::NationalFormats* formats = nullptr;
};

class ClockFace {
public:
    // Full redraw of a client of that size: background, the next alarm,
    // dial marks and marker, then the hands and title moment as after a
    // whole minute (the caller runs minuteStep and secondStep next).
    void paint(platform::gfx::PresentationSpace& ps, int width, int height, const FaceSettings& settings,
               const std::optional<ClockTime>& next);
    // The hands of the whole minute (after paint: drawn without erasing).
    void minuteStep(platform::gfx::PresentationSpace& ps, const platform::DateTime& now, bool afterPaint);
    // The second hand or seconds progress of `now`; between whole minutes
    // the previous second hand is erased first by drawing it again.
    void secondStep(platform::gfx::PresentationSpace& ps, const platform::DateTime& now, bool erasePrevious);

    const ClockGeometry& geometry() const { return m_geometry; }
    bool painted() const { return m_painted; }
    int drawnMinute() const { return m_drawnMinute; }
    // The tip of the second hand last drawn, in pels.
    std::optional<Point> secondTip() const;

private:
    struct Hand {
        std::array<Point, 3> points{};  // base corner, tip, other base corner
        bool drawn = false;
    };

    Hand handAt(int tipPosition, bool hour) const;
    void drawHand(platform::gfx::PresentationSpace& ps, const Hand& hand) const;
    void drawMarks(platform::gfx::PresentationSpace& ps) const;
    void drawSecondHand(platform::gfx::PresentationSpace& ps, int second) const;
    void drawDigitalTime(platform::gfx::PresentationSpace& ps, const platform::DateTime& now) const;
    int colour(int slot) const;

    ClockGeometry m_geometry;
    FaceSettings m_settings;
    std::optional<ClockTime> m_next;
    std::string m_nextText;
    Hand m_minuteHand;
    Hand m_hourHand;
    int m_second = -1;       // second of the second hand drawn, -1 none
    int m_drawnMinute = -1;  // minute of day of the hands drawn
    bool m_painted = false;
};

}  // namespace organiser
