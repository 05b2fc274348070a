// Points and rectangles of the drawing layer, in pels with the origin at the
// bottom-left corner and y growing upwards.
#pragma once

#include <algorithm>

namespace platform::gfx {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// A rectangle by its bottom-left pel and its size; the pels covered are
// x .. x + cx - 1 and y .. y + cy - 1. cx or cy <= 0 is an empty rectangle.
struct Rect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;

    bool empty() const { return cx <= 0 || cy <= 0; }
    int right() const { return x + cx; }  // one past the last column
    int top() const { return y + cy; }    // one past the last row
    bool contains(Point p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < top(); }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The pels common to `a` and `b` (empty when they do not meet).
inline Rect intersect(const Rect& a, const Rect& b)
{
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.right(), b.right());
    const int y1 = std::min(a.top(), b.top());
    if (x1 <= x0 || y1 <= y0)
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// The smallest rectangle holding `a` and `b`; an empty side is ignored.
inline Rect unite(const Rect& a, const Rect& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.right(), b.right()) - x0, std::max(a.top(), b.top()) - y0};
}

}  // namespace platform::gfx
