/*
 * Rounds unsigned values up, down or to the nearest power of two.
 */
#include "mathtools/scalar.h"

#include <bit>

namespace quillomard
{

namespace
{
constexpr unsigned int HighestPowerOf2 = 0x80000000u;
}

unsigned int GEqualPowerOf2(unsigned int x)
{
    // std::bit_ceil is undefined above 2^31, because the next power does not fit.
    if (x >= HighestPowerOf2)
        return HighestPowerOf2;
    return x == 0 ? 1u : std::bit_ceil(x);
}

unsigned int LEqualPowerOf2(unsigned int x)
{
    if (x >= HighestPowerOf2)
        return HighestPowerOf2;
    return x == 0 ? 0u : std::bit_floor(x);
}

unsigned int ClosestPowerOf2(unsigned int x)
{
    const unsigned int low = LEqualPowerOf2(x);
    const unsigned int high = GEqualPowerOf2(x);
    // 6 lies 2 away from both 4 and 8, so it gives 8.
    return x - low < high - x ? low : high;
}

} // namespace quillomard
