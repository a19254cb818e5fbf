/*
 * Checks that an interleaved render area is a plain value holding an area code, and that drawing
 * one hands control to the application. DrawSelf opens an interleaved block on the renderer, calls
 * the current application's FrameRenderArea with the area, and closes the block again. A small
 * application notes what it is given, and the renderer's list of calls shows the order.
 */
#include "gui/interleavedrenderarea.h"

#include "framework/application.h"
#include "support/guitestbed.h"
#include "support/testkernel.h"
#include "support/testvideorenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui;

namespace
{

TEST(InterleavedRenderArea, CarriesTheApplicationsAreaCode)
{
    testing_support::GUITestBed gui;
    InterleavedRenderArea area;
    EXPECT_EQ(area.GetAreaCode(), 0u);
    // The highest 32-bit value is an ordinary code and comes back unchanged.
    area.SetAreaCode(0xFFFFFFFFu);
    EXPECT_EQ(area.GetAreaCode(), 0xFFFFFFFFu);

    const InterleavedRenderArea copy(area);
    InterleavedRenderArea assigned;
    assigned = area;
    // Changed after copying, so the next two checks show that both copies hold a code of their
    // own.
    area.SetAreaCode(2);
    EXPECT_EQ(copy.GetAreaCode(), 0xFFFFFFFFu);
    EXPECT_EQ(assigned.GetAreaCode(), 0xFFFFFFFFu);
    EXPECT_EQ(InterleavedRenderArea(7).GetAreaCode(), 7u);
}

// Notes each area it is asked to draw, and whether the renderer was inside
// the interleaved block at that moment.
class AreaDrawingApplication : public Application
{
public:
    explicit AreaDrawingApplication(Renderer& renderer) : m_renderer(renderer) {}

    void FrameRenderArea(const InterleavedRenderArea& area) override
    {
        drawn.push_back(area.GetAreaCode());
        // Asked during the callback, since the block is closed again by the time DrawSelf returns.
        insideInterleaved.push_back(m_renderer.IsInsideBeginEndInterleaved());
    }

    std::vector<unsigned int> drawn;
    std::vector<bool> insideInterleaved;

private:
    Renderer& m_renderer;
};

TEST(InterleavedRenderArea, DrawSelfLetsTheApplicationDrawInsideTheInterleavedBlock)
{
    testing_support::GUITestBed gui;
    testing_support::TestKernel kernel;
    testing_support::TestVideoRenderer videoRenderer;
    testing_support::RecordingGUIRenderer& renderer = videoRenderer.Recorder();
    AreaDrawingApplication application(renderer);
    // DrawSelf reaches the application through the kernel, so it has to be registered before the
    // first draw.
    kernel.SetApplication(&application);

    renderer.Begin();
    InterleavedRenderArea(3).DrawSelf(renderer);
    InterleavedRenderArea(9).DrawSelf(renderer);
    renderer.End();

    EXPECT_EQ(application.drawn, (std::vector<unsigned int>{3, 9}));
    EXPECT_EQ(application.insideInterleaved, (std::vector<bool>{true, true}));
    EXPECT_EQ(renderer.CallNames(),
              (std::vector<std::string>{"Begin", "BeginInterleaved", "EndInterleaved",
                                        "BeginInterleaved", "EndInterleaved", "End"}));
}

} // namespace
