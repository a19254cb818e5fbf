/*
 * Holds the parts of the DirectInput proxy classes that do not depend on a concrete proxy: the
 * fixed interface name, the text for cooperative-level flags, and the step from general plug-in
 * creation to the proxy's own factory method.
 */
#include "framework/directinputproxy.h"

namespace quillomard
{

DirectInputProxy::~DirectInputProxy() = default;

std::string DirectInputProxy8::GetDirectInputProxyInterfaceName() const
{
    return "DirectInputProxy8";
}

std::string DirectInputProxy8::GetCooperativeLevelDesc(unsigned long flags)
{
    std::string text;
    if (flags & platform::DISCL_BACKGROUND)
        text += "background";
    else if (flags & platform::DISCL_FOREGROUND)
        text += "foreground";
    // The later parts bring their own leading blank, so exclusive without background or foreground
    // gives " exclusive".
    if (flags & platform::DISCL_EXCLUSIVE)
        text += " exclusive";
    else if (flags & platform::DISCL_NONEXCLUSIVE)
        text += " non-exclusive";
    if (flags & platform::DISCL_NOWINKEY)
        text += " no-win-key";
    return text;
}

DirectInputProxyPluginDescriptor::DirectInputProxyPluginDescriptor(const PluginInfo& info)
    : PluginDescriptor(info, PluginType_DirectInputProxy)
{
}

Plugin* DirectInputProxyPluginDescriptor::CreatePlugin()
{
    return CreateDirectInputProxy();
}

} // namespace quillomard
