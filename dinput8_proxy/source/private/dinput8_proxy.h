// The DirectInput 8 proxy: creates the one DirectInput object of the platform
// layer on request and hands it out with the layer's system-device
// identifiers and standard data formats, which do not depend on the object.
//
// Invariant: the object pointer is null or holds exactly the one reference
// that CreateDirectInput took; ReleaseDirectInput (and the destructor) give
// it back. Creating and releasing are idempotent. Kernel thread only.
#pragma once

#include "framework/directinputproxy.h"

#include <cstdint>

namespace quillomard
{

class dinput8_proxy : public DirectInputProxy8
{
public:
    using CreateFunction = platform::HRESULT (*)(std::uint32_t version,
                                                 const platform::GUID& interfaceId, void** object,
                                                 platform::IUnknown* outer);

    // create makes the DirectInput object: the platform's DirectInput8Create,
    // or a stand-in that tests use to make creation fail.
    explicit dinput8_proxy(CreateFunction create = &platform::DirectInput8Create);
    ~dinput8_proxy() override;

    dinput8_proxy(const dinput8_proxy&) = delete;
    dinput8_proxy& operator=(const dinput8_proxy&) = delete;

    // Throws DirectInputProxyException "Failed to create DirectInput8
    // object." when creation fails; the proxy then stays without an object.
    void CreateDirectInput() override;
    void ReleaseDirectInput() override;

    platform::IDirectInput8A* GetDirectInput8() override;
    const platform::GUID* GetGUID_SysKeyboard() override;
    const platform::GUID* GetGUID_SysMouse() override;
    const platform::DIDATAFORMAT* GetDataFormat_Keyboard() override;
    const platform::DIDATAFORMAT* GetDataFormat_Mouse() override;
    const platform::DIDATAFORMAT* GetDataFormat_Mouse2() override;
    const platform::DIDATAFORMAT* GetDataFormat_Joystick() override;
    const platform::DIDATAFORMAT* GetDataFormat_Joystick2() override;

private:
    CreateFunction m_create;
    platform::IDirectInput8A* m_directInput = nullptr;
};

} // namespace quillomard
