// The software rasteriser as it was written first, pixel by pixel in scalar
// arithmetic: the reference whose every colour and depth value the block
// rasteriser must give on each instruction-set path. Kept as it was, apart
// from living in a namespace of its own.
#pragma once

#include "platform/d3d8/backend.h"
#include "platform/d3d8/d3d8types.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quillomard::platform::d3d8::reference
{

// ---- Texel fetches

inline int AddressTexel(int i, int size, std::uint8_t mode)
{
    // As unsigned, a negative i becomes a huge value, so this one compare catches both ends. It
    // needs size above 0, as do the remainders below.
    if (static_cast<unsigned int>(i) < static_cast<unsigned int>(size))
        return i;
    if (mode == D3DTADDRESS_WRAP)
    {
        // The remainder takes the sign of i, so for size 4 an i of -1 gives -1 and is moved up to
        // 3.
        const int r = i % size;
        return r < 0 ? r + size : r;
    }
    if (mode == D3DTADDRESS_MIRROR)
    {
        // One period is the row forwards, then backwards, with the edge texel repeated. For size
        // 4, i = 4 gives 7 - 4 = 3, i = 5 gives 2, and i = -1 becomes 7, which gives 0.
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
    // The two ends are exact: weight 0 returns a and weight 256 returns b. Two channels share each
    // multiplication; a channel's sum is at most 255 * 256, which fits its 16 bits, so nothing
    // carries into its neighbour. Fractions are cut off, not rounded.
    const unsigned int inverse = 256 - weight;
    const std::uint32_t rb = ((a & 0x00FF00FFu) * inverse + (b & 0x00FF00FFu) * weight) >> 8;
    const std::uint32_t ag = ((a >> 8) & 0x00FF00FFu) * inverse + ((b >> 8) & 0x00FF00FFu) * weight;
    return (rb & 0x00FF00FFu) | (ag & 0xFF00FF00u);
}

// Keeps coordinates far outside the texture (or not numbers) within int range.
inline float LimitCoordinate(float t)
{
    // The negated compare is also true for not-a-number, which thus becomes the lower limit
    // instead of reaching an integer cast.
    return !(t >= -1.0e6f) ? -1.0e6f : (t > 1.0e6f ? 1.0e6f : t);
}

inline std::uint32_t SamplePoint(const TextureLevel& level, float u, float v, std::uint8_t addressU,
                                 std::uint8_t addressV)
{
    // The floor must come before the cast, which alone would round towards 0: -0.3 has to become
    // texel -1, not 0, for the addressing mode to see that it lies outside.
    const int x = static_cast<int>(std::floor(LimitCoordinate(u) * level.width));
    const int y = static_cast<int>(std::floor(LimitCoordinate(v) * level.height));
    return level
        .texels[static_cast<std::size_t>(AddressTexel(y, level.height, addressV)) * level.width +
                AddressTexel(x, level.width, addressU)];
}

inline std::uint32_t SampleLinear(const TextureLevel& level, float u, float v,
                                  std::uint8_t addressU, std::uint8_t addressV)
{
    // Texel centres lie at halves, so after this shift a coordinate on the centre of texel n gives
    // exactly n and a fraction of 0.
    const float fu = LimitCoordinate(u) * level.width - 0.5f;
    const float fv = LimitCoordinate(v) * level.height - 0.5f;
    const float floorU = std::floor(fu);
    const float floorV = std::floor(fv);
    const int x0 = static_cast<int>(floorU);
    const int y0 = static_cast<int>(floorV);
    // The fraction is rounded to 256ths: 0.25 gives 64. Just below 1 it rounds up to 256, which
    // LerpPacked takes as wholly the second texel.
    const unsigned int wx = static_cast<unsigned int>((fu - floorU) * 256.0f + 0.5f);
    const unsigned int wy = static_cast<unsigned int>((fv - floorV) * 256.0f + 0.5f);
    // Both neighbours are addressed on their own, so at the edge wrapping blends the last texel
    // with the first, while clamping blends the edge texel with itself.
    const int xa = AddressTexel(x0, level.width, addressU);
    const int xb = AddressTexel(x0 + 1, level.width, addressU);
    const std::uint32_t* rowA =
        level.texels +
        static_cast<std::size_t>(AddressTexel(y0, level.height, addressV)) * level.width;
    const std::uint32_t* rowB =
        level.texels +
        static_cast<std::size_t>(AddressTexel(y0 + 1, level.height, addressV)) * level.width;
    // Across first, then down. LerpPacked cuts off fractions each time, so the other order could
    // change the lowest bits.
    return LerpPacked(LerpPacked(rowA[xa], rowA[xb], wx), LerpPacked(rowB[xa], rowB[xb], wx), wy);
}

inline std::uint32_t SampleLevel(const TextureLevel& level, float u, float v, std::uint8_t filter,
                                 std::uint8_t addressU, std::uint8_t addressV)
{
    // Any filter value other than point, unknown ones included, samples linearly.
    return filter == D3DTEXF_POINT ? SamplePoint(level, u, v, addressU, addressV)
                                   : SampleLinear(level, u, v, addressU, addressV);
}

// A sample with level selection: lod is log2 of the texels per pixel of the
// most detailed level (0 or less magnifies).
inline std::uint32_t SampleTexture(const PixelState& state, float u, float v, float lod)
{
    const SampledTexture& texture = *state.texture;
    // The texture must be set and have at least one level, as a count of 0 would wrap around here.
    // A base level past the chain falls back to the last level.
    const unsigned int last = texture.levelCount - 1;
    const unsigned int base = state.baseLevel < last ? state.baseLevel : last;
    // In these three cases one level is enough. Only here can the magnifying filter apply; the
    // returns further down have lod above 0 and use the minifying one.
    if (lod <= 0.0f || state.mipFilter == D3DTEXF_NONE || base == last)
    {
        const std::uint8_t filter = lod <= 0.0f ? state.magFilter : state.minFilter;
        return SampleLevel(texture.levels[base], u, v, filter, state.addressU, state.addressV);
    }
    if (state.mipFilter == D3DTEXF_POINT)
    {
        // The nearest level, counted from the base: a lod of 1.4 gives one level down, 1.5 gives
        // two. LevelOfDetail caps lod at 32, which keeps this cast in range.
        unsigned int level = base + static_cast<unsigned int>(lod + 0.5f);
        if (level > last)
            level = last;
        return SampleLevel(texture.levels[level], u, v, state.minFilter, state.addressU,
                           state.addressV);
    }
    // The two levels around lod are blended by its fraction: with base 0, a lod of 1.25 takes
    // levels 1 and 2 with weight 64.
    const float whole = std::floor(lod);
    unsigned int level = base + static_cast<unsigned int>(whole);
    // From the last level on there is no coarser one to blend with, and level + 1 would index past
    // the chain.
    if (level >= last)
        return SampleLevel(texture.levels[last], u, v, state.minFilter, state.addressU,
                           state.addressV);
    const std::uint32_t fine =
        SampleLevel(texture.levels[level], u, v, state.minFilter, state.addressU, state.addressV);
    const std::uint32_t coarse = SampleLevel(texture.levels[level + 1], u, v, state.minFilter,
                                             state.addressU, state.addressV);
    return LerpPacked(fine, coarse, static_cast<unsigned int>((lod - whole) * 256.0f + 0.5f));
}

// ---- Set-up, spans and pixel stages

inline constexpr int kSubPixelBits = 8;
// Positions are held in 256ths of a pixel, so 3.5 pixels is 896.
inline constexpr std::int64_t kSubPixel = 1 << kSubPixelBits;

// Attributes interpolated over a triangle, in this order.
enum Attribute
{
    kDepth,
    kQ,
    // The four colours must stay together and in the order of Channels, since SetUp and DrawSpan
    // reach them as kBlue + c.
    kBlue,
    kGreen,
    kRed,
    kAlpha,
    kU,
    kV,
    kAttributeCount
};

inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b) // b > 0
{
    // Integer division cuts towards 0, so negative values are turned positive, rounded up and
    // turned back: -7 by 4 gives -((7 + 3) / 4) = -2.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

inline std::int64_t CeilDiv(std::int64_t a, std::int64_t b) // b > 0
{
    // Rounding up is rounding the negated value down: 7 by 4 gives -(-2) = 2.
    return -FloorDiv(-a, b);
}

// a * b / 255, rounded, for a and b in 0..255.
inline unsigned int Mul255(unsigned int a, unsigned int b)
{
    // The shifts replace the division. 255 by 255 gives t = 65153, then (65153 + 254) >> 8 = 255,
    // so full times full stays full.
    const unsigned int t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

inline bool Compare(std::uint8_t function, float value, float reference)
{
    // When either side is not a number, only the not-equal test and the default pass. The default
    // takes in D3DCMP_ALWAYS and unknown functions.
    switch (function)
    {
    case D3DCMP_NEVER:
        return false;
    case D3DCMP_LESS:
        return value < reference;
    case D3DCMP_EQUAL:
        return value == reference;
    case D3DCMP_LESSEQUAL:
        return value <= reference;
    case D3DCMP_GREATER:
        return value > reference;
    case D3DCMP_NOTEQUAL:
        return value != reference;
    case D3DCMP_GREATEREQUAL:
        return value >= reference;
    default:
        return true;
    }
}

struct Channels
{
    unsigned int c[4]; // blue, green, red, alpha
};

inline Channels Unpack(std::uint32_t p)
{
    return {{p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF, p >> 24}};
}

inline std::uint32_t Pack(const Channels& c)
{
    // Channels must be within 0..255, as a larger one would spill into the next; hence the limits
    // in Operate, Blend and ToChannel.
    return c.c[0] | (c.c[1] << 8) | (c.c[2] << 16) | (c.c[3] << 24);
}

inline unsigned int Operate(std::uint8_t op, unsigned int a, unsigned int b)
{
    switch (op)
    {
    case D3DTOP_SELECTARG1:
        return a;
    case D3DTOP_SELECTARG2:
        return b;
    // The product is rounded before it is doubled: 100 by 200 gives 2 * 78 = 156, although the
    // exact value is nearer 157.
    case D3DTOP_MODULATE2X:
        return std::min(255u, 2 * Mul255(a, b));
    case D3DTOP_MODULATE4X:
        return std::min(255u, 4 * Mul255(a, b));
    case D3DTOP_ADD:
        return std::min(255u, a + b);
    // Modulation, and also the stand-by for unknown operations. D3DTOP_DISABLE does not get here,
    // because DrawSpan checks for it first.
    default:
        return Mul255(a, b);
    }
}

inline const Channels& Argument(std::uint8_t argument, const Channels& diffuse,
                                const Channels& texel, const Channels& factor)
{
    // Only the low four bits choose the source; modifier flags above them, such as
    // D3DTA_COMPLEMENT, have no effect. The result refers to one of the caller's own objects, so
    // those must outlive its use.
    switch (argument & 0x0F)
    {
    case D3DTA_TEXTURE:
        return texel;
    case D3DTA_TFACTOR:
        return factor;
    default: // diffuse, and current, which at stage 0 is the diffuse colour
        return diffuse;
    }
}

inline unsigned int BlendFactor(std::uint8_t factor, unsigned int channel, const Channels& source,
                                const Channels& dest)
{
    switch (factor)
    {
    case D3DBLEND_ZERO:
        return 0;
    case D3DBLEND_SRCCOLOR:
        return source.c[channel];
    case D3DBLEND_INVSRCCOLOR:
        return 255 - source.c[channel];
    case D3DBLEND_SRCALPHA:
        return source.c[3];
    case D3DBLEND_INVSRCALPHA:
        return 255 - source.c[3];
    case D3DBLEND_DESTALPHA:
        return dest.c[3];
    case D3DBLEND_INVDESTALPHA:
        return 255 - dest.c[3];
    case D3DBLEND_DESTCOLOR:
        return dest.c[channel];
    case D3DBLEND_INVDESTCOLOR:
        return 255 - dest.c[channel];
    case D3DBLEND_SRCALPHASAT:
        // Colour takes the lesser of the source alpha and the room left in the target's alpha; the
        // alpha channel itself takes a factor of one.
        return channel == 3 ? 255 : std::min(source.c[3], 255 - dest.c[3]);
    default: // one
        return 255;
    }
}

inline std::uint32_t Blend(const PixelState& state, const Channels& source, std::uint32_t target)
{
    const Channels dest = Unpack(target);
    Channels out;
    if (state.srcBlend == D3DBLEND_SRCALPHA && state.destBlend == D3DBLEND_INVSRCALPHA)
    {
        // The GUI's blend, the same sums without looking the factors up.
        const unsigned int a = source.c[3];
        // Alpha is blended like the colours: a source alpha of 128 over a target alpha of 255
        // stores 64 + 127 = 191.
        for (unsigned int i = 0; i < 4; ++i)
            out.c[i] = std::min(255u, Mul255(source.c[i], a) + Mul255(dest.c[i], 255 - a));
        return Pack(out);
    }
    // The limit matters for factors that do not add up to one: one plus one on two bright channels
    // would otherwise pass 255 and spill over in Pack.
    for (unsigned int i = 0; i < 4; ++i)
        out.c[i] =
            std::min(255u, Mul255(source.c[i], BlendFactor(state.srcBlend, i, source, dest)) +
                               Mul255(dest.c[i], BlendFactor(state.destBlend, i, source, dest)));
    return Pack(out);
}

// The limits come before the cast, because converting a float outside the integer's range is
// undefined.
inline unsigned int ToChannel(float value)
{
    // Not-a-number (from degenerate w) reads as 0.
    return !(value > 0.0f) ? 0u
                           : (value >= 255.0f ? 255u : static_cast<unsigned int>(value + 0.5f));
}

// A value linear over the screen: a0 at the first corner, plus dx per pixel across and dy per
// pixel down from there. The corner's position is x0, y0 in Setup.
struct Plane
{
    float a0, dx, dy;
};

// Filled by SetUp once per triangle, then only read: DrawTriangle uses the edges to find each
// row's span, and DrawSpan uses the planes to colour it.
struct Setup
{
    std::int64_t X[3], Y[3];
    // Edge e runs from corner e to the next one round, in 256ths of a pixel. The bias is 1 on
    // edges whose own points do not belong to the triangle, otherwise 0.
    std::int64_t dx[3], dy[3], bias[3];
    float x0, y0;
    Plane plane[kAttributeCount];
    bool perspective;
    float lod; // affine triangles: constant level of detail
};

// Texels of the most detailed sampled level per pixel, as log2.
inline float LevelOfDetail(const PixelState& state, float dudx, float dvdx, float dudy, float dvdy)
{
    const SampledTexture& texture = *state.texture;
    const unsigned int base =
        std::min(state.baseLevel, texture.levelCount ? texture.levelCount - 1 : 0u);
    // Multiplying by the level's size turns steps in texture coordinates into steps in texels. The
    // squared lengths of the step across and the step down are compared, and the longer one
    // decides.
    const float w = static_cast<float>(texture.levels[base].width);
    const float h = static_cast<float>(texture.levels[base].height);
    const float x = dudx * dudx * w * w + dvdx * dvdx * h * h;
    const float y = dudy * dudy * w * w + dvdy * dvdy * h * h;
    // Rho is a squared length, so its logarithm is halved: 4 texels per pixel give rho 16 and
    // level 2. A rho of 0 or not a number gives -1, which magnifies.
    const float rho = std::max(x, y);
    // Beyond 2^32 texels per pixel every level is the last one.
    return rho > 0.0f ? std::min(0.5f * std::log2(rho), 32.0f) : -1.0f;
}

inline bool SetUp(const Triangle& triangle, const PixelState& state, Setup& s)
{
    // Pointers, so that the swap below reorders the corners without touching the queue's triangle.
    const ScreenVertex* v[3] = {&triangle.vertex[0], &triangle.vertex[1], &triangle.vertex[2]};
    for (int i = 0; i < 3; ++i)
    {
        // Coverage and attribute planes both start from these rounded positions, so triangles
        // sharing a corner place it on the same point.
        s.X[i] = std::llround(static_cast<double>(v[i]->x) * kSubPixel);
        s.Y[i] = std::llround(static_cast<double>(v[i]->y) * kSubPixel);
    }
    // Twice the signed area, exact in integers; its sign tells the winding. With 0 there is
    // nothing to fill, and the planes would divide by 0.
    std::int64_t area =
        (s.X[1] - s.X[0]) * (s.Y[2] - s.Y[0]) - (s.X[2] - s.X[0]) * (s.Y[1] - s.Y[0]);
    if (area == 0)
        return false;
    // Either winding is drawn: swapping two corners makes the area positive, which the edge tests
    // rely on for their sign. The vertex pointers move too, so attributes stay with their
    // positions.
    if (area < 0)
    {
        std::swap(v[1], v[2]);
        std::swap(s.X[1], s.X[2]);
        std::swap(s.Y[1], s.Y[2]);
        area = -area;
    }
    for (int e = 0; e < 3; ++e)
    {
        const int b = (e + 1) % 3;
        s.dx[e] = s.X[b] - s.X[e];
        s.dy[e] = s.Y[b] - s.Y[e];
        // The corners now run clockwise on the screen, with y downwards, so an edge going up is a
        // left one and a level edge going right is a top one. Edge values are integers, so a bias
        // of 1 turns "at least 0" into "above 0" for the other edges. A pixel exactly on an edge
        // shared by two adjoining triangles is thus drawn by one of them, not by both or neither.
        const bool topLeft = s.dy[e] < 0 || (s.dy[e] == 0 && s.dx[e] > 0);
        s.bias[e] = topLeft ? 0 : 1;
    }

    // With the same q at all corners the division by it would cancel out, so the attributes are
    // left unmultiplied and DrawSpan<false> skips the division.
    s.perspective = v[0]->q != v[1]->q || v[0]->q != v[2]->q;
    float values[3][kAttributeCount];
    for (int i = 0; i < 3; ++i)
    {
        // Under perspective, colour and texture coordinates are linear on the screen only once
        // multiplied by q; DrawSpan divides by the interpolated q. Depth and q itself are
        // interpolated as they are.
        const float q = s.perspective ? v[i]->q : 1.0f;
        values[i][kDepth] = v[i]->z;
        values[i][kQ] = v[i]->q;
        for (int c = 0; c < 4; ++c)
            values[i][kBlue + c] = v[i]->color[c] * q;
        values[i][kU] = v[i]->u * q;
        values[i][kV] = v[i]->v * q;
    }
    const float x0 = static_cast<float>(s.X[0]) / kSubPixel;
    const float y0 = static_cast<float>(s.Y[0]) / kSubPixel;
    const float x1 = static_cast<float>(s.X[1]) / kSubPixel - x0;
    const float y1 = static_cast<float>(s.Y[1]) / kSubPixel - y0;
    const float x2 = static_cast<float>(s.X[2]) / kSubPixel - x0;
    const float y2 = static_cast<float>(s.Y[2]) / kSubPixel - y0;
    const float inverse = 1.0f / (x1 * y2 - x2 * y1);
    s.x0 = x0;
    s.y0 = y0;
    for (int a = 0; a < kAttributeCount; ++a)
    {
        // Solves for the slopes that meet all three corners. With corners (0, 0), (4, 0), (0, 4)
        // and values 0, 8, 0, inverse is 1/16, dx is 8 * 4 / 16 = 2 and dy is 0.
        const float d1 = values[1][a] - values[0][a];
        const float d2 = values[2][a] - values[0][a];
        s.plane[a] = {values[0][a], (d1 * y2 - d2 * y1) * inverse, (d2 * x1 - d1 * x2) * inverse};
    }
    // This needs the finished u and v planes, so it follows the loop. Under perspective the level
    // varies over the triangle and DrawSpan works it out per pixel.
    s.lod = 0.0f;
    if (state.texture && !s.perspective)
        s.lod =
            LevelOfDetail(state, s.plane[kU].dx, s.plane[kV].dx, s.plane[kU].dy, s.plane[kV].dy);
    return true;
}

// Draws the pixels left to right of row y, both ends included; they must lie inside the target, as
// nothing is checked here. The caller picks Perspective from Setup.
template <bool Perspective>
inline void DrawSpan(const Setup& s, const PixelState& state, const RenderTarget& target, int y,
                     int left, int right)
{
    // The colour stride is in bytes, hence the byte pointer; depth rows are packed, width floats
    // apart.
    std::uint32_t* colorRow =
        reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(target.color) +
                                         static_cast<std::size_t>(y) * target.colorStride);
    float* depthRow =
        target.depth ? target.depth + static_cast<std::size_t>(y) * target.width : nullptr;
    // This also governs depth writes: with depth mode off, or no depth buffer, the stored depths
    // stay as they are.
    const bool depthTest = state.depthMode != D3DZB_FALSE && depthRow;
    const bool textured = state.texture && state.colorOp != D3DTOP_DISABLE;
    const Channels factor = Unpack(state.textureFactor);
    // The GUI's texture stage: the texel times the vertex colour, alpha
    // modulated or the vertex alpha alone; the same sums as the general path.
    auto isDiffuse = [](std::uint8_t argument)
    {
        return (argument & 0x0F) == D3DTA_DIFFUSE || (argument & 0x0F) == D3DTA_CURRENT;
    };
    const bool textureTimesDiffuse =
        state.colorOp == D3DTOP_MODULATE && (state.colorArg1 & 0x0F) == D3DTA_TEXTURE &&
        isDiffuse(state.colorArg2) &&
        ((state.alphaOp == D3DTOP_MODULATE && (state.alphaArg1 & 0x0F) == D3DTA_TEXTURE &&
          isDiffuse(state.alphaArg2)) ||
         (state.alphaOp == D3DTOP_SELECTARG2 && isDiffuse(state.alphaArg2)));
    // Attributes are taken at whole coordinates, the same points at which DrawTriangle tests
    // coverage.
    const float fy = static_cast<float>(y) - s.y0;
    float start[kAttributeCount];
    // Pixels are reckoned from this start as start + dx * k rather than by repeated adding, so
    // rounding errors do not build up along the row. The span's left end enters the sums, so
    // moving it can change the lowest bits.
    for (int a = 0; a < kAttributeCount; ++a)
        start[a] =
            s.plane[a].a0 + s.plane[a].dx * (static_cast<float>(left) - s.x0) + s.plane[a].dy * fy;

    for (int x = left; x <= right; ++x)
    {
        const float k = static_cast<float>(x - left);
        auto at = [&](int a)
        {
            return start[a] + s.plane[a].dx * k;
        };
        const float q = at(kQ);
        const float w = Perspective ? 1.0f / q : 1.0f;
        float depth = 0.0f;
        if (depthTest)
        {
            // Divides by q itself, not through w: w is 1 for affine triangles even where their
            // common q is not.
            depth = state.depthMode == D3DZB_USEW ? state.wScale / q : at(kDepth);
            if (!Compare(state.depthFunc, depth, depthRow[x]))
                continue;
        }
        Channels diffuse;
        for (int c = 0; c < 4; ++c)
            diffuse.c[c] = ToChannel(at(kBlue + c) * w);
        // With the colour stage disabled this copy is the result, alpha included, since the alpha
        // stage is then skipped too.
        Channels color = diffuse;
        if (state.colorOp != D3DTOP_DISABLE)
        {
            Channels texel = {{255, 255, 255, 255}}; // no texture: opaque white
            if (textured)
            {
                const float u = at(kU) * w;
                const float v = at(kV) * w;
                float lod = s.lod;
                // Solved for du/dx, the product rule below gives the plane's slope less u times
                // q's slope, all over q. With slopes 0.5 and 0.25, u = 1 and q = 2, that is 0.25 /
                // 2 = 0.125.
                if (Perspective)
                {
                    // d(u*q)/dx = q du/dx + u dq/dx
                    const float dudx = (s.plane[kU].dx - u * s.plane[kQ].dx) * w;
                    const float dvdx = (s.plane[kV].dx - v * s.plane[kQ].dx) * w;
                    const float dudy = (s.plane[kU].dy - u * s.plane[kQ].dy) * w;
                    const float dvdy = (s.plane[kV].dy - v * s.plane[kQ].dy) * w;
                    lod = LevelOfDetail(state, dudx, dvdx, dudy, dvdy);
                }
                texel = Unpack(SampleTexture(state, u, v, lod));
            }
            if (textureTimesDiffuse)
            {
                for (int c = 0; c < 3; ++c)
                    color.c[c] = Mul255(texel.c[c], diffuse.c[c]);
                // Otherwise the operation selects the vertex alpha, which color already holds from
                // the copy of diffuse.
                if (state.alphaOp == D3DTOP_MODULATE)
                    color.c[3] = Mul255(texel.c[3], diffuse.c[3]);
            }
            else
            {
                const Channels& c1 = Argument(state.colorArg1, diffuse, texel, factor);
                const Channels& c2 = Argument(state.colorArg2, diffuse, texel, factor);
                for (int c = 0; c < 3; ++c)
                    color.c[c] = Operate(state.colorOp, c1.c[c], c2.c[c]);
            }
            // A disabled alpha stage leaves the vertex alpha in place.
            if (!textureTimesDiffuse && state.alphaOp != D3DTOP_DISABLE)
            {
                const Channels& a1 = Argument(state.alphaArg1, diffuse, texel, factor);
                const Channels& a2 = Argument(state.alphaArg2, diffuse, texel, factor);
                color.c[3] = Operate(state.alphaOp, a1.c[3], a2.c[3]);
            }
        }
        if (state.alphaTest && !Compare(state.alphaFunc, static_cast<float>(color.c[3]),
                                        static_cast<float>(state.alphaRef)))
            continue;
        // Written only after the alpha test, so a pixel rejected there does not hide what is drawn
        // behind it later.
        if (depthTest && state.depthWrite)
            depthRow[x] = depth;
        colorRow[x] = state.blend ? Blend(state, color, colorRow[x]) : Pack(color);
    }
}

inline void DrawTriangle(const Triangle& triangle, const PixelState& state, const Rect& clip,
                         const RenderTarget& target)
{
    Setup s;
    if (!SetUp(triangle, state, s))
        return;
    const std::int64_t minX = std::min({s.X[0], s.X[1], s.X[2]});
    const std::int64_t maxX = std::max({s.X[0], s.X[1], s.X[2]});
    const std::int64_t minY = std::min({s.Y[0], s.Y[1], s.Y[2]});
    const std::int64_t maxY = std::max({s.Y[0], s.Y[1], s.Y[2]});
    // The whole pixels within the bounds, both ends included: from 2.25 to 5.75 these are 3 to 5.
    // The clip's right and bottom are exclusive, hence the - 1.
    const int left = static_cast<int>(std::max<std::int64_t>(CeilDiv(minX, kSubPixel), clip.left));
    const int right =
        static_cast<int>(std::min<std::int64_t>(FloorDiv(maxX, kSubPixel), clip.right - 1));
    const int top = static_cast<int>(std::max<std::int64_t>(CeilDiv(minY, kSubPixel), clip.top));
    const int bottom =
        static_cast<int>(std::min<std::int64_t>(FloorDiv(maxY, kSubPixel), clip.bottom - 1));
    for (int y = top; y <= bottom; ++y)
    {
        // Rather than testing each pixel, every edge cuts this span down to the pixels on its
        // inner side.
        std::int64_t lo = left;
        std::int64_t hi = right;
        for (int e = 0; e < 3 && lo <= hi; ++e)
        {
            // E(px) = dx (py - Ya) - dy (px - Xa) - bias >= 0
            const std::int64_t row =
                s.dx[e] * (y * kSubPixel - s.Y[e]) + s.dy[e] * s.X[e] - s.bias[e];
            // The edge value at pixel px is row - step * px, so the sign of step tells which end
            // of the span the edge limits.
            const std::int64_t step = s.dy[e] * kSubPixel;
            // A level edge has the same value along the whole row: it either leaves the span alone
            // or empties it.
            if (step == 0)
            {
                if (row < 0)
                    hi = lo - 1;
            }
            else if (step < 0)
                lo = std::max(lo, CeilDiv(-row, -step));
            else
                hi = std::min(hi, FloorDiv(row, step));
        }
        // A thin triangle can slip between the sample points of one row and still cover some in
        // the next, so the search goes on.
        if (lo > hi)
            continue;
        if (s.perspective)
            DrawSpan<true>(s, state, target, y, static_cast<int>(lo), static_cast<int>(hi));
        else
            DrawSpan<false>(s, state, target, y, static_cast<int>(lo), static_cast<int>(hi));
    }
}

// Expects a region already cut to the target, with left not beyond right: the columns come from
// the command's clip, the rows from top and bottom, bottom excluded.
inline void ClearRows(const Command& command, const RenderTarget& target, int top, int bottom)
{
    for (int y = top; y < bottom; ++y)
    {
        if (command.clearColor)
        {
            std::uint32_t* row =
                reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(target.color) +
                                                 static_cast<std::size_t>(y) * target.colorStride);
            std::fill(row + command.clip.left, row + command.clip.right, command.color);
        }
        if (command.clearDepth && target.depth)
        {
            float* row = target.depth + static_cast<std::size_t>(y) * target.width;
            std::fill(row + command.clip.left, row + command.clip.right, command.depth);
        }
    }
}

inline void RasterizeRows(const WorkQueue& queue, const RenderTarget& target, int top, int bottom)
{
    // Whatever a command's region says, nothing is drawn outside the target.
    const int width = static_cast<int>(target.width);
    // Rows run from top up to but not including bottom. Drawing a pixel reads and writes only that
    // pixel of the target, so the rows can be drawn in separate bands.
    top = std::max(top, 0);
    bottom = std::min(bottom, static_cast<int>(target.height));
    // Queue order matters: later commands test against and blend with what earlier ones left.
    for (const Command& command : queue.commands)
    {
        Rect clip = command.clip;
        clip.left = std::max(clip.left, 0);
        clip.right = std::min(clip.right, width);
        clip.top = std::max(clip.top, top);
        clip.bottom = std::min(clip.bottom, bottom);
        // Regions that are empty, reversed or wholly outside end here, so the code below can count
        // on at least one row and one column.
        if (clip.top >= clip.bottom || clip.left >= clip.right)
            continue;
        if (command.kind == Command::clear)
        {
            // A copy, because ClearRows takes its columns from the command and the queue must not
            // change.
            Command rows = command;
            rows.clip = clip;
            ClearRows(rows, target, clip.top, clip.bottom);
            continue;
        }
        const PixelState& state = queue.states[command.state];
        const Triangle* triangle = queue.triangles.data() + command.first;
        // The triangle's stored rows rule out those above or below the region before the costlier
        // set-up; DrawTriangle then finds the exact rows itself.
        for (unsigned int i = 0; i < command.count; ++i, ++triangle)
            if (triangle->bottom >= clip.top && triangle->top < clip.bottom)
                DrawTriangle(*triangle, state, clip, target);
    }
}

} // namespace quillomard::platform::d3d8::reference
