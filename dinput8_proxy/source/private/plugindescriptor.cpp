// The plug-in's descriptor and its one exported entry.
#include "private/dinput8_proxy.h"

#include <new>

namespace
{

using namespace quillomard;

// Supplies the plug-in's identity and makes proxies with the default creation function.
class dinput8_proxy__PluginDescriptor : public DirectInputProxyPluginDescriptor
{
public:
    dinput8_proxy__PluginDescriptor()
        : DirectInputProxyPluginDescriptor(PluginInfo(
              library_info::LibraryVersion(), PluginType_DirectInputProxy, "Std.DirectInputProxy.8",
              PluginVersion(1, 0, 0, 0), QM_PLUGIN_BUILD_TIMESTAMP,
              "DirectInput8 static-entry-point wrapper", "The quillomard developers"))
    {
    }

protected:
    // Yields null instead of throwing when memory runs out, so the result needs a check.
    DirectInputProxy* CreateDirectInputProxy() override { return new (std::nothrow) dinput8_proxy; }
};

} // namespace

extern "C" quillomard::PluginDescriptor* quillomard_GetPluginDescriptor()
{
    // One descriptor serves all calls and lives until the plug-in is unloaded or the process ends.
    static dinput8_proxy__PluginDescriptor descriptor;
    return &descriptor;
}
