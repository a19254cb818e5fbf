// What fills and text are painted with: one colour, or a vertical linear
// gradient from a top colour at one height to a bottom colour at another
// (heights in target pixels; above and below them the end colours go on).
#pragma once

#include "platform/paint/color.h"

namespace quillomard::platform::paint
{

class Brush
{
public:
    enum eKind : unsigned int
    {
        e_solid,
        e_vertical_gradient
    };

    explicit Brush(Color color) : m_top(color), m_bottom(color) {}
    static Brush VerticalGradient(float top, float bottom, Color topColor, Color bottomColor)
    {
        Brush brush(topColor);
        brush.m_kind = e_vertical_gradient;
        brush.m_bottom = bottomColor;
        brush.m_topY = top;
        brush.m_bottomY = bottom;
        return brush;
    }

    eKind GetKind() const { return m_kind; }
    // A solid brush's colour; a gradient's top colour.
    Color GetColor() const { return m_top; }
    // Makes the brush solid in that colour.
    void SetColor(Color color)
    {
        m_kind = e_solid;
        m_top = color;
        m_bottom = color;
    }

    Color GetTopColor() const { return m_top; }
    Color GetBottomColor() const { return m_bottom; }
    float GetTopY() const { return m_topY; }
    float GetBottomY() const { return m_bottomY; }

private:
    eKind m_kind = e_solid;
    Color m_top;
    Color m_bottom;
    float m_topY = 0.0f;
    float m_bottomY = 0.0f;
};

} // namespace quillomard::platform::paint
