// The Direct3D 8 video-renderer plug-in, loaded from the build folder as the
// kernel loads it and made by its descriptor.
#include "subsystemfixture.h"

#include "basetools/namedparameter.h"
#include "framework/guirendererdirect3d8.h"
#include "framework/videorendererdirect3d8.h"

#include <memory>

namespace direct3d8_test
{
namespace
{

TEST(D3D8RendererPlugin, DescribesTheStandardDirect3D8Renderer)
{
    PluginDescriptor* descriptor = LoadDescriptor(kRendererPluginFile);
    // Stops on a failed load, as descriptor is dereferenced next; the library's error text goes
    // into the report.
    ASSERT_NE(descriptor, nullptr) << GetLastLibraryError();
    const PluginInfo& info = descriptor->GetPluginInfo();
    EXPECT_EQ(info.GetPluginType(), PluginType_VideoRenderer);
    EXPECT_EQ(info.GetPluginName(), "Std.VideoRenderer.Direct3D8");
    EXPECT_EQ(info.GetDescription(),
              "Standard-implementation of Direct3D8 direct-access video-renderer");
    EXPECT_EQ(info.GetLibraryVersion(), library_info::LibraryVersion(1, 0, 0));
    EXPECT_EQ(info.GetPluginVersion(), PluginVersion(1, 0, 0, 0));
    // The timestamp depends on the build, so only its separator can be checked.
    EXPECT_NE(info.GetBuildTimestamp().find(" / "), std::string::npos);
}

TEST(D3D8RendererPlugin, ANewRendererHasItsGUIRendererAndNoSubsystem)
{
    PluginDescriptor* descriptor = LoadDescriptor(kRendererPluginFile);
    ASSERT_NE(descriptor, nullptr) << GetLastLibraryError();
    // The test owns the new plug-in; unique_ptr deletes it even when an assertion below returns
    // early.
    const std::unique_ptr<Plugin> plugin(descriptor->CreateAndSetupPlugin());
    // The descriptor hands out the base type; the cast gives null, and the next line ends the
    // test, if the object is of another class.
    auto* renderer = dynamic_cast<VideoRendererDirect3D8*>(plugin.get());
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetVideoRendererInterfaceName(), "VideoRendererDirect3D8");
    EXPECT_EQ(renderer->GetMatchingVideoSubsystemInterfaceName(), "VideoSubsystemDirect3D8");
    EXPECT_NE(dynamic_cast<GUIRendererDirect3D8*>(&renderer->GetGUIRenderer()), nullptr);
    // Compared by address: the GUI renderer must refer back to this very renderer.
    EXPECT_EQ(&renderer->GetGUIRenderer().GetParentVideoRenderer(), renderer);
    // No subsystem has been attached, so there is no device or Direct3D object to hand out.
    EXPECT_EQ(renderer->GetD3DDevice(), nullptr);
    EXPECT_EQ(renderer->GetD3DObject(), nullptr);
    // An unknown parameter name is refused on writing and on reading alike.
    EXPECT_FALSE(renderer->SetPluginParameter(NamedParameter("Any", true)));
    NamedParameter value;
    EXPECT_FALSE(renderer->GetPluginParameter("Any", value));
}

} // namespace
} // namespace direct3d8_test
