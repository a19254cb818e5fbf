// How text sits in its layout rectangle: alignment across (near = left) and
// down (near = top), and whether lines wrap at blanks to fit the width.
// Lines also break at line feeds; text is clipped to the rectangle.
#pragma once

namespace quillomard::platform::paint
{

enum class TextAlignment
{
    e_near,
    e_center,
    e_far
};

struct TextFormat
{
    TextAlignment horizontal = TextAlignment::e_near;
    TextAlignment vertical = TextAlignment::e_near;
    bool wrap = false;
};

} // namespace quillomard::platform::paint
