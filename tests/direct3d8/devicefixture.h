// A windowless software device with a 64 x 64 back buffer, reached through a
// RecordingDevice, with the adapter settings restored after each test. Tests
// that change the settings call Recreate so the device is made under them.
#pragma once

#include "platform/d3d8/adaptersettings.h"
#include "platform/d3d8/d3d8.h"
#include "recordingdevice.h"

#include <gtest/gtest.h>

#include <memory>

namespace direct3d8_test
{

class SoftwareDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override { Recreate(d3d8::AdapterSettings()); }
    void TearDown() override
    {
        Destroy();
        d3d8::SetAdapterSettings(d3d8::AdapterSettings());
    }

    void Recreate(const d3d8::AdapterSettings& settings)
    {
        Destroy();
        d3d8::SetAdapterSettings(settings);
        d3d = Direct3DCreate8(D3D_SDK_VERSION);
        ASSERT_NE(d3d, nullptr);
        D3DPRESENT_PARAMETERS p;
        p.BackBufferWidth = 64;
        p.BackBufferHeight = 64;
        p.BackBufferFormat = D3DFMT_A8R8G8B8;
        p.BackBufferCount = 1;
        ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, 0,
                                    D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &inner),
                  D3D_OK);
        device = std::make_unique<RecordingDevice>(*inner);
    }

    void Destroy()
    {
        device.reset();
        if (inner)
            inner->Release();
        inner = nullptr;
        if (d3d)
            d3d->Release();
        d3d = nullptr;
    }

    DWORD RenderState(D3DRENDERSTATETYPE state)
    {
        DWORD value = 0xDEADBEEF;
        EXPECT_EQ(inner->GetRenderState(state, &value), D3D_OK);
        return value;
    }

    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* inner = nullptr;
    std::unique_ptr<RecordingDevice> device;
};

} // namespace direct3d8_test
