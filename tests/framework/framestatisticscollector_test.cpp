/*
 * Feeds a FrameStatisticsCollector with chosen frame times from a TestKernel and checks the
 * counts, times and frame rates it reports. The collector registers itself with the kernel when it
 * is built, so the kernel has to exist first; after that RunFrame drives it. Smoothing is tested
 * with both methods, the history window that is on at the start and the interval method behind
 * EnableHistoryEvaluation(false). The remaining tests cover the limits of the settings, unusable
 * frame times and the events that restart the statistics.
 */
#include "framework/framestatisticscollector.h"

#include "support/testkernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace quillomard
{
namespace
{

using testing_support::TestKernel;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(FrameStatisticsCollector, RegistersWithTheKernelForItsLifetime)
{
    TestKernel kernel;
    {
        // The inner scope destroys the collector while the kernel still lives, so the empty
        // observer lists can be checked afterwards.
        FrameStatisticsCollector collector;
        EXPECT_EQ(kernel.FrameObservers().size(), 1u);
        EXPECT_EQ(kernel.ReconfigObservers().size(), 1u);
        EXPECT_TRUE(collector.IsEnabledHistoryEvaluation());
        EXPECT_EQ(collector.GetMinMaxStabilizationPeriod(), 2.0);
        EXPECT_EQ(collector.GetHistoryInterval(), 1.0);
        EXPECT_EQ(collector.GetSmoothingInterval(), 1.0);

        kernel.RunFrame(0.5);
        EXPECT_EQ(collector.GetTotalFrameCount(), 1u);
        // The observer stays registered.
        EXPECT_EQ(kernel.FrameObservers().size(), 1u);
        {
            // The copy takes over the frame count. When it is destroyed it must leave the
            // registration of the original in place, which the count of 1 after this scope checks.
            const FrameStatisticsCollector copy(collector);
            EXPECT_EQ(copy.GetTotalFrameCount(), 1u);
        }
        EXPECT_EQ(kernel.FrameObservers().size(), 1u);
    }
    EXPECT_TRUE(kernel.FrameObservers().empty());
    EXPECT_TRUE(kernel.ReconfigObservers().empty());
}

TEST(FrameStatisticsCollector, WithoutAKernelFailsClearly)
{
    // Keeps what the failure writes to stderr out of the test output; the text itself is not
    // compared.
    testing::internal::CaptureStderr();
    EXPECT_THROW(FrameStatisticsCollector collector, InvalidUsageException);
    testing::internal::GetCapturedStderr();
}

TEST(FrameStatisticsCollector, FirstFrameAndMinimaOnlyAfterTheStabilizationPeriod)
{
    TestKernel kernel;
    FrameStatisticsCollector collector;
    kernel.RunFrame(0.016);
    EXPECT_EQ(collector.GetFrameRateImmediate(), 62.5);
    EXPECT_EQ(collector.GetTotalFrameCount(), 1u);
    EXPECT_EQ(collector.GetTotalFrameTime(), 0.016);
    // History: one entry, no span yet.
    EXPECT_EQ(collector.GetFrameRateSmooth(), 0.0);
    EXPECT_EQ(collector.GetFrameRateImmediateMin(), 0.0);
    EXPECT_EQ(collector.GetFrameRateImmediateMax(), 0.0);
    EXPECT_EQ(collector.GetFrameRateSmoothMin(), 0.0);
    EXPECT_EQ(collector.GetFrameRateSmoothMax(), 0.0);

    // A step of zero gives a rate of 0 instead of a division by zero.
    kernel.RunFrame(0);
    EXPECT_EQ(collector.GetFrameRateImmediate(), 0.0);

    kernel.RunFrame(1.984); // total 2.0: not past the period yet
    EXPECT_EQ(collector.GetFrameRateImmediateMax(), 0.0);
    kernel.RunFrame(0.5); // past it
    // The first frame past the period sets both limits to 1 / 0.5 = 2. The 62.5 of the first frame
    // came too early to count as the maximum.
    EXPECT_EQ(collector.GetFrameRateImmediateMin(), 2.0);
    EXPECT_EQ(collector.GetFrameRateImmediateMax(), 2.0);
    kernel.RunFrame(0.25);
    EXPECT_EQ(collector.GetFrameRateImmediateMin(), 2.0);
    // 1 / 0.25 = 4 raises the maximum and leaves the minimum at 2.
    EXPECT_EQ(collector.GetFrameRateImmediateMax(), 4.0);
    EXPECT_GT(collector.GetFrameRateSmoothMax(), 0.0);

    collector.Reset();
    EXPECT_EQ(collector.GetTotalFrameCount(), 0u);
    EXPECT_EQ(collector.GetTotalFrameTime(), 0.0);
    EXPECT_EQ(collector.GetFrameRateImmediate(), 0.0);
    EXPECT_EQ(collector.GetFrameRateImmediateMin(), 0.0);
    EXPECT_EQ(collector.GetFrameRateImmediateMax(), 0.0);
    EXPECT_EQ(collector.GetFrameRateSmooth(), 0.0);
    EXPECT_EQ(collector.GetFrameRateSmoothMax(), 0.0);
}

TEST(FrameStatisticsCollector, HistoryMethodCountsFramesInsideTheWindow)
{
    TestKernel kernel;
    FrameStatisticsCollector collector;
    // One entry has no span, hence 0 at first. The second frame gives (2 - 1) / 0.25 = 4. At the
    // sixth, the entry from 0.25 falls out of the window of 1.0, and the five left give (5 - 1) /
    // 1.0.
    const double expected[] = {0.0, 4.0, 4.0, 4.0, 4.0, 4.0};
    for (double rate : expected)
    {
        kernel.RunFrame(0.25);
        EXPECT_EQ(collector.GetFrameRateSmooth(), rate) << collector.GetTotalFrameCount();
    }
    // After five frames the entry at distance exactly 1.0 was still inside:
    // (5 - 1) / 1.0. A longer interval keeps the entries from 0.5 on.
    collector.SetHistoryInterval(2.0);
    kernel.RunFrame(0.5);
    // The entry from 0.25 was dropped before the interval grew and does not come back, though it
    // would lie within 2.0. Six entries from 0.5 to 2.0 remain, five steps over 1.5.
    EXPECT_EQ(collector.GetFrameRateSmooth(), (6 - 1) / 1.5);
}

TEST(FrameStatisticsCollector, IntervalMethodBlendsThenCountsTheInterval)
{
    TestKernel kernel;
    FrameStatisticsCollector collector;
    collector.EnableHistoryEvaluation(false);
    // Seven frames add up to 0.875, short of the smoothing interval of 1.0, so these rates are
    // blended and compared with a tolerance. The eighth fills the interval and gives 8 / 1.0
    // exactly.
    for (int frame = 1; frame <= 7; ++frame)
    {
        kernel.RunFrame(0.125);
        // From the start the blend gives the immediate rate its full weight.
        EXPECT_NEAR(collector.GetFrameRateSmooth(), 8.0, 1e-6) << frame;
    }
    kernel.RunFrame(0.125);
    EXPECT_EQ(collector.GetFrameRateSmooth(), 8.0);

    // A slower frame enters with weight 1 / smoothed rate.
    kernel.RunFrame(0.5);
    // The weight of the old rate is (8 - 1) / 8 = 0.875, rounded to single precision as in the
    // collector. The new frame has the rate 1 / 0.5 = 2, so the result is 0.875 * 8 + 0.125 * 2 =
    // 7.25.
    const double w = static_cast<float>((8.0 - 1) / 8.0);
    EXPECT_DOUBLE_EQ(collector.GetFrameRateSmooth(), w * 8.0 + (1 - w) * 2.0);
}

TEST(FrameStatisticsCollector, SettingsClampAndNonFiniteValuesTakeTheLowerBound)
{
    TestKernel kernel;
    FrameStatisticsCollector collector;
    const struct
    {
        double value;
        // Clamped to the range 0.001 to 10. Positive infinity gives 0.001 and not 10, because
        // non-finite values are sorted out before the upper bound matters.
        double history; // also the smoothing interval
        // Has a lower bound of 0 but is not cut at 10: the value 20 is kept.
        double period;
    } cases[] = {
        {20, 10.0, 20}, {10, 10.0, 10},   {0.5, 0.5, 0.5},  {0.001, 0.001, 0.001}, {0, 0.001, 0},
        {-1, 0.001, 0}, {kNaN, 0.001, 0}, {kInf, 0.001, 0}, {-kInf, 0.001, 0},
    };
    for (const auto& c : cases)
    {
        collector.SetHistoryInterval(c.value);
        collector.SetSmoothingInterval(c.value);
        collector.SetMinMaxStabilizationPeriod(c.value);
        EXPECT_EQ(collector.GetHistoryInterval(), c.history) << c.value;
        EXPECT_EQ(collector.GetSmoothingInterval(), c.history) << c.value;
        EXPECT_EQ(collector.GetMinMaxStabilizationPeriod(), c.period) << c.value;
    }
    // The setters do not reset.
    kernel.RunFrame(0.1);
    collector.SetHistoryInterval(1.0);
    EXPECT_EQ(collector.GetTotalFrameCount(), 1u);
}

TEST(FrameStatisticsCollector, NonFiniteOrNegativeStepsCountAsNone)
{
    TestKernel kernel;
    // Each method has its own calculation, so both must cope with the same bad steps. The
    // collector of the first pass has left the kernel before the second is built.
    for (bool history : {true, false})
    {
        FrameStatisticsCollector collector;
        collector.EnableHistoryEvaluation(history);
        kernel.RunFrame(0.25);
        for (double step : {kNaN, kInf, -kInf, -1.0})
        {
            kernel.RunFrame(step);
            EXPECT_EQ(collector.GetFrameRateImmediate(), 0.0) << step;
            EXPECT_EQ(collector.GetTotalFrameTime(), 0.25) << step;
        }
        // One good frame and four bad ones: a bad step is counted as a frame but adds no time, so
        // the total stays at 0.25.
        EXPECT_EQ(collector.GetTotalFrameCount(), 5u);
        // A tiny smoothed rate gives a blend weight far outside single
        // precision; rounding it stays defined (the sanitizers trap otherwise).
        kernel.RunFrame(1e300);
        kernel.RunFrame(1e-300);
        // The rate itself is left open; the check is that the extreme steps do not turn it into
        // NaN.
        EXPECT_FALSE(std::isnan(collector.GetFrameRateSmooth()));
    }
}

TEST(FrameStatisticsCollector, ReconfigurationsAndMethodSwitchRestart)
{
    TestKernel kernel;
    FrameStatisticsCollector collector;
    kernel.RunFrame(0.25);
    // A frame runs before each event, so a count of 0 shows a real restart. Video reconfiguration
    // and vsync updates restart the statistics; HID reconfiguration leaves the count at 1.
    kernel.NotifyVideoReconfig();
    EXPECT_EQ(collector.GetTotalFrameCount(), 0u);
    kernel.RunFrame(0.25);
    kernel.NotifyVSyncUpdate();
    EXPECT_EQ(collector.GetTotalFrameCount(), 0u);
    kernel.RunFrame(0.25);
    kernel.NotifyHIDReconfig();
    EXPECT_EQ(collector.GetTotalFrameCount(), 1u);
    collector.EnableHistoryEvaluation(false);
    EXPECT_FALSE(collector.IsEnabledHistoryEvaluation());
    EXPECT_EQ(collector.GetTotalFrameCount(), 0u);
}

} // namespace
} // namespace quillomard
