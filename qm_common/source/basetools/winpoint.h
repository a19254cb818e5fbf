// The integer point of every window mouse event, with the arithmetic and the
// hit test that the windows and the mouse devices use.
#pragma once

#include "platform/messages.h"

#include <cstdint>

namespace quillomard::win_utils
{

class Point
{
public:
    std::int32_t x = 0;
    std::int32_t y = 0;

    Point() = default;
    Point(long px, long py) { Set(px, py); }
    Point(const platform::POINT& p) : x(p.x), y(p.y) {}
    // From a packed message parameter: x the signed low 16 bits, y the signed high 16 bits.
    Point(const platform::LPARAM& packed) { *this = packed; }

    void Set(long px, long py)
    {
        x = static_cast<std::int32_t>(px);
        y = static_cast<std::int32_t>(py);
    }
    Point& operator=(const platform::POINT& p)
    {
        Set(p.x, p.y);
        return *this;
    }
    Point& operator=(const platform::LPARAM& packed)
    {
        x = static_cast<std::int16_t>(packed & 0xFFFF);
        y = static_cast<std::int16_t>((packed >> 16) & 0xFFFF);
        return *this;
    }

    Point& operator+=(const Point& p)
    {
        x += p.x;
        y += p.y;
        return *this;
    }
    Point& operator-=(const Point& p)
    {
        x -= p.x;
        y -= p.y;
        return *this;
    }
    Point operator+(const Point& p) const { return Point(*this) += p; }
    Point operator-(const Point& p) const { return Point(*this) -= p; }
    bool operator==(const Point&) const = default;

    // left <= x < left + width and top <= y < top + height.
    bool HitTestRectangle(long left, long top, long width, long height) const
    {
        return left <= x && x < left + width && top <= y && y < top + height;
    }
};

} // namespace quillomard::win_utils
