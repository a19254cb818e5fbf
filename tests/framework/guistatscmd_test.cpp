/*
 * Runs the gui-stats command, which controls a statistics collector and prints its results or
 * those of the last frame. The collector lives as long as the command, so its state carries over
 * from one line to the next. Whatever the order on the line, the steps run as reset, run, stop,
 * dump, and a line with none of them prints the last frame. The tests feed the renderer's
 * counters, run frames through the kernel and compare whole dumps.
 */
#include "framework/guistatscmd.h"

#include "gui/renderer.h"

#include "support/frameworkcommandfixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace quillomard::testing_support
{
namespace
{

using framework_commands::GUIStatsCmd;
using Statistics = gui::Renderer::Statistics;

class GUIStatsCmdTest : public FrameworkCommandTest
{
protected:
    GUIStatsCmdTest()
    {
        interpreter.RegisterExternalCommand(new GUIStatsCmd);
        // The collector and the last-frame print both take their counters from the active
        // renderer, so the tests start with one connected.
        ConnectVideo();
    }

    // One frame whose GUI statistics hold the clears and glyphs.
    void Frame(unsigned int clears, unsigned int glyphs)
    {
        Statistics& stats = renderer.GetGUIRenderer().Stats();
        stats.Clear(0);
        stats.NumClearBuffers = clears;
        stats.NumTextGlyphs = glyphs;
        kernel.RunFrame(0.01);
    }

    static std::string Dumped(const Statistics& stats)
    {
        std::ostringstream text;
        stats.Dump(text, 1);
        return text.str();
    }
    static Statistics Filled(unsigned int value)
    {
        Statistics stats;
        stats.Clear(value);
        return stats;
    }
    // Sets two counters and relies on the constructor to make the others 0, as they are in the
    // frames that the tests run.
    static Statistics With(unsigned int clears, unsigned int glyphs)
    {
        Statistics stats;
        stats.NumClearBuffers = clears;
        stats.NumTextGlyphs = glyphs;
        return stats;
    }
    // Follows the command's layout, so a change to the headings or their order has to be made here
    // as well.
    static std::string Dump(const Statistics& min, const Statistics& max, const Statistics& average,
                            unsigned int frames)
    {
        return "GUI-statistics:\nMin:\n" + Dumped(min) + "Max:\n" + Dumped(max) + "Average:\n" +
               Dumped(average) + "FrameCount: " + std::to_string(frames) + "\n";
    }
};

TEST_F(GUIStatsCmdTest, HelpAndDeveloperMode)
{
    const std::string help = "Options:\n"
                             "\t-run, start statistics accumulation\n"
                             "\t-stop, stop statistics accumulation\n"
                             "\t-reset, reset accumulated statistics\n"
                             "\t-dump, dump accumulated statistics\n"
                             "Default behavior:\n\tprint last-frame statistics\n";
    EXPECT_TRUE(Run("gui-stats -h").ends_with(help));

    SetDeveloperMode(false);
    EXPECT_EQ(Run("gui-stats -run"), "Command: gui-stats is developer-mode only.\n");
    EXPECT_FALSE(LastResult());
    // The refusal comes before the option has any effect: no observer was entered.
    EXPECT_TRUE(kernel.FrameObservers().empty());
    // Help stays available without developer mode, and the refusal is printed after it.
    EXPECT_TRUE(
        Run("gui-stats -h").ends_with(help + "Command: gui-stats is developer-mode only.\n"));
}

TEST_F(GUIStatsCmdTest, AFreshCollectorDumpsExtremeMinimaAndZeros)
{
    // 4294967295 is the largest 32-bit value, the start of a minimum that no frame has lowered
    // yet.
    EXPECT_EQ(Run("gui-stats -dump"), Dump(Filled(4294967295u), Filled(0), Filled(0), 0));
    EXPECT_TRUE(LastResult());
}

TEST_F(GUIStatsCmdTest, QueryPrintsTheRunningStateAndTheLastFrame)
{
    Statistics& last = renderer.GetGUIRenderer().Stats();
    // No frame is run here, so the print must read the renderer's counters directly and not
    // through the collector.
    last.Clear(0);
    last.NumDrawText = 4;
    last.NumTextGlyphs = 60;
    EXPECT_EQ(Run("gui-stats -unknown"),
              "GUI-statistics collector running: 0\nLast-frame:\n" + Dumped(last));
    Run("gui-stats -run");
    EXPECT_EQ(Run("gui-stats"), "GUI-statistics collector running: 1\nLast-frame:\n" +
                                    Dumped(renderer.GetGUIRenderer().Stats()));

    // Without a video renderer the counters are missing, which is reported.
    DisconnectVideo();
    EXPECT_EQ(Run("gui-stats"),
              "GUI-statistics collector running: 1\nLast-frame:\nNo active video-renderer.\n");
    // Only the message is typed as an error, not the lines before it, and the command as a whole
    // still succeeds.
    EXPECT_EQ(ErrorText(), "No active video-renderer.\n");
    EXPECT_TRUE(LastResult());
}

TEST_F(GUIStatsCmdTest, AccumulatesBetweenRunAndStop)
{
    EXPECT_EQ(Run("gui-stats -run"), "GUI-statistics-collector running.\n");
    EXPECT_EQ(kernel.FrameObservers().size(), 1u);
    // A message is printed only when the state changes, so a repeated run or stop is silent.
    EXPECT_EQ(Run("gui-stats -run"), ""); // already running
    Frame(1, 10);
    Frame(2, 30);
    Frame(4, 0);
    // While running, the averages are those of the last stop.
    EXPECT_EQ(Run("gui-stats -dump"), Dump(With(1, 0), With(4, 30), Filled(0), 3));
    EXPECT_EQ(Run("gui-stats -stop"), "GUI-statistics-collector stopped.\n");
    EXPECT_TRUE(kernel.FrameObservers().empty());
    EXPECT_EQ(Run("gui-stats -stop"), "");
    Frame(9, 9); // stopped: not counted
    // The stop has filled in the averages: 7 / 3 gives 2 and 40 / 3 gives 13.
    EXPECT_EQ(Run("gui-stats -dump"), Dump(With(1, 0), With(4, 30), With(2, 13), 3));

    // Sums persist across stops until a reset; frames without a renderer
    // are not counted.
    Run("gui-stats -run");
    Frame(3, 3);
    DisconnectVideo();
    // The collector is still entered in the kernel and is told of this frame, but finds no
    // counters to add.
    kernel.RunFrame(0.01);
    // The sums are now 10 and 43 over 4 frames, so the averages are 2 and 10. Counting the frame
    // without a renderer would make the second one 8.
    EXPECT_EQ(Run("gui-stats -stop -dump"), "GUI-statistics-collector stopped.\n" +
                                                Dump(With(1, 0), With(4, 30), With(2, 10), 4));
}

TEST_F(GUIStatsCmdTest, StepsRunInTheirOrder)
{
    Run("gui-stats -run");
    Frame(5, 5);
    // Reset then run: a fresh accumulation, the running one goes on.
    EXPECT_EQ(Run("gui-stats -run -reset"), "GUI-statistics-collector reset.\n");
    Frame(2, 2);
    // The reset comes first although it is written last, so the frame just run is lost and the
    // dump looks like that of a fresh collector.
    EXPECT_EQ(Run("gui-stats -stop -dump -reset"),
              "GUI-statistics-collector reset.\nGUI-statistics-collector stopped.\n" +
                  Dump(Filled(4294967295u), Filled(0), Filled(0), 0));
    // Run and stop on one line start and stop again.
    EXPECT_EQ(Run("gui-stats -stop -run"),
              "GUI-statistics-collector running.\nGUI-statistics-collector stopped.\n");
    EXPECT_TRUE(kernel.FrameObservers().empty());
}

TEST_F(GUIStatsCmdTest, DeletingTheCommandWhileItCollectsLeavesTheKernel)
{
    Run("gui-stats -run");
    ASSERT_EQ(kernel.FrameObservers().size(), 1u);
    // The result is the number of commands deleted.
    EXPECT_EQ(interpreter.DeleteExternalCommand(GUIStatsCmd::s_szDefaultName), 1u);
    EXPECT_TRUE(kernel.FrameObservers().empty());
    // If the deleted command had left its collector in the kernel, this frame would call into
    // freed memory.
    Frame(1, 1);
}

} // namespace
} // namespace quillomard::testing_support
