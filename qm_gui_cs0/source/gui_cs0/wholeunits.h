// Lengths, counts and offsets in whole units, as the scroll model and the
// console's rows and columns take them.
#pragma once

#include <algorithm>
#include <cmath>

namespace quillomard::gui_cs0
{

// Truncated and at most what an unsigned int holds; least for anything
// below 1, also for NaN and negative values (an area smaller than its
// margins).
inline unsigned int WholeUnits(float value, unsigned int least)
{
    constexpr float kMost = 4294967040.0f; // the largest float below 2^32
    if (!(value >= 1.0f))
        return least;
    return static_cast<unsigned int>(std::min(value, kMost));
}

// Truncated towards 0 and within what an int holds; 0 for NaN (a length or
// an offset that a geometry record made endless or not a number).
inline int WholeOffset(float value)
{
    constexpr float kLeast = -2147483648.0f; // -2^31
    constexpr float kMost = 2147483520.0f;   // the largest float below 2^31
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, kLeast, kMost));
}

} // namespace quillomard::gui_cs0
