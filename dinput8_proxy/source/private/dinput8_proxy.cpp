/*
 * Wraps the creation and release of one DirectInput object around a single pointer that is null
 * while there is none. CreateDirectInput must succeed before GetDirectInput8 returns an object,
 * whereas the identifier and format getters return addresses of platform globals and work at any
 * time.
 */
#include "private/dinput8_proxy.h"

#include "basetools/exception.h"
#include "framework/frameworkexceptions.h"

namespace quillomard
{

dinput8_proxy::dinput8_proxy(CreateFunction create) : m_create(create) {}

dinput8_proxy::~dinput8_proxy()
{
    ReleaseDirectInput();
}

void dinput8_proxy::CreateDirectInput()
{
    if (m_directInput != nullptr)
        return;
    // Creation writes to a local, so a failure leaves m_directInput null and a later call can try
    // again.
    void* created = nullptr;
    if (platform::FAILED(m_create(platform::DIRECTINPUT_VERSION, platform::IID_IDirectInput8A,
                                  &created, nullptr)))
        QM_THROW(DirectInputProxyException, "Failed to create DirectInput8 object.");
    // The cast relies on the interface identifier passed above naming this same interface.
    m_directInput = static_cast<platform::IDirectInput8A*>(created);
}

void dinput8_proxy::ReleaseDirectInput()
{
    if (m_directInput == nullptr)
        return;
    m_directInput->Release();
    // Cleared so that the destructor does not release the object a second time.
    m_directInput = nullptr;
}

platform::IDirectInput8A* dinput8_proxy::GetDirectInput8()
{
    return m_directInput;
}

const platform::GUID* dinput8_proxy::GetGUID_SysKeyboard()
{
    return &platform::GUID_SysKeyboard;
}

const platform::GUID* dinput8_proxy::GetGUID_SysMouse()
{
    return &platform::GUID_SysMouse;
}

const platform::DIDATAFORMAT* dinput8_proxy::GetDataFormat_Keyboard()
{
    return &platform::c_dfDIKeyboard;
}

const platform::DIDATAFORMAT* dinput8_proxy::GetDataFormat_Mouse()
{
    return &platform::c_dfDIMouse;
}

const platform::DIDATAFORMAT* dinput8_proxy::GetDataFormat_Mouse2()
{
    return &platform::c_dfDIMouse2;
}

const platform::DIDATAFORMAT* dinput8_proxy::GetDataFormat_Joystick()
{
    return &platform::c_dfDIJoystick;
}

const platform::DIDATAFORMAT* dinput8_proxy::GetDataFormat_Joystick2()
{
    return &platform::c_dfDIJoystick2;
}

} // namespace quillomard
