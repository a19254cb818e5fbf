// The console while another thread writes to the console stream: a writer
// appends 100,000 numbered lines through a stream of its own while the
// manager's thread runs input steps and draws frames. The console hears of
// each append on the writer's thread and leaves its bars and layout alone
// there; at the next sync the bars take the buffer's lines, and when the
// writer is done every line is there, in order, and the view shows the last
// of them. Run under ThreadSanitizer by scripts/run-tsan.
#include "gui_cs0/console.h"
#include "gui_cs0/scrollbar.h"

#include "basetools/consolebuffers.h"
#include "consoletest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

using namespace quillomard;
using namespace quillomard::gui_cs0;

namespace
{

constexpr unsigned int kLines = 100000;

class ConsoleThreads : public testing_support::ConsoleTest
{
};

TEST_F(ConsoleThreads, AWriterThreadAppendsWhileFramesAreDrawnAndNoLineIsLost)
{
    Console& console = MakeConsole();
    Buffers().SetMaxOutputLines(kLines + 1);
    Output().Clear();
    std::atomic<bool> done{false};
    std::thread writer(
        [&]
        {
            std::unique_ptr<ConsoleOutputStream> out(Buffers().CreateOutputStream());
            for (unsigned int i = 0; i < kLines; ++i)
                *out << "line " << i << std::endl;
            done = true;
        });
    unsigned int frames = 0;
    unsigned int lastTotal = 0;
    bool totalsGrew = true;
    // At least one frame, also when the writer is done before this thread
    // gets to its first.
    do
    {
        input.Frame();
        Draw();
        const unsigned int total = console.GetVertScrollBar().GetTotalScrollSize();
        totalsGrew = totalsGrew && total >= lastTotal;
        lastTotal = total;
        ++frames;
    } while (!done);
    writer.join();
    input.Frame();
    EXPECT_GT(frames, 0u);
    EXPECT_TRUE(totalsGrew);

    ScrollBar& bar = console.GetVertScrollBar();
    ASSERT_EQ(Output().GetNumLines(), kLines + 1);
    EXPECT_EQ(bar.GetTotalScrollSize(), kLines + 1);
    EXPECT_TRUE(bar.IsScrollPositionAtMaximum());
    EXPECT_EQ(console.GetHorzScrollBar().GetTotalScrollSize(), 10u); // "line 99999"
    Output().Lock();
    unsigned int wrong = 0;
    for (unsigned int i = 0; i < kLines; ++i)
        wrong += Output().GetLine(i) == "line " + std::to_string(i) ? 0 : 1;
    Output().Unlock();
    EXPECT_EQ(wrong, 0u);
    const std::vector<testing_support::DrawnShape> text = DrawnText();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back().text, "line " + std::to_string(kLines - 1));
}

} // namespace
