// Texel fetches of the software rasteriser: point and bilinear samples of
// one level with wrap, mirror or clamp addressing. Texel centres lie at
// (i + 0.5) / size; bilinear weights are 8-bit, so results are exact integers
// whatever thread computes them.
#pragma once

#include "platform/d3d8/backend.h"
#include "platform/d3d8/d3d8types.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quillomard::platform::d3d8
{

inline int AddressTexel(int i, int size, std::uint8_t mode)
{
    if (static_cast<unsigned int>(i) < static_cast<unsigned int>(size))
        return i;
    if (mode == D3DTADDRESS_WRAP)
    {
        const int r = i % size;
        return r < 0 ? r + size : r;
    }
    if (mode == D3DTADDRESS_MIRROR)
    {
        const int period = 2 * size;
        int r = i % period;
        if (r < 0)
            r += period;
        return r < size ? r : period - 1 - r;
    }
    return i < 0 ? 0 : size - 1; // clamp, and border (not supported) as clamp
}

// Linear interpolation of two packed colours, weight 0..256 towards b.
inline std::uint32_t LerpPacked(std::uint32_t a, std::uint32_t b, unsigned int weight)
{
    const unsigned int inverse = 256 - weight;
    const std::uint32_t rb = ((a & 0x00FF00FFu) * inverse + (b & 0x00FF00FFu) * weight) >> 8;
    const std::uint32_t ag = ((a >> 8) & 0x00FF00FFu) * inverse + ((b >> 8) & 0x00FF00FFu) * weight;
    return (rb & 0x00FF00FFu) | (ag & 0xFF00FF00u);
}

// Keeps coordinates far outside the texture (or not numbers) within int range.
inline float LimitCoordinate(float t)
{
    return !(t >= -1.0e6f) ? -1.0e6f : (t > 1.0e6f ? 1.0e6f : t);
}

inline std::uint32_t SamplePoint(const TextureLevel& level, float u, float v, std::uint8_t addressU,
                                 std::uint8_t addressV)
{
    const int x = static_cast<int>(std::floor(LimitCoordinate(u) * level.width));
    const int y = static_cast<int>(std::floor(LimitCoordinate(v) * level.height));
    return level
        .texels[static_cast<std::size_t>(AddressTexel(y, level.height, addressV)) * level.width +
                AddressTexel(x, level.width, addressU)];
}

inline std::uint32_t SampleLinear(const TextureLevel& level, float u, float v,
                                  std::uint8_t addressU, std::uint8_t addressV)
{
    const float fu = LimitCoordinate(u) * level.width - 0.5f;
    const float fv = LimitCoordinate(v) * level.height - 0.5f;
    const float floorU = std::floor(fu);
    const float floorV = std::floor(fv);
    const int x0 = static_cast<int>(floorU);
    const int y0 = static_cast<int>(floorV);
    const unsigned int wx = static_cast<unsigned int>((fu - floorU) * 256.0f + 0.5f);
    const unsigned int wy = static_cast<unsigned int>((fv - floorV) * 256.0f + 0.5f);
    const int xa = AddressTexel(x0, level.width, addressU);
    const int xb = AddressTexel(x0 + 1, level.width, addressU);
    const std::uint32_t* rowA =
        level.texels +
        static_cast<std::size_t>(AddressTexel(y0, level.height, addressV)) * level.width;
    const std::uint32_t* rowB =
        level.texels +
        static_cast<std::size_t>(AddressTexel(y0 + 1, level.height, addressV)) * level.width;
    return LerpPacked(LerpPacked(rowA[xa], rowA[xb], wx), LerpPacked(rowB[xa], rowB[xb], wx), wy);
}

inline std::uint32_t SampleLevel(const TextureLevel& level, float u, float v, std::uint8_t filter,
                                 std::uint8_t addressU, std::uint8_t addressV)
{
    return filter == D3DTEXF_POINT ? SamplePoint(level, u, v, addressU, addressV)
                                   : SampleLinear(level, u, v, addressU, addressV);
}

// The most detailed level a sample may take: the state's base level, the
// last level at most.
inline unsigned int BaseLevel(const PixelState& state)
{
    const unsigned int count = state.texture->levelCount;
    return std::min(state.baseLevel, count != 0 ? count - 1 : 0u);
}

// The levels a level of detail samples: lod is log2 of the texels per pixel
// of the most detailed level (0 or less magnifies).
struct LevelChoice
{
    unsigned int level = 0;
    std::uint8_t filter = 0;
    bool blended = false;    // with the next level, by weight
    unsigned int weight = 0; // towards the next level, 0..256

    bool SameLevels(const LevelChoice& other) const
    {
        return level == other.level && filter == other.filter && blended == other.blended;
    }
};

inline LevelChoice ChooseLevels(const PixelState& state, float lod)
{
    const unsigned int last = state.texture->levelCount - 1;
    const unsigned int base = BaseLevel(state);
    LevelChoice choice;
    if (lod <= 0.0f || state.mipFilter == D3DTEXF_NONE || base == last)
    {
        choice.level = base;
        choice.filter = lod <= 0.0f ? state.magFilter : state.minFilter;
        return choice;
    }
    choice.filter = state.minFilter;
    if (state.mipFilter == D3DTEXF_POINT)
    {
        choice.level = base + static_cast<unsigned int>(lod + 0.5f);
        if (choice.level > last)
            choice.level = last;
        return choice;
    }
    const float whole = std::floor(lod);
    choice.level = base + static_cast<unsigned int>(whole);
    if (choice.level >= last)
    {
        choice.level = last;
        return choice;
    }
    choice.blended = true;
    choice.weight = static_cast<unsigned int>((lod - whole) * 256.0f + 0.5f);
    return choice;
}

// A sample with level selection.
inline std::uint32_t SampleTexture(const PixelState& state, float u, float v, float lod)
{
    const LevelChoice choice = ChooseLevels(state, lod);
    const TextureLevel* levels = state.texture->levels;
    const std::uint32_t fine =
        SampleLevel(levels[choice.level], u, v, choice.filter, state.addressU, state.addressV);
    if (!choice.blended)
        return fine;
    const std::uint32_t coarse =
        SampleLevel(levels[choice.level + 1], u, v, choice.filter, state.addressU, state.addressV);
    return LerpPacked(fine, coarse, choice.weight);
}

} // namespace quillomard::platform::d3d8
