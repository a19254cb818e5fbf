// Axis-aligned GUI rectangles: plain, with corner colours, and with a texture
// area. Window pixels, origin top-left, y downwards: the top edge is at y and
// the bottom edge at y + height. Sizes are stored as given, negative ones too.
#pragma once

#include "mathtools/color.h"
#include "mathtools/vector2.h"

#include <cstdint>

namespace quillomard::gui
{

struct VertexCT;

struct Rectangle
{
    float x, y, width, height;

    Rectangle() = default;
    Rectangle(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_)
    {
    }
    Rectangle(const vec2& position, const vec2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y)
    {
    }

    void Set(float x_, float y_, float width_, float height_)
    {
        x = x_;
        y = y_;
        width = width_;
        height = height_;
    }
    void Set(const vec2& position, const vec2& size)
    {
        Set(position.x, position.y, size.x, size.y);
    }
    void SetPosition(float x_, float y_)
    {
        x = x_;
        y = y_;
    }
    void SetPosition(const vec2& position) { SetPosition(position.x, position.y); }
    void SetSize(float width_, float height_)
    {
        width = width_;
        height = height_;
    }
    void SetSize(const vec2& size) { SetSize(size.x, size.y); }

    void Offset(float dx, float dy)
    {
        x += dx;
        y += dy;
    }
    void Offset(const vec2& d) { Offset(d.x, d.y); }

    // By m on every side, unconditionally.
    void Grow(float m)
    {
        x -= m;
        y -= m;
        width += 2.0f * m;
        height += 2.0f * m;
    }
    // By m on every side of an axis whose extent exceeds 2m; a smaller axis
    // keeps its position and size.
    void Shrink(float m)
    {
        if (2.0f * m < width)
        {
            x += m;
            width -= 2.0f * m;
        }
        if (2.0f * m < height)
        {
            y += m;
            height -= 2.0f * m;
        }
    }

    void CopyGeometryParamsFrom(const Rectangle& r) { Set(r.x, r.y, r.width, r.height); }

    // All four edges count as inside.
    bool HitTest(float px, float py) const
    {
        return x <= px && px <= x + width && y <= py && py <= y + height;
    }
    bool HitTest(const vec2& p) const { return HitTest(p.x, p.y); }

    // Touching edges count as overlap.
    bool Intersects(const Rectangle& o) const
    {
        const bool overlapX = x <= o.x ? !(o.x > x + width) : !(x > o.x + o.width);
        const bool overlapY = y <= o.y ? !(o.y > y + height) : !(y > o.y + o.height);
        return overlapX && overlapY;
    }
    // Inclusive: a rectangle contains itself.
    bool Contains(const Rectangle& o) const
    {
        return x <= o.x && o.x + o.width <= x + width && y <= o.y && o.y + o.height <= y + height;
    }
};

// Constructors leave the corner colours unset.
struct RectangleC : Rectangle
{
    color4b colorTopLeft, colorTopRight, colorBottomLeft, colorBottomRight;

    using Rectangle::Rectangle;

    void SetColor(color4b c)
    {
        colorTopLeft = colorTopRight = colorBottomLeft = colorBottomRight = c;
    }
    // The two-corner forms combine, a later call winning on a shared corner:
    // SetColorTop (a) then SetColorBottom (b) is a vertical gradient.
    void SetColorLeft(color4b c) { colorTopLeft = colorBottomLeft = c; }
    void SetColorRight(color4b c) { colorTopRight = colorBottomRight = c; }
    void SetColorTop(color4b c) { colorTopLeft = colorTopRight = c; }
    void SetColorBottom(color4b c) { colorBottomLeft = colorBottomRight = c; }

    void CopyColorParamsFrom(const RectangleC& r)
    {
        colorTopLeft = r.colorTopLeft;
        colorTopRight = r.colorTopRight;
        colorBottomLeft = r.colorBottomLeft;
        colorBottomRight = r.colorBottomRight;
    }
};

// u0/u1 are the left and right, v0/v1 the top and bottom texture coordinates
// of the texture area shown. Constructors set texTransform to 0 and leave the
// coordinates unset (SetStandardTexCoords or a tile lookup fills them).
struct RectangleCT : RectangleC
{
    // How the texture area lands on the corners.
    enum eTexTransform : std::uint32_t
    {
        e_tt_none = 0,
        e_tt_mirror_left_right = 1,
        e_tt_mirror_top_bottom = 2,
        e_tt_rotate_quarter_anticlockwise = 3,
        e_tt_rotate_half = 4,
        e_tt_rotate_quarter_clockwise = 5,
    };

    float u0, u1, v0, v1;
    eTexTransform texTransform = e_tt_none;

    using RectangleC::RectangleC;

    void SetStandardTexCoords()
    {
        u0 = 0.0f;
        u1 = 1.0f;
        v0 = 0.0f;
        v1 = 1.0f;
    }
    void SetTexTransform(eTexTransform transform) { texTransform = transform; }
    // The coordinates only, not the transform.
    void CopyTexCoordParamsFrom(const RectangleCT& r)
    {
        u0 = r.u0;
        u1 = r.u1;
        v0 = r.v0;
        v1 = r.v1;
    }

    // Sets the texture coordinate of each corner vertex by texTransform;
    // positions and colours are left alone, and so are the coordinates when
    // the transform is none of the enumerators.
    void FillTransformedTexCoords(VertexCT& topLeft, VertexCT& topRight, VertexCT& bottomLeft,
                                  VertexCT& bottomRight) const;
};

// The other three corners of the rectangle at topLeft with the given size.
inline void CalcPointsFromSizeAndTopLeft(const vec2& size, const vec2& topLeft, vec2& topRight,
                                         vec2& bottomLeft, vec2& bottomRight)
{
    bottomRight = topLeft + size;
    topRight = vec2(bottomRight.x, topLeft.y);
    bottomLeft = vec2(topLeft.x, bottomRight.y);
}

} // namespace quillomard::gui
