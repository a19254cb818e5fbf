/*
 * Checks how the Direct3D 8 renderer base picks up and drops the API object and device of the
 * subsystem it is connected to. The tests drive the connect, release, create and disconnect steps
 * directly and compare the renderer's pointers with the subsystem's. A recording GUI renderer
 * attached to the renderer notes which of those steps were passed on, and in what order.
 */
#include "subsystemfixture.h"

#include "framework/videorendererdirect3d8.h"
#include "support/recordingguirenderer.h"
#include "support/testvideosubsystem.h"

namespace direct3d8_test
{
namespace
{

class Renderer : public VideoRendererDirect3D8
{
public:
    // Calls() casts GetGUIRenderer() back to this recording type without a check, so the two must
    // name the same class.
    Renderer() { AttachGUIRenderer(*new testing_support::RecordingGUIRenderer(*this)); }

    using VideoRendererDirect3D8::ConnectVideoSubsystem;
    using VideoRendererDirect3D8::CreateVideoResources;
    using VideoRendererDirect3D8::DisconnectVideoSubsystem;
    using VideoRendererDirect3D8::GetVideoSubsystemDirect3D8;
    using VideoRendererDirect3D8::ReleaseVideoResources;

    std::vector<std::string> Calls()
    {
        return static_cast<testing_support::RecordingGUIRenderer&>(GetGUIRenderer()).CallNames();
    }
};

TEST(VideoRendererDirect3D8, NamesAndAnEmptyStart)
{
    Renderer renderer;
    EXPECT_EQ(renderer.GetVideoRendererInterfaceName(), "VideoRendererDirect3D8");
    EXPECT_EQ(renderer.GetMatchingVideoSubsystemInterfaceName(), "VideoSubsystemDirect3D8");
    EXPECT_EQ(renderer.GetD3DObject(), nullptr);
    EXPECT_EQ(renderer.GetD3DDevice(), nullptr);
    EXPECT_EQ(renderer.GetVideoSubsystemDirect3D8(), nullptr);
}

TEST_F(SubsystemTest, RendererBorrowsTheSubsystemsObjectAndDevice)
{
    Renderer renderer;
    EXPECT_EQ(renderer.GetMatchingVideoSubsystemInterfaceName(),
              subsystem->GetVideoSubsystemInterfaceName());
    ASSERT_NE(subsystem->CreateVideoWindow(Windowed(64, 48), false), nullptr);
    renderer.ConnectVideoSubsystem(*subsystem);
    EXPECT_EQ(renderer.GetVideoSubsystemDirect3D8(), subsystem);
    EXPECT_EQ(renderer.GetD3DObject(), subsystem->GetD3DObject());
    EXPECT_EQ(renderer.GetD3DDevice(), subsystem->GetD3DDevice());
    // Without this check the two comparisons above would also pass if both sides were null.
    EXPECT_NE(renderer.GetD3DDevice(), nullptr);
    renderer.ReleaseVideoResources(true);
    renderer.CreateVideoResources(true);
    renderer.DisconnectVideoSubsystem();
    EXPECT_EQ(renderer.GetD3DObject(), nullptr);
    EXPECT_EQ(renderer.GetD3DDevice(), nullptr);
    EXPECT_EQ(renderer.GetVideoSubsystemDirect3D8(), nullptr);
    // Each of the four steps must reach the GUI renderer exactly once and in the order they were
    // made.
    const std::vector<std::string> calls = renderer.Calls();
    const std::vector<std::string> expected = {"ConnectVideoSubsystem", "ReleaseVideoResources",
                                               "CreateVideoResources", "DisconnectVideoSubsystem"};
    EXPECT_EQ(calls, expected);
}

TEST(VideoRendererDirect3D8, SubsystemOfAnotherKindLeavesThePointersNull)
{
    Renderer renderer;
    testing_support::TestVideoSubsystem other;
    // Connecting a subsystem of a different type is accepted without an exception; it merely
    // yields no Direct3D 8 pointers.
    renderer.ConnectVideoSubsystem(other);
    EXPECT_EQ(renderer.GetVideoSubsystemDirect3D8(), nullptr);
    EXPECT_EQ(renderer.GetD3DObject(), nullptr);
    EXPECT_EQ(renderer.GetD3DDevice(), nullptr);
    renderer.DisconnectVideoSubsystem();
}

} // namespace
} // namespace direct3d8_test
