// The DirectInput proxy: a plug-in that creates the DirectInput object and
// hands out the interface and the platform's constant records, so that
// neither the kernel nor the drivers link DirectInput themselves. The kernel
// selects a proxy by its interface name ("DirectInputProxy8"), creates the
// DirectInput object through it once per input initialisation and releases
// it at input shutdown.
#pragma once

#include "framework/plugin.h"
#include "platform/dinput/dinput.h"

#include <string>

namespace quillomard
{

class DirectInputProxy : public Plugin
{
public:
    ~DirectInputProxy() override;

    virtual std::string GetDirectInputProxyInterfaceName() const = 0;
    // Creates the DirectInput object; throws DirectInputProxyException when
    // that fails.
    virtual void CreateDirectInput() = 0;
    virtual void ReleaseDirectInput() = 0;

    // Whether devices may take exclusive access while the application runs
    // fullscreen; the kernel sets it after CreateDirectInput.
    bool IsAllowedFullscreenExclusiveMode() const { return m_allowFullscreenExclusiveMode; }
    void SetAllowFullscreenExclusiveMode(bool allow) { m_allowFullscreenExclusiveMode = allow; }

protected:
    DirectInputProxy() = default;

private:
    bool m_allowFullscreenExclusiveMode = false;
};

class DirectInputProxy8 : public DirectInputProxy
{
public:
    // "DirectInputProxy8".
    std::string GetDirectInputProxyInterfaceName() const final;

    // The object CreateDirectInput made; null before and after release.
    virtual platform::IDirectInput8A* GetDirectInput8() = 0;
    virtual const platform::GUID* GetGUID_SysKeyboard() = 0;
    virtual const platform::GUID* GetGUID_SysMouse() = 0;
    virtual const platform::DIDATAFORMAT* GetDataFormat_Keyboard() = 0;
    virtual const platform::DIDATAFORMAT* GetDataFormat_Mouse() = 0;
    virtual const platform::DIDATAFORMAT* GetDataFormat_Mouse2() = 0;
    virtual const platform::DIDATAFORMAT* GetDataFormat_Joystick() = 0;
    virtual const platform::DIDATAFORMAT* GetDataFormat_Joystick2() = 0;

    // "background" or "foreground", then " exclusive" or " non-exclusive",
    // then " no-win-key", for the flags that are set (background wins over
    // foreground, exclusive over non-exclusive); empty for none.
    static std::string GetCooperativeLevelDesc(unsigned long flags);

protected:
    DirectInputProxy8() = default;
};

class DirectInputProxyPluginDescriptor : public PluginDescriptor
{
protected:
    // Keeps info with the plug-in type DirectInput proxy.
    explicit DirectInputProxyPluginDescriptor(const PluginInfo& info);

    Plugin* CreatePlugin() override;
    // The proxy, made with new.
    virtual DirectInputProxy* CreateDirectInputProxy() = 0;
};

} // namespace quillomard
