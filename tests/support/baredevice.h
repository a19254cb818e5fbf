// A device with nothing to sample or connect: the base of the bare devices
// whose controller readings a test hands over itself.
#pragma once

#include "framework/humaninterfacedevice.h"

namespace quillomard::testing_support
{

class BareDevice : public HumanInterfaceDevice
{
public:
    void ConnectToVideoWindow(VideoSubsystemWindow*, platform::HWND, bool) override {}
    void DisconnectFromVideoWindow() override {}
    void Sample() override {}

protected:
    void DoSetUseDirectInput(bool) override {}
};

} // namespace quillomard::testing_support
