// An example OpenGL video renderer: the library's OpenGL renderer base with
// the OpenGL GUI renderer attached. It pairs with any OpenGL video subsystem.
#include "framework/guirendereropengl.h"
#include "framework/videorendereropengl.h"

namespace
{

using namespace quillomard;

class ExampleVideoRendererOpenGL : public VideoRendererOpenGL
{
public:
    ExampleVideoRendererOpenGL() { AttachGUIRenderer(*new GUIRendererOpenGL(*this)); }
};

class Descriptor : public VideoRendererPluginDescriptor
{
public:
    Descriptor()
        : VideoRendererPluginDescriptor(PluginInfo(
              library_info::LibraryVersion(), PluginType_VideoRenderer,
              "Example.VideoRenderer.OpenGL", PluginVersion(1, 0, 0, 0), QM_PLUGIN_BUILD_TIMESTAMP,
              "OpenGL video renderer with the OpenGL GUI renderer.", "quillomard examples"))
    {
    }

protected:
    VideoRenderer* CreateVideoRenderer() override { return new ExampleVideoRendererOpenGL; }
};

} // namespace

extern "C" quillomard::PluginDescriptor* quillomard_GetPluginDescriptor()
{
    static Descriptor descriptor;
    return &descriptor;
}
