/*
 * Checks a collector that sums the GUI renderer's counters over frames and keeps their minimum,
 * maximum and average. Run enters it as a frame observer in the kernel, each frame then adds the
 * active renderer's statistics, and Stop takes it out and works out the average. Sums, extremes
 * and average stay until Reset. The tests write the counters first and then run a frame, because
 * the collector reads them during that frame.
 */
#include "framework/guirendererstatscollector.h"

#include "support/testkernel.h"
#include "support/testvideorenderer.h"

#include <gtest/gtest.h>

namespace quillomard
{
namespace
{

using testing_support::TestKernel;
using testing_support::TestVideoRenderer;

class GUIRendererStatsCollectorTest : public testing::Test
{
protected:
    GUIRendererStatsCollectorTest() { kernel.SetActiveVideoRenderer(&renderer); }

    // One frame whose renderer statistics hold clears and text glyphs.
    void Frame(unsigned int clears, unsigned int glyphs)
    {
        // Taken by reference, so the values land in the renderer itself. Clearing first keeps
        // counters of the previous frame out of this one.
        gui::Renderer::Statistics& stats = renderer.GetGUIRenderer().Stats();
        stats.Clear(0);
        stats.NumClearBuffers = clears;
        stats.NumTextGlyphs = glyphs;
        kernel.RunFrame(0.01);
    }

    TestKernel kernel;
    TestVideoRenderer renderer;
};

TEST_F(GUIRendererStatsCollectorTest, SumsMinimaMaximaAndAverageBetweenRunAndStop)
{
    GUIRendererStatsCollector collector;
    EXPECT_FALSE(collector.IsRunning());
    // Minima start at the largest 32-bit value, so the first counted frame can only lower them or
    // leave them equal.
    EXPECT_EQ(collector.GetStatsMin().NumClearBuffers, 0xFFFFFFFFu);
    EXPECT_TRUE(kernel.FrameObservers().empty());

    Frame(9, 9); // not running: not counted
    collector.Run();
    // A second Run must not enter a second observer, or each frame would be counted twice.
    collector.Run();
    EXPECT_TRUE(collector.IsRunning());
    EXPECT_EQ(kernel.FrameObservers().size(), 1u);
    Frame(1, 10);
    Frame(2, 30);
    Frame(4, 0);
    collector.Stop();
    EXPECT_FALSE(collector.IsRunning());
    EXPECT_TRUE(kernel.FrameObservers().empty());
    Frame(9, 9); // stopped: not counted

    EXPECT_EQ(collector.GetFrameCount(), 3u);
    EXPECT_EQ(collector.GetStatsAccum().NumClearBuffers, 7u);
    EXPECT_EQ(collector.GetStatsAccum().NumTextGlyphs, 40u);
    // Extremes are kept for each counter on its own: the fewest clears come from the first frame,
    // the fewest glyphs from the third.
    EXPECT_EQ(collector.GetStatsMin().NumClearBuffers, 1u);
    EXPECT_EQ(collector.GetStatsMin().NumTextGlyphs, 0u);
    EXPECT_EQ(collector.GetStatsMin().NumBegin, 0u);
    EXPECT_EQ(collector.GetStatsMax().NumClearBuffers, 4u);
    EXPECT_EQ(collector.GetStatsMax().NumTextGlyphs, 30u);
    EXPECT_EQ(collector.GetStatsAverage().NumClearBuffers, 2u); // 7 / 3, truncated
    // 40 / 3, truncated.
    EXPECT_EQ(collector.GetStatsAverage().NumTextGlyphs, 13u);

    collector.Reset();
    EXPECT_EQ(collector.GetFrameCount(), 0u);
    EXPECT_EQ(collector.GetStatsAccum().NumClearBuffers, 0u);
    EXPECT_EQ(collector.GetStatsMax().NumTextGlyphs, 0u);
    EXPECT_EQ(collector.GetStatsAverage().NumClearBuffers, 0u);
    EXPECT_EQ(collector.GetStatsMin().NumTextGlyphs, 0xFFFFFFFFu);
}

// Two hours at 60 frames a second with 10,000 textured primitives a frame sum
// past 32 bits; so do four frames of 2^31.
TEST_F(GUIRendererStatsCollectorTest, SumsPast32BitsAverageRight)
{
    GUIRendererStatsCollector collector;
    collector.Run();
    for (int i = 0; i < 4; ++i)
        Frame(0x80000000u, 3);
    collector.Stop();
    // 4 * 2^31 is 2^33. A 32-bit sum would wrap to 0 and give an average of 0 as well.
    EXPECT_EQ(collector.GetStatsAccum().NumClearBuffers, 0x200000000u);
    EXPECT_EQ(collector.GetStatsAverage().NumClearBuffers, 0x80000000u);
    EXPECT_EQ(collector.GetStatsAverage().NumTextGlyphs, 3u);
    EXPECT_EQ(collector.GetStatsMax().NumClearBuffers, 0x80000000u);
}

TEST_F(GUIRendererStatsCollectorTest, StopWithoutRunLeavesTheAverageAlone)
{
    GUIRendererStatsCollector collector;
    collector.Run();
    Frame(4, 4);
    Frame(2, 2);
    collector.Stop();
    EXPECT_EQ(collector.GetStatsAverage().NumClearBuffers, 3u);
    // A frame told directly changes the sums; a second Stop keeps the average.
    bool remove = false;
    // The renderer still holds the 2 of the last frame, so the sum goes from 6 to 8 and the frame
    // count to 3.
    collector.OnFrame(remove, 0, 0.01);
    EXPECT_EQ(collector.GetStatsAccum().NumClearBuffers, 8u);
    collector.Stop();
    EXPECT_EQ(collector.GetStatsAverage().NumClearBuffers, 3u);
    collector.CalcAverage();
    EXPECT_EQ(collector.GetStatsAverage().NumClearBuffers, 2u); // 8 / 3
    // With no frames the average is 0.
    collector.Reset();
    // The frame count is 0 here, so the average must come out without dividing by it.
    collector.CalcAverage();
    EXPECT_EQ(collector.GetStatsAverage().NumClearBuffers, 0u);
}

TEST_F(GUIRendererStatsCollectorTest, LeavesTheKernelWhenDestroyedWhileRunning)
{
    {
        GUIRendererStatsCollector collector;
        collector.Run();
        // The copy of a running collector does not enter itself in the kernel. The inner scope
        // then destroys both while the kernel lives on.
        const GUIRendererStatsCollector copy(collector);
        EXPECT_EQ(kernel.FrameObservers().size(), 1u);
    }
    EXPECT_TRUE(kernel.FrameObservers().empty());
}

} // namespace
} // namespace quillomard
