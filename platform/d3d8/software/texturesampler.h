// Texel fetches of the software rasteriser: point and bilinear samples of
// one level with wrap, mirror or clamp addressing. Texel centres lie at
// (i + 0.5) / size; bilinear weights are 8-bit, so results are exact integers
// whatever thread computes them.
#pragma once

#include "platform/d3d8/backend.h"
#include "platform/d3d8/d3d8types.h"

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

// A sample with level selection: lod is log2 of the texels per pixel of the
// most detailed level (0 or less magnifies).
inline std::uint32_t SampleTexture(const PixelState& state, float u, float v, float lod)
{
    const SampledTexture& texture = *state.texture;
    const unsigned int last = texture.levelCount - 1;
    const unsigned int base = state.baseLevel < last ? state.baseLevel : last;
    if (lod <= 0.0f || state.mipFilter == D3DTEXF_NONE || base == last)
    {
        const std::uint8_t filter = lod <= 0.0f ? state.magFilter : state.minFilter;
        return SampleLevel(texture.levels[base], u, v, filter, state.addressU, state.addressV);
    }
    if (state.mipFilter == D3DTEXF_POINT)
    {
        unsigned int level = base + static_cast<unsigned int>(lod + 0.5f);
        if (level > last)
            level = last;
        return SampleLevel(texture.levels[level], u, v, state.minFilter, state.addressU,
                           state.addressV);
    }
    const float whole = std::floor(lod);
    unsigned int level = base + static_cast<unsigned int>(whole);
    if (level >= last)
        return SampleLevel(texture.levels[last], u, v, state.minFilter, state.addressU,
                           state.addressV);
    const std::uint32_t fine =
        SampleLevel(texture.levels[level], u, v, state.minFilter, state.addressU, state.addressV);
    const std::uint32_t coarse = SampleLevel(texture.levels[level + 1], u, v, state.minFilter,
                                             state.addressU, state.addressV);
    return LerpPacked(fine, coarse, static_cast<unsigned int>((lod - whole) * 256.0f + 0.5f));
}

} // namespace quillomard::platform::d3d8
