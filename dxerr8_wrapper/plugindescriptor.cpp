// The plug-in's descriptor and its one exported entry.
#include "dxerr8_wrapper.h"

#include "platform/dxerr8/dxerr8.h"

#include <new>

namespace
{

using namespace quillomard;

class dxerr8_wrapper__PluginDescriptor : public GenericExtensionPluginDescriptor
{
public:
    dxerr8_wrapper__PluginDescriptor()
        : GenericExtensionPluginDescriptor(
              PluginInfo(library_info::LibraryVersion(), PluginType_GenericExtension,
                         "Std.GenericExtension.LibWrapperDXErr8", PluginVersion(1, 0, 0, 0),
                         QM_PLUGIN_BUILD_TIMESTAMP, "DirectXError8 static-entry-point wrapper",
                         "The quillomard developers"))
    {
    }

    // Runs as the file is unloaded. The function lent from this file must not
    // outlive it, even when its object was never deleted: a text asked for
    // afterwards then reads as not initialised instead of calling into
    // unloaded code.
    ~dxerr8_wrapper__PluginDescriptor() override
    {
        LibWrapperDXErr8::InvalidateProcAddresses(&platform::DXGetErrorDescription8A);
    }

protected:
    GenericExtension* CreateGenericExtension() override
    {
        return new (std::nothrow) dxerr8_wrapper;
    }
};

} // namespace

extern "C" quillomard::PluginDescriptor* quillomard_GetPluginDescriptor()
{
    static dxerr8_wrapper__PluginDescriptor descriptor;
    return &descriptor;
}
