// The software rasteriser on its own: whatever region a queued clear or
// triangle command names, only the target's pixels change.
#include "platform/d3d8/software/rasteriser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace quillomard::platform::d3d8
{

namespace
{

TEST(Rasteriser, CommandsReachingPastTheTargetAreCutToIt)
{
    // An 8 x 6 target two rows and four columns into a larger buffer, and
    // its depths three rows into a larger block: the values around both must
    // keep their marks. The regions below reach into the margins, not beyond
    // them, so what a fault writes lands where the checks see it.
    constexpr unsigned int kBufferWidth = 16;
    constexpr unsigned int kBufferHeight = 10;
    constexpr unsigned int kLeft = 4;
    constexpr unsigned int kTop = 2;
    constexpr std::uint32_t kMark = 0x5A5A5A5Au;
    constexpr std::size_t kDepthMargin = 3 * 8;
    std::vector<std::uint32_t> colour(kBufferWidth * kBufferHeight, kMark);
    std::vector<float> depth(kDepthMargin + 8 * 6 + kDepthMargin, 0.5f);
    RenderTarget target;
    target.color = colour.data() + kTop * kBufferWidth + kLeft;
    target.colorStride = kBufferWidth * 4;
    target.depth = depth.data() + kDepthMargin;
    target.width = 8;
    target.height = 6;
    const Rect around{-4, -2, 12, 8};

    WorkQueue queue;
    Command clear;
    clear.kind = Command::clear;
    clear.clearColor = true;
    clear.clearDepth = true;
    clear.color = 0xFF0000FFu;
    clear.depth = 1.0f;
    clear.clip = around;
    // A white triangle far larger than the target, drawn through the same
    // region.
    Triangle triangle;
    const float corners[3][2] = {{-500.0f, -500.0f}, {500.0f, -500.0f}, {0.0f, 500.0f}};
    for (int i = 0; i < 3; ++i)
    {
        triangle.vertex[i].x = corners[i][0];
        triangle.vertex[i].y = corners[i][1];
        for (float& channel : triangle.vertex[i].color)
            channel = 255.0f;
    }
    triangle.top = -500;
    triangle.bottom = 500;
    queue.triangles.push_back(triangle);
    queue.states.emplace_back();
    Command draw;
    draw.kind = Command::triangles;
    draw.clip = around;
    draw.count = 1;
    queue.commands.push_back(clear);
    queue.commands.push_back(draw);

    // Rows given beyond the target as well.
    std::vector<TriangleRows> rows;
    GatherTriangleRows(queue, rows);
    RasterizeRows(queue, rows.data(), target, around.top, around.bottom);
    for (unsigned int y = 0; y < kBufferHeight; ++y)
        for (unsigned int x = 0; x < kBufferWidth; ++x)
        {
            const bool inside = x >= kLeft && x < kLeft + 8 && y >= kTop && y < kTop + 6;
            EXPECT_EQ(colour[y * kBufferWidth + x], inside ? 0xFFFFFFFFu : kMark) << x << ", " << y;
        }
    for (std::size_t i = 0; i < depth.size(); ++i)
        EXPECT_EQ(depth[i], i >= kDepthMargin && i < kDepthMargin + 8 * 6 ? 1.0f : 0.5f) << i;
}

} // namespace

} // namespace quillomard::platform::d3d8
