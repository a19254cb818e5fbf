// The plug-in's descriptor and its entry point.
#include "d3d8subsystem.h"

#include "basetools/libraryinfo.h"
#include "framework/plugin.h"

namespace
{

using namespace quillomard;

// Pairs the plug-in's identity, fixed at construction, with the factory for its subsystem.
class d3d8_subsystem__PluginDescriptor : public VideoSubsystemPluginDescriptor
{
public:
    d3d8_subsystem__PluginDescriptor()
        : VideoSubsystemPluginDescriptor(PluginInfo(
              library_info::LibraryVersion(1, 0, 0), PluginType_VideoSubsystem,
              "Std.VideoSubsystem.Direct3D8", PluginVersion(1, 0, 0, 0), QM_PLUGIN_BUILD_TIMESTAMP,
              "Standard implementation of Direct3D8 video-subsystem", "The quillomard developers"))
    {
    }

protected:
    // Each call makes a new, independent subsystem, which does not touch Direct3D until it is
    // used.
    VideoSubsystem* CreateVideoSubsystem() override { return new d3d8_subsystem; }
};

} // namespace

// C linkage keeps the exported name unmangled, so it can be looked up by name.
extern "C" quillomard::PluginDescriptor* quillomard_GetPluginDescriptor()
{
    // Built on the first call; later calls return the same address.
    static d3d8_subsystem__PluginDescriptor descriptor;
    return &descriptor;
}
