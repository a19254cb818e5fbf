// Integer arithmetic that saturates instead of overflowing: a result beyond
// the type's range is the nearest limit. Inside the range it is exact. The
// same for a float made an integer, which the language leaves undefined
// beyond the range.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace quillomard::platform
{

constexpr std::int32_t SaturateToInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Truncated toward zero; NaN, which has no nearest limit, gives 0.
constexpr std::int32_t TruncateToInt32(float value)
{
    // 2^31: the first value past the top of the range, and the bottom negated.
    constexpr float kAbove = 2147483648.0f;
    if (!(value == value))
        return 0;
    if (value >= kAbove)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -kAbove)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

constexpr std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b < 0 ? std::numeric_limits<std::int64_t>::min()
                     : std::numeric_limits<std::int64_t>::max();
    return sum;
}

} // namespace quillomard::platform
