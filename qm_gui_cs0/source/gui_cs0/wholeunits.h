// Lengths and counts in whole units, as the scroll model and the console's
// rows and columns take them.
#pragma once

#include <algorithm>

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

} // namespace quillomard::gui_cs0
