// Points and rectangles of the painting layer, in pixels of the target.
// Fills and text take them as pixel edges: the rectangle (0, 0, 2, 1) covers
// exactly the pixels (0, 0) and (1, 0). Strokes take them as pixel centres:
// a 1-pixel outline of (0, 0, w - 1, h - 1) lies on the outermost pixels of a
// w x h target.
#pragma once

namespace quillomard::platform::paint
{

struct PointF
{
    float x = 0.0f;
    float y = 0.0f;
};

struct RectF
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

} // namespace quillomard::platform::paint
