// The software rasteriser: carries a work queue out on the rows [top, bottom)
// of the target. Triangles cover the pixel centres inside them, and those on
// their top and left edges (8 bits of sub-pixel precision); colour and
// texture coordinates are interpolated perspective-correctly. Every value a
// pixel gets depends only on the triangle and the pixel, never on the rows
// given, so any split of the target into bands gives the same image. Clears
// and triangles are cut to the target, whatever their regions say.
#pragma once

#include "platform/d3d8/backend.h"

#include <vector>

namespace quillomard::platform::d3d8
{

// The rows a triangle may touch, kept apart from the triangles: a band skips
// the triangles it does not meet without reading their vertices.
struct TriangleRows
{
    int top = 0, bottom = 0;
};

// One TriangleRows per triangle of the queue, in its order.
void GatherTriangleRows(const WorkQueue& queue, std::vector<TriangleRows>& rows);

// rows: GatherTriangleRows of the queue.
void RasterizeRows(const WorkQueue& queue, const TriangleRows* rows, const RenderTarget& target,
                   int top, int bottom);

} // namespace quillomard::platform::d3d8
