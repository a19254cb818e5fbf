// The Direct3D 8 GUI renderer on a windowless software device of a given
// size with a lockable back buffer and, unless asked otherwise, a 24.8 depth
// buffer. A minimal Direct3D 8 subsystem hands the device, or a device the
// test puts in front of it (a recorder), to a video renderer with the GUI
// renderer attached.
#pragma once

#include "framework/guirendererdirect3d8.h"
#include "framework/videorendererdirect3d8.h"
#include "framework/videosubsystemdirect3d8.h"
#include "platform/d3d8/d3d8.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace quillomard::testing_support
{

using namespace quillomard::platform;

// Hands its device to a renderer; the configuration is the one given.
class DeviceSubsystem : public VideoSubsystemDirect3D8
{
public:
    using VideoSubsystem::SetVideoConfig;
    void SetDevice(IDirect3DDevice8* device) { m_device = device; }

    IDirect3D8* GetD3DObject() override { return nullptr; }
    IDirect3DDevice8* GetD3DDevice() override { return m_device; }
    std::string GetVideoSubsystemInterfaceName() override { return "VideoSubsystemDirect3D8"; }
    bool CollectProfileData(std::ostream&, VideoProfile&) override { return false; }
    VideoSubsystemWindow* CreateVideoWindow(const VideoConfig&, bool) override { return nullptr; }
    VideoSubsystemWindow* GetVideoWindow() override { return nullptr; }
    void DestroyVideoWindow() override {}
    void PresentBackBuffer() override {}
    void CheckDevice() override {}
    void ResetDevice() override {}
    void SetVSync(bool) override {}
    bool CaptureFrameBuffer(AutoPtr<ImageBase>&, unsigned int, bool) override { return false; }

private:
    IDirect3DDevice8* m_device = nullptr;
};

class GUIVideoRenderer : public VideoRendererDirect3D8
{
public:
    GUIVideoRenderer() { AttachGUIRenderer(*new GUIRendererDirect3D8(*this)); }

    GUIRendererDirect3D8& GUI() { return static_cast<GUIRendererDirect3D8&>(GetGUIRenderer()); }

    using VideoRendererDirect3D8::ConnectVideoSubsystem;
    using VideoRendererDirect3D8::CreateVideoResources;
    using VideoRendererDirect3D8::DisconnectVideoSubsystem;
    using VideoRendererDirect3D8::OnWindowResize;
    using VideoRendererDirect3D8::ReleaseVideoResources;
};

class D3D8GUIBed
{
public:
    D3D8GUIBed(unsigned int width, unsigned int height, bool depthBuffer = true)
    {
        m_d3d = Direct3DCreate8(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS p;
        p.BackBufferWidth = width;
        p.BackBufferHeight = height;
        p.BackBufferFormat = D3DFMT_A8R8G8B8;
        p.BackBufferCount = 1;
        p.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
        p.EnableAutoDepthStencil = depthBuffer;
        p.AutoDepthStencilFormat = depthBuffer ? D3DFMT_D24S8 : D3DFMT_UNKNOWN;
        m_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, 0,
                            D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &m_real);
        VideoConfig config;
        config.DisplayMode = DisplayModeConfig(width, height, 32, 0);
        if (!depthBuffer)
        {
            config.FrameBuffer.DepthBits = 0;
            config.FrameBuffer.StencilBits = 0;
        }
        subsystem.SetVideoConfig(config);
    }
    ~D3D8GUIBed()
    {
        if (m_connected)
        {
            renderer.ReleaseVideoResources(false);
            renderer.DisconnectVideoSubsystem();
        }
        m_real->Release();
        m_d3d->Release();
    }

    // The software device itself.
    IDirect3DDevice8& Real() { return *m_real; }

    // Connects the renderer to the device, or to through (which passes on to
    // it), sizes the window and creates the resources.
    void Connect(IDirect3DDevice8* through = nullptr)
    {
        subsystem.SetDevice(through != nullptr ? through : m_real);
        renderer.ConnectVideoSubsystem(subsystem);
        renderer.OnWindowResize(subsystem.GetVideoConfig().DisplayMode.Width,
                                subsystem.GetVideoConfig().DisplayMode.Height);
        renderer.CreateVideoResources(false);
        m_connected = true;
    }

    GUIRendererDirect3D8& GUI() { return renderer.GUI(); }

    // The back buffer's pixel as 0xAARRGGBB.
    std::uint32_t Pixel(int x, int y)
    {
        std::uint32_t value = 0;
        ReadBackBuffer(x, y, 1, 1, &value);
        return value;
    }
    // Every pixel of the back buffer as 0xAARRGGBB, the top row first.
    std::vector<std::uint32_t> Pixels()
    {
        const DisplayModeConfig& mode = subsystem.GetVideoConfig().DisplayMode;
        std::vector<std::uint32_t> words(std::size_t{mode.Width} * mode.Height);
        ReadBackBuffer(0, 0, static_cast<int>(mode.Width), static_cast<int>(mode.Height),
                       words.data());
        return words;
    }

    DeviceSubsystem subsystem;
    GUIVideoRenderer renderer;

private:
    // The rectangle's pixels, row by row, through one lock.
    void ReadBackBuffer(int x, int y, int width, int height, std::uint32_t* words)
    {
        IDirect3DSurface8* surface = nullptr;
        m_real->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface);
        D3DLOCKED_RECT locked;
        if (surface->LockRect(&locked, nullptr, 0) == D3D_OK)
        {
            for (int row = 0; row < height; ++row)
                std::memcpy(words + static_cast<std::size_t>(row) * width,
                            static_cast<const unsigned char*>(locked.pBits) +
                                (y + row) * locked.Pitch + x * 4,
                            static_cast<std::size_t>(width) * 4);
            surface->UnlockRect();
        }
        surface->Release();
    }

    IDirect3D8* m_d3d = nullptr;
    IDirect3DDevice8* m_real = nullptr;
    bool m_connected = false;
};

} // namespace quillomard::testing_support
