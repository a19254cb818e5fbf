// The plug-in's descriptor and its entry point.
#include "d3d8renderer.h"

#include "basetools/libraryinfo.h"
#include "framework/plugin.h"

namespace
{

using namespace quillomard;

class d3d8_renderer__PluginDescriptor : public VideoRendererPluginDescriptor
{
public:
    d3d8_renderer__PluginDescriptor()
        : VideoRendererPluginDescriptor(PluginInfo(
              library_info::LibraryVersion(1, 0, 0), PluginType_VideoRenderer,
              "Std.VideoRenderer.Direct3D8", PluginVersion(1, 0, 0, 0), QM_PLUGIN_BUILD_TIMESTAMP,
              "Standard-implementation of Direct3D8 direct-access video-renderer",
              "The quillomard developers"))
    {
    }

protected:
    // Each call hands out a new renderer, and the descriptor keeps no pointer to it.
    VideoRenderer* CreateVideoRenderer() override { return new d3d8_renderer; }
};

} // namespace

// C linkage keeps the exported name unmangled, so it can be looked up by its plain name.
extern "C" quillomard::PluginDescriptor* quillomard_GetPluginDescriptor()
{
    // Built on the first call and shared by later ones; callers must not delete it.
    static d3d8_renderer__PluginDescriptor descriptor;
    return &descriptor;
}
