/*
 * Turns vertex data in a flexible vertex format into screen triangles for the rasteriser.
 * ProcessPrimitives converts each vertex once into the scratch list, then assembles triangles,
 * clips those that need it, projects the corners and passes the resulting fan to Emit, which culls
 * and appends. Vertices that arrive already transformed skip the matrix, the clipping and the
 * projection. LayoutOf supplies both the size reported to callers and the offsets read here, so
 * the two agree.
 */
#include "platform/d3d8/vertexpipeline.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quillomard::platform::d3d8
{

namespace
{

using ClipVertex = VertexScratch::ClipVertex;

// Each plane adds at most one corner to a convex polygon: 3 + 6 = 9.
constexpr int kMaxPolygon = 9; // a triangle clipped by six planes
// Times 256 sub-pixel steps this is 2^22, so the snapped positions convert to float exactly in
// SetUp.
constexpr float kScreenLimit = 16384.0f;

struct Layout
{
    unsigned int size = 0;
    // Zero can stand for none because the position always comes first.
    unsigned int diffuse = 0; // offsets; 0 for none
    unsigned int texture = 0;
    bool transformed = false;
};

// Offsets are running sums, so the tests must follow the order of the fields in memory.
// Untransformed position, diffuse and one texture set give diffuse at 12, texture at 16 and a size
// of 24. A position type other than these two gives size 0.
Layout LayoutOf(DWORD format)
{
    Layout layout;
    const DWORD position = format & D3DFVF_POSITION_MASK;
    if (position == D3DFVF_XYZ)
        layout.size = 12;
    else if (position == D3DFVF_XYZRHW)
    {
        layout.size = 16;
        layout.transformed = true;
    }
    else
        return {};
    if (format & D3DFVF_NORMAL)
        layout.size += 12;
    if (format & D3DFVF_DIFFUSE)
    {
        layout.diffuse = layout.size;
        layout.size += 4;
    }
    if (format & D3DFVF_SPECULAR)
        layout.size += 4;
    const unsigned int sets = (format & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    if (sets > 0)
        layout.texture = layout.size;
    layout.size += 8 * sets;
    return layout;
}

// Walks the vertex as a run of floats starting at x, so ClipVertex must hold nothing but floats
// with x first. It works before the division by w, where positions and attributes are still linear
// along an edge.
ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, float t)
{
    ClipVertex r;
    const float* pa = &a.x;
    const float* pb = &b.x;
    float* pr = &r.x;
    for (unsigned int i = 0; i < sizeof(ClipVertex) / sizeof(float); ++i)
        pr[i] = pa[i] + (pb[i] - pa[i]) * t;
    return r;
}

// Distances to the clip planes; inside where all are >= 0.
void PlaneDistances(const ClipVertex& v, float guardX, float guardY, float d[6])
{
    d[0] = v.z;
    d[1] = v.w - v.z;
    d[2] = guardX * v.w + v.x;
    d[3] = guardX * v.w - v.x;
    d[4] = guardY * v.w + v.y;
    d[5] = guardY * v.w - v.y;
}

// Cuts the polygon in place by one plane after another, each taking what the last one left, in
// unchanged winding order. The array needs room for kMaxPolygon corners; the result is 0 when
// nothing remains.
int Clip(ClipVertex* polygon, float guardX, float guardY)
{
    int count = 3;
    ClipVertex buffer[kMaxPolygon];
    for (int plane = 0; plane < 6 && count > 0; ++plane)
    {
        int out = 0;
        for (int i = 0; i < count; ++i)
        {
            const ClipVertex& a = polygon[i];
            const ClipVertex& b = polygon[(i + 1) % count];
            float da[6], db[6];
            PlaneDistances(a, guardX, guardY, da);
            PlaneDistances(b, guardX, guardY, db);
            if (da[plane] >= 0.0f)
                buffer[out++] = a;
            // The two distances lie on different sides of zero, so the divisor cannot be zero.
            // Distances 3 and -1 put the new corner at 3 / 4 of the way to b.
            if ((da[plane] >= 0.0f) != (db[plane] >= 0.0f) && out < kMaxPolygon)
                buffer[out++] = Lerp(a, b, da[plane] / (da[plane] - db[plane]));
        }
        count = out;
        std::copy(buffer, buffer + count, polygon);
    }
    return count;
}

ScreenVertex ToScreen(const ClipVertex& v, const D3DVIEWPORT8& viewport, bool transformed)
{
    ScreenVertex s;
    if (transformed)
    {
        // The fourth component of a transformed vertex is already the reciprocal of w, which is
        // what q holds.
        s.x = v.x;
        s.y = v.y;
        s.z = v.z;
        s.q = v.w;
    }
    else
    {
        const float q = 1.0f / v.w;
        // Maps -1..1 to the viewport, with y turned over: at X = 0 and Width = 640, an x * q of 0
        // lands at 320.
        s.x = static_cast<float>(viewport.X) + (v.x * q + 1.0f) * 0.5f * viewport.Width;
        s.y = static_cast<float>(viewport.Y) + (1.0f - v.y * q) * 0.5f * viewport.Height;
        s.z = viewport.MinZ + v.z * q * (viewport.MaxZ - viewport.MinZ);
        s.q = q;
    }
    std::memcpy(s.color, v.color, sizeof s.color);
    s.u = v.u;
    s.v = v.v;
    return s;
}

void Emit(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, DWORD cullMode,
          std::vector<Triangle>& triangles)
{
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    // Positive area: clockwise on the screen (y grows downwards).
    if (area == 0.0f || (cullMode == D3DCULL_CW && area > 0.0f) ||
        (cullMode == D3DCULL_CCW && area < 0.0f))
        return;
    // The test is negated so that coordinates that are not numbers fail it as well. It is the only
    // position limit transformed vertices meet, as they are not clipped.
    for (const ScreenVertex* v : {&a, &b, &c})
        if (!(std::fabs(v->x) < kScreenLimit && std::fabs(v->y) < kScreenLimit))
            return;
    Triangle& t = triangles.emplace_back();
    t.vertex[0] = a;
    t.vertex[1] = b;
    t.vertex[2] = c;
    // Rounded outwards, so the range still holds once SetUp snaps the corners: 10.001 snaps to 10,
    // and floor gives 10.
    t.top = static_cast<int>(std::floor(std::min({a.y, b.y, c.y})));
    t.bottom = static_cast<int>(std::ceil(std::max({a.y, b.y, c.y})));
}

} // namespace

unsigned int VertexSize(DWORD format)
{
    return LayoutOf(format).size;
}

unsigned int VertexCount(D3DPRIMITIVETYPE type, unsigned int count)
{
    switch (type)
    {
    case D3DPT_TRIANGLELIST:
        return 3 * count;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return count + 2;
    default:
        return 0;
    }
}

void ProcessPrimitives(const PrimitiveSetup& setup, VertexScratch& scratch,
                       std::vector<Triangle>& triangles)
{
    const Layout layout = LayoutOf(setup.format);
    const unsigned int vertexCount = VertexCount(setup.type, setup.count);
    scratch.vertices.resize(vertexCount);
    const auto* bytes = static_cast<const std::uint8_t*>(setup.vertices);
    const float(*m)[4] = setup.transform.m;
    for (unsigned int i = 0; i < vertexCount; ++i)
    {
        const std::uint8_t* source = bytes + static_cast<std::size_t>(i) * setup.stride;
        float p[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        // Copied bytewise, so the vertex data needs no alignment.
        std::memcpy(p, source, layout.transformed ? 16 : 12);
        ClipVertex& v = scratch.vertices[i];
        if (layout.transformed)
        {
            v.x = p[0];
            v.y = p[1];
            v.z = p[2];
            v.w = p[3];
        }
        else
        {
            // A row vector times the matrix; w is 1, so the last row is added as it stands.
            v.x = p[0] * m[0][0] + p[1] * m[1][0] + p[2] * m[2][0] + m[3][0];
            v.y = p[0] * m[0][1] + p[1] * m[1][1] + p[2] * m[2][1] + m[3][1];
            v.z = p[0] * m[0][2] + p[1] * m[1][2] + p[2] * m[2][2] + m[3][2];
            v.w = p[0] * m[0][3] + p[1] * m[1][3] + p[2] * m[2][3] + m[3][3];
        }
        // Without a diffuse colour all four channels are 255.
        std::uint32_t color = 0xFFFFFFFFu;
        if (layout.diffuse)
            std::memcpy(&color, source + layout.diffuse, 4);
        // The lowest byte goes first, giving blue, green, red, alpha: the order SetUp expects from
        // kBlue on.
        for (int c = 0; c < 4; ++c)
            v.color[c] = static_cast<float>((color >> (8 * c)) & 0xFF);
        v.u = v.v = 0.0f;
        if (layout.texture)
        {
            std::memcpy(&v.u, source + layout.texture, 4);
            std::memcpy(&v.v, source + layout.texture + 4, 4);
        }
    }

    const float largest = static_cast<float>(
        std::max({setup.viewport.Width, setup.viewport.Height, static_cast<DWORD>(1)}));
    // Clipping sideways at half this guard leaves triangles that only overhang the viewport whole.
    // For a 1024 pixel wide viewport at 0 the guard is 16, so x * q may reach -8..8, or -3584 to
    // 4608 on the screen.
    const float guard = kScreenLimit / largest;
    for (unsigned int t = 0; t < setup.count; ++t)
    {
        unsigned int index[3];
        if (setup.type == D3DPT_TRIANGLELIST)
            index[0] = 3 * t, index[1] = 3 * t + 1, index[2] = 3 * t + 2;
        else if (setup.type == D3DPT_TRIANGLESTRIP)
        {
            // Every second triangle of a strip runs the other way round.
            const bool odd = t % 2 != 0;
            // Triangle 1 takes vertices 2, 1, 3, so the sign of the area Emit culls by stays that
            // of triangle 0.
            index[0] = odd ? t + 1 : t;
            index[1] = odd ? t : t + 1;
            index[2] = t + 2;
        }
        else
            index[0] = 0, index[1] = t + 1, index[2] = t + 2;

        // Copies, because Clip writes in place and neighbouring triangles share the scratch
        // vertices.
        ClipVertex polygon[kMaxPolygon] = {scratch.vertices[index[0]], scratch.vertices[index[1]],
                                           scratch.vertices[index[2]]};
        // Done before clipping, so corners made by Lerp get the same colour too.
        if (setup.flat)
            for (int i = 1; i < 3; ++i)
                std::memcpy(polygon[i].color, polygon[0].color, sizeof polygon[0].color);
        int count = 3;
        if (!layout.transformed)
        {
            bool inside = true;
            // The clip volume is convex: three corners inside mean the whole triangle is, and Clip
            // can be skipped.
            for (int i = 0; i < 3 && inside; ++i)
            {
                float d[6];
                PlaneDistances(polygon[i], guard * 0.5f, guard * 0.5f, d);
                inside = *std::min_element(d, d + 6) >= 0.0f;
            }
            if (!inside)
                count = Clip(polygon, guard * 0.5f, guard * 0.5f);
        }
        if (count < 3)
            continue;
        // The clipped polygon is convex and is drawn as a fan around its first corner: 5 corners
        // give 3 triangles.
        const ScreenVertex first = ToScreen(polygon[0], setup.viewport, layout.transformed);
        ScreenVertex previous = ToScreen(polygon[1], setup.viewport, layout.transformed);
        for (int i = 2; i < count; ++i)
        {
            const ScreenVertex next = ToScreen(polygon[i], setup.viewport, layout.transformed);
            Emit(first, previous, next, setup.cullMode, triangles);
            previous = next;
        }
    }
}

} // namespace quillomard::platform::d3d8
