// A triangle made ready for the pixel stages: vertex positions in fixed point
// (8 bits of sub-pixel precision), the three edge functions with their
// top-left bias, and a plane per interpolated attribute (colours and texture
// coordinates times q when the triangle is in perspective). Every path of
// the rasteriser starts from the same set-up, so the pixels' values do not
// depend on the path.
#pragma once

#include "platform/d3d8/backend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quillomard::platform::d3d8
{

constexpr int kSubPixelBits = 8;
constexpr std::int64_t kSubPixel = 1 << kSubPixelBits;

// Attributes interpolated over a triangle, in this order.
enum Attribute
{
    kDepth,
    kQ,
    kBlue,
    kGreen,
    kRed,
    kAlpha,
    kU,
    kV,
    kAttributeCount
};

// value(x, y) = a0 + dx (x - x0) + dy (y - y0)
struct Plane
{
    float a0, dx, dy;
};

struct Setup
{
    std::int64_t X[3], Y[3];
    std::int64_t dx[3], dy[3], bias[3];
    float x0, y0;
    Plane plane[kAttributeCount];
    bool perspective;
    float lod; // textured affine triangles: the constant level of detail
    // The pixel rectangle the triangle may cover inside the clip rectangle.
    int left, right, top, bottom;
};

// False for a triangle of no area (nothing to draw).
bool SetUp(const Triangle& triangle, const PixelState& state, const Rect& clip, Setup& s);

// The columns [lo, hi] of row y that the triangle covers, within [s.left,
// s.right]; false when it covers none.
bool RowSpan(const Setup& s, int y, int& lo, int& hi);

// Texels of the most detailed sampled level per pixel, as log2, from the
// derivatives of the texture coordinates.
float LevelOfDetail(const PixelState& state, float dudx, float dvdx, float dudy, float dvdy);

// The level of detail of rho, the larger squared length of the two
// derivative vectors in texels: its log2 halved, at most 32; -1 for none.
inline float LevelOfDetailOfRho(float rho)
{
    // Beyond 2^32 texels per pixel every level is the last one.
    return rho > 0.0f ? std::min(0.5f * std::log2(rho), 32.0f) : -1.0f;
}

} // namespace quillomard::platform::d3d8
