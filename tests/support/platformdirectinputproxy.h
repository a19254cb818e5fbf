// The DirectInput proxy over the platform layer, for tests and the test
// plug-ins that stand for the DirectInput proxy plug-in.
#pragma once

#include "basetools/exception.h"
#include "framework/directinputproxy.h"
#include "framework/frameworkexceptions.h"
#include "platform/dinput/dinput.h"

namespace quillomard::testing_support
{

// The DirectInput proxy over the platform layer.
class PlatformDirectInputProxy final : public DirectInputProxy8
{
public:
    ~PlatformDirectInputProxy() override
    {
        // A caller may have released the object already; ReleaseDirectInput leaves the pointer
        // null, so this check keeps the destructor from releasing it twice.
        if (m_directInput)
            ReleaseDirectInput();
    }
    // Expects no object to be held, since the assignment replaces the pointer. On failure it
    // throws before that assignment, so the member keeps its earlier value.
    void CreateDirectInput() override
    {
        void* created = nullptr;
        if (platform::FAILED(platform::DirectInput8Create(
                platform::DIRECTINPUT_VERSION, platform::IID_IDirectInput8A, &created, nullptr)))
            QM_THROW(DirectInputProxyException, "DirectInput8Create failed.");
        // The cast matches the interface id requested above; changing one means changing the
        // other.
        m_directInput = static_cast<platform::IDirectInput8A*>(created);
    }
    // Needs a created object, because the pointer is used without a null check.
    void ReleaseDirectInput() override
    {
        m_directInput->Release();
        m_directInput = nullptr;
    }
    // Null before creation and after release. No reference is added here, so the proxy keeps
    // ownership.
    platform::IDirectInput8A* GetDirectInput8() override { return m_directInput; }
    // This and the getters below return addresses of the platform layer's own objects, which work
    // without a created DirectInput object and are not the caller's to free.
    const platform::GUID* GetGUID_SysKeyboard() override { return &platform::GUID_SysKeyboard; }
    const platform::GUID* GetGUID_SysMouse() override { return &platform::GUID_SysMouse; }
    const platform::DIDATAFORMAT* GetDataFormat_Keyboard() override
    {
        return &platform::c_dfDIKeyboard;
    }
    const platform::DIDATAFORMAT* GetDataFormat_Mouse() override { return &platform::c_dfDIMouse; }
    const platform::DIDATAFORMAT* GetDataFormat_Mouse2() override
    {
        return &platform::c_dfDIMouse2;
    }
    const platform::DIDATAFORMAT* GetDataFormat_Joystick() override
    {
        return &platform::c_dfDIJoystick;
    }
    const platform::DIDATAFORMAT* GetDataFormat_Joystick2() override
    {
        return &platform::c_dfDIJoystick2;
    }

private:
    platform::IDirectInput8A* m_directInput = nullptr;
};

} // namespace quillomard::testing_support
