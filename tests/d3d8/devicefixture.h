// A software device on a 64 x 64 lockable back buffer with a depth buffer,
// without a window, and helpers to draw and read what it rendered.
#pragma once

#include "scenetypes.h"
#include "support/testpaths.h"

#include "platform/d3d8/d3d8.h"
#include "platform/paint/pngfile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace quillomard::platform::testing
{

// Each test gets a fresh fixture and so a fresh device. TearDown doubles as a leak check, because
// it expects the last references to be its own.
class DeviceTest : public ::testing::Test
{
protected:
    // A failed ASSERT here skips the test's body, but TearDown still runs, so the pointers must
    // stay null until they are set.
    void SetUp() override
    {
        direct3d = Direct3DCreate8(D3D_SDK_VERSION);
        ASSERT_NE(direct3d, nullptr);
        D3DPRESENT_PARAMETERS p = OffscreenParameters();
        ASSERT_EQ(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, 0,
                                         D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device),
                  D3D_OK);
    }

    void TearDown() override
    {
        if (device)
        {
            // Release returns the references left, so anything other than 0 means that a test kept
            // one. The device goes before direct3d, which it may itself refer to.
            EXPECT_EQ(device->Release(), 0u);
        }
        if (direct3d)
        {
            EXPECT_EQ(direct3d->Release(), 0u);
        }
    }

    // Pixel-space drawing without culling or lighting.
    void UsePixelSpace()
    {
        // The size must match the back buffer, so that one unit is one pixel.
        const D3DMATRIX projection = PixelProjection(64, 64);
        ASSERT_EQ(device->SetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
        ASSERT_EQ(device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
        ASSERT_EQ(device->SetRenderState(D3DRS_LIGHTING, 0), D3D_OK);
    }

    // The back buffer's pixels, 0xAARRGGBB, row by row.
    std::vector<std::uint32_t> ReadBackBuffer()
    {
        IDirect3DSurface8* buffer = nullptr;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method returns
        // one.
        EXPECT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &buffer), D3D_OK);
        D3DSURFACE_DESC desc;
        buffer->GetDesc(&desc);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(desc.Width) * desc.Height);
        D3DLOCKED_RECT locked;
        EXPECT_EQ(buffer->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        // Row by row, as Pitch is the distance in bytes between rows and may exceed Width * 4.
        for (unsigned int y = 0; y < desc.Height; ++y)
            std::memcpy(&pixels[y * desc.Width],
                        static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch,
                        desc.Width * 4);
        buffer->UnlockRect();
        // GetBackBuffer added a reference; keeping it would break the count in TearDown.
        buffer->Release();
        return pixels;
    }

    // Writes the back buffer beside the tests for a person to look at.
    void WritePicture(const std::string& name)
    {
        std::vector<std::uint32_t> pixels = ReadBackBuffer();
        paint::PixelBuffer view;
        // The view only borrows the pixels, so the vector must live until the file is written.
        view.pixels = pixels.data();
        view.width = 64;
        view.height = 64;
        view.stride = 64 * 4;
        view.opaque = true;
        EXPECT_TRUE(paint::WritePng(view, std::string(quillomard::testing_support::kTestBinaryDir) +
                                              "/d3d8_" + name + ".png"));
    }

    // Fills level 0 alone; with more levels the caller fills the rest. texels needs width * height
    // entries. The caller owns the returned reference and must release it before TearDown.
    IDirect3DTexture8* MakeTexture(unsigned int width, unsigned int height,
                                   const std::vector<std::uint32_t>& texels,
                                   unsigned int levels = 1)
    {
        IDirect3DTexture8* texture = nullptr;
        EXPECT_EQ(device->CreateTexture(width, height, levels, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                        &texture),
                  D3D_OK);
        D3DLOCKED_RECT locked;
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (unsigned int y = 0; y < height; ++y)
            std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch,
                        &texels[y * width], width * 4);
        EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
        return texture;
    }

    // Null until SetUp succeeds, which TearDown relies on.
    IDirect3D8* direct3d = nullptr;
    IDirect3DDevice8* device = nullptr;
};

// Channels of two colours differ by at most tolerance.
inline bool Near(std::uint32_t a, std::uint32_t b, int tolerance)
{
    // Alpha counts like the colours: the shifts 0, 8, 16 and 24 cover all four bytes. The casts to
    // int keep a negative difference from wrapping.
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                     static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

} // namespace quillomard::platform::testing
