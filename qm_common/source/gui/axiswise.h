// Per-axis operations on vec2 that GUI geometry uses: the component's size
// bounds, cursor limits, rubber-band areas and layout extents.
#pragma once

#include "mathtools/scalar.h"
#include "mathtools/vector2.h"

namespace quillomard::gui
{

inline vec2 MinPerAxis(const vec2& a, const vec2& b)
{
    return vec2(Min(a.x, b.x), Min(a.y, b.y));
}

inline vec2 MaxPerAxis(const vec2& a, const vec2& b)
{
    return vec2(Max(a.x, b.x), Max(a.y, b.y));
}

inline vec2 AbsPerAxis(const vec2& v)
{
    return vec2(Abs(v.x), Abs(v.y));
}

// Each axis within low and high (low wins where they cross).
inline vec2 ClampPerAxis(const vec2& v, const vec2& low, const vec2& high)
{
    return MaxPerAxis(MinPerAxis(v, high), low);
}

} // namespace quillomard::gui
