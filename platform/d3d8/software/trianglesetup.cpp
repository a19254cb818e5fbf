/*
 * Turns a screen triangle into fixed-point edge functions and attribute planes, and finds from the
 * edges which pixels of a row are covered. SetUp fills the Setup, and RowSpan may read it only
 * after SetUp has returned true. Coverage is worked out in integers and so is exact, while the
 * planes are single precision but start from the same snapped corners.
 */
#include "platform/d3d8/software/trianglesetup.h"

#include "platform/d3d8/software/texturesampler.h"

#include <algorithm>
#include <cmath>

namespace quillomard::platform::d3d8
{

namespace
{

// Integer division truncates towards zero, so negative values are rounded away from it by hand: -5
// / 4 gives -((5 + 3) / 4) = -2.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) // b > 0
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) // b > 0
{
    return -FloorDiv(-a, b);
}

} // namespace

float LevelOfDetail(const PixelState& state, float dudx, float dvdx, float dudy, float dvdy)
{
    const SampledTexture& texture = *state.texture;
    const unsigned int base = BaseLevel(state);
    const float w = static_cast<float>(texture.levels[base].width);
    const float h = static_cast<float>(texture.levels[base].height);
    // Scaling by the level's size turns the derivatives into texels. The lengths stay squared, as
    // LevelOfDetailOfRho halves the logarithm instead of taking a root: 4 texels per pixel give
    // 16, and half its log2 is 2.
    const float x = dudx * dudx * w * w + dvdx * dvdx * h * h;
    const float y = dudy * dudy * w * w + dvdy * dvdy * h * h;
    return LevelOfDetailOfRho(std::max(x, y));
}

bool SetUp(const Triangle& triangle, const PixelState& state, const Rect& clip, Setup& s)
{
    const ScreenVertex* v[3] = {&triangle.vertex[0], &triangle.vertex[1], &triangle.vertex[2]};
    for (int i = 0; i < 3; ++i)
    {
        s.X[i] = std::llround(static_cast<double>(v[i]->x) * kSubPixel);
        s.Y[i] = std::llround(static_cast<double>(v[i]->y) * kSubPixel);
    }
    std::int64_t area =
        (s.X[1] - s.X[0]) * (s.Y[2] - s.Y[0]) - (s.X[2] - s.X[0]) * (s.Y[1] - s.Y[0]);
    // Catches corners that fall into line only through rounding to 1/256 pixel, too.
    if (area == 0)
        return false;
    // The edge tests take the positive side as inside, so the winding is made positive here.
    // Vertices and fixed-point corners must be swapped together, or the planes would belong to
    // other corners.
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
        // With positive area and y growing downwards, left edges run up and top edges run right.
        // The bias of 1 turns >= 0 into > 0 for the other edges, so a pixel centre on an edge
        // shared by two neighbours is drawn once.
        const bool topLeft = s.dy[e] < 0 || (s.dy[e] == 0 && s.dx[e] > 0);
        s.bias[e] = topLeft ? 0 : 1;
    }

    s.perspective = v[0]->q != v[1]->q || v[0]->q != v[2]->q;
    float values[3][kAttributeCount];
    for (int i = 0; i < 3; ++i)
    {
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
        const float d1 = values[1][a] - values[0][a];
        const float d2 = values[2][a] - values[0][a];
        // Solves for the slopes that give d1 at (x1, y1) and d2 at (x2, y2). Corners (4, 0) and
        // (0, 4) with d1 = 8 and d2 = 0 give dx = 32 / 16 = 2 and dy = 0.
        s.plane[a] = {values[0][a], (d1 * y2 - d2 * y1) * inverse, (d2 * x1 - d1 * x2) * inverse};
    }
    s.lod = 0.0f;
    // In perspective the planes hold u and v times q, whose slopes are not those of the
    // coordinates, so no constant level exists.
    if (state.texture && !s.perspective)
        s.lod =
            LevelOfDetail(state, s.plane[kU].dx, s.plane[kV].dx, s.plane[kU].dy, s.plane[kV].dy);

    const std::int64_t minX = std::min({s.X[0], s.X[1], s.X[2]});
    const std::int64_t maxX = std::max({s.X[0], s.X[1], s.X[2]});
    const std::int64_t minY = std::min({s.Y[0], s.Y[1], s.Y[2]});
    const std::int64_t maxY = std::max({s.Y[0], s.Y[1], s.Y[2]});
    // Pixel centres lie at whole coordinates: a triangle from x = 2.25 to 5.75 may cover columns 3
    // to 5. The range can come out empty with SetUp still returning true; RowSpan then returns
    // false.
    s.left = static_cast<int>(std::max<std::int64_t>(CeilDiv(minX, kSubPixel), clip.left));
    s.right = static_cast<int>(std::min<std::int64_t>(FloorDiv(maxX, kSubPixel), clip.right - 1));
    s.top = static_cast<int>(std::max<std::int64_t>(CeilDiv(minY, kSubPixel), clip.top));
    s.bottom = static_cast<int>(std::min<std::int64_t>(FloorDiv(maxY, kSubPixel), clip.bottom - 1));
    return true;
}

bool RowSpan(const Setup& s, int y, int& lo, int& hi)
{
    std::int64_t first = s.left;
    std::int64_t last = s.right;
    for (int e = 0; e < 3 && first <= last; ++e)
    {
        // E(px) = dx (py - Ya) - dy (px - Xa) - bias >= 0
        const std::int64_t row = s.dx[e] * (y * kSubPixel - s.Y[e]) + s.dy[e] * s.X[e] - s.bias[e];
        // Along the row E = row - step * px, so a negative step bounds px from below and a
        // positive one from above. With row = -1000 and step = -256 the first column is 4, where E
        // is 24; at 3 it is -232.
        const std::int64_t step = s.dy[e] * kSubPixel;
        if (step == 0)
        {
            if (row < 0)
                last = first - 1;
        }
        else if (step < 0)
            first = std::max(first, CeilDiv(-row, -step));
        else
            last = std::min(last, FloorDiv(row, step));
    }
    lo = static_cast<int>(first);
    hi = static_cast<int>(last);
    return first <= last;
}

} // namespace quillomard::platform::d3d8
