// Clears, and triangles through the pixel blocks of the instruction-set path
// in use.
#include "platform/d3d8/software/rasteriser.h"

#include "platform/d3d8/software/pixelblocks.h"

#include <algorithm>
#include <cstdint>

namespace quillomard::platform::d3d8
{

namespace
{

// Fills with no bounds check, so the clip columns must already lie inside the target;
// RasterizeRows passes a copy it has cut.
void ClearRows(const Command& command, const RenderTarget& target, int top, int bottom)
{
    for (int y = top; y < bottom; ++y)
    {
        if (command.clearColor)
        {
            // colorStride counts bytes, so the row is found through a byte pointer; depth rows are
            // counted in floats, width to a row.
            std::uint32_t* row =
                reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(target.color) +
                                                 static_cast<std::size_t>(y) * target.colorStride);
            std::fill(row + command.clip.left, row + command.clip.right, command.color);
        }
        if (command.clearDepth && target.depth)
        {
            float* row = target.depth + static_cast<std::size_t>(y) * target.width;
            std::fill(row + command.clip.left, row + command.clip.right, command.depth);
        }
    }
}

} // namespace

void GatherTriangleRows(const WorkQueue& queue, std::vector<TriangleRows>& rows)
{
    // Index i must stay that of the triangle: RasterizeRows offsets both arrays by the same
    // command.first.
    rows.resize(queue.triangles.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = {queue.triangles[i].top, queue.triangles[i].bottom};
}

void RasterizeRows(const WorkQueue& queue, const TriangleRows* rows, const RenderTarget& target,
                   int top, int bottom)
{
    const TriangleDrawer drawTriangles = TriangleDrawerFor(instruction_sets::ActivePath());
    // Whatever a command's region says, nothing is drawn outside the target.
    const int width = static_cast<int>(target.width);
    top = std::max(top, 0);
    // A band may reach past the last row: with height 100, rows 96 to 112 become 96 to 100.
    bottom = std::min(bottom, static_cast<int>(target.height));
    for (const Command& command : queue.commands)
    {
        Rect clip = command.clip;
        clip.left = std::max(clip.left, 0);
        clip.right = std::min(clip.right, width);
        clip.top = std::max(clip.top, top);
        clip.bottom = std::min(clip.bottom, bottom);
        // Leaving here also keeps ClearRows from a fill whose left lies beyond its right.
        if (clip.top >= clip.bottom || clip.left >= clip.right)
            continue;
        if (command.kind == Command::clear)
        {
            // The cut region goes into a copy because the queue is const and shared by the threads
            // that draw other bands.
            Command rows = command;
            rows.clip = clip;
            ClearRows(rows, target, clip.top, clip.bottom);
            continue;
        }
        drawTriangles(queue.states[command.state], queue.triangles.data() + command.first,
                      rows + command.first, command.count, clip, target);
    }
}

} // namespace quillomard::platform::d3d8
