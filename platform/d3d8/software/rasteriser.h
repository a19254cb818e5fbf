// The software rasteriser: carries a work queue out on the rows [top, bottom)
// of the target. Triangles cover the pixel centres inside them, and those on
// their top and left edges (8 bits of sub-pixel precision); colour and
// texture coordinates are interpolated perspective-correctly. Every value a
// pixel gets depends only on the triangle and the pixel, never on the rows
// given, so any split of the target into bands gives the same image. Clears
// and triangles are cut to the target, whatever their regions say.
#pragma once

#include "platform/d3d8/backend.h"

namespace quillomard::platform::d3d8
{

void RasterizeRows(const WorkQueue& queue, const RenderTarget& target, int top, int bottom);

} // namespace quillomard::platform::d3d8
