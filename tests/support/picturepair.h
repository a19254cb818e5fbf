// Two renderers' pictures of one frame (the OpenGL pair's and the Direct3D 8
// pair's) differ only along edges, where the rasterisers' rules and texture
// filtering differ: a pair matches when at most kPairDifferingShare of the
// pixels differ by more than kPairPixelTolerance in a colour channel.
// Pixels are 0xAARRGGBB words; alpha is not compared.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace quillomard::testing_support
{

inline constexpr int kPairPixelTolerance = 24;
inline constexpr double kPairDifferingShare = 0.005;

inline bool NearPixels(std::uint32_t first, std::uint32_t second, int tolerance)
{
    for (int shift : {16, 8, 0})
        if (std::abs(int(first >> shift & 0xFF) - int(second >> shift & 0xFF)) > tolerance)
            return false;
    return true;
}

// The pixels of two width x height pictures that differ by more than the
// pair tolerance; first(x, y) and second(x, y) give the pixels.
template <typename First, typename Second>
unsigned int CountDifferingPixels(unsigned int width, unsigned int height, First first,
                                  Second second)
{
    unsigned int differing = 0;
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x)
            if (!NearPixels(first(x, y), second(x, y), kPairPixelTolerance))
                ++differing;
    return differing;
}

inline bool IsMatchingPair(unsigned int differing, unsigned int width, unsigned int height)
{
    return differing <= static_cast<unsigned int>(width * height * kPairDifferingShare);
}

} // namespace quillomard::testing_support
