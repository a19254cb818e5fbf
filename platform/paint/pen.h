// What a stroke is drawn with: a colour and a width in pixels, with flat ends
// and mitred corners.
#pragma once

#include "platform/paint/color.h"

namespace quillomard::platform::paint
{

class Pen
{
public:
    explicit Pen(Color color, float width = 1.0f) : m_color(color), m_width(width) {}

    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    float GetWidth() const { return m_width; }
    void SetWidth(float width) { m_width = width; }

private:
    Color m_color;
    float m_width;
};

} // namespace quillomard::platform::paint
